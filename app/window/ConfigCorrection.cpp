// The fontconfig correction window: the configuration file in an XML editor, saved back in the
// encoding it was read in (a code-page save would corrupt the non-ASCII text of a UTF-8 file).
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"

namespace zv {

void TEditor_F::loadConfiguration(const std::string& path, int line) {
    const std::string bytes = platform().files.readFile(path);
    if (bytes.starts_with(kUtf16LeMark)) {
        configEncoding_ = ConfigEncoding::Utf16Le;
    } else if (bytes.starts_with(kUtf16BeMark)) {
        configEncoding_ = ConfigEncoding::Utf16Be;
    } else if (bytes.starts_with(kUtf8Mark)) {
        configEncoding_ = ConfigEncoding::Utf8Mark;
    } else if (IsUtf8File(bytes)) {
        configEncoding_ = ConfigEncoding::Utf8;
    } else {
        configEncoding_ = ConfigEncoding::CodePage;
    }
    showText(configEncoding_ == ConfigEncoding::Utf8 ? LoadUtf8(bytes, path)
                                                     : LoadByMark(bytes, path));
    SynEditFile->setHighlighter(SynXMLSyn1);
    centreOnLine(line);
}

void TEditor_F::saveConfiguration() {
    const DocumentText text{SynEditFile->utf8Text(), lineBreak_};
    std::string bytes;
    switch (configEncoding_) {
        case ConfigEncoding::Utf8Mark:
            bytes = SaveUtf8(text);
            break;
        case ConfigEncoding::Utf8:
            bytes = SaveUtf8(text).substr(kUtf8Mark.size());
            break;
        case ConfigEncoding::Utf16Le:
            bytes = SaveUtf16(text, std::endian::little);
            break;
        case ConfigEncoding::Utf16Be:
            bytes = SaveUtf16(text, std::endian::big);
            break;
        case ConfigEncoding::CodePage:
            bytes = SaveAnsi(text);
            break;
    }
    platform().files.writeFile(SaveDialog1.fileName.toStdString(), bytes);
}

}  // namespace zv
