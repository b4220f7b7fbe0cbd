// The caret and the selection in text lines and characters.
#include "EditorFixture.h"

namespace zv::test {
namespace {

using EditorCaret = EditorTest;

// The caret starts at column 1. Each Right press passes one character whatever its byte count, so
// five presses over the two Korean characters, the space, the emoji and x reach column 6. Left
// then returns to column 5.
TEST_F(EditorCaret, ColumnsCountCharacters) {
    // 한 and 글 take three bytes each, 😀 takes four.
    load("한글 😀x\nab");
    const std::pair<Step, TextPoint> moves[] = {
        {key(Qt::Key_Right), {1, 2}}, {key(Qt::Key_Right), {1, 3}}, {key(Qt::Key_Right), {1, 4}},
        {key(Qt::Key_Right), {1, 5}}, {key(Qt::Key_Right), {1, 6}}, {key(Qt::Key_Left), {1, 5}},
    };
    // Each step is run on its own so that the caret can be checked after every key.
    for (const auto& [step, expected] : moves) {
        run({step});
        EXPECT_EQ(editor.caret(), expected);
    }
}

// setCaret and caret must convert columns to and from byte positions consistently. Column 5 lies
// between the four-byte emoji and x, which is where the typed y lands.
TEST_F(EditorCaret, SetCaretRoundTripsThroughWideCharacters) {
    load("한글 😀x\nab");
    for (const TextPoint point :
         {TextPoint{1, 1}, TextPoint{1, 4}, TextPoint{1, 5}, TextPoint{1, 6}, TextPoint{2, 2}}) {
        editor.setCaret(point);
        EXPECT_EQ(editor.caret(), point);
    }
    editor.setCaret({1, 5});
    run({typed("y")});
    EXPECT_EQ(editor.utf8Text(), "한글 😀yx\nab");
}

// Column 6 on "ab" is in virtual space beyond the line end. Right moves further to column 7, and
// Down then Up come back to 7 instead of the line end. Typing there fills columns 3 to 6 with four
// blanks before the z.
TEST_F(EditorCaret, VirtualSpaceBeyondTheLineEnd) {
    load("ab\nlonger line");
    editor.setCaret({1, 6});
    EXPECT_EQ(editor.caret(), (TextPoint{1, 6}));
    run({key(Qt::Key_Right)});
    EXPECT_EQ(editor.caret(), (TextPoint{1, 7}));
    run({key(Qt::Key_Down), key(Qt::Key_Up)});
    EXPECT_EQ(editor.caret(), (TextPoint{1, 7}));
    run({typed("z")});
    EXPECT_EQ(editor.utf8Text(), "ab    z\nlonger line");
}

// A line past the last one is clamped to the last line, keeping the requested column.
TEST_F(EditorCaret, LinesBeyondTheTextStopAtTheLast) {
    load("a\nb");
    editor.setCaret({9, 1});
    EXPECT_EQ(editor.caret(), (TextPoint{2, 1}));
}

TEST_F(EditorCaret, WrappedRowsStayOneTextLine) {
    std::string longLine;
    for (int word = 0; word < 60; ++word) {
        longLine += "word" + std::to_string(word) + " ";
    }
    load(longLine + "\nnext");
    ASSERT_GT(send(QsciScintillaBase::SCI_WRAPCOUNT, 0), 1);
    run({key(Qt::Key_Down)});
    EXPECT_EQ(editor.caretLine(), 1);
    EXPECT_GT(editor.caretColumn(), 1);
    EXPECT_EQ(editor.textLineCount(), 2);
}

TEST_F(EditorCaret, SelectionBeginIsTheEarlierEnd) {
    load("abc\n한글x");
    for (const bool backwards : {false, true}) {
        const TextPoint from{1, 2};
        const TextPoint to{2, 3};
        editor.setSelection(backwards ? to : from, backwards ? from : to);
        EXPECT_TRUE(editor.hasSelection());
        EXPECT_EQ(editor.selectionBegin(), from);
        EXPECT_EQ(editor.selectionEnd(), to);
        EXPECT_EQ(editor.caret(), backwards ? from : to);
        EXPECT_EQ(editor.selectionText(), QStringLiteral("bc\n한글"));
    }
    // Moving the caret drops the selection, and begin and end both collapse onto the caret.
    editor.setCaret({2, 2});
    EXPECT_FALSE(editor.hasSelection());
    EXPECT_EQ(editor.selectionText(), QString());
    EXPECT_EQ(editor.selectionBegin(), (TextPoint{2, 2}));
    EXPECT_EQ(editor.selectionEnd(), (TextPoint{2, 2}));
}

// The cases show that only ASCII letters, digits and underscores form a word. The backslash,
// braces, parentheses, blanks, Korean characters and columns beyond the line end all give an empty
// word. Either end of a word returns the whole word.
TEST_F(EditorCaret, WordAtAPlace) {
    load("\\section{장} foo_bar2 x\n(한)ab");
    const std::pair<TextPoint, const char*> cases[] = {
        {{1, 2}, "section"},   {{1, 5}, "section"},   {{1, 1}, ""},   {{1, 9}, ""},   {{1, 10}, ""},
        {{1, 13}, "foo_bar2"}, {{1, 20}, "foo_bar2"}, {{1, 21}, ""},  {{1, 22}, "x"}, {{1, 23}, ""},
        {{1, 40}, ""},         {{2, 2}, ""},          {{2, 4}, "ab"},
    };
    for (const auto& [point, word] : cases) {
        EXPECT_EQ(editor.wordAt(point), QString::fromUtf8(word))
            << point.line << ":" << point.column;
    }
}

}  // namespace
}  // namespace zv::test
