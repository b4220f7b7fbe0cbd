// Maintenance commands of the TeX installation: file-name database, font maps, font cache with
// the fontconfig check, formats, and the Korean index.
#include "outside/TeXPrograms.h"
#include "outside/Text.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

// Key under the current user whose "fonts" value gives the Windows fonts folder that fonts.conf is
// checked against.
const std::string kFontsKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Shown while fonts.conf is open in the editor; the edit is saved once the user presses OK.
const std::string kWrongFontsFolder =
    "fonts.conf 에 windows의 font 디렉토리가 틀리게 설정되어 있습니다.\r"
    "\r"
    "아래의 fonts.conf 에서\r"
    "<dir>c:\\windows\\font</dir>를 맞게 고치신 후\r"
    "OK를 눌러주세요.";

}  // namespace

// Kinds 0 to 3 are maintenance tasks; any other value does nothing.
void TTeX::RunMaintenance(std::uint8_t kind) {
    switch (kind) {
        case 0:
            Run("", programs::kCmd, programs::kRefreshFileNameDatabase, false);
            break;
        case 1:
            Run("", programs::kCmd, programs::kRefreshFontMaps, false);
            break;
        case 2:
            // Unlike the other kinds, the font cache goes through a batch check and a fontconfig
            // check instead of one fixed command.
            RebuildFontCache();
            break;
        case 3:
            Run("", programs::kCmd, programs::kRebuildFormats, false);
            break;
        default:
            break;
    }
}

std::string TTeX::DistributionFile(const std::string& name) const {
    // An unset VELT_BIN leaves only the separator before the name, which is then made absolute.
    std::string veltBin = platform_.files.environment("VELT_BIN").value_or("");
    return Absolute(veltBin + separator(Style()) + name);
}

void TTeX::RebuildFontCache() {
    std::string batch = DistributionFile(programs::kFontCacheBatch);
    // When the distribution batch exists it does the whole job, and the fontconfig check is
    // skipped.
    if (platform_.files.fileExists(batch)) {
        RunTool("", programs::kCmd, programs::kCmdRun + QuotePath(batch), false, true, true);
        return;
    }
    TTeXSystem settings;
    ReadTeXSystem(settings);
    CheckFontConfig(settings.FontConfigFile);
}

void TTeX::CheckFontConfig(const std::string& path) {
    SendMessage_COPYDATA(0, kHostStatus, "verify " + path);
    std::string text = upperAscii(platform_.files.readFile(path));
    std::string fonts =
        platform_.registry.readString(Hive::CurrentUser, kFontsKey, "fonts").value_or("");
    // The registry folder is upper-cased with backslashes turned into slashes to match the
    // upper-cased file, so "C:\Windows\Fonts" is looked for as "<DIR>C:/WINDOWS/FONTS".
    std::string needle = "<DIR>" + replaceAll(upperAscii(fonts), "\\", "/");
    if (text.find(needle) == std::string::npos) {
        // The editor is opened before the modal message, so the user can correct the folder while
        // it waits, and it is saved after OK.
        auto editor = platform_.ui.openConfigEditor(path);
        platform_.ui.showMessage(
            {BoxKind::Plain, BoxType::Warning, BoxButtons::Ok, kWrongFontsFolder, "notice"});
        editor->save();
    }
    // The cache is rebuilt whether or not the folder had to be corrected.
    Run("", programs::kCmd, programs::kRebuildFontCache, false);
}

void TTeX::MakeKoreanIndex() {
    std::string batch = DistributionFile(programs::kKoreanIndexBatch);
    // The batch gets the base name and the base name with ".ind", each quoted.
    Run("", programs::kCmd,
        programs::koreanIndexParameters(QuotePath(batch), QuotePath(BaseName),
                                        QuotePath(BaseName + ".ind")),
        true);
}

}  // namespace zv
