// The host channel on Linux: records go straight to a handler that the window sets (the
// application's own window, which ignores them), and, for diagnostics, to a trace file.
#pragma once

#include <functional>
#include <string>

#include "outside/Platform.h"

namespace zv {

class PosixHostChannel : public HostChannel {
  public:
    using Handler = std::function<void(WindowHandle receiver, const HostRecord& record)>;

    // The file named by ZUVEVARADERI_TRACE; empty when the variable is unset or empty.
    static std::string traceFileFromEnvironment();

    // `traceFile` empty: no trace.
    explicit PosixHostChannel(std::string traceFile = traceFileFromEnvironment());

    void setHandler(Handler handler);
    // Appends "code<TAB>text<LF>" to the trace file (text without its terminating zero; a
    // failure to append is ignored), then calls the handler.
    void deliver(WindowHandle receiver, const HostRecord& record) override;

  private:
    void trace(const HostRecord& record) const;

    std::string traceFile_;
    Handler handler_;
};

}  // namespace zv
