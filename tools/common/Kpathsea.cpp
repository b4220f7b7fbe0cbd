#include "tools/common/Kpathsea.h"

#include <filesystem>
#include <sstream>

#include "outside/Text.h"
#include "tools/common/Capture.h"
#include "tools/common/OutsidePrograms.h"

namespace zv::tools {

std::string kpseVariable(const std::string& name) {
    const std::string kpsewhich = outsideProgram("kpsewhich");
    if (kpsewhich.empty()) {
        return {};
    }
    const Captured answer = capture({kpsewhich, "--var-value=" + name});
    return answer.status == 0 ? zv::trimmed(answer.output) : std::string();
}

// kpsewhich prints the path of each file it finds and nothing for the others (ending with
// status 1 then), so the answer is told apart by the paths' file names.
std::set<std::string> foundFiles(const std::vector<std::string>& names) {
    const std::string kpsewhich = outsideProgram("kpsewhich");
    if (kpsewhich.empty() || names.empty()) {
        return {};
    }
    std::vector<std::string> arguments{kpsewhich};
    arguments.insert(arguments.end(), names.begin(), names.end());
    std::istringstream paths(capture(arguments).output);
    std::set<std::string> found;
    for (std::string path; std::getline(paths, path);) {
        found.insert(std::filesystem::path(path).filename().string());
    }
    return found;
}

}  // namespace zv::tools
