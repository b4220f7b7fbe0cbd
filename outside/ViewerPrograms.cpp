#include "outside/ViewerPrograms.h"

namespace zv::viewer {

std::string ForwardSearchCommand(std::string_view quotedPdf, std::string_view quotedSource,
                                 std::int32_t line, std::int32_t column) {
    return "[ForwardSearch(" + std::string(quotedPdf) + "," + std::string(quotedSource) + "," +
           std::to_string(line) + "," + std::to_string(column) + ",0,1)]";
}

std::string AcrobatReleaseCommand(std::string_view pdf) {
    return "[DocOpen(" + std::string(pdf) + ")][DocClose(" + std::string(pdf) + ")]";
}

}  // namespace zv::viewer
