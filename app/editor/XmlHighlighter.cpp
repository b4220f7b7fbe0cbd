#include "app/editor/XmlHighlighter.h"

namespace zv {

// A fontconfig file holds no scripts, and its element names are case-sensitive.
XmlHighlighter::XmlHighlighter(QObject* parent) : QsciLexerXML(parent) {
    setScriptsStyled(false);
    setCaseSensitiveTags(true);
}

}  // namespace zv
