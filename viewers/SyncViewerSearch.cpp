// Showing the PDF at the caret's line in a desktop viewer that finds the place itself: the
// viewer is started detached with its own forward-search arguments and never waited for, also
// during a build sequence.
#include "outside/ViewerPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

// A path as QuotePath left it, without the pair of quotes around it; quotes inside stay.
std::string withoutOuterQuotes(const std::string& path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        return path.substr(1, path.size() - 2);
    }
    return path;
}

}  // namespace

void TTeX::SyncViewerForwardSearch(const std::string& program, std::int32_t line,
                                   std::int32_t column) {
    const viewer::SyncViewer kind = viewer::SyncViewerNamed(Style(), program);
    const viewer::SourcePosition position{
        PdfFileName, withoutOuterQuotes(EditedFile.empty() ? FileName : EditedFile), line, column};
    const std::string editor = Absolute(platform_.files.programPath());
    if (!platform_.files.fileExists(position.pdf)) {
        WarnUnicode(position.pdf + " 파일이 없습니다.");
        return;
    }
    if (!FitsOnCommandLines(position.source) || !FitsOnCommandLines(editor)) {
        return;
    }
    const std::string quotedProgram = QuotePath(program);
    const std::string parameters = viewer::SyncViewerParameters(kind, position, editor);
    platform_.processes.shellOpen(quotedProgram, parameters, WorkDir, false);
    LogCommand(quotedProgram, parameters);
    if (kind == viewer::SyncViewer::Evince) {
        SendMessage_COPYDATA(0, kHostStatus,
                             "evince takes no source line on its command line: the PDF is shown");
    }
}

}  // namespace zv
