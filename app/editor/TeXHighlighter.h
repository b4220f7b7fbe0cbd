// The TeX highlighter of the editor (and of its printout): seven categories of TeX source, by
// the rules of TeXScanner.h.
//
// The math mode carried from line to line is kept here, line by line, and found by a quick scan
// where a line is styled whose lines above were not: so a window of lines far down a large text
// can be styled without styling everything above it.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <optional>
#include <vector>

#include "app/editor/TeXScanner.h"

namespace zv {

// Lines of the text, 0-based, both ends included; empty when `last` is before `first`.
struct LineRange {
    long first = 0;
    long last = -1;
};

class TeXHighlighter : public QsciLexerCustom {
    Q_OBJECT

  public:
    explicit TeXHighlighter(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    // Styles the bytes from `start` (a line start) to `end`; with a window, only those of them
    // in the window's lines, and the text from `start` on stays unstyled as far as the editor
    // knows, so that it asks again for whatever it shows next.
    void styleText(int start, int end) override;

    // The lines styled from now on; nullopt (the default) styles every line asked for.
    void setWindow(std::optional<LineRange> window) { window_ = window; }
    // The text changed from line `line` on: the modes known there are forgotten. (Without a
    // window the highlighter sees that itself.)
    void forgetFrom(long line);

  private:
    MathMode modeBefore(long line);
    void styleRange(long from, long to);
    void noteEndMode(long line, MathMode mode);

    std::optional<LineRange> window_;
    std::vector<MathMode> endModes_;  // the mode at the end of each line, for the known ones
    long knownLines_ = 0;             // lines from the first on whose end modes are known
};

}  // namespace zv
