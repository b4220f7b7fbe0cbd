// The TeX highlighter's categories, read back from the styles Scintilla holds.
#include <QColor>

#include "EditorFixture.h"
#include "app/editor/TeXScanner.h"

namespace zv::test {
namespace {

// One letter per category: Text, Komment, Math, Space, Command, sQuare and Round bracket.
char letter(long style) {
    // A style outside these seven cases gives '?', so it can never match an expected letter.
    switch (TeXStyle(style)) {
        case TeXStyle::Text:
            return 'T';
        case TeXStyle::Comment:
            return 'K';
        case TeXStyle::Math:
            return 'M';
        case TeXStyle::Space:
            return 'S';
        case TeXStyle::Command:
            return 'C';
        case TeXStyle::SquareBracket:
            return 'Q';
        case TeXStyle::RoundBracket:
            return 'R';
    }
    return '?';
}

class TeXHighlighting : public EditorTest {
  protected:
    // The category letter of every character, lines separated by LF.
    std::string letters() const {
        // The whole text is styled first, because styling may stop at what has been shown.
        send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        std::string result;
        const long length = send(QsciScintillaBase::SCI_GETLENGTH);
        // SCI_POSITIONAFTER steps over a whole UTF-8 character, so "한글" yields "TT" rather than
        // one letter per byte.
        for (long at = 0; at < length; at = send(QsciScintillaBase::SCI_POSITIONAFTER, at)) {
            result += send(QsciScintillaBase::SCI_GETCHARAT, at) == '\n'
                          ? '\n'
                          : letter(send(QsciScintillaBase::SCI_GETSTYLEAT, at));
        }
        return result;
    }
};

TEST_F(TeXHighlighting, CategoriesOfSmallSources) {
    // Some cases to note: "\\%" is a two-letter command, not a comment. A lone backslash at the
    // end is a command. A single $ inside $$…$$ stays math. A comment inside math ends at the LF,
    // and the math goes on. A tab is a blank.
    const std::pair<const char*, const char*> cases[] = {
        {"\\section{Intro}", "CCCCCCCCTTTTTTT"},
        {"a % comment", "TSKKKKKKKKK"},
        {"50\\% off", "TTCCSTTT"},
        {"\\\\ x", "CCST"},
        {"\\$5", "CCT"},
        {"x\\", "TC"},
        {"$x+1$ y", "MMMMMST"},
        {"$$a$b$$c", "MMMMMMMT"},
        {"$a$$b$", "MMMMMM"},
        {"\\(a\\) \\[b\\]", "MMMMMSMMMMM"},
        {"$\\alpha$", "MMMMMMMM"},
        {"$a % c\nb$ z", "MMMKKK\nMMST"},
        {"$$\nx = 1\n$$ y", "MM\nMMMMM\nMMST"},
        {"\\[\nx\n\\]\ny", "MM\nM\nMM\nT"},
        {"[a](b)", "QTQRTR"},
        {"\\item[a] (b)", "CCCCCQTQSRTR"},
        {"한글 text\t%주석", "TTSTTTTSKKK"},
    };
    for (const auto& [text, expected] : cases) {
        editor.replaceText(text);
        EXPECT_EQ(letters(), expected) << text;
    }
}

TEST_F(TeXHighlighting, EditsRestyleTheLinesAfter) {
    load("$$\na\n$$\nb");
    ASSERT_EQ(letters(), "MM\nM\nMM\nT");
    editor.setCaret({2, 1});
    // Typing in the middle line of a $$ block keeps it math: "xa" becomes "MM".
    run({typed("x")});
    EXPECT_EQ(letters(), "MM\nMM\nMM\nT");
    editor.setCaret({1, 3});
    run({key(Qt::Key_Backspace), key(Qt::Key_Backspace)});
    EXPECT_EQ(letters(), "\nTT\nMM\nM");
}

TEST_F(TeXHighlighting, ShowingABigTextStylesOnlyWhatIsShown) {
    std::string text;
    for (int line = 0; line < 20000; ++line) {
        text += "\\item $x_" + std::to_string(line) + "$ 항목 % note\n";
    }
    editor.replaceText(text);
    editor.repaint();
    // SCI_GETENDSTYLED is where styling stopped. It must be past 0 but short of a tenth of the
    // 20000-line text.
    const long styled = send(QsciScintillaBase::SCI_GETENDSTYLED);
    EXPECT_GT(styled, 0);
    EXPECT_LT(styled, static_cast<long>(text.size()) / 10);
}

TEST_F(TeXHighlighting, ColoursAndWeightsOfTheCategories) {
    struct Look {
        TeXStyle style;
        QColor color;
        bool bold;
    };
    const Look looks[] = {
        {TeXStyle::Comment, QColor(QRgb{0x008080}), false},
        {TeXStyle::Text, QColor(QRgb{0x000000}), false},
        {TeXStyle::Math, QColor(QRgb{0x808000}), true},
        {TeXStyle::Command, QColor(QRgb{0x0000FF}), true},
        {TeXStyle::SquareBracket, QColor(QRgb{0x800080}), false},
        {TeXStyle::RoundBracket, QColor(QRgb{0xFF0000}), true},
    };
    // Scintilla keeps colours as 0xBBGGRR.
    const auto bgr = [](const QColor& color) {
        // QRgb{0x0000FF} is blue 255 with red and green 0, so it becomes 255 << 16, which is
        // 0xFF0000.
        return static_cast<long>(color.red() | color.green() << 8 | color.blue() << 16);
    };
    for (const Look& look : looks) {
        const int style = static_cast<int>(look.style);
        EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETFORE, style), bgr(look.color)) << style;
        EXPECT_EQ(isBold(style), look.bold) << style;
    }
    for (const TeXStyle white : {TeXStyle::Space, TeXStyle::Command}) {
        // The Space and Command categories both keep a white background.
        EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETBACK, static_cast<int>(white)), 0xFFFFFF);
    }
}

}  // namespace
}  // namespace zv::test
