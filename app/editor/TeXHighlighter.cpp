/*
 * Styles TeX source for Scintilla through QsciLexerCustom, taking colours, papers and bold from
 * one table of categories indexed by TeXStyle. styleText styles the whole range Scintilla asks for
 * or, with a window set, only its part inside the window's lines, and then moves Scintilla's
 * styling position back to `start`. Both paths go through styleRange, which needs the math mode at
 * the start of its first line: modeBefore reads it from endModes_, first scanning without styles
 * any lines between knownLines_ and it, and noteEndMode records each line's end mode as it is
 * scanned or styled.
 */
#include "app/editor/TeXHighlighter.h"

#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <string_view>

namespace zv {
namespace {

using Sci = QsciScintillaBase;

struct Category {
    // The name is what description returns for the style.
    const char* name;
    QColor color;
    // True gives the style a white background; false leaves QsciLexer's default paper.
    bool whitePaper;
    bool bold;
};

const Category& category(TeXStyle style) {
    // The rows must follow the order of TeXStyle from Text on: Comment, style 2, is row 1.
    static const Category categories[kTeXStyleCount] = {
        {"Text", QColor(0x00, 0x00, 0x00), false, false},
        {"Comment", QColor(0x00, 0x80, 0x80), false, false},
        {"Math mode", QColor(0x80, 0x80, 0x00), false, true},
        {"Space", QColor(0x00, 0x00, 0x00), true, false},
        {"TeX command", QColor(0x00, 0x00, 0xFF), true, true},
        {"Square bracket", QColor(0x80, 0x00, 0x80), false, false},
        {"Round bracket", QColor(0xFF, 0x00, 0x00), false, true},
    };
    // Callers check known() first, so the index is 0..6.
    return categories[static_cast<int>(style) - static_cast<int>(TeXStyle::Text)];
}

// Styles 1 to 7; style 0 and any other number take QsciLexer's defaults.
bool known(int style) {
    return style >= static_cast<int>(TeXStyle::Text) &&
           style < static_cast<int>(TeXStyle::Text) + kTeXStyleCount;
}

// The text's bytes from `from` to `to`, read in place.
std::string_view textRange(const QsciScintilla& text, long from, long to) {
    // The view points into Scintilla's own buffer, so it holds only while the text is unchanged.
    const long pointer =
        text.SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from);
    return {reinterpret_cast<const char*>(pointer), static_cast<std::size_t>(to - from)};
}

// Calls `line(text, lineNumber)` for each line of `bytes`, which start at line `first`; the
// text handed on leaves out the line feed, and `ended` tells whether there was one.
template <class LineFunction>
void forEachLine(std::string_view bytes, long first, LineFunction line) {
    for (std::size_t start = 0; start <= bytes.size(); ++first) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const bool ended = end < bytes.size();
        if (!ended && start == bytes.size()) {
            return;
        }
        line(bytes.substr(start, end - start), first, ended);
        start = end + 1;
    }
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
    // Every style has the same face and size, so styles differ only in colour, paper and weight.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setBold(known(style) && category(TeXStyle(style)).bold);
    return font;
}

void TeXHighlighter::forgetFrom(long line) {
    // Only lowers the count; end modes beyond it stay in endModes_ until they are scanned again
    // and overwritten.
    knownLines_ = std::min(knownLines_, line);
}

void TeXHighlighter::styleText(int start, int end) {
    QsciScintilla* text = editor();
    if (text == nullptr || end <= start) {
        return;
    }
    // Without a window each request forgets the modes from its first line on, so an edit there is
    // rescanned before styling.
    if (!window_) {
        forgetFrom(text->SendScintilla(Sci::SCI_LINEFROMPOSITION, start));
        styleRange(start, end);
        return;
    }
    const long windowStart = text->SendScintilla(Sci::SCI_POSITIONFROMLINE, window_->first);
    // The window ends at the start of the line after its last, or at the text's end when its last
    // line is the text's last.
    const long windowEnd = window_->last + 1 < text->SendScintilla(Sci::SCI_GETLINECOUNT)
                               ? text->SendScintilla(Sci::SCI_POSITIONFROMLINE, window_->last + 1)
                               : text->SendScintilla(Sci::SCI_GETLENGTH);
    const long from = std::max<long>(start, windowStart);
    const long to = std::min<long>(end, windowEnd);
    // The default LineRange, with last before first, and a window not meeting the range both style
    // nothing.
    if (window_->first <= window_->last && from < to) {
        styleRange(from, to);
    }
    startStyling(start);
}

// The mode at the start of `line`, found by scanning the lines from the last known one.
MathMode TeXHighlighter::modeBefore(long line) {
    if (line == 0) {
        return MathMode::None;
    }
    if (line > knownLines_) {
        QsciScintilla* text = editor();
        const long from = text->SendScintilla(Sci::SCI_POSITIONFROMLINE, knownLines_);
        const long to = text->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        // Returns endModes_[knownLines_ - 1] at once, since knownLines_ is not beyond itself, so
        // the recursion is one level deep.
        MathMode mode = modeBefore(knownLines_);
        // The range ends at the start of `line`, so every scanned line has its line feed and is
        // noted in order, which leaves knownLines_ equal to `line`.
        forEachLine(textRange(*text, from, to), knownLines_,
                    [&](std::string_view bytes, long number, bool) {
                        mode = styleTeXLine(bytes, mode, nullptr);
                        noteEndMode(number, mode);
                    });
    }
    // knownLines_ is now at least `line`, so the entry exists.
    return endModes_[line - 1];
}

void TeXHighlighter::noteEndMode(long line, MathMode mode) {
    if (line >= static_cast<long>(endModes_.size())) {
        const long lines = editor()->SendScintilla(Sci::SCI_GETLINECOUNT);
        // Grows at once to the text's line count, not one line at a time.
        endModes_.resize(static_cast<std::size_t>(std::max(line + 1, lines)));
    }
    endModes_[line] = mode;
    if (line == knownLines_) {
        ++knownLines_;
    }
}

// Styles whole lines from `from` (a line start) to `to`; a line feed takes the mode in force.
void TeXHighlighter::styleRange(long from, long to) {
    QsciScintilla* text = editor();
    const long first = text->SendScintilla(Sci::SCI_LINEFROMPOSITION, from);
    MathMode mode = modeBefore(first);
    const std::string_view bytes = textRange(*text, from, to);
    // One style per byte; TeXStyle is a char, so the vector can go to SCI_SETSTYLINGEX as bytes.
    std::vector<TeXStyle> styles(bytes.size());
    forEachLine(bytes, first, [&](std::string_view line, long number, bool ended) {
        // The line's offset in the range gives its slice of the styles.
        TeXStyle* lineStyles = styles.data() + (line.data() - bytes.data());
        mode = styleTeXLine(line, mode, lineStyles);
        if (ended) {
            // A last line without a line feed has no end mode noted.
            lineStyles[line.size()] = mode == MathMode::None ? TeXStyle::Text : TeXStyle::Math;
            noteEndMode(number, mode);
        }
    });
    startStyling(from);
    // Sets the styles of styles.size() bytes from `from`, and Scintilla's styled end moves past
    // them.
    text->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<uintptr_t>(styles.size()),
                        reinterpret_cast<const char*>(styles.data()));
}

}  // namespace zv
