// Every dialog and message box the window shows goes through this port: the Qt implementation
// for the program, a scripted one for the window tests, which must never block.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/dialogs/SearchDialog.h"
#include "outside/Platform.h"

class QPrinter;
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

// How the print dialog is set up before every showing.
struct PrintDialogSetup {
    bool selectionOffered = true;   // the selection as print range besides all pages
    bool pageRangeOffered = false;  // a range of pages, from fromPage on, no lower than minPage
    int fromPage = 1;
    int minPage = 1;
    int copies = 1;
};

// What the font dialog shows and answers: the font (name, style, size, and the effects underline
// and strikeout) and the colour of the text.
struct FontChoice {
    FontChoice(QFont font = {}, QColor colour = Qt::black)
        : font(std::move(font)), colour(std::move(colour)) {}

    QFont font;
    QColor colour;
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

    // A modeless find or replace dialog owned by the caller, created hidden with the direction
    // down and the boxes clear.
    virtual std::unique_ptr<SearchDialog> createSearchDialog(QWidget* parent, SearchDialogKind kind,
                                                             const QString& title) = 0;
    // The print dialog on `printer`, set up as `setup` says; false when the user cancelled. On OK
    // the printer holds the user's choices: the printer or the PDF file, the range, the copies.
    virtual bool print(QWidget* parent, QPrinter& printer, const PrintDialogSetup& setup) = 0;
    // The font dialog showing `shown`; nullopt when cancelled.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& shown) = 0;
};

}  // namespace zv
