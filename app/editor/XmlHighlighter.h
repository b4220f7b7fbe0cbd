// The XML highlighter, for the fontconfig configuration that the correction window shows.
#pragma once

#include <Qsci/qscilexerxml.h>

namespace zv {

class XmlHighlighter : public QsciLexerXML {
    Q_OBJECT

  public:
    explicit XmlHighlighter(QObject* parent = nullptr);
};

}  // namespace zv
