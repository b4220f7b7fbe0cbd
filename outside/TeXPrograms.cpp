/*
 * Builds the parameter texts for the TeX distribution's programs by joining the header's option
 * constants with file names the caller has already quoted. Nothing is quoted, escaped or checked
 * here; the blanks inside the constants are what separate the pieces.
 */
#include "outside/TeXPrograms.h"

namespace zv::programs {

std::string engineOptions(const EngineOptions& options, bool texLive, bool syncTeX) {
    if (!texLive) {
        return options.other;
    }
    // SyncTeX is added only on TeX Live. With kLatexOptions and SyncTeX on, the result is the TeX
    // Live text followed directly by " -synctex=-1 ".
    return std::string(options.texLive) + (syncTeX ? kSyncTeXOption : "");
}

std::string dvipdfmxParameters(bool landscape, const std::string& quotedDvi) {
    return (landscape ? "-l " : "") + quotedDvi;
}

std::string dvipsParameters(bool landscape, const std::string& quotedBase) {
    return (landscape ? " -t landscape -P pdf " : " -P pdf ") + quotedBase;
}

std::string ps2pdfParameters(const std::string& quotedPs, const std::string& quotedPdf) {
    return quotedPs + " " + quotedPdf;
}

std::string dvipsThenPs2pdf(bool landscape, const std::string& quotedBase,
                            const std::string& quotedPs, const std::string& quotedPdf) {
    std::string dvips = landscape ? "/c dvips -t landscape  -P pdf " : "/c dvips -P pdf ";
    // The interpreter's "&" joins the two programs, so ps2pdf runs after dvips ends, whether or
    // not dvips succeeded.
    return dvips + quotedBase + " & ps2pdf " + ps2pdfParameters(quotedPs, quotedPdf);
}

std::string finalBuildParameters(std::uint8_t mode, bool landscape, const std::string& quotedBase) {
    // The mode is used directly as an index into kFinalBuildModeWords. Mode 1 in landscape gives "
    // -pdf " + " -l -silent -f -pv " + base.
    return std::string(kFinalBuildModeWords[mode]) +
           (landscape ? kFinalBuildLandscapeOptions : kFinalBuildOptions) + quotedBase;
}

std::string koreanIndexParameters(const std::string& quotedBatch, const std::string& quotedBase,
                                  const std::string& quotedIndex) {
    return "/c " + quotedBatch + " " + quotedBase + " & dir " + quotedIndex + " & pause";
}

std::string grepProgram(PathStyle style, const std::string& veltBin) {
    return veltBin + (style == PathStyle::Windows ? "\\..\\bin\\grep.exe" : "/../bin/grep");
}

std::string grepMissingFiles(const std::string& grep, const std::string& quotedLog,
                             const std::string& quotedTarget) {
    return grep + " \"" + kMissingFilePattern + "\" " + quotedLog + " > " + quotedTarget;
}

std::string grepPreamble(const std::string& grep, const std::string& quotedSource,
                         const std::string& quotedTarget) {
    return grep + " -E \"" + kPreamblePattern + "\" " + quotedSource + " > " + quotedTarget;
}

}  // namespace zv::programs
