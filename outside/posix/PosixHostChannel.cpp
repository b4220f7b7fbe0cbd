/*
 * Passes each host record to the window's handler and, when a trace file is named, first appends
 * it there as one text line.
 */
#include "outside/posix/PosixHostChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace zv {

std::string PosixHostChannel::traceFileFromEnvironment() {
    const char* file = std::getenv("ZUVEVARADERI_TRACE");
    return file != nullptr ? file : "";
}

PosixHostChannel::PosixHostChannel(std::string traceFile) : traceFile_(std::move(traceFile)) {}

void PosixHostChannel::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void PosixHostChannel::deliver(WindowHandle receiver, const HostRecord& record) {
    // Tracing comes first, so a record is logged even when no handler is set yet.
    if (!traceFile_.empty()) {
        trace(record);
    }
    if (handler_) {
        handler_(receiver, record);
    }
}

void PosixHostChannel::trace(const HostRecord& record) const {
    std::string_view text = record.bytes;
    // Only one terminating zero is dropped; zeros inside the text stay in the line.
    if (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    std::string line = std::to_string(record.code) + "\t" + std::string(text) + "\n";
    // The file is opened and closed for each record, so every line reaches the file at once and
    // the trace file may be removed between records.
    int fd = open(traceFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    // One write per line, so that lines from several writers do not mix.
    [[maybe_unused]] ssize_t written = write(fd, line.data(), line.size());
    close(fd);
}

}  // namespace zv
