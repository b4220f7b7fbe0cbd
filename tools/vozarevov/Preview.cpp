#include "tools/vozarevov/Preview.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "outside/Failure.h"
#include "outside/posix/PosixPlatform.h"
#include "outside/posix/ProgramSearch.h"
#include "session/TTeX_U.h"

namespace zv::vozarevov {

namespace {

// The viewer's way back to the source (zathura's click in the page) is the editor beside this
// program, whose settings the session reads.
constexpr const char* kEditor = "zuvevaraderi";

// A session without a window: its boxes are printed.
class PrintingInterface : public UserInterface {
  public:
    BoxAnswer showMessage(const MessageBox& box) override {
        std::fprintf(stderr, "vozarevov: %s\n", box.text.c_str());
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
    std::unique_ptr<ConfigEditor> openConfigEditor(const std::string& path) override {
        throw Failure("no window to correct " + path + " in");
    }
    void bringToFront() override {}
    void handlePendingMessages() override {}
};

class PrintingConsole : public Console {
  public:
    void write(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    std::string takeInput() override { return {}; }
};

}  // namespace

void preview(const std::string& base, Result result) {
    PrintingInterface ui;
    PrintingConsole console;
    const std::string editor = posix::ownProgramDirectory() + "/" + kEditor;
    // Nothing relays a console here: a viewer started shown writes to this program's output.
    PosixProcessesOptions processes;
    processes.consoles = false;
    PosixPlatform platform(ui, console, std::move(processes), editor);
    try {
        TTeX session(platform.platform());
        session.SetDocument(std::filesystem::absolute(base + ".tex").string());
        if (session.FileName.empty()) {
            std::fprintf(stderr, "vozarevov: no %s.tex to preview\n", base.c_str());
            return;
        }
        switch (result) {
            case Result::Pdf:
                session.ViewPdf(2, 1, 0);
                break;
            case Result::Dvi:
                session.OpenViewer(1);
                break;
            case Result::PostScript:
                session.OpenViewer(4);
                break;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vozarevov: the preview failed: %s\n", failure.what());
    }
}

}  // namespace zv::vozarevov
