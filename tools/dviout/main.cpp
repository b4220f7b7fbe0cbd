// dviout -1 BASE, and dvistart BASE (the script the editor starts for DVI files on TeX Live):
// shows BASE.dvi in xdvi, the DVI viewer of Debian's TeX Live (texlive-binaries). One window
// serves every file, as dviout's -1 asks: with -unique, xdvi hands the file to an xdvi already
// running on the display, which loads it; otherwise it starts one in the background that
// checks the file for changes every second and reloads it after a build. This program ends as
// soon as xdvi has done either.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "outside/Text.h"
#include "outside/posix/Spawn.h"
#include "tools/common/OutsidePrograms.h"

namespace {

namespace fs = std::filesystem;

std::string tool;  // the name this program was started under: dviout or dvistart

// The one file named, after the options dviout takes (-1); nullopt for other command lines.
std::optional<std::string> fileArgument(const std::vector<std::string>& arguments) {
    std::optional<std::string> file;
    for (const std::string& argument : arguments) {
        if (argument == "-1") {
            continue;
        }
        if (argument.starts_with('-') || file) {
            return std::nullopt;
        }
        file = argument;
    }
    return file;
}

// BASE.dvi as an absolute path (so a name starting with a dash cannot read as an option).
std::optional<std::string> dviFile(const std::string& name) {
    const std::string dvi =
        zv::lowerAscii(fs::path(name).extension().string()) == ".dvi" ? name : name + ".dvi";
    std::error_code failed;
    const fs::path path = fs::canonical(dvi, failed);
    if (failed || !fs::is_regular_file(path, failed)) {
        std::fprintf(stderr, "%s: no such file: %s\n", tool.c_str(), dvi.c_str());
        return std::nullopt;
    }
    return path.string();
}

std::string read(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    lseek(fd, 0, SEEK_SET);
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// An unnamed temporary file for what xdvi says; -1 when none can be made.
int unnamedFile() {
    return open(fs::temp_directory_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Runs xdvi on `dvi` in a session of its own, its standard error into `said` (inherited when
// -1), and answers its exit status; 127 when it cannot be started.
int runXdvi(const std::string& xdvi, const std::string& dvi, int said) {
    zv::posix::SpawnRequest request;
    request.program = xdvi;
    request.arguments = {"xdvi", "-unique", "-watchfile", "1", dvi};
    request.errors = said >= 0 ? zv::posix::StreamSource::descriptorOf(said)
                               : zv::posix::StreamSource::inherit();
    const zv::posix::Spawned started = zv::posix::spawnProcess(request);
    return started.pid < 0 ? 127 : zv::posix::waitForExit(started.pid);
}

// What xdvi says before it ends is shown when it failed. The xdvi left in the background
// writes into the unnamed file, so its later warnings can neither block nor reach anyone.
int showInXdvi(const std::string& xdvi, const std::string& dvi) {
    const int said = unnamedFile();
    const int status = runXdvi(xdvi, dvi, said);
    if (status != 0) {
        std::fputs(said >= 0 ? read(said).c_str() : "", stderr);
        std::fprintf(stderr, "%s: xdvi (%s) could not show %s (status %d)\n", tool.c_str(),
                     xdvi.c_str(), dvi.c_str(), status);
    }
    if (said >= 0) {
        close(said);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    tool = fs::path(argv[0]).filename().string();
    const std::optional<std::string> name =
        fileArgument(std::vector<std::string>(argv + 1, argv + argc));
    if (!name) {
        std::fprintf(stderr, "usage: %s [-1] BASENAME[.dvi]\n", tool.c_str());
        return 2;
    }
    const std::optional<std::string> dvi = dviFile(*name);
    if (!dvi) {
        return 1;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "%s: no X display (DISPLAY is not set), so xdvi cannot show %s\n",
                     tool.c_str(), dvi->c_str());
        return 1;
    }
    const std::string xdvi = zv::tools::outsideProgram("xdvi");
    if (xdvi.empty()) {
        std::fprintf(stderr,
                     "%s: xdvi was not found on PATH (Debian's texlive-binaries package "
                     "provides it)\n",
                     tool.c_str());
        return 1;
    }
    return showInXdvi(xdvi, *dvi);
}
