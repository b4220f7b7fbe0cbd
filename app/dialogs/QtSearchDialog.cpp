/*
 * Builds a modeless find or replace dialog whose kind decides which widgets exist: the replacement
 * field only for Replace, the direction group only for Find, and the methods that reach replace_
 * or down_ allow for their absence. Each button calls press with its flag, which records it in
 * button_ and then runs onFind or onReplace. The callback reads options(), which rebuilds the
 * flags from hidden_, button_ and the current boxes; setOptions splits them the same way.
 */
#include "app/dialogs/QtSearchDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/search/SearchOptions.h"

namespace zv {

namespace {

// The button flags that setOptions keeps in button_ and options() hands back unchanged.
constexpr unsigned kButtons = frFindNext | frReplace | frReplaceAll;
// Flags that hide boxes, kept in hidden_ and returned by options() so they survive a get followed
// by a set.
constexpr unsigned kHidden = frHideMatchCase | frHideWholeWord;

// Adds a button to the right-hand column; it gets its parent once that column sits in the layout
// set on the dialog.
QPushButton* addButton(QVBoxLayout& column, const QString& caption) {
    auto* button = new QPushButton(caption);
    column.addWidget(button);
    return button;
}

}  // namespace

QtSearchDialog::QtSearchDialog(QWidget* parent, SearchDialogKind kind, const QString& title)
    : QDialog(parent), kind_(kind) {
    setWindowTitle(title);
    setModal(false);
    setSizeGripEnabled(false);

    auto* texts = new QGridLayout;
    find_ = new QLineEdit;
    auto* findLabel = new QLabel(tr("Fi&nd what:"));
    findLabel->setBuddy(find_);
    texts->addWidget(findLabel, 0, 0);
    texts->addWidget(find_, 0, 1);
    if (kind == SearchDialogKind::Replace) {
        replace_ = new QLineEdit;
        auto* replaceLabel = new QLabel(tr("Re&place with:"));
        replaceLabel->setBuddy(replace_);
        texts->addWidget(replaceLabel, 1, 0);
        texts->addWidget(replace_, 1, 1);
    }

    wholeWord_ = new QCheckBox(tr("Match &whole word only"));
    matchCase_ = new QCheckBox(tr("Match &case"));
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(wholeWord_);
    boxes->addWidget(matchCase_);
    boxes->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addLayout(boxes);
    if (kind == SearchDialogKind::Find) {
        direction_ = new QGroupBox(tr("Direction"));
        up_ = new QRadioButton(tr("&Up"));
        down_ = new QRadioButton(tr("&Down"));
        auto* radios = new QHBoxLayout(direction_);
        radios->addWidget(up_);
        radios->addWidget(down_);
        choices->addWidget(direction_);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(texts);
    left->addLayout(choices);

    auto* buttons = new QVBoxLayout;
    QPushButton* findNext = addButton(*buttons, tr("&Find Next"));
    // The default button, so Enter in either text field presses Find Next.
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, [this] { press(frFindNext); });
    if (kind == SearchDialogKind::Replace) {
        connect(addButton(*buttons, tr("&Replace")), &QPushButton::clicked, this,
                [this] { press(frReplace); });
        connect(addButton(*buttons, tr("Replace &All")), &QPushButton::clicked, this,
                [this] { press(frReplaceAll); });
    }
    connect(addButton(*buttons, tr("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    find_->setMinimumWidth(240);

    // Runs last because setOptions touches the checkboxes and, for Find, the radio buttons, which
    // must exist by then.
    setOptions(kFindDialogStart);
}

QString QtSearchDialog::findText() const {
    return find_->text();
}

void QtSearchDialog::setFindText(const QString& text) {
    find_->setText(text);
}

QString QtSearchDialog::replaceText() const {
    return replace_ != nullptr ? replace_->text() : QString();
}

unsigned QtSearchDialog::options() const {
    unsigned options = hidden_ | button_;
    // Replace has no radio buttons and always reports frDown; the kind test comes first so that
    // down_, null for Replace, is not read.
    if (kind_ == SearchDialogKind::Replace || down_->isChecked()) {
        options |= frDown;
    }
    if (matchCase_->isChecked()) {
        options |= frMatchCase;
    }
    if (wholeWord_->isChecked()) {
        options |= frWholeWord;
    }
    return options;
}

void QtSearchDialog::setOptions(unsigned options) {
    // Example: frDown | frMatchCase | frHideWholeWord leaves hidden_ = frHideWholeWord and button_
    // = 0, checks Down and Match case, and hides the whole-word box.
    hidden_ = options & kHidden;
    button_ = options & kButtons;
    if (down_ != nullptr) {
        ((options & frDown) != 0 ? down_ : up_)->setChecked(true);
    }
    matchCase_->setChecked((options & frMatchCase) != 0);
    wholeWord_->setChecked((options & frWholeWord) != 0);
    matchCase_->setVisible((options & frHideMatchCase) == 0);
    wholeWord_->setVisible((options & frHideWholeWord) == 0);
}

void QtSearchDialog::execute() {
    show();
    raise();
    activateWindow();
    find_->setFocus();
    // Selecting the kept text lets typing replace it, while a plain Find Next reuses it.
    find_->selectAll();
}

// A box the command showed (an invalid regular expression) gives the focus back to the window it
// belongs to; the user goes on in this dialog.
void QtSearchDialog::press(unsigned button) {
    // Set before the callback, so the callback's options() tells Replace from Replace All, since
    // both go to onReplace.
    button_ = button;
    const auto& callback = button == frFindNext ? onFind : onReplace;
    if (callback) {
        callback();
    }
    if (isVisible() && !isActiveWindow()) {
        raise();
        activateWindow();
    }
}

}  // namespace zv
