// The host message channel: status texts, command lines and document changes, sent as
// WM_COPYDATA-style records.
#include <cstdio>

#include "session/TTeX_U.h"

namespace zv {

void TTeX::SendMessage_COPYDATA(WindowHandle target, int code, const std::string& text) {
    HostRecord record;
    record.code = static_cast<std::uintptr_t>(code);
    record.byteCount = static_cast<std::uint32_t>(text.size() + 1);
    record.bytes = text;
    record.bytes.push_back('\0');
    WindowHandle receiver = target != 0 ? target : HostWindow;  // 0: the own window
    platform_.host.deliver(receiver, record);
}

void TTeX::LogCommand(const std::string& program, const std::string& params) {
    LocalTime now = platform_.clock.now();
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", now.hour % 100, now.minute % 100);
    std::string line = std::string(time) + " > " + program + " " + params;
    // A command run through the interpreter is logged as the command itself.
    if (line.find("cmd /c ") != std::string::npos || line.find("cmd /k ") != std::string::npos) {
        line.erase(line.find("cmd"), 7);
    }
    SendMessage_COPYDATA(0, kHostStatus, line);
}

}  // namespace zv
