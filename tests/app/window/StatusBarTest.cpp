// The status bar on a shown window: the caret panel follows every move of the caret, whatever
// moved it, without waiting for the timer; and no panel's text is cut in a narrow window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "app/search/SearchOptions.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

struct ShownWindow : WindowFixture {
    // The text opened as `file` from the command line.
    explicit ShownWindow(const std::string& text, int width = 900,
                         const std::string& file = "/w/a.tex") {
        fake.addFile(file, text);
        start({QString::fromStdString(file)});
        window->TimerMain->stop();  // only the caret's own moves may refresh the panel
        window->resize(width, 600);
        window->show();
        settle();
    }

    static void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
    }

    std::string caretPanel() { return window->panelText(1).toStdString(); }

    ScriptedSearchDialog& dialog(const std::unique_ptr<SearchDialog>& component) {
        return static_cast<ScriptedSearchDialog&>(*component);
    }

    QLabel* panelShowing(const QString& text) {
        for (QLabel* panel : window->StatusBarMain->findChildren<QLabel*>()) {
            if (panel->text() == text) {
                return panel;
            }
        }
        return nullptr;
    }
};

TEST(StatusBar, TheCaretPanelFollowsFindReplaceAndUndo) {
    ShownWindow f("alpha\nbeta gamma\ngamma delta\n");
    ASSERT_EQ(f.caretPanel(), "C:1 L:1 4 Lines");

    ScriptedSearchDialog& find = f.dialog(f.window->FindDialog);
    find.find = "gamma";
    find.press(frFindNext);
    f.settle();
    EXPECT_EQ(f.caretPanel(), "C:11 L:2 4 Lines") << "Find Next";
    find.press(frFindNext);
    f.settle();
    EXPECT_EQ(f.caretPanel(), "C:6 L:3 4 Lines") << "Find Next again, as after F3";

    f.editor().setCaret({3, 1});
    ScriptedSearchDialog& replace = f.dialog(f.window->ReplaceDialog);
    replace.find = "delta";
    replace.replace = "δ";
    replace.press(frReplace);
    f.settle();
    EXPECT_EQ(f.caretPanel(), "C:8 L:3 4 Lines") << "Replace: the caret after the new text";

    f.choose("undo1");
    f.settle();
    EXPECT_NE(f.caretPanel(), "C:8 L:3 4 Lines") << "Undo";
    EXPECT_EQ(f.caretPanel(), "C:" + std::to_string(f.editor().caretColumn()) +
                                  " L:" + std::to_string(f.editor().caretLine()) + " 4 Lines");

    f.editor().setCaret({1, 1});
    QTest::keyClick(f.window->SynEditFile, Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.caretPanel(), "C:1 L:2 5 Lines") << "a new line";
}

// 1910 lines in a 900-pixel window, and narrower: the caret panel and the font panel show their
// whole text; the file name gives way.
TEST(StatusBar, EveryPanelStaysLegibleInANarrowWindow) {
    std::string text;
    for (int line = 1; line < 1910; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    const std::string file = "/home/someone/documents/a folder with a long name/thesis.tex";
    for (const int width : {900, 640, 480}) {
        SCOPED_TRACE(width);
        ShownWindow f(text + "the last line of a long document", width, file);
        f.editor().setCaret({1910, 33});
        f.window->TimerMainTimer(nullptr);
        f.settle();
        ASSERT_EQ(f.caretPanel(), "C:33 L:1910 1910 Lines");
        ASSERT_EQ(f.window->panelText(0).toStdString(), file);
        for (const int index : {1, 2}) {
            QLabel* panel = f.panelShowing(f.window->panelText(index));
            ASSERT_NE(panel, nullptr) << index;
            EXPECT_GE(panel->contentsRect().width(),
                      panel->fontMetrics().horizontalAdvance(panel->text()))
                << panel->text().toStdString();
            EXPECT_LE(panel->geometry().right(), f.window->StatusBarMain->width())
                << panel->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace zv::test
