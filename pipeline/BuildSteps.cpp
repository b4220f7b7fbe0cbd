// The numbered steps of a TeX build: the engines, the converters between DVI, PostScript and
// PDF, the package fetcher and the MetaPost conversion. Files are named relative to the
// document's directory, which is the current directory; inside parameter texts they are quoted.
#include "pipeline/BuildCodes.h"
#include "pipeline/BusyWhile.h"
#include "outside/TeXPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

using namespace programs;

constexpr std::uint8_t kShowPdf = 2;  // viewer kind

// The base name followed by `extension`, quoted for a parameter text.
std::string quoted(const TTeX& tex, const std::string& extension) {
    return tex.QuotePath(tex.BaseName + extension);
}

// A TeX run: waited for, and its log inspected afterwards, while the log check is wanted.
void runTeX(TTeX& tex, const std::string& program, const std::string& parameters) {
    tex.Run("tex", program, parameters, tex.LogCheckWanted());
    if (tex.LogCheckWanted()) {
        tex.CheckMissingFiles();
    }
}

void runEngine(TTeX& tex, std::uint8_t step, bool texLive, bool syncTeX) {
    std::string source = quoted(tex, ".tex");
    if (step == StepLatex) {
        std::string options = engineOptions(kLatexOptions, texLive, syncTeX);
        runTeX(tex, kCmd, kCmdRun + std::string(kLatex) + " " + options + source);
    } else {
        std::string options = engineOptions(kPdfXeLatexOptions, texLive, syncTeX);
        runTeX(tex, step == StepPdfLatex ? kPdfLatex : kXeLatex, options + source);
    }
}

void runDvipsThenPs2pdf(TTeX& tex) {
    BusyWhile busy(tex.Busy);
    tex.Run(
        "dvi", kCmd,
        dvipsThenPs2pdf(tex.Landscape, quoted(tex, ""), quoted(tex, ".ps"), quoted(tex, ".pdf")),
        false);
}

void deleteOldPdf(TTeX& tex, const FileSystem& files) {
    if (files.fileExists(tex.BaseName + ".pdf")) {
        tex.Run("pdf", kCmd, kCmdRun + std::string(kDelete) + quoted(tex, ".pdf"), true);
    }
}

// mptopdf, then the first figure (numbered 0, else 1) becomes B.pdf: renamed when the figures
// were typeset by LaTeX, copied otherwise.
void runMptopdf(TTeX& tex, const FileSystem& files, bool usesLatex) {
    tex.Run("mp", kMptopdf, (usesLatex ? kMptopdfWithLatex : "") + quoted(tex, ""), true);
    std::string command = kCmdRun + std::string(usesLatex ? kRename : kCopyReplacing);
    for (const char* figure : {"-0.pdf", "-1.pdf"}) {
        if (files.fileExists(tex.BaseName + figure)) {
            tex.Run("", kCmd, command + quoted(tex, figure) + " " + quoted(tex, ".pdf"), true);
            return;
        }
    }
}

void offerToShowPdf(TTeX& tex, const FileSystem& files, UserInterface& ui) {
    if (!files.fileExists(tex.BaseName + ".pdf")) {
        return;
    }
    MessageBox question{.kind = BoxKind::UnicodeDialog,
                        .type = BoxType::Confirmation,
                        .buttons = BoxButtons::YesNo,
                        .text = "만든 pdf화일을 보여드릴까요?",
                        .caption = {}};
    BoxAnswer answer = ui.showMessage(question);
    if (answer == BoxAnswer::Yes) {
        tex.OpenViewer(kShowPdf);
    }
}

}  // namespace

void TTeX::RunBuildStep(std::uint8_t code) {
    switch (code) {
        case StepLatex:
        case StepPdfLatex:
        case StepXeLatex: {
            TTeXSystem settings;
            ReadTeXSystem(settings);
            runEngine(*this, code, settings.IsTeXLive, settings.IsTeXLive && SyncTeXWanted());
            break;
        }
        case StepETex:
            runTeX(*this, kETex, kETexOptions + quoted(*this, ".tex"));
            break;
        case StepPdfTex:
            runTeX(*this, kPdfTex, kPdfTexOptions + quoted(*this, ".tex"));
            break;
        case StepPackageRecovery: {
            bool pdf = platform_.files.fileExists(BaseName + ".log") ? LogFormatIsPdf()
                                                                     : EngineMode == ModePdfLatex;
            Run("tex", kRarazevari,
                (pdf ? kFetchForPdfLatex : kFetchForLatex) + quoted(*this, ".tex"), true);
            break;
        }
        case StepDvipdfmx:
            Run("dvi", kDvipdfmx, dvipdfmxParameters(Landscape, quoted(*this, ".dvi")), false);
            break;
        case StepDvips:
            Run("dvi", kDvips, dvipsParameters(Landscape, quoted(*this, "")), false);
            break;
        case StepPs2pdf:
            Run("ps", kPs2pdf, ps2pdfParameters(quoted(*this, ".ps"), quoted(*this, ".pdf")),
                false);
            break;
        case StepMetaPost:
            deleteOldPdf(*this, platform_.files);
            runMptopdf(*this, platform_.files, MetaPostUsesLatex());
            if (LogCheckWanted()) {
                CheckMissingFiles();
            }
            offerToShowPdf(*this, platform_.files, platform_.ui);
            break;
        case StepDvipsPs2pdf:
            runDvipsThenPs2pdf(*this);
            break;
        default:
            break;
    }
    platform_.ui.bringToFront();
}

}  // namespace zv
