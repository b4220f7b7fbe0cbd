// TeX logs: any bytes are a log. Reading one never fails, and reads alike with CR LF line ends
// and with a file test that knows no file; every problem is counted once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "texlog/TeXLog.h"

namespace {

using zv::fuzz::require;
using zv::texlog::parseTeXLog;

std::string withCrLf(std::string_view log) {
    std::string converted;
    for (const char c : log) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view log(reinterpret_cast<const char*>(data), size);
    const auto problems = parseTeXLog(log);
    const auto counts = zv::texlog::countProblems(problems);
    require(static_cast<std::size_t>(counts.errors + counts.warnings) == problems.size(),
            "every problem is counted once");
    for (const auto& problem : problems) {
        require(problem.line >= 0, "no line number is negative");
    }
    require(parseTeXLog(log, [](std::string_view) { return false; }) == problems,
            "a file test that knows no file changes nothing");
    if (log.find('\r') == std::string_view::npos) {
        require(parseTeXLog(withCrLf(log)) == problems, "CR LF line ends read alike");
    }
    return 0;
}
