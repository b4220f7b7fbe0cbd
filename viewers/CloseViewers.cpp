// Releasing the PDF from the viewer that shows it, before a build overwrites it.
#include "outside/Text.h"
#include "outside/ViewerPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

// Without a PDF on disk there is nothing to release, so no viewer is touched.
void TTeX::ReleasePdf() {
    if (!platform_.files.fileExists(PdfFileName)) {
        return;
    }
    // Every test reads the settings anew.
    auto pdfViewer = [this] {
        TTeXSystem settings;
        ReadTeXSystem(settings);
        return settings.PdfViewer;
    };
    // An empty viewer setting is treated as Acrobat and released over DDE.
    if (pdfViewer().empty()) {
        CloseAcrobatDocument();
        return;
    }
    // For this exact setting nothing is closed or released.
    if (pdfViewer() == "Zadirede") {
        return;
    }
    // Termination is chosen when either the setting or the program associated with the PDF names
    // Foxit or PDFPlus, compared without regard to case.
    auto closedByTermination = [&] {
        if (containsNoCase(pdfViewer(), "FOXIT") || containsNoCase(pdfViewer(), "PDFPLUS")) {
            return true;
        }
        std::string associated = FindAssociatedProgram(PdfFileName);
        return containsNoCase(associated, "FOXIT") || containsNoCase(associated, "PDFPLUS");
    };
    if (closedByTermination()) {
        // Both process names are closed, whichever of the two matched.
        CloseProgramsByName(viewer::kPdfPlusProcess);
        CloseProgramsByName(viewer::kFoxitProcess);
    } else {
        CloseAcrobatDocument();
    }
}

void TTeX::CloseAcrobatDocument() {
    if (!platform_.files.fileExists(PdfFileName)) {
        return;
    }
    auto conversation = platform_.dde.createConversation();
    try {
        // The DDE service application is whatever program the PDF file is associated with.
        conversation->setServiceApplication(FindAssociatedProgram(PdfFileName));
        // The release command is sent only after a connection; either outcome is reported on the
        // host status line.
        if (conversation->connect(viewer::kAcrobatService, viewer::kAcrobatTopic)) {
            conversation->openLink();
            std::string command = viewer::AcrobatReleaseCommand(PdfFileName);
            conversation->execute(command);
            conversation->closeLink();
            SendMessage_COPYDATA(0, kHostStatus, "DDEcall acroview, control " + command);
        } else {
            SendMessage_COPYDATA(0, kHostStatus, "DDEcall Cannot connect to Adobe");
        }
    } catch (const std::exception&) {
        // Releasing the PDF is a courtesy; the build goes on whatever happened.
    }
}

void TTeX::CloseProgramsByName(const std::string& name) {
    // Matching is a case-insensitive substring test on each executable name, so every running
    // process whose name contains it is closed.
    std::string wanted = lowerAscii(name);
    // A failed process listing counts as an empty one; nothing is terminated, but the status
    // message is still sent.
    auto processes = platform_.processes.listProcesses().value_or(std::vector<ProcessEntry>{});
    for (const ProcessEntry& process : processes) {
        if (lowerAscii(process.exeName).find(wanted) == std::string::npos) {
            continue;
        }
        // A process that cannot be terminated gives a warning, and the loop goes on with the rest.
        if (!platform_.processes.terminate(process.id)) {
            WarnUnicode("요청하신 실행프로그램 닫기를 할 수 없습니다.");
        }
    }
    SendMessage_COPYDATA(0, kHostStatus, wanted + "를 닫습니다.");
}

}  // namespace zv
