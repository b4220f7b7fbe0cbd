// updmap and fmtutil as the editor's maintenance commands call them ("updmap", "fmtutil --all").
// TeX Live's scripts refuse to run until told whether the system's files or the user's own are
// meant; this stand-in tells them: -sys for root, -user for anyone else, who could not write the
// system's files. A command line that names its mode itself is handed on unchanged. The
// stand-in is built once per program; ZV_WRAPPED names it and ZV_USER_FOLDER the folder under
// TEXMFVAR that the user's run writes.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/Kpathsea.h"
#include "tools/common/OutsidePrograms.h"

namespace {

constexpr std::string_view kTool = ZV_WRAPPED;

// "-sys", "--sys", "-user" or "--user", as TeX Live's scripts read their options.
bool namesMode(const std::vector<std::string>& arguments) {
    return std::ranges::any_of(arguments, [](std::string_view argument) {
        const std::size_t dashes = argument.find_first_not_of('-');
        const std::string_view word = argument.substr(std::min(dashes, argument.size()));
        return (dashes == 1 || dashes == 2) && (word == "sys" || word == "user");
    });
}

void warnAboutUserFiles() {
    const std::string var = zv::tools::kpseVariable("TEXMFVAR");
    const std::string folder = (var.empty() ? "TEXMFVAR" : var) + "/" + ZV_USER_FOLDER;
    std::fprintf(stderr,
                 "%s: not running as root, so this runs %s -user: the results are this user's "
                 "own, in %s, and from now on they are used instead of the system's. After "
                 "Debian updates TeX Live, run %s again, or remove that folder to use the "
                 "system's again.\n",
                 kTool.data(), kTool.data(), folder.c_str(), kTool.data());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string real = zv::tools::outsideProgram(kTool);
    if (real.empty()) {
        std::fprintf(stderr,
                     "%s: TeX Live's %s was not found on PATH (Debian's texlive-base package "
                     "provides it)\n",
                     kTool.data(), kTool.data());
        return 1;
    }
    if (!namesMode(arguments)) {
        const bool root = geteuid() == 0;
        arguments.insert(arguments.begin(), root ? "-sys" : "-user");
        if (!root) {
            warnAboutUserFiles();
        }
    }
    arguments.insert(arguments.begin(), std::string(kTool));
    return zv::tools::replaceBy(real, arguments, kTool);
}
