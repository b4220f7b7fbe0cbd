#include "app/editor/TeXHighlighter.h"

#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QFont>

#include <string>
#include <string_view>

#include "app/editor/TeXScanner.h"

namespace zv {
namespace {

struct Category {
    const char* name;
    QColor color;
    bool whitePaper;
    bool bold;
};

const Category& category(TeXStyle style) {
    static const Category categories[kTeXStyleCount] = {
        {"Text", QColor(0x00, 0x00, 0x00), false, false},
        {"Comment", QColor(0x00, 0x80, 0x80), false, false},
        {"Math mode", QColor(0x80, 0x80, 0x00), false, true},
        {"Space", QColor(0x00, 0x00, 0x00), true, false},
        {"TeX command", QColor(0x00, 0x00, 0xFF), true, true},
        {"Square bracket", QColor(0x80, 0x00, 0x80), false, false},
        {"Round bracket", QColor(0xFF, 0x00, 0x00), false, true},
    };
    return categories[static_cast<int>(style)];
}

bool known(int style) {
    return style >= 0 && style < kTeXStyleCount;
}

}  // namespace

TeXHighlighter::TeXHighlighter(QObject* parent) : QsciLexerCustom(parent) {}

const char* TeXHighlighter::language() const {
    return "TeX";
}

QString TeXHighlighter::description(int style) const {
    return known(style) ? QString::fromLatin1(category(TeXStyle(style)).name) : QString();
}

QColor TeXHighlighter::defaultColor(int style) const {
    return known(style) ? category(TeXStyle(style)).color : QsciLexer::defaultColor(style);
}

QColor TeXHighlighter::defaultPaper(int style) const {
    return known(style) && category(TeXStyle(style)).whitePaper ? QColor(Qt::white)
                                                                : QsciLexer::defaultPaper(style);
}

QFont TeXHighlighter::defaultFont(int style) const {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setBold(known(style) && category(TeXStyle(style)).bold);
    return font;
}

void TeXHighlighter::styleText(int start, int end) {
    QsciScintilla* text = editor();
    if (text == nullptr || end <= start) {
        return;
    }
    std::string bytes(end - start, '\0');
    text->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long{start}, long{end}, bytes.data());
    std::basic_string<TeXStyle> styles(bytes.size(), TeXStyle::Text);
    long line = text->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    auto mode = line > 0
                    ? MathMode(text->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1))
                    : MathMode::None;
    const std::string_view all(bytes);
    for (std::size_t lineStart = 0; lineStart < all.size(); ++line) {
        const std::size_t lineEnd = std::min(all.find('\n', lineStart), all.size());
        mode = styleTeXLine(all.substr(lineStart, lineEnd - lineStart), mode,
                            styles.data() + lineStart);
        if (lineEnd == all.size()) {
            break;
        }
        styles[lineEnd] = mode == MathMode::None ? TeXStyle::Text : TeXStyle::Math;
        text->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, static_cast<long>(mode));
        lineStart = lineEnd + 1;
    }
    startStyling(start);
    text->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(styles.size()),
                        reinterpret_cast<const char*>(styles.data()));
}

}  // namespace zv
