// pdfopen --file X.pdf (or --file=X.pdf): shows the PDF in the desktop's viewer through
// xdg-open, started in a session of its own with its output discarded. A PDF is shown once:
// while the viewer started for it still runs, another call does nothing, because the common
// Linux viewers reload a changed file by themselves.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "outside/posix/dde/DdeSocket.h"
#include "outside/posix/ProgramSearch.h"
#include "outside/posix/Spawn.h"
#include "tools/pdfopen/ShownPdfs.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileOption = "--file";

// The file named by "--file X" or "--file=X"; nullopt for any other command line.
std::optional<std::string> fileArgument(int argc, char** argv) {
    if (argc == 3 && argv[1] == kFileOption) {
        return argv[2];
    }
    const std::string_view only = argc == 2 ? argv[1] : "";
    if (only.starts_with(kFileOption) && only.size() > kFileOption.size() + 1 &&
        only[kFileOption.size()] == '=') {
        return std::string(only.substr(kFileOption.size() + 1));
    }
    return std::nullopt;
}

// The absolute path (also keeps a name that starts with a dash from reading as an option).
std::optional<std::string> existingFile(const std::string& name) {
    std::error_code failed;
    const fs::path path = fs::canonical(name, failed);
    if (failed || !fs::is_regular_file(path, failed)) {
        return std::nullopt;
    }
    return path.string();
}

// The process id of the xdg-open started for `pdf`.
std::optional<pid_t> startViewer(const std::string& xdgOpen, const std::string& pdf) {
    zv::posix::SpawnRequest request;
    request.program = xdgOpen;
    request.arguments = {xdgOpen, pdf};
    const zv::posix::Spawned started = zv::posix::spawnProcess(request);
    if (started.pid < 0) {
        std::fprintf(stderr, "pdfopen: cannot start %s: %s\n", xdgOpen.c_str(),
                     std::strerror(started.error));
        return std::nullopt;
    }
    return started.pid;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::string> name = fileArgument(argc, argv);
    if (!name) {
        std::fprintf(stderr, "usage: pdfopen --file FILE.pdf\n");
        return 2;
    }
    const std::optional<std::string> pdf = existingFile(*name);
    if (!pdf) {
        std::fprintf(stderr, "pdfopen: no such file: %s\n", name->c_str());
        return 1;
    }
    const zv::posix::ProgramSearch search({}, zv::posix::pathVariable());
    const std::string xdgOpen = search.find("xdg-open", {}).path;
    if (xdgOpen.empty()) {
        std::fprintf(stderr,
                     "pdfopen: xdg-open was not found on PATH (Debian's xdg-utils package "
                     "provides it)\n");
        return 1;
    }
    // The user's private runtime directory, the one the DDE sockets live in.
    zv::pdfopen::ShownPdfs shown(zv::ddeRuntimeDirectory());
    if (!shown.remembers()) {
        std::fprintf(stderr,
                     "pdfopen: no private runtime directory to remember shown PDFs in; "
                     "%s may open in another window\n",
                     pdf->c_str());
    }
    if (const auto viewer = shown.viewerOf(*pdf)) {
        std::printf("pdfopen: %s is already shown (viewer session %d); the viewer reloads it\n",
                    pdf->c_str(), viewer->leader);
        return 0;
    }
    const std::optional<pid_t> started = startViewer(xdgOpen, *pdf);
    if (!started) {
        return 1;
    }
    const auto viewer = zv::pdfopen::sessionLedBy(*started);
    if (viewer && shown.remembers()) {
        shown.add(*pdf, *viewer);
    }
    return 0;
}
