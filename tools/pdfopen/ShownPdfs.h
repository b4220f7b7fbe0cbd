// Which PDFs pdfopen has shown, and the viewer session each was shown in: a small file per
// user, `shown-pdfs` in the private runtime directory. It is locked for as long as the object
// lives, so two pdfopen runs for the same file cannot both start a viewer. Entries whose viewer
// no longer runs are dropped when the file is read.
#pragma once

#include <string>
#include <vector>

#include "tools/pdfopen/ViewerSession.h"

namespace zv::pdfopen {

class ShownPdfs {
  public:
    // `directory` empty, or a file that cannot be opened there: nothing is remembered.
    explicit ShownPdfs(const std::string& directory);
    ~ShownPdfs();
    ShownPdfs(const ShownPdfs&) = delete;
    ShownPdfs& operator=(const ShownPdfs&) = delete;

    bool remembers() const { return fd_ >= 0; }
    // The running viewer session `pdf` (an absolute path) was shown in, if any.
    std::optional<ViewerSession> viewerOf(const std::string& pdf) const;
    // Records `pdf` as shown in `viewer` and writes the file.
    void add(const std::string& pdf, const ViewerSession& viewer);

  private:
    struct Entry {
        std::string pdf;
        ViewerSession viewer;
    };

    void read();
    void write() const;

    int fd_ = -1;
    std::vector<Entry> entries_;
};

}  // namespace zv::pdfopen
