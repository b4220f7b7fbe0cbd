// Which file TeX was reading, followed through the parentheses of its log: TeX writes "(" and the
// file's name when it opens a file, and ")" when it closes it. Parentheses that hold no file name
// are kept apart, so that a ")" closes what it belongs to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "texlog/Problem.h"

namespace zv::texlog {

class FileStack {
  public:
    explicit FileStack(FileTest isFile) : isFile_(std::move(isFile)) {}

    // Follows the parentheses of a line of TeX's own output (never of a message's text, which
    // holds the user's).
    void follow(std::string_view line);

    // The innermost file open; when none is, the first file the log opened (the job's main
    // file); empty before the log opened any.
    const std::string& current() const;

  private:
    struct Open {
        std::string file;  // empty for a parenthesis that holds no file name
    };

    // Takes what follows the "(" at `at`; answers where to go on.
    std::size_t open(std::string_view line, std::size_t at);
    std::string_view fileNameAt(std::string_view text) const;

    FileTest isFile_;
    std::vector<Open> open_;
    std::string first_;
};

}  // namespace zv::texlog
