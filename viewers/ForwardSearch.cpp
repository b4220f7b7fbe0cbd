// Showing the PDF at the caret's line: in SumatraPDF over DDE, or in a desktop viewer that
// searches itself (viewers/SyncViewerSearch.cpp).
#include "outside/Text.h"
#include "outside/ViewerPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

void TTeX::ViewPdf(std::uint8_t mode, std::int32_t line, std::int32_t column) {
    // Any mode other than 2 just opens the PDF viewer without searching.
    if (mode != 2) {
        OpenViewer(2);
        return;
    }
    TTeXSystem settings;
    ReadTeXSystem(settings);
    // Sumatra is tested first, so a setting containing "SUMATRA" always goes over DDE, even if it
    // would also name a sync viewer.
    if (containsNoCase(settings.PdfViewer, "SUMATRA")) {
        SumatraForwardSearch(line, column);
    } else if (viewer::SyncViewerNamed(Style(), settings.PdfViewer) != viewer::SyncViewer::None) {
        SyncViewerForwardSearch(settings.PdfViewer, line, column);
    } else {
        OpenViewer(2);
    }
}

void TTeX::SumatraForwardSearch(std::int32_t line, std::int32_t column) {
    auto conversation = platform_.dde.createConversation();
    // Quotes inside the stored PDF name are removed and the name trimmed before exactly one pair
    // of quotes is put back.
    std::string pdf = "\"" + trimmed(removeAll(PdfFileName, '"')) + "\"";
    std::string command =
        viewer::ForwardSearchCommand(pdf, trimmed(SourcePathForPdf()), line, column);
    std::string application = LocateSumatraPdf();
    conversation->setServiceApplication(application);
    const std::string service(viewer::kSumatraService);
    const std::string topic(viewer::kSumatraTopic);
    // Without a connection an error box is shown and no command is executed.
    if (!conversation->connect(service, topic)) {
        platform_.ui.showMessage(
            {BoxKind::Dialog, BoxType::Error, BoxButtons::Ok, "Cannot connect to sumatraPDF", {}});
        return;
    }
    conversation->openLink();
    conversation->execute(command);
    // The executed command and the connection details are reported after execution and before the
    // link is closed.
    SendMessage_COPYDATA(0, kHostStatus, "DDEcall " + command);
    SendMessage_COPYDATA(0, kHostStatus, "DDEcall topic " + topic);
    SendMessage_COPYDATA(0, kHostStatus, "DDEcall service " + service);
    SendMessage_COPYDATA(0, kHostStatus, "DDEcall serviceApplication " + application);
    conversation->closeLink();
}

// The program is looked for in order: the install folder from the registry joined with the program
// name, then the viewer setting if it names an existing file, then the bare program name.
std::string TTeX::LocateSumatraPdf() {
    std::string path =
        platform_.registry
            .readString(Hive::LocalMachine, viewer::kSumatraKey, viewer::kSumatraInstallValue)
            .value_or("");
    if (!path.empty()) {
        path = Absolute(path + separator(Style()) + viewer::kSumatraProgram);
    }
    if (platform_.files.fileExists(path)) {
        return path;
    }
    TTeXSystem settings;
    ReadTeXSystem(settings);
    return platform_.files.fileExists(settings.PdfViewer) ? settings.PdfViewer
                                                          : viewer::kSumatraProgram;
}

// Gives the edited source as the viewer expects it: the bare name when source and PDF share a
// folder, otherwise the source folder with the PDF folder cut out, using forward slashes.
std::string TTeX::SourcePathForPdf() const {
    const std::string sep(1, separator(Style()));
    std::string sourceDir = removeAll(directoryPart(Style(), EditedFile) + sep, '"');
    std::string pdfDir = removeAll(directoryPart(Style(), PdfFileName) + sep, '"');
    std::string sourceName = removeAll(fileNamePart(Style(), EditedFile), '"');
    std::string result;
    if (sourceDir == pdfDir) {
        result = sourceName;
    } else {
        std::string relative = sourceDir;
        std::size_t at = 0;
        // After each erase the search resumes at the same index, so every case-insensitive
        // occurrence is removed; for source "C:\doc\ch\a.tex" and PDF "C:\doc\a.pdf", "C:\doc\ch\"
        // becomes "ch\" and the result is "ch/a.tex".
        while ((at = findNoCase(relative, pdfDir, at)) != std::string::npos) {
            relative.erase(at, pdfDir.size());
        }
        result = replaceAll(relative, "\\", "/") + sourceName;
    }
    result = trimmed(result);
    // Every quote was removed above, so the result is always wrapped in one pair of quotes.
    return result.find('"') == std::string::npos ? "\"" + result + "\"" : result;
}

}  // namespace zv
