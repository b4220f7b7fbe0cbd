// vozarevov MODE [OPTIONS] BASE: the editor's final build, done by latexmk. The mode word and
// the options are translated for latexmk (LatexmkCommand.h), which then replaces this program:
// it runs in the current directory on the same standard streams, and its exit status is ours.
// A command line that is not understood ends with status 2 and says why.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "outside/posix/ProgramSearch.h"
#include "tools/vozarevov/LatexmkCommand.h"

namespace {

// latexmk starts the previewer (pdfopen, beside this program) by its bare name.
void putOwnDirectoryFirstOnPath() {
    const std::string own = zv::posix::ownProgramDirectory();
    const std::string path = zv::posix::pathVariable();
    if (!own.empty()) {
        setenv("PATH", (path.empty() ? own : own + ":" + path).c_str(), 1);
    }
}

int runLatexmk(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>("latexmk")};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "vozarevov: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const zv::vozarevov::LatexmkCommand command =
        zv::vozarevov::latexmkCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (!command.error.empty()) {
        std::fprintf(stderr,
                     "vozarevov: %s\nusage: vozarevov -dvi|-ps|-pdf|-pdfdvi|-pdfps|-pdfxe "
                     "[-silent] [-f] [-pv] [-l] BASENAME\n",
                     command.error.c_str());
        return 2;
    }
    const zv::posix::ProgramSearch search({}, zv::posix::pathVariable());
    const std::string latexmk = search.find("latexmk", {}).path;
    if (latexmk.empty()) {
        std::fprintf(stderr,
                     "vozarevov: latexmk was not found on PATH (Debian's latexmk package "
                     "provides it)\n");
        return 1;
    }
    if (command.preview) {
        putOwnDirectoryFirstOnPath();
    }
    return runLatexmk(latexmk, command.arguments);
}
