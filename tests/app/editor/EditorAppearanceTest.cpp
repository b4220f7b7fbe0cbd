// The editor font in every style, the line-number gutter and the choice of highlighter.
#include <Qsci/qscilexerhtml.h>

#include "EditorFixture.h"
#include "app/editor/TeXScanner.h"
#include "app/editor/XmlHighlighter.h"

namespace zv::test {
namespace {

using EditorAppearance = EditorTest;

// This is the style of the line-number gutter, which keeps its own font while the editor font
// changes.
constexpr int kLineNumbers = QsciScintillaBase::STYLE_LINENUMBER;

// The defaults are 10-point text in every TeX style, with an 8-point gutter in the same family.
TEST_F(EditorAppearance, DesignedFonts) {
    EXPECT_EQ(editor.editorFont().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(editor.editorFont().pointSize(), 10);
    EXPECT_EQ(fontName(static_cast<int>(TeXStyle::Text)), QStringLiteral("Courier New"));
    EXPECT_EQ(fontName(kLineNumbers), QStringLiteral("Courier New"));
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETSIZE, kLineNumbers), 8);
}

// Setting a font copies its family and size into each TeX style and STYLE_DEFAULT. Command and
// Math stay bold and Text does not. The gutter keeps its default font and size.
TEST_F(EditorAppearance, EditorFontReachesEveryStyleKeepingBold) {
    const QFont font(QStringLiteral("DejaVu Sans Mono"), 13);
    editor.setEditorFont(font);
    EXPECT_EQ(editor.editorFont(), font);
    const int first = static_cast<int>(TeXStyle::Text);
    // The TeX styles are taken as the kTeXStyleCount numbers that follow TeXStyle::Text.
    for (int style = first; style < first + kTeXStyleCount; ++style) {
        EXPECT_EQ(fontName(style), font.family()) << style;
        EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETSIZE, style), 13) << style;
    }
    EXPECT_EQ(fontName(QsciScintillaBase::STYLE_DEFAULT), font.family());
    EXPECT_TRUE(isBold(static_cast<int>(TeXStyle::Command)));
    EXPECT_TRUE(isBold(static_cast<int>(TeXStyle::Math)));
    EXPECT_FALSE(isBold(static_cast<int>(TeXStyle::Text)));
    EXPECT_EQ(fontName(kLineNumbers), QStringLiteral("Courier New"));
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETSIZE, kLineNumbers), 8);
}

TEST_F(EditorAppearance, GutterGrowsWithTheDigitsOfTheLastLine) {
    // A text of n lines is n - 1 newlines. Margin 0 is the line-number gutter.
    const auto gutterFor = [this](int lines) {
        editor.replaceText(std::string(lines - 1, '\n'));
        return send(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0);
    };
    // The widths grow with the digit count of the last line number: 5 lines give the same width as
    // 9, since both have one digit.
    const long nine = gutterFor(9);
    const long hundred = gutterFor(100);
    const long lakh = gutterFor(100000);
    EXPECT_GT(nine, 0);
    EXPECT_GT(hundred, nine);
    EXPECT_GT(lakh, hundred);
    EXPECT_EQ(gutterFor(5), nine);
    load("1\n2\n3\n4\n5\n6\n7\n8\n9", {9, 2});
    run({key(Qt::Key_Return)});
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), gutterFor(10));
    EXPECT_GT(gutterFor(10), nine);
}

TEST_F(EditorAppearance, XmlHighlighterAndBack) {
    XmlHighlighter xml;
    editor.setEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    editor.setHighlighter(&xml);
    load("<match target=\"font\">\n\\x");
    // SCI_COLOURISE over 0 to -1 styles the whole text now rather than when it is next painted.
    send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETSTYLEAT, 1), QsciLexerHTML::Tag);
    EXPECT_EQ(fontName(QsciLexerHTML::Tag), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(send(QsciScintillaBase::SCI_STYLEGETSIZE, QsciLexerHTML::Tag), 12);
    EXPECT_EQ(fontName(kLineNumbers), QStringLiteral("Courier New"));

    // A null highlighter returns the editor to TeX styling. The font set while the XML highlighter
    // was active reaches the TeX styles as well.
    editor.setHighlighter(nullptr);
    send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // Line index 1 starts with a backslash command, so its first byte must carry the Command
    // style.
    const long command = send(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
    EXPECT_EQ(send(QsciScintillaBase::SCI_GETSTYLEAT, command),
              static_cast<long>(TeXStyle::Command));
    EXPECT_EQ(fontName(static_cast<int>(TeXStyle::Command)), QStringLiteral("DejaVu Sans Mono"));
}

}  // namespace
}  // namespace zv::test
