// vozarevov MODE [OPTIONS] BASE: the editor's final build, done by latexmk. The mode word and
// the options are translated for latexmk (LatexmkCommand.h), which runs in the current directory
// on the same standard streams; its exit status is ours. With -pv the result is shown afterwards
// as the editor shows it (Preview.h). A command line that is not understood ends with status 2
// and says why.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "outside/posix/ProgramSearch.h"
#include "outside/posix/Spawn.h"
#include "tools/common/OutsidePrograms.h"
#include "tools/vozarevov/LatexmkCommand.h"
#include "tools/vozarevov/Preview.h"

namespace {

// latexmk's argv, its name first.
std::vector<std::string> latexmkLine(const std::vector<std::string>& arguments) {
    std::vector<std::string> line{"latexmk"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

// Runs latexmk to its end on our standard streams and in our session (a key the user types in the
// console still reaches a TeX prompt); its exit status, or 1 when it could not be started.
int runLatexmk(const std::string& program, const std::vector<std::string>& arguments) {
    zv::posix::SpawnRequest request;
    request.program = program;
    request.arguments = latexmkLine(arguments);
    request.input = request.output = request.errors = zv::posix::StreamSource::inherit();
    request.newSession = false;
    const zv::posix::Spawned started = zv::posix::spawnProcess(request);
    if (started.pid < 0) {
        std::fprintf(stderr, "vozarevov: cannot start %s: %s\n", program.c_str(),
                     std::strerror(started.error));
        return 1;
    }
    return zv::posix::waitForExit(started.pid);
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
    if (!command.preview) {
        return zv::tools::replaceBy(latexmk, latexmkLine(command.arguments), "vozarevov");
    }
    const int status = runLatexmk(latexmk, command.arguments);
    std::fflush(stdout);
    zv::vozarevov::preview(command.file, command.result);
    return status;
}
