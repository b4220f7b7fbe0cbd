// Showing the PDF at the caret's line in a desktop viewer that finds the place itself: the
// viewer (for evince, evince-sync, which asks it over D-Bus) is started detached with its own
// forward-search arguments and never waited for, also during a build sequence.
#include "outside/Text.h"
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

// The evince that a setting names with its folder, for evince-sync to open the PDF with when no
// evince can be asked; empty for a bare name, which evince-sync finds on PATH itself.
std::string evinceOfSetting(PathStyle style, const std::string& program) {
    const std::string named = trimmed(removeAll(program, '"'));
    return directoryPart(style, named).empty() ? std::string() : named;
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
    const bool evince = kind == viewer::SyncViewer::Evince;
    const std::string started = evince ? viewer::kEvinceSync : QuotePath(program);
    const std::string parameters = viewer::SyncViewerParameters(
        kind, position, editor, evince ? evinceOfSetting(Style(), program) : std::string());
    platform_.processes.shellOpen(started, parameters, WorkDir, false);
    LogCommand(started, parameters);
}

}  // namespace zv
