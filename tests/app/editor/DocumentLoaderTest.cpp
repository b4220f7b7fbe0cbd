// Loading a large document file in pieces gives the editor what the whole load gives; a file the
// load refuses leaves the editor as it was.
#include <string>

#include "../../posix/TestScratch.h"
#include "EditorFixture.h"
#include "app/editor/DocumentLoader.h"
#include "outside/Failure.h"
#include "outside/posix/PosixFileSystem.h"

namespace zv::test {
namespace {

using namespace std::string_literals;

// `line` repeated until the text is larger than a large document starts.
std::string largeOf(const std::string& line) {
    std::string text;
    // The loop runs while the size is at most kLargeDocumentBytes, so the result is always
    // strictly larger and made only of whole copies of `line`. For example, a 10-byte line against
    // a 25-byte threshold gives 0, 10, 20 and then 30 bytes, which is three copies.
    while (text.size() <= kLargeDocumentBytes) {
        text += line;
    }
    return text;
}

// Each test gets a scratch folder to write its files into and the POSIX file system that the
// loader reads those files through.
class DocumentLoading : public EditorTest {
  protected:
    ScratchDirectory folder;
    PosixFileSystem files;
};

TEST_F(DocumentLoading, ALargeFileGivesTheTextAndLineBreakOfTheWholeLoad) {
    struct Case {
        const char* name;
        std::string bytes;
        DocumentDecoding decoding;
    };
    // Each case pairs the raw bytes of a file larger than the large threshold with the decoding
    // the load is asked to use. The case names state the encoding and line break that each case
    // exercises.
    const Case cases[] = {
        {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + largeOf("\xED\x95\x9C x\r\n"),
         DocumentDecoding::Utf8},
        {"UTF-8 by content, LF, no final break", largeOf("\xED\x95\x9C \\x\n") + "end",
         DocumentDecoding::ByContent},
        {"UTF-8, LF, U+2028 in a last line longer than a piece",
         largeOf("\xED\x95\x9C\n") + std::string(100000, 'b') + "\n" + std::string(100000, 'a') +
             "\xE2\x80\xA8z",
         DocumentDecoding::Utf8},
        {"code page 949 by content, lines ending in pairs", largeOf("ab \xB0\xA1\r\n\xB0\xA1\n"),
         DocumentDecoding::ByContent},
        {"UTF-16 LE by mark, CR", "\xFF\xFE" + largeOf("a\0\r\0\x5C\xD5"s),
         DocumentDecoding::ByMark},
        {"UTF-16 BE by mark, U+2028", "\xFE\xFF" + largeOf("\0a\x20\x28"s),
         DocumentDecoding::ByMark},
    };
    for (const Case& test : cases) {
        const std::string path = folder.put("large.tex", test.bytes);
        // The expected result comes from a whole load that follows the same choice. Forced UTF-8,
        // or by-content bytes that pass IsUtf8File, go through LoadUtf8. Every other case goes
        // through LoadByMark.
        const DocumentText whole =
            test.decoding == DocumentDecoding::Utf8 ||
                    (test.decoding == DocumentDecoding::ByContent && IsUtf8File(test.bytes))
                ? LoadUtf8(test.bytes, path)
                : LoadByMark(test.bytes, path);
        // This goes through the piece-by-piece load into the editor. Only the line break it
        // reports is compared here; the text is read back from the editor.
        const LineBreakStyle lineBreak =
            loadDocumentFile(editor, files, path, test.decoding).lineBreak;
        // EXPECT_TRUE on `==` is used so that a failure does not print two texts, each larger than
        // the large threshold.
        EXPECT_TRUE(editor.utf8Text() == whole.utf8) << test.name;
        EXPECT_EQ(lineBreak, whole.lineBreak) << test.name;
        // A finished load leaves the caret at the first character and records no undoable step.
        EXPECT_EQ(editor.caret(), (TextPoint{1, 1})) << test.name;
        EXPECT_FALSE(editor.isUndoAvailable()) << test.name;
    }
}

// The fault is near the file's start, which the load reaches last.
TEST_F(DocumentLoading, AFileTheLoadRefusesLeavesTheEditorAsItWas) {
    const std::string path = folder.put("bad.tex", "ok\n\xC3(\n" + largeOf("fine\n"));
    EXPECT_THROW(loadDocumentFile(editor, files, path, DocumentDecoding::Utf8), Failure);
    // The fixture's editor starts empty, and the refused load must not leave a partly filled text
    // behind.
    EXPECT_EQ(editor.utf8Text(), "");
    EXPECT_FALSE(editor.isUndoAvailable());

    // Typing after the load creates one undo step, so the second refused load is also checked
    // against existing text and an existing undo history.
    load("kept");
    run({typed("!")});
    EXPECT_THROW(loadDocumentFile(editor, files, path, DocumentDecoding::Utf8), Failure);
    EXPECT_EQ(editor.utf8Text(), "!kept");
    EXPECT_TRUE(editor.isUndoAvailable());
}

}  // namespace
}  // namespace zv::test
