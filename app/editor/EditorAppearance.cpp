// How the control looks: word wrap, the line-number gutter, the font and the highlighter.
#include <Qsci/qscilexer.h>

#include "app/editor/EditorControl.h"
#include "app/editor/TeXHighlighter.h"

namespace zv {
namespace {

constexpr int kLineNumberMargin = 0;
constexpr int kSymbolMargin = 1;

QFont gutterFont() {
    return QFont(QStringLiteral("Courier New"), 8);
}

int decimalDigits(long number) {
    int digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

void EditorControl::configureView() {
    setWrapMode(WrapWord);
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginLineNumbers(kLineNumberMargin, true);
    setMarginWidth(kSymbolMargin, 0);
    // No annotations. QScintilla's default shows them, and then Scintilla lays out each changed
    // line again at every change to measure them: a Replace All of many matches, or its undo,
    // would take seconds.
    setAnnotationDisplay(AnnotationHidden);
}

void EditorControl::setWrapMode(WrapMode mode) {
    QsciScintilla::setWrapMode(mode);
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

void EditorControl::setEditorFont(const QFont& font, const QColor& colour) {
    font_ = font;
    colour_ = colour;
    applyFont();
}

// Every style of the highlighter takes the editor font, keeping its own weight and slant; the
// styles designed in plain black take the text colour. Style 0 always does, since the control's
// default style follows it. In a large text, style 0 is text not laid out yet, and takes no room
// (see LargeText.cpp).
void EditorControl::applyFont() {
    QsciLexer* highlighter = lexer();
    for (int style = 0; style <= STYLE_MAX; ++style) {
        if (style != 0 && highlighter->description(style).isEmpty()) {
            continue;
        }
        QFont styled = font_;
        const QFont designed = highlighter->defaultFont(style);
        styled.setBold(designed.bold());
        styled.setItalic(designed.italic());
        highlighter->setFont(styled, style);
        if (highlighter->defaultColor(style) == QColor(Qt::black)) {
            highlighter->setColor(colour_, style);
        }
    }
    highlighter->setDefaultFont(font_);
    strikeOutText();
    SendScintilla(SCI_STYLESETVISIBLE, 0, !largeText_);
    if (largeText_) {
        layOutAnew();
    }
}

void EditorControl::setHighlighter(QsciLexer* highlighter) {
    setLexer(highlighter != nullptr ? highlighter : tex_);
    applyFont();
    setMarginsFont(gutterFont());
    gutterDigits_ = 0;
    updateGutterWidth();
}

bool EditorControl::gutterOutdated() const {
    return decimalDigits(SendScintilla(SCI_GETLINECOUNT)) != gutterDigits_;
}

void EditorControl::updateGutterWidth() {
    if (gutterOutdated()) {
        sizeGutter(SendScintilla(SCI_GETLINECOUNT));
        if (largeText_) {
            layOutAnew();
        }
    }
}

// The gutter is as wide as the number of the last line, and one digit more.
void EditorControl::sizeGutter(long lines) {
    gutterDigits_ = decimalDigits(lines);
    setMarginWidth(kLineNumberMargin, QString(gutterDigits_ + 1, QLatin1Char('9')));
}

}  // namespace zv
