// The viewers the session starts or talks to: program names, option texts, registry values,
// DDE endpoints and commands, and the process names it closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::viewer {

// Started through the tool runner.
inline constexpr char kPdfOpen[] = "pdfopen";
inline constexpr char kPdfOpenFileOption[] = "--file ";
inline constexpr char kNoRegisterOption[] = " -NoRegister ";
inline constexpr char kDviout[] = "dviout";
inline constexpr char kDvioutSinglePage[] = "-1 ";
inline constexpr char kDviStartScript[] = "dvistart.vbs";

// dviout keeps a single window when this value is 1.
inline constexpr char kDvioutKey[] = "\\Software\\SHIMA\\DVIOUT\\para0";
inline constexpr char kDvioutMultiValue[] = "multi";

// SumatraPDF: forward search over DDE.
inline constexpr char kSumatraService[] = "SUMATRA";
inline constexpr char kSumatraTopic[] = "control";
inline constexpr char kSumatraKey[] = "\\Software\\SumatraPDF";
inline constexpr char kSumatraInstallValue[] = "Install_Dir";
inline constexpr char kSumatraProgram[] = "sumatrapdf.exe";

// Acrobat: lets go of a PDF over DDE.
inline constexpr char kAcrobatService[] = "Acroview";
inline constexpr char kAcrobatTopic[] = "Control";

// Viewers that are closed by terminating their processes, in this order.
inline constexpr char kPdfPlusProcess[] = "pdfplus";
inline constexpr char kFoxitProcess[] = "foxit";

// "[ForwardSearch(pdf,source,line,column,0,1)]"; both paths arrive with their quotes.
std::string ForwardSearchCommand(std::string_view quotedPdf, std::string_view quotedSource,
                                 std::int32_t line, std::int32_t column);

// "[DocOpen(pdf)][DocClose(pdf)]"
std::string AcrobatReleaseCommand(std::string_view pdf);

}  // namespace zv::viewer
