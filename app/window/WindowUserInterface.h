// The session's user interface in the window: its message boxes, the fontconfig correction
// window, bringing the window to the front, and the event handling that keeps the window live
// while the session waits for a tool.
#pragma once

#include "app/window/Editor_U.h"
#include "outside/Platform.h"

namespace zv {

class WindowUserInterface : public UserInterface {
  public:
    explicit WindowUserInterface(Dialogs& dialogs) : dialogs_(dialogs) {}

    // The main window, once it exists; until then boxes have no owner.
    void attach(EditorContext& context, TEditor_F& mainWindow);

    // A box belongs to the main window, except while a correction window is open: then it has no
    // owner, so that the user can edit in that window while the box waits.
    BoxAnswer showMessage(const MessageBox& box) override;
    std::unique_ptr<ConfigEditor> openConfigEditor(const std::string& path) override;
    void bringToFront() override;
    void handlePendingMessages() override;
    // A nested event loop that ends when the tool does (see ToolPause).
    bool pauseForTool(ChildProcess& tool, std::chrono::milliseconds pause) override;

  private:
    friend class WindowConfigEditor;

    Dialogs& dialogs_;
    EditorContext* context_ = nullptr;
    TEditor_F* mainWindow_ = nullptr;
    int openCorrections_ = 0;
};

}  // namespace zv
