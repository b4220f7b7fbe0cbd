// The settings file and the TeX system record.
#include "outside/Failure.h"
#include "outside/TeXPrograms.h"
#include "outside/Text.h"
#include "session/IniFile.h"
#include "session/TTeX_U.h"

namespace zv {

namespace {

const std::string kTeXSystem = "TeXSystem";
constexpr const char* kSettingsName = "Zadirede.ini";

}  // namespace

// HOME, or the account's home folder when the environment names none.
std::string TTeX::HomeDirectory() const {
    const FileSystem& files = platform_.files;
    auto home = files.environment("HOME");
    return home && !home->empty() ? *home : files.accountHome();
}

// The user's configuration folder for this program, or empty when the environment names none.
std::string TTeX::UserSettingsDirectory() const {
    const FileSystem& files = platform_.files;
    std::string base;
    if (Style() == PathStyle::Windows) {
        base = files.environment("APPDATA").value_or("");
    } else if (auto config = files.environment("XDG_CONFIG_HOME"); config && !config->empty()) {
        base = *config;
    } else if (std::string home = HomeDirectory(); !home.empty()) {
        base = joinPath(Style(), home, ".config");
    }
    return base.empty() ? std::string() : joinPath(Style(), base, "zuvevaraderi");
}

std::string TTeX::SettingsFileName() const {
    const FileSystem& files = platform_.files;
    std::string program = files.programPath();
    std::string candidate;
    if (containsNoCase(program, "ZADIREDE")) {
        candidate = changeExtension(Style(), Absolute(program), ".ini");
    } else {
        std::string config = joinPath(Style(), "plugins", "config");
        candidate = joinPath(Style(), Absolute(directoryPart(Style(), program)),
                             joinPath(Style(), config, kSettingsName));
    }
    if (files.fileExists(candidate)) {
        return candidate;
    }
    std::string veltBin = files.environment("velt_bin").value_or("");
    if (!veltBin.empty()) {
        return Absolute(veltBin) + separator(Style()) + kSettingsName;
    }
    // The root of the file system is no place for a user's settings.
    std::string userDir = UserSettingsDirectory();
    if (!userDir.empty()) {
        return joinPath(Style(), userDir, kSettingsName);
    }
    // Never against the current directory, which follows the document from folder to folder.
    return Absolute(separator(Style()) + std::string(kSettingsName));
}

void TTeX::ReadTeXSystem(TTeXSystem& record) {
    std::string path = SettingsFileName();
    std::string userDir = UserSettingsDirectory();
    if (!userDir.empty() && directoryPart(Style(), path) == userDir) {
        platform_.files.createDirectories(userDir);
    }
    IniFile ini(platform_.files, path);

    std::string program = upperAscii(Absolute(platform_.files.programPath()));
    if (program.find("TEXLIVE") != std::string::npos ||
        upperAscii(ini.readString(kTeXSystem, "InstalledSystem", "")) == "TEXLIVE") {
        record.IsTeXLive = true;
        record.UpdateURL = kTeXLiveHelpUrl;
    } else {
        record.IsTeXLive = false;
        record.UpdateURL = kUpdateUrl;
    }
    if (!ini.readString(kTeXSystem, "UpdateURL", "").empty()) {
        record.UpdateURL = ini.readString("zorbupdate", "UpdateURL", "");
    }
    WriteMissingKey(ini, "userDefinedPDFViewer", "");
    record.PdfViewer = ini.readString(kTeXSystem, "userDefinedPDFViewer", "");
    WriteMissingKey(ini, "PDFCloseWhenMakePDF", "1");
    record.ClosePdfOnBuild = ini.readBool(kTeXSystem, "PDFCloseWhenMakePDF", true);

    ReadFontConfig(record);
    record.SystemName = "Zorb2008";
    record.SystemTitle = "Velt Collection 2008";
}

// A missing key is written with its default. Where that fails the default still serves this
// read and the command goes on; the failure is reported once per settings file.
void TTeX::WriteMissingKey(IniFile& ini, const std::string& key, const std::string& value) {
    if (ini.valueExists(kTeXSystem, key)) {
        return;
    }
    try {
        ini.writeString(kTeXSystem, key, value);
    } catch (const Failure& failure) {
        if (unwritableSettings_ != ini.path()) {
            unwritableSettings_ = ini.path();
            SendMessage_COPYDATA(0, kHostStatus,
                                 std::string(failure.what()) + "; the settings' defaults are used");
        }
    }
}

// A lookup that yields no directory or no file name is not kept: the next read asks again. A
// kpsewhich that cannot be started shows its message boxes at the first lookup only.
void TTeX::ReadFontConfig(TTeXSystem& record) {
    if (!FontConfigFile.empty()) {
        record.FontConfigFile = platform_.files.fileExists(FontConfigFile) ? FontConfigFile : "";
        return;
    }
    bool report = !fontConfigLookupFailed_;
    std::string dir = trimmed(Capture(programs::kFontConfigPathQuery, report));
    std::string file = trimmed(Capture(programs::kFontConfigFileQuery, report));
    if (dir.empty() || file.empty()) {
        fontConfigLookupFailed_ = true;
        record.FontConfigFile.clear();
        return;
    }
    FontConfigFile = dir + "/" + file;
    record.FontConfigFile = FontConfigFile;
}

}  // namespace zv
