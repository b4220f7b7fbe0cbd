/*
 * Reads a hidden child's combined output from the pipe's read end; releasing the capture closes
 * that end and leaves the child to be reaped in the background.
 */
#include "outside/posix/PipeCapture.h"

#include <unistd.h>

#include <cerrno>

#include "outside/posix/Spawn.h"

namespace zv::posix {

PipeCapture::~PipeCapture() {
    close(readEnd_);
    reapInBackground(pid_);
}

std::optional<std::string> PipeCapture::read(std::size_t maxBytes) {
    std::string bytes(maxBytes, '\0');
    ssize_t n = 0;
    do {
        n = ::read(readEnd_, bytes.data(), maxBytes);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return std::nullopt;
    }
    // A result of zero bytes is the end of the output.
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

}  // namespace zv::posix
