// The Qt find and replace dialogs report the original's flag values: direction, boxes, hidden
// boxes and the button pressed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/dialogs/QtSearchDialog.h"
#include "app/search/SearchOptions.h"

namespace zv::test {
namespace {

// Returns the first button whose caption matches, including its & mnemonic marker, or nullptr when
// none does.
QPushButton* button(QtSearchDialog& dialog, const QString& caption) {
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
        if (candidate->text() == caption) {
            return candidate;
        }
    }
    return nullptr;
}

// A new find dialog starts with frDown alone. After every box is ticked and Up chosen, Find Next
// reports frFindNext with both box flags and without frDown, which is how up is reported.
TEST(QtSearchDialog, ReportsDirectionBoxesAndTheButtonPressed) {
    QtSearchDialog dialog(nullptr, SearchDialogKind::Find, "Find");
    EXPECT_EQ(dialog.options(), unsigned{frDown}) << "down, boxes clear";
    std::vector<unsigned> reported;
    dialog.onFind = [&] { reported.push_back(dialog.options()); };
    dialog.execute();
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "tex");
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        box->setChecked(true);
    }
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        if (radio->text() == "&Up") {
            radio->setChecked(true);
        }
    }
    QTest::mouseClick(button(dialog, "&Find Next"), Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], unsigned{frFindNext | frMatchCase | frWholeWord});
    EXPECT_EQ(dialog.findText(), "tex");
    // findDialogSearchOptions turns the dialog's flags into the search's own option value, checked
    // here as 7.
    EXPECT_EQ(findDialogSearchOptions(reported[0]), 7u);
}

// setOptions with kRegexDialogOptions replaces the earlier state of up with a ticked box. The
// options then read 13, and every check box is hidden.
TEST(QtSearchDialog, RegularExpressionOptionsHideTheBoxesAndSetDown) {
    QtSearchDialog dialog(nullptr, SearchDialogKind::Find, "Regular expression");
    dialog.setOptions(frMatchCase);  // up, a box ticked
    dialog.setOptions(kRegexDialogOptions);
    dialog.execute();
    EXPECT_EQ(dialog.options(), 13u);
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->isVisible()) << box->text().toStdString();
    }
}

// The replace dialog has no direction buttons, so every report includes frDown together with the
// flag of the button pressed. Find Next goes to onFind; Replace and Replace All go to onReplace.
TEST(QtSearchDialog, ReplaceAlwaysReportsDownAndItsButtons) {
    QtSearchDialog dialog(nullptr, SearchDialogKind::Replace, "Replace");
    std::vector<unsigned> finds;
    std::vector<unsigned> replaces;
    dialog.onFind = [&] { finds.push_back(dialog.options()); };
    dialog.onReplace = [&] { replaces.push_back(dialog.options()); };
    dialog.execute();
    EXPECT_TRUE(dialog.findChildren<QRadioButton*>().isEmpty()) << "no direction choice";
    QTest::mouseClick(button(dialog, "&Find Next"), Qt::LeftButton);
    QTest::mouseClick(button(dialog, "&Replace"), Qt::LeftButton);
    QTest::mouseClick(button(dialog, "Replace &All"), Qt::LeftButton);
    EXPECT_EQ(finds, (std::vector<unsigned>{frDown | frFindNext}));
    EXPECT_EQ(replaces, (std::vector<unsigned>{frDown | frReplace, frDown | frReplaceAll}));
}

}  // namespace
}  // namespace zv::test
