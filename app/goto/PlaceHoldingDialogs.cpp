/*
 * Wraps another Dialogs and forwards each call to it. Every call except createSearchDialog holds
 * outside places for its whole length through a PlaceHold::Scope. A place that arrives while a
 * modal dialog runs its own event loop therefore waits until the dialog returns.
 */
#include "app/goto/PlaceHoldingDialogs.h"

namespace zv {

std::optional<QString> PlaceHoldingDialogs::openFile(QWidget* parent,
                                                     const FileDialogSetup& setup) {
    // The scope ends after the wrapped call returns; when it is the last one, any waiting place is
    // gone to from the event loop.
    const PlaceHold::Scope shown(hold_);
    return dialogs_.openFile(parent, setup);
}

std::optional<QString> PlaceHoldingDialogs::saveFile(QWidget* parent,
                                                     const FileDialogSetup& setup) {
    const PlaceHold::Scope shown(hold_);
    return dialogs_.saveFile(parent, setup);
}

BoxAnswer PlaceHoldingDialogs::message(QWidget* parent, const MessageBox& box) {
    const PlaceHold::Scope shown(hold_);
    return dialogs_.message(parent, box);
}

std::unique_ptr<SearchDialog> PlaceHoldingDialogs::createSearchDialog(QWidget* parent,
                                                                      SearchDialogKind kind,
                                                                      const QString& title) {
    // No scope here: the search dialog is only created, and it stays open without holding places.
    return dialogs_.createSearchDialog(parent, kind, title);
}

bool PlaceHoldingDialogs::print(QWidget* parent, QPrinter& printer, const PrintDialogSetup& setup) {
    const PlaceHold::Scope shown(hold_);
    return dialogs_.print(parent, printer, setup);
}

std::optional<FontChoice> PlaceHoldingDialogs::chooseFont(QWidget* parent,
                                                          const FontChoice& shown) {
    const PlaceHold::Scope held(hold_);
    return dialogs_.chooseFont(parent, shown);
}

}  // namespace zv
