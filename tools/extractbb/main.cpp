// extractbb FILE..., and the Windows distribution's "extractbb -p FILE": writes both bounding-box
// files of each image, NAME.xbb (which Debian's dvipdfmx reads) and NAME.bb (which the editor
// looks for to tell that an image's box is up to date), by running TeX Live's extractbb once for
// each (-x, then -m). TeX Live's extractbb writes only where Debian's rule for TeX's output
// (openout_any = p) allows, never to an absolute path or through "..", so it runs in the image's
// own folder on "./NAME", which also keeps a name starting with a dash from reading as an option.
// It skips a file it cannot read or make sense of with a warning and status 0, so a run counts
// as done only when the file it was to write is there. The other options are handed on; with -O
// (print the box) each image is read once. The exit status is 1 when any image failed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "outside/posix/Spawn.h"
#include "tools/common/OutsidePrograms.h"
#include "tools/extractbb/ExtractbbCommand.h"

namespace {

namespace fs = std::filesystem;

using zv::extractbb::ExtractbbCommand;

constexpr std::string_view kTool = "extractbb";

struct Image {
    std::string given;  // as named on the command line
    fs::path folder;    // absolute
    std::string name;   // the file name in that folder
};

// The image named `given`, when it is a file this user can read; otherwise nullopt, after
// saying why.
std::optional<Image> image(const std::string& given) {
    std::error_code failed;
    const fs::path path = fs::absolute(given, failed);
    const char* problem = nullptr;
    if (failed || !fs::exists(path, failed)) {
        problem = "no such file";
    } else if (!fs::is_regular_file(path, failed)) {
        problem = "not a file";
    } else if (access(path.c_str(), R_OK) != 0) {
        problem = "not readable";
    }
    if (problem != nullptr) {
        std::fprintf(stderr, "extractbb: %s: %s\n", given.c_str(), problem);
        return std::nullopt;
    }
    return Image{given, path.parent_path(), path.filename().string()};
}

// TeX Live's extractbb in `folder` on our standard output and error; its exit status, 127 when
// it cannot be started.
int runIn(const fs::path& folder, const std::string& real, const std::vector<std::string>& argv) {
    zv::posix::SpawnRequest request;
    request.program = real;
    request.arguments = argv;
    request.workDir = folder.string();
    request.output = zv::posix::StreamSource::inherit();
    request.errors = zv::posix::StreamSource::inherit();
    request.newSession = false;
    const zv::posix::Spawned started = zv::posix::spawnProcess(request);
    return started.pid < 0 ? 127 : zv::posix::waitForExit(started.pid);
}

// The bounding-box file that `format` (-x or -m) writes for `picture`.
fs::path boxFile(const Image& picture, const std::string& format) {
    return picture.folder / fs::path(picture.name).stem().concat(format == "-m" ? ".bb" : ".xbb");
}

// The options, then `format` when there is one, then the image as "./NAME".
std::vector<std::string> argumentsFor(const ExtractbbCommand& command, const Image& picture,
                                      const std::string& format) {
    std::vector<std::string> argv{std::string(kTool)};
    argv.insert(argv.end(), command.options.begin(), command.options.end());
    if (!format.empty()) {
        argv.push_back(format);
    }
    argv.push_back("./" + picture.name);
    return argv;
}

// One run with `format` (none, -x or -m); false, after saying why, when it failed.
bool extract(const std::string& real, const ExtractbbCommand& command, const Image& picture,
             const std::string& format) {
    const fs::path box = boxFile(picture, format);
    std::error_code ignored;
    if (!command.toStandardOutput) {
        fs::remove(box, ignored);
    }
    const int status = runIn(picture.folder, real, argumentsFor(command, picture, format));
    const bool written = command.toStandardOutput || fs::exists(box, ignored);
    if (status != 0) {
        std::fprintf(stderr, "extractbb: TeX Live's extractbb (%s) failed for %s (status %d)\n",
                     real.c_str(), picture.given.c_str(), status);
        return false;
    }
    if (!written) {
        std::fprintf(stderr, "extractbb: TeX Live's extractbb (%s) wrote no %s for %s\n",
                     real.c_str(), box.c_str(), picture.given.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> formats(const ExtractbbCommand& command) {
    if (command.toStandardOutput) {
        return {command.format};
    }
    return {"-x", "-m"};
}

// Every image in turn; the .bb file, which marks the box as up to date, only after the .xbb.
int extractAll(const std::string& real, const ExtractbbCommand& command) {
    int status = 0;
    for (const std::string& given : command.files) {
        const std::optional<Image> picture = image(given);
        bool done = picture.has_value();
        for (const std::string& format : formats(command)) {
            done = done && extract(real, command, *picture, format);
        }
        status = done ? status : 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string real = zv::tools::outsideProgram(kTool);
    if (real.empty()) {
        std::fprintf(stderr,
                     "extractbb: TeX Live's extractbb was not found on PATH (Debian's "
                     "texlive-binaries package provides it)\n");
        return 1;
    }
    const ExtractbbCommand command = zv::extractbb::extractbbCommand(arguments);
    if (command.handOver) {
        std::vector<std::string> unchanged{std::string(kTool)};
        unchanged.insert(unchanged.end(), arguments.begin(), arguments.end());
        return zv::tools::replaceBy(real, unchanged, kTool);
    }
    return extractAll(real, command);
}
