// The user's build commands: quick view (a short sequence of build steps, then the PDF shown at
// a source position) and the final build by the distribution's final-build tool.
#include <array>
#include <vector>

#include "pipeline/BuildCodes.h"
#include "pipeline/BusyWhile.h"
#include "outside/TeXPrograms.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

constexpr std::uint8_t kCloseViewers = 3;    // viewer kind
constexpr std::uint8_t kViewAtPosition = 2;  // forward-search mode

struct QuickViewRoute {
    std::uint8_t engineMode;
    std::vector<std::uint8_t> steps;
};

// Engines 1 to 4.
const std::array<QuickViewRoute, 4> kRoutes = {{
    {ModePdfLatex, {StepPdfLatex}},
    {ModeLatexDvipdfmx, {StepLatex, StepDvipdfmx}},
    {ModeLatexDvips, {StepLatex, StepDvipsPs2pdf}},
    {ModeXeLatex, {StepXeLatex}},
}};

const std::string kBlankInNameWarning =
    "입력하신 파일 이름중에 빈 칸이 있습니다.\r\n"
    "최종컴파일(zorbltxmk)는 파일이름중에 빈 칸이 있으면 오동작을 하므로,\r\n"
    "이름을 바꿔주시길 바랍니다.";

}  // namespace

void TTeX::QuickView(std::uint8_t engine, int line, int column) {
    BusyWhile busy(Busy);
    Landscape = false;
    if (engine >= 1 && engine <= kRoutes.size()) {
        const QuickViewRoute& route = kRoutes[engine - 1];
        EngineMode = route.engineMode;
        TTeXSystem settings;
        ReadTeXSystem(settings);
        if (settings.ClosePdfOnBuild) {
            OpenViewer(kCloseViewers);
        }
        for (std::uint8_t step : route.steps) {
            RunBuildStep(step);
        }
        ViewPdf(kViewAtPosition, line, column);
    }
    if (LogCheckWanted()) {
        CheckMissingFiles();
    }
    platform_.ui.bringToFront();
}

void TTeX::FinalBuild(std::uint8_t mode) {
    if (BaseName.find(' ') != std::string::npos) {
        WarnUnicode(kBlankInNameWarning);
    } else if (mode < programs::kFinalBuildModes) {
        Run("tex", programs::kVozarevov,
            programs::finalBuildParameters(mode, Landscape, QuotePath(BaseName)), LogCheckWanted());
    }
    if (LogCheckWanted()) {
        CheckMissingFiles();
    }
    platform_.ui.bringToFront();
}

}  // namespace zv
