// The TeX highlighter of the editor (and of its printout): seven categories of TeX source, by
// the rules of TeXScanner.h.
#pragma once

#include <Qsci/qscilexercustom.h>

namespace zv {

class TeXHighlighter : public QsciLexerCustom {
    Q_OBJECT

  public:
    explicit TeXHighlighter(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    // Styles the bytes from `start` (a line start) to `end`, carrying the math mode from line to
    // line in Scintilla's line states.
    void styleText(int start, int end) override;
};

}  // namespace zv
