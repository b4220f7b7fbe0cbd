// Every dialog and message box the window shows goes through this port: the Qt implementation
// for the program, a scripted one for the window tests, which must never block.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "outside/Platform.h"

class QWidget;

namespace zv {

// The caption of a box that names none: the application's title.
inline constexpr const char* kBoxCaption = "Zadirede for Brisola";

struct FileFilter {
    QString description;
    QString pattern;
};

// How a file dialog is set up before it is shown.
struct FileDialogSetup {
    QString title;
    std::vector<FileFilter> filters;
    QString defaultExtension;  // without the dot; added to a name typed without one
    QString fileName;          // the name shown at first
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // The chosen name; nullopt when the user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogSetup& setup) = 0;
    // Never asks before overwriting a file.
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogSetup& setup) = 0;
    // A modal box; `parent` null makes a box of its own that leaves the other windows usable.
    virtual BoxAnswer message(QWidget* parent, const MessageBox& box) = 0;
};

}  // namespace zv
