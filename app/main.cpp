// The program: the application object, the fonts the settings may name, the session's platform
// and the editor window, which answers `--goto` requests while it runs. Started as
// `zuvevaraderi --goto FILE:LINE`, the program hands that place to the running editor and ends,
// or, with no editor running, becomes the editor on that file and line.
#include <QApplication>
#include <QFont>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/commandline/CommandLineOptions.h"
#include "app/console/ConsolePane.h"
#include "app/dialogs/QtDialogs.h"
#include "app/editor/EditorControl.h"
#include "app/goto/GotoMessage.h"
#include "app/goto/GotoPlace.h"
#include "app/goto/GotoService.h"
#include "app/recovery/RecoveryFolder.h"
#include "app/window/Editor_U.h"
#include "app/window/InputReport.h"
#include "app/window/StartupReport.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "outside/posix/dde/PosixDdeServing.h"

namespace {

// Windows fonts that the settings and the window name, mapped to fonts a Debian desktop has.
// The names stay as they are asked for; only the glyphs come from the substitutes.
void substituteFonts() {
    QFont::insertSubstitutions("gulimche", {"NanumGothicCoding", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("굴림", {"NanumGothic", "DejaVu Sans"});
    QFont::insertSubstitutions("굴림체", {"NanumGothicCoding", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Courier New", {"DejaVu Sans Mono", "NanumGothicCoding"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "NanumGothic"});
}

void showHostMessages(zv::PosixHostChannel& host, zv::ConsolePane& console) {
    host.setHandler([&console](zv::WindowHandle, const zv::HostRecord& record) {
        if (record.code == zv::kHostStatus) {
            const std::string text = record.bytes.substr(0, record.bytes.find('\0'));
            console.appendLog(QString::fromStdString(text));
        }
    });
}

constexpr int kUsageExit = 2;
constexpr int kRefusedExit = 1;

// Whether the command line is `--goto ...`; then `place` holds the place, or stays empty when the
// argument is missing or malformed (or the current directory is gone).
bool askedToGo(int argc, char** argv, std::optional<zv::GotoRequest>& place) {
    if (argc < 2 || std::string_view(argv[1]) != "--goto") {
        return false;
    }
    std::error_code unknown;
    const std::filesystem::path currentDir = std::filesystem::current_path(unknown);
    if (argc == 3 && !unknown) {
        place = zv::parseGotoArgument(argv[2], currentDir.string());
    }
    return true;
}

// Whether an editor that is running took the place.
bool handedToRunningEditor(zv::Dde& dde, const zv::GotoRequest& place) {
    const auto conversation = dde.createConversation();
    return conversation->connect(zv::kGotoService, zv::kGotoTopic) &&
           conversation->execute(zv::formatGotoCommand(place));
}

void goTo(zv::TEditor_F& window, const zv::GotoRequest& place) {
    window.goToSource(place.file, place.line);
}

}  // namespace

int main(int argc, char** argv) {
    const zv::CommandLine commandLine =
        zv::readCommandLine({argv, argv + argc}, std::cout, std::cerr);
    if (commandLine.exitStatus) {
        return *commandLine.exitStatus;
    }
    std::optional<zv::GotoRequest> place;
    if (askedToGo(argc, argv, place)) {
        if (!place) {
            std::fputs("zuvevaraderi: --goto needs FILE:LINE, the line a number from 1 on\n",
                       stderr);
            return kUsageExit;
        }
        if (const std::string refusal = zv::placeRefusal(place->file); !refusal.empty()) {
            std::fprintf(stderr, "zuvevaraderi: %s\n", refusal.c_str());
            return kRefusedExit;
        }
        zv::PosixDde client({});  // starts nobody: when no editor answers, this one becomes it
        if (handedToRunningEditor(client, *place)) {
            return 0;
        }
    }

    int qtArgumentCount = 1;  // Qt's own options are refused above: Qt reads none
    QApplication application(qtArgumentCount, argv);
    QApplication::setApplicationName("Zadirede for Brisola");
    substituteFonts();

    zv::QtDialogs dialogs;
    zv::ConsolePane console;
    zv::WindowUserInterface ui(dialogs);
    zv::PosixPlatform posix(ui, console);
    showHostMessages(posix.host(), console);

    QStringList arguments;
    for (const std::string& file : place ? std::vector{place->file} : commandLine.files) {
        arguments << QString::fromLocal8Bit(file);
    }
    zv::EditorContext context(posix.platform(), dialogs, console, arguments);
    context.recoveryFolder = zv::recoveryFolderPath();
    context.relayConsoles = [&posix] { posix.relayDetachedConsoles(); };
    zv::TEditor_F window(context);
    ui.attach(context, window);
    zv::PosixDdeServing serving;
    const zv::GotoService service([&window](const zv::GotoRequest& asked) { goTo(window, asked); },
                                  serving);
    if (!service.serving()) {
        std::fputs(
            "zuvevaraderi: this editor does not answer --goto (another one does, or its "
            "socket could not be made)\n",
            stderr);
    }
    window.placeOnScreen();
    zv::reportStartupWhenAsked(*window.SynEditFile->viewport());
    zv::reportInputWhenAsked(*window.SynEditFile->viewport());
    window.show();
    if (place) {
        // Once the window has its size, so that the line can stand in the middle of the view.
        QMetaObject::invokeMethod(
            &window, [&window, &place] { goTo(window, *place); }, Qt::QueuedConnection);
    }
    return QApplication::exec();
}
