// The program: the application object, the fonts the settings may name, the session's platform
// and the editor window.
#include <QApplication>
#include <QFont>

#include "app/console/ConsolePane.h"
#include "app/dialogs/QtDialogs.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "app/window/StartupReport.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Zadirede for Brisola");
    substituteFonts();

    zv::QtDialogs dialogs;
    zv::ConsolePane console;
    zv::WindowUserInterface ui(dialogs);
    zv::PosixPlatform posix(ui, console);
    showHostMessages(posix.host(), console);

    zv::EditorContext context(posix.platform(), dialogs, console, QApplication::arguments().mid(1));
    context.relayConsoles = [&posix] { posix.relayDetachedConsoles(); };
    zv::TEditor_F window(context);
    ui.attach(context, window);
    window.placeOnScreen();
    zv::reportStartupWhenAsked(*window.SynEditFile->viewport());
    window.show();
    return QApplication::exec();
}
