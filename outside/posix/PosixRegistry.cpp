/*
 * Stores registry values as one text file per hive under a configuration directory, and keeps no
 * state between calls besides that directory. Each read parses the hive's whole file with
 * RegistryFile and looks the value up. Each write reads the file, changes the value in the parsed
 * lines and replaces the file through writeFileAtomically. A missing file reads as an empty hive,
 * and an unreadable one makes both reads and writes fail.
 */
#include "outside/posix/PosixRegistry.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "outside/Failure.h"
#include "outside/Paths.h"
#include "outside/posix/PosixFileSystemAtomicWrite.h"
#include "outside/posix/PosixRegistryFile.h"

namespace zv {

namespace {

std::string homeDirectory() {
    // HOME wins when it is set and non-empty. Otherwise the password entry of the real user id
    // gives the home directory, and an empty string results when neither is available.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// The hive's text; empty for a missing file, nullopt when it exists but cannot be read.
std::optional<std::string> readHive(const std::string& path) {
    std::error_code error;
    // A missing file counts as an empty hive, so a first write creates it. An error while checking
    // whether the file exists is treated as an unreadable file.
    if (!std::filesystem::exists(path, error)) {
        return error ? std::nullopt : std::optional<std::string>(std::string());
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

std::string PosixRegistry::defaultDirectory() {
    // A relative XDG_CONFIG_HOME is ignored and the path falls back to .config under the home
    // directory.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base = config != nullptr && isAbsolutePath(PathStyle::Posix, config)
                           ? std::string(config)
                           : joinPath(PathStyle::Posix, homeDirectory(), ".config");
    return joinPath(PathStyle::Posix, base, "zuvevaraderi/registry");
}

PosixRegistry::PosixRegistry(std::string directory) : directory_(std::move(directory)) {}

std::string PosixRegistry::hivePath(Hive hive) const {
    return joinPath(PathStyle::Posix, directory_,
                    hive == Hive::CurrentUser ? "HKCU.ini" : "HKLM.ini");
}

std::optional<std::string> PosixRegistry::readString(Hive hive, const std::string& key,
                                                     const std::string& value) {
    auto text = readHive(hivePath(hive));
    if (!text) {
        return std::nullopt;
    }
    return RegistryFile::parse(*text).readString(key, value);
}

bool PosixRegistry::writeDword(Hive hive, const std::string& key, const std::string& value,
                               std::uint32_t data) {
    std::error_code error;
    // The directory is created before the read so that the atomic write has a place to put the
    // file. A failure here, or an existing hive that cannot be read, ends the write without
    // touching the file.
    std::filesystem::create_directories(directory_, error);
    auto text = readHive(hivePath(hive));
    if (error || !text) {
        return false;
    }
    RegistryFile file = RegistryFile::parse(*text);
    file.setDword(key, value, data);
    try {
        writeFileAtomically(hivePath(hive), file.text());
    } catch (const Failure&) {
        return false;
    }
    return true;
}

}  // namespace zv
