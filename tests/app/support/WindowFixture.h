// An editor window on the fake platform (POSIX paths) with scripted dialogs. The program lives in
// a TeXLive folder, so the window starts stand-alone; the settings file sits beside it.
#pragma once

#include <QAction>
#include <QTest>
#include <memory>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {

inline constexpr const char* kProgram = "/opt/TeXLive/bin/zuvevaraderi";
inline constexpr const char* kSettings = "/opt/TeXLive/bin/plugins/config/Zadirede.ini";

struct WindowFixture {
    WindowFixture() : fake(PathStyle::Posix) {
        fake.programPath_ = kProgram;
        fake.setCurrentDirectory("/");
        fake.addFile(kSettings, "[TeXSystem]\nuserDefinedPDFViewer=\nPDFCloseWhenMakePDF=0\n");
    }

    // Creates the window with these command-line arguments; FormCreate runs within.
    TEditor_F& start(QStringList arguments = {}) {
        context = std::make_unique<EditorContext>(fake.platform(), dialogs, console,
                                                  std::move(arguments));
        window = std::make_unique<TEditor_F>(*context);
        return *window;
    }

    // Chooses a menu item as the user would, through its action.
    void choose(const char* component) {
        QAction* action = window->findChild<QAction*>(component);
        ASSERT_NE(action, nullptr) << component;
        action->trigger();
    }

    EditorControl& editor() { return *window->SynEditFile; }
    TTeX& session() { return *context->TheTeX; }
    std::string text() { return editor().utf8Text(); }

    // Brings the status bar up to date, as the timer does every second.
    QString panel(int index) {
        window->TimerMainTimer(nullptr);
        return window->panelText(index);
    }

    FakePlatform fake;
    ScriptedDialogs dialogs;
    ConsolePane console;
    std::unique_ptr<EditorContext> context;
    std::unique_ptr<TEditor_F> window;
};

}  // namespace zv::test
