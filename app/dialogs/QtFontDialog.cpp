/*
 * Builds a font-and-colour dialog by embedding Qt's font dialog as a plain child widget, with a
 * colour combo box and a single OK/Cancel row below it. The constructor shows the given font,
 * mapped to an installed family, and the given colour. When that colour is not one of the named
 * ones, it is added to the list. choice reads both back after exec. An event filter turns Enter in
 * the embedded dialog into accepting this dialog, while its Escape still rejects it through the
 * rejected connection.
 */
#include "app/dialogs/QtFontDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace zv {

namespace {

struct NamedColour {
    const char* name;
    QRgb rgb;
};

constexpr NamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

constexpr int kSwatchSize = 12;

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A family that is not installed ("Tahoma" on Linux) is shown as the family that draws it.
QFont installedFont(const QFont& font) {
    QFont shown = font;
    // Only a family the font database lacks is replaced. QFontInfo reports the family and style
    // actually drawn, so the font list selects an entry that exists.
    if (!QFontDatabase::hasFamily(font.family())) {
        const QFontInfo drawn(font);
        shown.setFamily(drawn.family());
        shown.setStyleName(drawn.styleName());  // "Book", not the list's first style
    }
    return shown;
}

}  // namespace

QtFontDialog::QtFontDialog(const FontChoice& shown, QWidget* parent)
    : QDialog(parent),
      fonts_(new QFontDialog(installedFont(shown.font), this)),
      colours_(new QComboBox(this)) {
    setWindowTitle(tr("Select Font"));
    // Qt's dialog as a part of this one, without buttons of its own: its Escape still cancels, and
    // Enter, which it would swallow, chooses.
    fonts_->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    // With the Qt::Widget flag the font dialog becomes a child laid out inside this dialog rather
    // than a window of its own; changing the flags also hides it.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setSizeGripEnabled(false);
    fonts_->installEventFilter(this);
    // Rejecting the embedded dialog, as its Escape does, rejects this one.
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);

    for (const NamedColour& colour : kColours) {
        // Each item carries its QColor as data; showColour searches that data and choice returns
        // it, while only the shown name is translated.
        colours_->addItem(swatch(QColor(colour.rgb)), tr(colour.name), QColor(colour.rgb));
    }
    showColour(shown.colour);
    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(tr("&Color:"), this);
    colourLabel->setBuddy(colours_);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colours_);
    colourRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    // The embedded dialog was hidden by setWindowFlags, so it must be shown again to appear inside
    // this one.
    fonts_->show();
}

bool QtFontDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fonts_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QtFontDialog::showColour(const QColor& colour) {
    // A colour outside the sixteen named ones is appended under its #rrggbb name and selected, so
    // any colour passed in can be shown and returned unchanged.
    int index = colours_->findData(colour);
    if (index < 0) {
        colours_->addItem(swatch(colour), colour.name(), colour);
        index = colours_->count() - 1;
    }
    colours_->setCurrentIndex(index);
}

FontChoice QtFontDialog::choice() const {
    // The current item's data is the QColor stored when the item was added, whether named or
    // appended.
    return {fonts_->currentFont(), colours_->currentData().value<QColor>()};
}

}  // namespace zv
