// The viewers the session starts or talks to: program names, option texts, registry values,
// DDE endpoints and commands, and the process names it closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "outside/Paths.h"

namespace zv::viewer {

// Started through the tool runner.
inline constexpr char kPdfOpen[] = "pdfopen";
inline constexpr char kPdfOpenFileOption[] = "--file ";
inline constexpr char kNoRegisterOption[] = " -NoRegister ";
inline constexpr char kDviout[] = "dviout";
inline constexpr char kDvioutSinglePage[] = "-1 ";
inline constexpr char kDviStartScript[] = "dvistart.vbs";
// Asks evince over D-Bus to show a source line (evince's command line takes none), and names
// the evince to open the PDF with when evince cannot be asked.
inline constexpr char kEvinceSync[] = "evince-sync";
inline constexpr char kEvinceSyncProgramOption[] = "--evince ";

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

// Desktop viewers that find the place of a source line in a PDF themselves (through the SyncTeX
// file of the build), known by the file name of their program.
enum class SyncViewer { None, Zathura, Okular, Evince, Qpdfview };

// The viewer a program setting names: its file name without folder and extension, in any letter
// case ("/usr/bin/Okular", "zathura.exe"); None for every other program.
SyncViewer SyncViewerNamed(PathStyle style, std::string_view program);

// A place in the PDF to show: absolute paths without quotes, 1-based line, column from 0.
struct SourcePosition {
    std::string pdf;
    std::string source;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// The parameters that ask `viewer` to show `position`, every path one quoted argument:
//   zathura:  -x EDITOR-COMMAND --synctex-forward "LINE:COLUMN:SOURCE" "PDF", where the editor
//             command that a click in the page runs is "EDITOR" --goto "%{input}:%{line}";
//             zathura hands the search to its window that shows the PDF, or opens one;
//   okular:   --unique "PDF#src:LINE SOURCE";
//   qpdfview: --unique "PDF#src:SOURCE:LINE:COLUMN";
//   evince:   [--evince "EVINCE"] "PDF" LINE COLUMN "SOURCE", for evince-sync, which asks the
//             evince that shows the PDF over D-Bus (or has one started); `evince` is the program
//             it opens the PDF with when no evince can be asked, passed when not empty.
// Paths must hold no double quote.
std::string SyncViewerParameters(SyncViewer viewer, const SourcePosition& position,
                                 std::string_view editor, std::string_view evince);

}  // namespace zv::viewer
