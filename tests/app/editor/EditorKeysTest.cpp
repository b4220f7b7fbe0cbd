// The keys the editor treats specially, each from a small text and caret to the text and caret
// they leave.
#include "EditorFixture.h"

namespace zv::test {
namespace {

// The case loads `text` with the caret at `caret`, runs `steps`, and expects `expected` and
// `expectedCaret`. `name` also names the instantiated test.
struct KeyCase {
    const char* name;
    std::string text;
    TextPoint caret;
    std::vector<Step> steps;
    std::string expected;
    TextPoint expectedCaret;
};

// gtest prints a failing case by its name only.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorKeys : public EditorTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeys, LeaveTextAndCaret) {
    const KeyCase& c = GetParam();
    load(c.text, c.caret);
    run(c.steps);
    EXPECT_EQ(editor.utf8Text(), c.expected);
    EXPECT_EQ(editor.caret(), c.expectedCaret);
}

const Step kEnd = key(Qt::Key_End);
const Step kHome = key(Qt::Key_Home);
// Without a selection, Tab moves the caret under the next word start on the nearest non-empty line
// above. Failing that, it moves to the next stop at 9, 17 and so on, inserting blanks only before
// text that follows the caret. With a selection, it indents every selected line by eight blanks.
const Step kTab = key(Qt::Key_Tab);
// Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
const Step kShiftTab = key(Qt::Key_Backtab, Qt::ShiftModifier);
// Within leading blanks, Backspace goes back to the next smaller indentation of a line above, or
// to column 1. After text, it deletes one character.
const Step kBackspace = key(Qt::Key_Backspace);
const Step kDown = key(Qt::Key_Down);
// Enter trims the blanks on both sides of the split and starts the new line at the indentation of
// the line it came from.
const Step kEnter = key(Qt::Key_Return);

// End alternates between just after the last non-blank and the true line end. From virtual space
// it returns to the last non-blank. Home alternates between the first non-blank and column 1.
INSTANTIATE_TEST_SUITE_P(
    EndAndHome, EditorKeys,
    testing::Values(
        KeyCase{"EndStopsAfterLastNonBlank", "abc   ", {1, 1}, {kEnd}, "abc   ", {1, 4}},
        KeyCase{"EndAgainGoesToLineEnd", "abc   ", {1, 1}, {kEnd, kEnd}, "abc   ", {1, 7}},
        KeyCase{"EndThirdTimeBackToText", "abc   ", {1, 1}, {kEnd, kEnd, kEnd}, "abc   ", {1, 4}},
        KeyCase{"EndWithoutTrailingBlanks", "abc", {1, 1}, {kEnd}, "abc", {1, 4}},
        KeyCase{"EndOnBlankLine", "a\n   \nb", {2, 1}, {kEnd}, "a\n   \nb", {2, 4}},
        KeyCase{"EndFromVirtualSpace", "abc  ", {1, 9}, {kEnd}, "abc  ", {1, 4}},
        KeyCase{"HomeToFirstNonBlank", "   abc", {1, 7}, {kHome}, "   abc", {1, 4}},
        KeyCase{"HomeAgainToColumnOne", "   abc", {1, 7}, {kHome, kHome}, "   abc", {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// At the end of a line Tab only moves the caret: the line keeps no trailing blanks.
INSTANTIATE_TEST_SUITE_P(
    Tabs, EditorKeys,
    testing::Values(
        KeyCase{"SmartTabUnderNextWordAbove",
                "\\item foo bar\n",
                {2, 1},
                {kTab},
                "\\item foo bar\n",
                {2, 7}},
        KeyCase{"SmartTabToTheWordAfter",
                "\\item foo bar\n",
                {2, 1},
                {kTab, kTab},
                "\\item foo bar\n",
                {2, 11}},
        KeyCase{"PastTheLineAboveToTabStop",
                "\\item foo bar\n",
                {2, 1},
                {kTab, kTab, kTab},
                "\\item foo bar\n",
                {2, 17}},
        KeyCase{"SmartTabThenText",
                "\\item foo bar\n",
                {2, 1},
                {kTab, typed("x")},
                "\\item foo bar\n      x",
                {2, 8}},
        KeyCase{"SmartTabSkipsEmptyLines", "  x y\n\n", {3, 1}, {kTab}, "  x y\n\n", {3, 3}},
        KeyCase{"SmartTabFromMidLine", "ab  cd\nxy", {2, 3}, {kTab}, "ab  cd\nxy", {2, 5}},
        KeyCase{"NothingAboveTabStop", "ab", {1, 3}, {kTab}, "ab", {1, 9}},
        KeyCase{"ShortLineAboveTabStop", "ab\nabcdef", {2, 4}, {kTab}, "ab\nabc     def", {2, 9}},
        KeyCase{"TabInVirtualSpace", "ab", {1, 5}, {kTab}, "ab", {1, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Backspace, EditorKeys,
    testing::Values(
        KeyCase{"BackToIndentAbove",
                "    \\begin{x}\n        \\item\n        ",
                {3, 9},
                {kBackspace},
                "    \\begin{x}\n        \\item\n",
                {3, 5}},
        KeyCase{"ThenToColumnOne",
                "    \\begin{x}\n        \\item\n        ",
                {3, 9},
                {kBackspace, kBackspace},
                "    \\begin{x}\n        \\item\n",
                {3, 1}},
        KeyCase{
            "InsideIndentKeepsTheRest", "  a\n      b", {2, 5}, {kBackspace}, "  a\n    b", {2, 3}},
        KeyCase{"AfterTextOneCharacter", "  ab", {1, 5}, {kBackspace}, "  a", {1, 4}},
        KeyCase{"NoIndentAboveToColumnOne", "   x", {1, 4}, {kBackspace}, "x", {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// An edited line keeps no trailing blanks at any moment; the caret keeps its column.
INSTANTIATE_TEST_SUITE_P(
    TrailingBlanks, EditorKeys,
    testing::Values(
        KeyCase{"BlanksTypedAtTheEndMoveTheCaret",
                "abc\nxyz",
                {1, 4},
                {typed("d  ")},
                "abcd\nxyz",
                {1, 7}},
        KeyCase{"TheColumnKeptWhenTheCaretLeaves",
                "abc\nxyz",
                {1, 4},
                {typed("d  "), kDown},
                "abcd\nxyz",
                {2, 7}},
        KeyCase{"TextAfterTypedBlanksTakesThem", "abc", {1, 4}, {typed("d  e")}, "abcd  e", {1, 8}},
        KeyCase{"TypedBeyondTheEndAndDeleted",
                "abc",
                {1, 70},
                {typed("xyz"), kBackspace, kBackspace, kBackspace},
                "abc",
                {1, 70}},
        KeyCase{"BackspaceUpToABlank", "ab x", {1, 5}, {kBackspace}, "ab", {1, 4}},
        KeyCase{"DeleteJoiningBlanks", "ab\n  ", {1, 3}, {key(Qt::Key_Delete)}, "ab", {1, 3}},
        KeyCase{"SplitLineTrimmed", "ab  cd", {1, 5}, {kEnter}, "ab\ncd", {2, 1}},
        KeyCase{
            "EnterKeepsTheIndentation", "    abc", {1, 8}, {kEnter, kEnter}, "    abc\n\n", {3, 5}},
        KeyCase{"UneditedLinesKept", "a  \nb  \nc", {1, 1}, {kDown, kDown}, "a  \nb  \nc", {3, 1}},
        KeyCase{"OnlyTheEditedLine",
                "a  \nb  \nc  ",
                {2, 4},
                {typed("x "), kDown},
                "a  \nb  x\nc  ",
                {3, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing a run of text is a single undo step. Alt+Backspace alone changes nothing, while Ctrl+Z
// right after it still undoes the run.
INSTANTIATE_TEST_SUITE_P(
    Undo, EditorKeys,
    testing::Values(KeyCase{"TypingUndoneInOneStep",
                            "x",
                            {1, 2},
                            {typed("abc"), key(Qt::Key_Z, Qt::ControlModifier)},
                            "x",
                            {1, 2}},
                    KeyCase{"AltBackspaceAloneDoesNothing",
                            "x",
                            {1, 2},
                            {typed("abc"), key(Qt::Key_Backspace, Qt::AltModifier)},
                            "xabc",
                            {1, 5}},
                    KeyCase{"AltBackspaceThenCtrlZUndoes",
                            "x",
                            {1, 2},
                            {typed("abc"), key(Qt::Key_Backspace, Qt::AltModifier),
                             key(Qt::Key_Z, Qt::ControlModifier)},
                            "x",
                            {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The case selects from `anchor` to `caret` in `text`, presses the single key `step`, and expects
// `expected`.
struct BlockCase {
    const char* name;
    std::string text;
    TextPoint anchor;
    TextPoint caret;
    Step step;
    std::string expected;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorBlockIndent : public EditorTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(EditorBlockIndent, ShiftsTheSelectedLines) {
    const BlockCase& c = GetParam();
    load(c.text);
    editor.setSelection(c.anchor, c.caret);
    run({c.step});
    EXPECT_EQ(editor.utf8Text(), c.expected);
}

// Lines are shifted in steps of eight blanks. The last line is left out when the selection only
// reaches its column 1, and empty lines get no blanks. Shift+Tab removes up to eight leading
// blanks, so 3 blanks become 0 and 10 become 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorBlockIndent,
    testing::Values(
        BlockCase{"TabIndentsTwoLines", "a\nb\nc", {1, 1}, {2, 2}, kTab, "        a\n        b\nc"},
        BlockCase{"LineTouchedAtStartLeftOut", "a\nb\nc", {1, 1}, {2, 1}, kTab, "        a\nb\nc"},
        BlockCase{"SelectionInsideOneLine", "abc\nd", {1, 2}, {1, 3}, kTab, "        abc\nd"},
        BlockCase{"BackwardsSelection", "a\nb", {2, 2}, {1, 1}, kTab, "        a\n        b"},
        BlockCase{
            "EmptyLinesNotIndented", "a\n\nb", {1, 1}, {3, 2}, kTab, "        a\n\n        b"},
        BlockCase{"ShiftTabUnindents", "   a\n          b", {1, 1}, {2, 2}, kShiftTab, "a\n  b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The selection survives the first Tab, so the second Tab shifts the same lines again, giving 16
// blanks.
TEST_F(EditorTest, TabTwiceWithSelectionIndentsTwice) {
    load("a\nb");
    editor.setSelection({1, 1}, {2, 2});
    run({kTab, kTab});
    EXPECT_EQ(editor.utf8Text(), "                a\n                b");
}

}  // namespace
}  // namespace zv::test
