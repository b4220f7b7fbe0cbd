// A hidden tool whose standard output and standard error are read through one pipe.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "outside/Platform.h"

namespace zv::posix {

class PipeCapture : public CapturedProcess {
  public:
    // Takes over the pipe's read end; the child is reaped when the capture is released.
    PipeCapture(int readEnd, pid_t pid) : readEnd_(readEnd), pid_(pid) {}
    ~PipeCapture() override;
    PipeCapture(const PipeCapture&) = delete;
    PipeCapture& operator=(const PipeCapture&) = delete;

    std::optional<std::string> read(std::size_t maxBytes) override;

  private:
    int readEnd_;
    pid_t pid_;
};

}  // namespace zv::posix
