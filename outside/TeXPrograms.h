// The command-line forms of the TeX distribution's programs as the build pipeline starts them:
// program names, option texts and the few texts composed from them. Every blank counts: the
// option texts are handed on exactly as written here. File names arrive already quoted.
#pragma once

#include <cstdint>
#include <string>

#include "outside/Paths.h"

namespace zv::programs {

// The command interpreter: "cmd" with "/c " before the line it runs and ends after.
inline constexpr char kCmd[] = "cmd";
inline constexpr char kCmdRun[] = "/c ";
// The same as one program text, for callers that hand the rest as parameters.
inline constexpr char kCmdRunProgram[] = "cmd /c ";
inline constexpr char kCopyReplacing[] = "copy /y ";
inline constexpr char kDelete[] = "del ";
inline constexpr char kRename[] = "ren ";

// TeX engines.
inline constexpr char kLatex[] = "latex";
inline constexpr char kPdfLatex[] = "pdflatex";
inline constexpr char kXeLatex[] = "xelatex";
inline constexpr char kETex[] = "etex";
inline constexpr char kPdfTex[] = "pdftex";

// The option texts of an engine, on TeX Live and on other systems.
struct EngineOptions {
    const char* texLive;
    const char* other;
};
inline constexpr EngineOptions kLatexOptions{" -src -file-line-error -shell ",
                                             " -src -file-line-error "};
inline constexpr EngineOptions kPdfXeLatexOptions{" -shell --shell-escape  -file-line-error ",
                                                  " --shell-escape  -file-line-error "};
inline constexpr char kSyncTeXOption[] = " -synctex=-1 ";
inline constexpr char kETexOptions[] = "-src -file-line-error ";
inline constexpr char kPdfTexOptions[] = " --shell-escape  -file-line-error ";

// The options of one engine: the TeX Live text, followed by the SyncTeX option when wanted,
// or the other text (which never asks for SyncTeX).
std::string engineOptions(const EngineOptions& options, bool texLive, bool syncTeX);

// The package fetcher and the format it is told to fetch for.
inline constexpr char kRarazevari[] = "rarazevari";
inline constexpr char kFetchForPdfLatex[] = " -pdflatex ";
inline constexpr char kFetchForLatex[] = " -latex ";

// Converters between DVI, PostScript and PDF.
inline constexpr char kDvipdfmx[] = "dvipdfmx";
inline constexpr char kDvips[] = "dvips";
inline constexpr char kPs2pdf[] = "ps2pdf";

std::string dvipdfmxParameters(bool landscape, const std::string& quotedDvi);
// dvips takes the base name without an extension.
std::string dvipsParameters(bool landscape, const std::string& quotedBase);
std::string ps2pdfParameters(const std::string& quotedPs, const std::string& quotedPdf);
// dvips, then ps2pdf, as one line for the command interpreter ("/c " included).
std::string dvipsThenPs2pdf(bool landscape, const std::string& quotedBase,
                            const std::string& quotedPs, const std::string& quotedPdf);

// MetaPost to PDF.
inline constexpr char kMptopdf[] = "mptopdf";
inline constexpr char kMptopdfWithLatex[] = " -tex=latex ";

// The final-build tool, its mode words (modes 0 to 4) and options.
inline constexpr char kVozarevov[] = "vozarevov";
inline constexpr std::uint8_t kFinalBuildModes = 5;
inline constexpr const char* kFinalBuildModeWords[kFinalBuildModes] = {
    " -dvi ", " -pdf ", " -pdfdvi ", " -pdfps ", " -pdfxe "};
inline constexpr char kFinalBuildOptions[] = " -silent -f -pv ";
inline constexpr char kFinalBuildLandscapeOptions[] = " -l -silent -f -pv ";

// Mode word, options, then the base name. `mode` must be below kFinalBuildModes.
std::string finalBuildParameters(std::uint8_t mode, bool landscape, const std::string& quotedBase);

// The maintenance commands, run through the command interpreter ("/c " included); the console
// stays open until a key is pressed.
inline constexpr char kRefreshFileNameDatabase[] = "/c mktexlsr & pause";
inline constexpr char kRefreshFontMaps[] = "/c updmap & pause";
inline constexpr char kRebuildFormats[] = "/c fmtutil --all & pause";
inline constexpr char kRebuildFontCache[] = "/c fc-cache -f -v & pause";
// The distribution's batches in its program directory (VELT_BIN).
inline constexpr char kFontCacheBatch[] = "fontrake.bat";
inline constexpr char kKoreanIndexBatch[] = "idxrun.bat";
// The Korean index: the batch, then the index file listed, then the console kept open.
std::string koreanIndexParameters(const std::string& quotedBatch, const std::string& quotedBase,
                                  const std::string& quotedIndex);

// Bounding boxes of images: up to 20 quoted names per call, or every image below the current
// directory through the interpreter's loop.
inline constexpr char kExtractbb[] = "extractbb";
inline constexpr char kExtractbbEverywhere[] =
    "/c for /r .\\ %I in (*.jpg *.pdf *.png) do extractbb -p \"%~fI\" ";

// The fontconfig configuration's directory and file name, as kpsewhich prints them.
inline constexpr char kFontConfigPathQuery[] = "kpsewhich --var-value=FONTCONFIG_PATH";
inline constexpr char kFontConfigFileQuery[] = "kpsewhich --var-value=FONTCONFIG_FILE";

// The program that names the viewer associated with PDF files.
inline constexpr char kAssociatePdf[] = "associate .pdf";

// GNU grep of the distribution, beside its bin directory. On Windows "\..\bin\grep.exe" after
// the directory named by VELT_BIN; on POSIX systems "/../bin/grep" (the program search would
// drop a ".exe" anyway, but the plain name is the one that exists there). Not yet expanded.
std::string grepProgram(PathStyle style, const std::string& veltBin);
inline constexpr char kMissingFilePattern[] = "! LaTeX Error: File";
inline constexpr char kPreamblePattern[] = "(document|class|package)";

// The grep parameter texts: `grep` is the expanded program followed by its blank.
std::string grepMissingFiles(const std::string& grep, const std::string& quotedLog,
                             const std::string& quotedTarget);
std::string grepPreamble(const std::string& grep, const std::string& quotedSource,
                         const std::string& quotedTarget);

}  // namespace zv::programs
