/*
 * Keeps the shown-pdfs file open and exclusively locked with flock from construction to
 * destruction, so no other pdfopen run can change it between the read at construction and a later
 * add. read keeps a record only when stillRuns says its viewer session is alive. write replaces
 * the whole file with the kept entries, so records of ended viewers disappear at the next add.
 */
#include "tools/pdfopen/ShownPdfs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "outside/posix/WriteAll.h"

namespace zv::pdfopen {

namespace {

// One entry per record, each ended by a zero byte (the one byte no path holds):
// "<session leader> <start ticks> <path>".
std::string recordOf(const std::string& pdf, const ViewerSession& viewer) {
    // Leader 4321, start 98765 and path /tmp/a.pdf give "4321 98765 /tmp/a.pdf" followed by a zero
    // byte.
    return std::to_string(viewer.leader) + ' ' + std::to_string(viewer.startTicks) + ' ' + pdf +
           '\0';
}

std::string readAll(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace

ShownPdfs::ShownPdfs(const std::string& directory) {
    if (directory.empty()) {
        return;
    }
    const std::string file = directory + "/shown-pdfs";
    // If open or flock fails, fd_ is left at -1: remembers() is then false and nothing is read or
    // written.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
        close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        read();
    }
}

ShownPdfs::~ShownPdfs() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::optional<ViewerSession> ShownPdfs::viewerOf(const std::string& pdf) const {
    const auto found = std::ranges::find(entries_, pdf, &Entry::pdf);
    return found == entries_.end() ? std::nullopt : std::optional(found->viewer);
}

void ShownPdfs::add(const std::string& pdf, const ViewerSession& viewer) {
    entries_.push_back({pdf, viewer});
    write();
}

void ShownPdfs::read() {
    std::istringstream records(readAll(fd_));
    for (std::string record; std::getline(records, record, '\0');) {
        std::istringstream fields(record);
        Entry entry;
        // fields.get() takes the one blank before the path, so the getline that follows keeps a
        // path containing blanks whole.
        if (fields >> entry.viewer.leader >> entry.viewer.startTicks && fields.get() == ' ' &&
            std::getline(fields, entry.pdf, '\0') && stillRuns(entry.viewer)) {
            entries_.push_back(std::move(entry));
        }
    }
}

void ShownPdfs::write() const {
    std::string bytes;
    for (const Entry& entry : entries_) {
        bytes += recordOf(entry.pdf, entry.viewer);
    }
    // The file is rewound and emptied before writing, so a shorter list leaves no old records
    // behind.
    if (lseek(fd_, 0, SEEK_SET) == 0 && ftruncate(fd_, 0) == 0) {
        writeAll(fd_, bytes);
    }
}

}  // namespace zv::pdfopen
