// The tool runner: every outside program is started here, in the document's directory.
#include <chrono>

#include "outside/Text.h"
#include "session/TTeX_U.h"

namespace zv {

using namespace std::chrono_literals;

namespace {
// Bytes asked for in each read of the child's output; the loop in Capture keeps appending pieces,
// so this limits one read, not the size of the result.
constexpr std::size_t kCapturePiece = 512;
}

// RunTool with the window shown and the command logged; only `wait` is left to the caller.
void TTeX::Run(const std::string& extension, const std::string& program,
               const std::string& parameters, bool wait) {
    RunTool(extension, program, parameters, wait, true, true);
}

std::string TTeX::InputFileToTest(const std::string& extension) const {
    if (upperAscii(extension) == "PDF") {
        return PdfFileName;
    }
    return changeExtension(Style(), FileName, "." + extension);
}

void TTeX::RunTool(const std::string& extension, const std::string& program,
                   const std::string& parameters, bool wait, bool show, bool log) {
    // An empty extension tests nothing, and the tool always starts.
    std::string tested = extension.empty() ? std::string() : InputFileToTest(extension);
    if (!extension.empty() && !platform_.files.fileExists(tested)) {
        WarnUnicode(tested + " 파일이 없습니다.");
    } else {
        LaunchTool(program, parameters, wait, show);
        if (log) {
            LogCommand(program, parameters);
        }
    }
    // Reached on both branches, so the host comes to the front even after the missing-file
    // warning.
    platform_.ui.bringToFront();
}

void TTeX::LaunchTool(const std::string& program, const std::string& parameters, bool wait,
                      bool show) {
    // While Busy is set, every launch waits, even when the caller asked not to, so tools run one
    // after another instead of overlapping.
    if (wait || Busy) {
        ExecAndWait(program, parameters, show);
    } else {
        platform_.processes.shellOpen(program, parameters, WorkDir, show);
    }
}

void TTeX::ExecAndWait(const std::string& program, const std::string& parameters, bool show) {
    auto child = platform_.processes.createProcess(program + " " + parameters, WorkDir, show);
    if (!child) {
        return;
    }
    // Polls the child in 10 ms waits. Between them the ui either pauses for the tool or, when
    // pauseForTool returns false, pending messages are handled and the loop sleeps 100 ms, so the
    // window keeps answering. A child that cannot be created returns at once, with no message.
    while (!child->waitFor(10ms)) {
        if (!platform_.ui.pauseForTool(*child, 100ms)) {
            platform_.ui.handlePendingMessages();
            platform_.clock.sleep(100ms);
        }
    }
}

std::string TTeX::CaptureOutput(const std::string& commandLine) {
    return Capture(commandLine, true);
}

std::string TTeX::Capture(const std::string& commandLine, bool reportFailure) {
    auto fail = [&](const std::string& text) {
        if (reportFailure) {
            platform_.ui.showMessage({BoxKind::Plain, BoxType::None, BoxButtons::Ok, text, {}});
        }
        return std::string();
    };
    // Two failures are told apart: the pipe, or the start (which also covers a missing process
    // object). Each gives an empty string, and only with reportFailure a plain OK box.
    CaptureStart start = platform_.processes.startCaptured(commandLine);
    if (start.status == CaptureStart::Status::PipeFailed) {
        return fail("Fail to open pipe.");
    }
    if (start.status == CaptureStart::Status::StartFailed || !start.process) {
        return fail("CreateProcess() failed: " + std::to_string(start.error));
    }
    std::string result;
    // Reading stops when read returns nothing or an empty piece. Each piece is cut at its first
    // NUL byte, so anything after a NUL in that piece is left out.
    while (auto piece = start.process->read(kCapturePiece)) {
        if (piece->empty()) {
            break;
        }
        result.append(piece->substr(0, piece->find('\0')));
    }
    return result;
}

std::string TTeX::FindAssociatedProgram(const std::string& file) {
    // The program found for the file is put through QuotePath before it is returned.
    return QuotePath(platform_.processes.findAssociatedProgram(file));
}

void TTeX::WarnUnicode(const std::string& text) {
    platform_.ui.showMessage({BoxKind::UnicodeDialog, BoxType::Warning, BoxButtons::Ok, text, {}});
}

}  // namespace zv
