// Showing a build result in an outside viewer, dispatched on the viewer kind.
#include "outside/Text.h"
#include "outside/ViewerPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

// Brings the program's own window to the front when the viewer call ends, however it ends.
class FrontOnExit {
  public:
    // The guard holds only a reference, so the interface must outlive it.
    explicit FrontOnExit(UserInterface& ui) : ui_(ui) {}
    // The destructor runs on every exit from the enclosing scope, including returns and
    // exceptions, so the window is always brought back.
    ~FrontOnExit() { ui_.bringToFront(); }
    // Copying is deleted so that one guard causes exactly one bring-to-front.
    FrontOnExit(const FrontOnExit&) = delete;
    FrontOnExit& operator=(const FrontOnExit&) = delete;

  private:
    UserInterface& ui_;
};

}  // namespace

void TTeX::OpenViewer(std::uint8_t kind) {
    // Created before the switch, so every case, unknown kinds included, ends with the window in
    // front.
    FrontOnExit front(platform_.ui);
    switch (kind) {
        case 0:
            // Kind 0 runs the quoted file itself.
            Run("", QuotedFileName, "", false);
            break;
        case 1:
            ShowDviViewer();
            break;
        case 2:
            ShowPdfViewer();
            break;
        case 3:
            // Kind 3 releases the PDF instead of showing it.
            ReleasePdf();
            break;
        case 4:
            // The PostScript file is the document's name with its extension changed to ".ps".
            Run("ps", QuotePath(changeExtension(Style(), FileName, ".ps")), "", false);
            break;
        case 5:
            MakeBoundingBoxes();
            break;
        case 6:
            WarnUnicode("아직 기능이 없습니다.");
            break;
        case 7:
            MakeKoreanIndex();
            break;
        default:
            break;
    }
}

void TTeX::ShowDviViewer() {
    TTeXSystem settings;
    ReadTeXSystem(settings);
    // The DVI viewer gets the document name without any extension.
    std::string base = QuotePath(changeExtension(Style(), FileName, ""));
    if (settings.IsTeXLive) {
        // On TeX Live the single-instance value is set to 1 first; a failed write is only
        // reported, and the start script runs anyway.
        if (!platform_.registry.writeDword(Hive::CurrentUser, viewer::kDvioutKey,
                                           viewer::kDvioutMultiValue, 1)) {
            SendMessage_COPYDATA(0, kHostStatus,
                                 "cannot write to registry for excute only one instance of DVIOUT");
        }
        RunTool("dvi", viewer::kDviStartScript, base, false, false, true);
    } else {
        RunTool("dvi", viewer::kDviout, viewer::kDvioutSinglePage + base, false, true, true);
    }
}

void TTeX::ShowPdfViewer() {
    TTeXSystem settings;
    ReadTeXSystem(settings);
    const std::string& program = settings.PdfViewer;
    std::string pdf = QuotePath(PdfFileName);
    // An empty setting uses the default PDF opener; Foxit and PDFPlus get an extra no-register
    // option, and any other viewer gets only the PDF path.
    if (program.empty()) {
        RunTool("pdf", viewer::kPdfOpen, viewer::kPdfOpenFileOption + pdf, false, false, true);
    } else if (containsNoCase(program, "FOXIT") || containsNoCase(program, "PDFPLUS")) {
        Run("pdf", QuotePath(program), viewer::kNoRegisterOption + pdf, false);
    } else {
        Run("pdf", QuotePath(program), pdf, false);
    }
}

}  // namespace zv
