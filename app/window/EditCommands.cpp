// Copy, Paste, Undo, About and Exit.
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"

namespace zv {

namespace {

constexpr const char* kAboutText =
    "ZuveVaraderi for Brisola\n"
    "2009-03-18\n"
    "2009-03-14\n"
    "\n"
    "Thanks to the TntWare Unicode Controls and the SynEdit editor control,\n"
    "and to Qt and QScintilla, on which this editor window is built.";

}  // namespace

// These handlers ignore the sender and pass the command straight to the editor control.
void TEditor_F::menuCopyClick(QObject*) {
    SynEditFile->copy();
}

void TEditor_F::Paste1Click(QObject*) {
    SynEditFile->paste();
}

void TEditor_F::undo1Click(QObject*) {
    SynEditFile->undo();
}

void TEditor_F::menuAboutClick(QObject*) {
    context_.dialogs.message(
        this, {BoxKind::Plain, BoxType::Information, BoxButtons::Ok, kAboutText, {}});
}

// close() goes through closeEvent, where the main window can still refuse to close.
void TEditor_F::MenuExitClick(QObject*) {
    close();
}

}  // namespace zv
