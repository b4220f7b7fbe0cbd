// The Qt font dialog offers the colour beside Qt's font choice and answers both.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>

#include "app/dialogs/QtFontDialog.h"

namespace zv::test {
namespace {

// The font's family, size, underline and strike-out come back unchanged, and the colour 0x800000
// is found in the list as "Maroon".
TEST(QtFontDialog, ShowsAndAnswersTheFontWithItsEffectsAndTheColour) {
    QFont shown("DejaVu Sans", 14);
    shown.setUnderline(true);
    shown.setStrikeOut(true);
    QtFontDialog dialog(FontChoice(shown, QColor(0x80, 0x00, 0x00)), nullptr);
    EXPECT_EQ(dialog.colours()->currentText(), "Maroon");
    EXPECT_EQ(dialog.colours()->count(), 16) << "the sixteen colours of the list";
    FontChoice answered = dialog.choice();
    EXPECT_EQ(answered.font.family(), "DejaVu Sans");
    EXPECT_EQ(answered.font.pointSize(), 14);
    EXPECT_TRUE(answered.font.underline());
    EXPECT_TRUE(answered.font.strikeOut());
    EXPECT_EQ(answered.colour, QColor(0x80, 0x00, 0x00));

    // Changing the combo boxes is enough for choice() to answer the new font and colour, without
    // accepting the dialog.
    dialog.colours()->setCurrentIndex(dialog.colours()->findText("Blue"));
    QFont chosen("DejaVu Serif", 9);
    dialog.fonts()->setCurrentFont(chosen);
    answered = dialog.choice();
    EXPECT_EQ(answered.font.family(), "DejaVu Serif");
    EXPECT_EQ(answered.font.pointSize(), 9);
    EXPECT_EQ(answered.colour, QColor(Qt::blue));
}

// Enter chooses and Escape cancels from inside Qt's part of the dialog too.
TEST(QtFontDialog, EnterChoosesAndEscapeCancels) {
    // The keys go to the line edit inside Qt's font chooser, not to the dialog itself, yet the
    // dialog must still close with the matching result.
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, QDialog::Accepted},
                                      std::pair{Qt::Key_Escape, QDialog::Rejected}}) {
        QtFontDialog dialog(FontChoice(QFont("DejaVu Sans", 10)), nullptr);
        dialog.show();
        auto* name = dialog.fonts()->findChild<QLineEdit*>();
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, key);
        EXPECT_EQ(dialog.result(), result);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// A colour that is not among the sixteen is added as a seventeenth entry and answered back
// unchanged.
TEST(QtFontDialog, KeepsAColourTheListLacks) {
    QtFontDialog dialog(FontChoice(QFont("DejaVu Sans", 10), QColor(0x12, 0x34, 0x56)), nullptr);
    EXPECT_EQ(dialog.colours()->count(), 17);
    EXPECT_EQ(dialog.choice().colour, QColor(0x12, 0x34, 0x56));
}

// For a family that may not be installed, the answer is the family QFontInfo reports as drawing
// it; with no colour given, black is answered.
TEST(QtFontDialog, ShowsAFamilyThatIsNotInstalledAsTheOneThatDrawsIt) {
    QtFontDialog dialog(FontChoice(QFont("Tahoma", 8)), nullptr);
    EXPECT_EQ(dialog.choice().font.family(), QFontInfo(QFont("Tahoma", 8)).family());
    EXPECT_EQ(dialog.choice().colour, QColor(Qt::black));
}

}  // namespace
}  // namespace zv::test
