// The small decisions the build steps take: whether a TeX run is followed by the log check,
// whether SyncTeX data is asked for, which format the last log names, and whether a MetaPost
// source typesets its labels with LaTeX.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "outside/TeXPrograms.h"
#include "outside/Text.h"
#include "outside/ViewerPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {
// How many lines of a MetaPost source are looked at.
constexpr std::size_t kMetaPostLinesScanned = 255;
}  // namespace

bool TTeX::LogCheckWanted() {
    TTeXSystem settings;
    ReadTeXSystem(settings);
    return !settings.IsTeXLive && CheckLogs;
}

bool TTeX::SyncTeXWanted() {
    TTeXSystem settings;
    ReadTeXSystem(settings);
    if (containsNoCase(settings.PdfViewer, "SUMATRA") ||
        viewer::SyncViewerNamed(Style(), settings.PdfViewer) != viewer::SyncViewer::None) {
        return true;
    }
    return containsNoCase(CaptureOutput(programs::kAssociatePdf), "SUMATRA");
}

bool TTeX::LogFormatIsPdf() {
    try {
        std::vector<std::string> lines = textLines(platform_.files.readFile(BaseName + ".log"));
        return lines.empty() || containsNoCase(lines.front(), "FORMAT=PDF");
    } catch (const std::exception&) {
        return true;
    }
}

bool TTeX::MetaPostUsesLatex() {
    std::vector<std::string> lines;
    try {
        lines = textLines(platform_.files.readFile(FileName), kMetaPostLinesScanned);
    } catch (const std::exception&) {
        return false;
    }
    std::optional<std::size_t> verbatim;
    std::optional<std::size_t> documentClass;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lowerAscii(lines[i]);
        if (line.find("verbatimtex") != std::string::npos) {
            verbatim = i;
        }
        if (line.find("\\documentclass") != std::string::npos) {
            documentClass = i;
        }
    }
    return verbatim && documentClass && *documentClass > *verbatim;
}

}  // namespace zv
