// The codes of the build pipeline: build steps, and the engine a quick view records in
// EngineMode.
#pragma once

#include <cstdint>

namespace zv {

enum BuildStep : std::uint8_t {
    StepLatex = 0,
    StepPdfLatex = 1,
    StepXeLatex = 2,
    StepETex = 3,
    StepPdfTex = 4,
    StepPackageRecovery = 5,
    StepDvipdfmx = 6,
    StepDvips = 7,
    StepPs2pdf = 8,
    StepMetaPost = 9,
    StepDvipsPs2pdf = 10,
};

enum EngineModeCode : std::uint8_t {
    ModeLatexDvipdfmx = 0,
    ModePdfLatex = 1,
    ModeXeLatex = 2,
    ModeLatexDvips = 3,
};

}  // namespace zv
