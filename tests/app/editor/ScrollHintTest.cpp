// The tooltip that names the lines in view while the scroll bar is dragged.
#include <QScrollBar>
#include <QToolTip>

#include "EditorFixture.h"

namespace zv::test {
namespace {

using ScrollHintTest = EditorTest;

TEST_F(ScrollHintTest, NamesTheLinesInViewWhileDragging) {
    std::string text;
    for (int line = 1; line <= 1000; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    load(text);
    QScrollBar* bar = editor.verticalScrollBar();
    // This is the number of text rows the view shows, and it sets the end of the expected range.
    const long rows = send(QsciScintillaBase::SCI_LINESONSCREEN);
    bar->setSliderDown(true);
    bar->setSliderPosition(100);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Lines 101-%1").arg(100 + rows));
    bar->setSliderDown(false);
    // Hiding may happen after the release returns, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(ScrollHintTest, CountsTextLinesNotWrappedRows) {
    std::string longLine;
    for (int word = 0; word < 200; ++word) {
        longLine += "word ";
    }
    std::string text = longLine + "\n";
    for (int line = 2; line <= 1000; ++line) {
        text += "line\n";
    }
    load(text);
    // This is the number of display rows the long first line wraps into; the assert makes sure it
    // really wraps.
    const long wrappedRows = send(QsciScintillaBase::SCI_WRAPCOUNT, 0);
    ASSERT_GT(wrappedRows, 1);
    QScrollBar* bar = editor.verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(static_cast<int>(wrappedRows));
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Lines 2-")));
    bar->setSliderDown(false);
}

}  // namespace
}  // namespace zv::test
