// A large text is laid out only where it is shown: the lines in view are styled and wrapped as
// anywhere else, the others are left alone, and the text, the selection and the undo history
// never notice.
#include <QResizeEvent>

#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "app/editor/TeXScanner.h"

namespace zv::test {
namespace {

using Sci = QsciScintillaBase;

constexpr long kLines = 30000;
constexpr long kLongLineEvery = 7;  // these lines are wider than the window
constexpr long kFirstBodyLine = 3;

bool isLongLine(long line) {
    return line >= kFirstBodyLine && line < kLines - 1 && line % kLongLineEvery == 0;
}

// A TeX text whose display math opened on line 3 is closed only on its last line.
std::string largeSource() {
    std::string text = "\\section{Large}\nprose\n\\[\n";
    for (long line = kFirstBodyLine; line < kLines - 1; ++line) {
        if (isLongLine(line)) {
            text += std::string(60, 'w') + " long " + std::string(200, 'x') + " " +
                    std::to_string(line) + "\n";
        } else {
            text += "line " + std::to_string(line) + " 한국어 \\emph{x}\n";
        }
    }
    return text + "\\] end";
}

// What the highlighter makes of each line of the whole text, scanned from its start.
std::vector<std::vector<TeXStyle>> stylesOfLines(const std::string& text) {
    std::vector<std::vector<TeXStyle>> lines;
    MathMode mode = MathMode::None;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::vector<TeXStyle> styles(end - start);
        mode = styleTeXLine(std::string_view(text).substr(start, end - start), mode, styles.data());
        lines.push_back(std::move(styles));
        start = end + 1;
    }
    return lines;
}

class LargeText : public EditorTest {
  protected:
    // Hands the text over in pieces of about 64 KiB, from the last to the first.
    void loadLarge(const std::string& text) {
        std::size_t end = text.size();
        editor.replaceLargeText(kLines, text.size(), [&]() -> std::optional<std::string> {
            if (end == 0) {
                return std::nullopt;
            }
            const std::size_t cut = end > 65536 ? text.rfind('\n', end - 65536) + 1 : 0;
            std::string piece = text.substr(cut, end - cut);
            end = cut;
            return piece;
        });
        settle();
    }

    long firstLineInView() const {
        return send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE));
    }
    long lastLineInView() const {
        return send(Sci::SCI_DOCLINEFROMVISIBLE,
                    send(Sci::SCI_GETFIRSTVISIBLELINE) + send(Sci::SCI_LINESONSCREEN) - 1);
    }
    // The rows line `line` takes on screen.
    long rows(long line) const {
        return send(Sci::SCI_VISIBLEFROMDOCLINE, line + 1) -
               send(Sci::SCI_VISIBLEFROMDOCLINE, line);
    }
    long styleAtLineStart(long line) const {
        return send(Sci::SCI_GETSTYLEAT, send(Sci::SCI_POSITIONFROMLINE, line));
    }
    // Every line in view carries the highlighter's styles, and the long ones take several rows.
    void expectLinesInViewLaidOut(const std::string& text) {
        const std::vector<std::vector<TeXStyle>> styles = stylesOfLines(text);
        const long first = firstLineInView();
        const long last = lastLineInView();
        ASSERT_LE(first, last);
        bool sawLongLine = false;
        for (long line = first; line <= last; ++line) {
            const std::vector<TeXStyle>& expected = styles[static_cast<std::size_t>(line)];
            const long start = send(Sci::SCI_POSITIONFROMLINE, line);
            for (std::size_t at = 0; at < expected.size(); ++at) {
                ASSERT_EQ(send(Sci::SCI_GETSTYLEAT, start + static_cast<long>(at)),
                          static_cast<long>(expected[at]))
                    << "line " << line << " byte " << at;
            }
            if (isLongLine(line)) {
                sawLongLine = true;
                EXPECT_GT(rows(line), 1) << "line " << line;
            }
        }
        EXPECT_TRUE(sawLongLine);
    }
    bool caretInView() const {
        const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, send(Sci::SCI_GETCURRENTPOS));
        return y >= 0 && y < editor.viewport()->height();
    }
};

TEST_F(LargeText, OnlyTheLinesInViewAreLaidOut) {
    const std::string text = largeSource();
    loadLarge(text);
    expectLinesInViewLaidOut(text);
    for (const long line : {kLines / 2, kLines / 2 + 1, kLines - 2}) {
        EXPECT_EQ(styleAtLineStart(line), 0) << "line " << line;
        EXPECT_EQ(rows(line), 1) << "line " << line;
    }
    EXPECT_EQ(editor.utf8Text(), text);
    EXPECT_EQ(editor.textLineCount(), kLines);
    EXPECT_FALSE(editor.isUndoAvailable());
}

TEST_F(LargeText, TheEndIsLaidOutWithTheModesOfEverythingAboveAndTheCaretInView) {
    const std::string text = largeSource();
    loadLarge(text);
    run({key(Qt::Key_End, Qt::ControlModifier)});
    EXPECT_EQ(editor.caretLine(), kLines);
    expectLinesInViewLaidOut(text);
    EXPECT_TRUE(caretInView());
    run({key(Qt::Key_Home, Qt::ControlModifier)});
    EXPECT_EQ(firstLineInView(), 0);
    expectLinesInViewLaidOut(text);
}

TEST_F(LargeText, AnEditAboveChangesTheStylesOfLinesShownLater) {
    std::string text = largeSource();
    loadLarge(text);
    editor.setCaret({3, 1});
    run({typed("%")});  // the display math now opens nowhere
    text.insert(text.find("\\["), "%");
    run({key(Qt::Key_End, Qt::ControlModifier)});
    expectLinesInViewLaidOut(text);
}

TEST_F(LargeText, LayingOutKeepsTheTextTheSelectionAndTheUndoHistory) {
    const std::string text = largeSource();
    loadLarge(text);
    run({typed("ab")});
    const long emptyLine = kLines / 2;
    editor.SendScintilla(Sci::SCI_SETTARGETSTART, send(Sci::SCI_POSITIONFROMLINE, emptyLine));
    editor.SendScintilla(Sci::SCI_SETTARGETEND, send(Sci::SCI_GETLINEENDPOSITION, emptyLine));
    editor.SendScintilla(Sci::SCI_REPLACETARGET, 0UL, "");
    editor.setSelection({emptyLine - 1, 3}, {emptyLine + 1, 5});
    editor.setCaret({emptyLine + 1, 5});  // virtual space on an empty line, not laid out yet
    settle();
    EXPECT_EQ(editor.caret(), (TextPoint{emptyLine + 1, 5}));
    editor.setSelection({emptyLine + 1, 4}, {emptyLine + 3, 2});
    settle();
    EXPECT_EQ(editor.selectionBegin(), (TextPoint{emptyLine + 1, 4}));
    EXPECT_EQ(editor.selectionEnd(), (TextPoint{emptyLine + 3, 2}));
    run({key(Qt::Key_Z, Qt::ControlModifier), key(Qt::Key_Z, Qt::ControlModifier)});
    EXPECT_EQ(editor.utf8Text(), text);
    EXPECT_FALSE(editor.isUndoAvailable());
}

// Typed text is laid out when the text is next painted; a key that moves the caret down goes by
// the caret's place in the text as typed all the same.
TEST_F(LargeText, AVerticalMoveRightAfterTypingKeepsTheColumn) {
    loadLarge(largeSource());
    editor.setCaret({5, 1});
    QTest::keyClicks(&editor, QStringLiteral("abcdef"));
    QTest::keyClick(&editor, Qt::Key_Down);
    settle();
    EXPECT_EQ(editor.caret(), (TextPoint{6, 7}));
}

TEST_F(LargeText, ANewWidthLaysOutTheLinesInViewForIt) {
    const std::string text = largeSource();
    loadLarge(text);
    const long longLine = firstLineInView() + kLongLineEvery - firstLineInView() % kLongLineEvery;
    const long narrowRows = rows(longLine);
    editor.setCaret({kLines / 2, 1});
    settle();
    const long laidOutThere = firstLineInView();
    editor.setCaret({1, 1});
    editor.resize(1400, 480);
    settle();
    EXPECT_LT(rows(longLine), narrowRows);
    expectLinesInViewLaidOut(text);
    EXPECT_EQ(styleAtLineStart(laidOutThere), 0);
}

}  // namespace
}  // namespace zv::test
