// The viewers the session starts or talks to: program names, option texts, registry values,
// DDE endpoints and commands, and the process names it closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::viewer {

// Started through the tool runner.
inline const std::string kPdfOpen = "pdfopen";
inline const std::string kPdfOpenFileOption = "--file ";
inline const std::string kNoRegisterOption = " -NoRegister ";
inline const std::string kDviout = "dviout";
inline const std::string kDvioutSinglePage = "-1 ";
inline const std::string kDviStartScript = "dvistart.vbs";

// dviout keeps a single window when this value is 1.
inline const std::string kDvioutKey = "\\Software\\SHIMA\\DVIOUT\\para0";
inline const std::string kDvioutMultiValue = "multi";

// SumatraPDF: forward search over DDE.
inline const std::string kSumatraService = "SUMATRA";
inline const std::string kSumatraTopic = "control";
inline const std::string kSumatraKey = "\\Software\\SumatraPDF";
inline const std::string kSumatraInstallValue = "Install_Dir";
inline const std::string kSumatraProgram = "sumatrapdf.exe";

// Acrobat: lets go of a PDF over DDE.
inline const std::string kAcrobatService = "Acroview";
inline const std::string kAcrobatTopic = "Control";

// Viewers that are closed by terminating their processes, in this order.
inline const std::string kPdfPlusProcess = "pdfplus";
inline const std::string kFoxitProcess = "foxit";

// "[ForwardSearch(pdf,source,line,column,0,1)]"; both paths arrive with their quotes.
std::string ForwardSearchCommand(std::string_view quotedPdf, std::string_view quotedSource,
                                 std::int32_t line, std::int32_t column);

// "[DocOpen(pdf)][DocClose(pdf)]"
std::string AcrobatReleaseCommand(std::string_view pdf);

}  // namespace zv::viewer
