/*
 * Links the session's user interface to the window. Message boxes go through Dialogs with the main
 * window as owner. A correction window is a second TEditor_F in a wrapper that counts it while it
 * lives. Waiting for a tool runs a ToolPause. attach must come before openConfigEditor, which
 * dereferences context_.
 */
#include "app/window/WindowUserInterface.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "app/window/ToolPause.h"

namespace zv {

namespace {

constexpr int kConfigLine = 16;

// Half of a screen length, halves going to the even neighbour.
int half(int length) {
    // Example: 1365 gives 682.5, which becomes 682 under the default round-to-nearest-even mode;
    // 1367 gives 683.5, which becomes 684.
    return static_cast<int>(std::nearbyint(length / 2.0));
}

}  // namespace

// The correction window, released with this object.
class WindowConfigEditor : public ConfigEditor {
  public:
    WindowConfigEditor(WindowUserInterface& ui, std::unique_ptr<TEditor_F> window)
        : ui_(ui), window_(std::move(window)) {
        // The count rises here and falls in the destructor, so boxes stay ownerless until every
        // correction window is released.
        ++ui_.openCorrections_;
    }
    ~WindowConfigEditor() override { --ui_.openCorrections_; }
    WindowConfigEditor(const WindowConfigEditor&) = delete;
    WindowConfigEditor& operator=(const WindowConfigEditor&) = delete;

    void save() override { window_->saveConfiguration(); }

  private:
    WindowUserInterface& ui_;
    std::unique_ptr<TEditor_F> window_;
};

void WindowUserInterface::attach(EditorContext& context, TEditor_F& mainWindow) {
    context_ = &context;
    mainWindow_ = &mainWindow;
}

// After the user stopped the build to close the window, the rest of that command asks nothing:
// every box gets the answer that does least.
BoxAnswer WindowUserInterface::showMessage(const MessageBox& box) {
    if (context_ != nullptr && context_->stoppedForExit) {
        // No for a yes/no box, Ok for any other.
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
    return dialogs_.message(openCorrections_ > 0 ? nullptr : mainWindow_, box);
}

std::unique_ptr<ConfigEditor> WindowUserInterface::openConfigEditor(const std::string& path) {
    auto window = std::make_unique<TEditor_F>(*context_, WindowRole::ConfigEditor);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->setGeometry(0, 0, half(screen.width()), half(screen.height()));
    window->SaveDialog1.fileName = QString::fromStdString(path);
    window->SaveDialog1.defaultExtension = "conf";
    window->SaveDialog1.filters = {{"설정 파일", "*.conf"}};
    window->loadConfiguration(path, kConfigLine);
    window->show();
    // The wrapper owns the window from here; releasing the returned object closes it.
    return std::make_unique<WindowConfigEditor>(*this, std::move(window));
}

void WindowUserInterface::bringToFront() {
    if (mainWindow_ != nullptr && mainWindow_->isVisible()) {
        mainWindow_->bringToFront();
    }
}

void WindowUserInterface::handlePendingMessages() {
    QCoreApplication::processEvents();
}

bool WindowUserInterface::pauseForTool(ChildProcess& tool, std::chrono::milliseconds pause) {
    // The constructor takes serving from any enclosing pause, and the destructor hands it back
    // when this scope ends.
    ToolPause toolPause(tool);
    return toolPause.run(pause);
}

}  // namespace zv
