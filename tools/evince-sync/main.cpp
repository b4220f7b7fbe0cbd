// evince-sync [--evince PROGRAM] PDF LINE COLUMN SOURCE: shows the place of line LINE (column
// COLUMN, from 0) of SOURCE in evince, which takes forward search only over D-Bus. evince's
// daemon is asked for the evince that shows PDF, and starts one when none does; that evince's
// window is then asked to show the line, a few more times while a just started one is not
// ready. When no evince can be asked, the PDF is opened in PROGRAM (or the evince on PATH)
// without the line, after saying why on standard error.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/common/Capture.h"
#include "tools/common/OutsidePrograms.h"
#include "tools/evince-sync/DbusText.h"
#include "tools/evince-sync/EvinceCalls.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kTool[] = "evince-sync";
constexpr std::string_view kEvinceOption = "--evince";
// A window of a just started evince appears on the bus a little after its document.
constexpr int kSyncAttempts = 8;
constexpr auto kSyncPause = 500ms;

struct Request {
    std::string evince;  // the program to open the PDF with when evince cannot be asked
    std::string pdf;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::string source;
};

std::optional<std::int32_t> number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// The path as GLib names a local file: absolute, without "." and ".." (links stay).
std::string absolute(const std::string& path) {
    return fs::absolute(path).lexically_normal().string();
}

std::optional<Request> requestOf(std::vector<std::string> arguments) {
    Request request;
    if (arguments.size() == 6 && arguments[0] == kEvinceOption) {
        request.evince = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const auto line = arguments.size() == 4 ? number(arguments[1]) : std::nullopt;
    const auto column = arguments.size() == 4 ? number(arguments[2]) : std::nullopt;
    if (!line || !column || arguments[0].empty() || arguments[3].empty()) {
        return std::nullopt;
    }
    request.pdf = absolute(arguments[0]);
    request.line = *line;
    request.column = *column;
    request.source = absolute(arguments[3]);
    return request;
}

// Runs gdbus, keeping what it says on either stream for a message of ours.
zv::tools::Captured gdbusCall(const std::vector<std::string>& arguments) {
    return zv::tools::capture(arguments, zv::tools::CapturedErrors::WithOutput);
}

// The first line of what gdbus said, for a message of ours.
std::string said(const zv::tools::Captured& answer) {
    if (answer.status < 0) {
        return "gdbus could not be started";
    }
    const std::string text = answer.output.substr(0, answer.output.find('\n'));
    return text.empty() ? "gdbus ended with status " + std::to_string(answer.status) : text;
}

// Replaces this program by evince on the PDF; returns only when that failed.
int openInEvince(const Request& request) {
    const std::string named = request.evince.empty() ? "evince" : request.evince;
    const std::string program =
        named.find('/') == std::string::npos ? zv::tools::outsideProgram(named) : named;
    if (program.empty()) {
        std::fprintf(stderr,
                     "%s: %s was not found on PATH (Debian's evince package provides it), so "
                     "%s is not shown\n",
                     kTool, named.c_str(), request.pdf.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: opening %s in %s without going to line %d\n", kTool,
                 request.pdf.c_str(), program.c_str(), request.line);
    return zv::tools::replaceBy(program, {program, request.pdf}, kTool);
}

// The bus name of the evince that shows the PDF, started by the daemon when none does.
std::optional<std::string> evinceShowing(const std::string& gdbus, const Request& request) {
    const zv::tools::Captured answer =
        gdbusCall(zv::evincesync::findDocumentCall(gdbus, request.pdf));
    const std::string owner =
        answer.status == 0 ? zv::evincesync::ownerIn(answer.output) : std::string();
    if (owner.empty()) {
        std::fprintf(stderr, "%s: evince's daemon (org.gnome.evince.Daemon) did not show %s: %s\n",
                     kTool, request.pdf.c_str(), said(answer).c_str());
        return std::nullopt;
    }
    return owner;
}

int showLine(const std::string& gdbus, const std::string& owner, const Request& request) {
    const std::vector<std::string> syncView =
        zv::evincesync::syncViewCall(gdbus, owner, request.source, request.line, request.column);
    zv::tools::Captured answer;
    for (int attempt = 1; attempt <= kSyncAttempts; ++attempt) {
        answer = gdbusCall(syncView);
        if (answer.status == 0) {
            return 0;
        }
        if (attempt < kSyncAttempts) {
            std::this_thread::sleep_for(kSyncPause);
        }
    }
    std::fprintf(stderr, "%s: evince (%s) shows %s but did not go to line %d of %s: %s\n", kTool,
                 owner.c_str(), request.pdf.c_str(), request.line, request.source.c_str(),
                 said(answer).c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Request> request =
        requestOf(std::vector<std::string>(argv + 1, argv + argc));
    if (!request) {
        std::fprintf(stderr, "usage: %s [--evince PROGRAM] FILE.pdf LINE COLUMN SOURCE\n", kTool);
        return 2;
    }
    std::error_code failed;
    if (!fs::is_regular_file(request->pdf, failed)) {
        std::fprintf(stderr, "%s: no such file: %s\n", kTool, request->pdf.c_str());
        return 1;
    }
    const std::string gdbus = zv::tools::outsideProgram("gdbus");
    if (gdbus.empty()) {
        std::fprintf(stderr,
                     "%s: gdbus was not found on PATH (Debian's libglib2.0-bin package provides "
                     "it), so evince cannot be asked for line %d\n",
                     kTool, request->line);
        return openInEvince(*request);
    }
    const std::optional<std::string> owner = evinceShowing(gdbus, *request);
    return owner ? showLine(gdbus, *owner, *request) : openInEvince(*request);
}
