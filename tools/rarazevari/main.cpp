// rarazevari -pdflatex|-latex FILE.tex: package recovery. The editor hands it a short source
// holding the document's class and package lines, with the failed run's log beside it under the
// same base name. Every file that the log says is missing, and every class or package that the
// source loads and TeX does not find, is looked up and installed for this user through tlmgr
// (TlmgrRecovery.h). What is still missing afterwards is named on standard error, with where
// Debian's TeX Live files come from. Status 0 when nothing is missing at the end, 1 when
// something is, 2 for a command line that is not understood.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/common/Kpathsea.h"
#include "tools/rarazevari/NamedFiles.h"
#include "tools/rarazevari/TlmgrRecovery.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

std::optional<std::string> readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source named after the engine word; nullopt for any other command line.
std::optional<std::string> sourceArgument(int argc, char** argv) {
    const std::string engine = argc == 3 ? argv[1] : "";
    if (engine != "-pdflatex" && engine != "-latex") {
        return std::nullopt;
    }
    return argv[2];
}

// The log's missing files first, then the source's; names that are no plain file name are set
// aside in `odd`.
Names wantedFiles(const std::string& source, const fs::path& log, Names& odd) {
    Names all = zv::rarazevari::filesMissingInLog(readText(log).value_or(""));
    for (std::string& named : zv::rarazevari::filesLoadedBy(source)) {
        if (std::ranges::find(all, named) == all.end()) {
            all.push_back(std::move(named));
        }
    }
    Names plain;
    for (std::string& name : all) {
        (zv::rarazevari::isPlainFileName(name) ? plain : odd).push_back(std::move(name));
    }
    return plain;
}

Names notFound(const Names& files) {
    const std::set<std::string> found = zv::tools::foundFiles(files);
    Names missing;
    std::ranges::copy_if(files, std::back_inserter(missing),
                         [&](const std::string& file) { return !found.contains(file); });
    return missing;
}

std::string joined(const Names& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

void explainStillMissing(const Names& missing) {
    std::fprintf(stderr,
                 "rarazevari: still missing: %s\n"
                 "rarazevari: Debian's TeX Live files come in Debian's packages (texlive-*); "
                 "find the one that holds a file with \"apt-file search %s\" and install it with "
                 "apt-get (as root)\n",
                 joined(missing).c_str(), missing.front().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::string> name = sourceArgument(argc, argv);
    if (!name) {
        std::fprintf(stderr, "usage: rarazevari -pdflatex|-latex FILE.tex\n");
        return 2;
    }
    const std::optional<std::string> source = readText(*name);
    if (!source) {
        std::fprintf(stderr, "rarazevari: cannot read %s\n", name->c_str());
        return 1;
    }
    Names odd;
    const Names wanted = wantedFiles(*source, fs::path(*name).replace_extension(".log"), odd);
    if (!odd.empty()) {
        std::fprintf(stderr, "rarazevari: not looked for (no plain file name): %s\n",
                     joined(odd).c_str());
    }
    const Names missing = notFound(wanted);
    if (missing.empty()) {
        std::printf("rarazevari: every file %s names is installed\n", name->c_str());
        return 0;
    }
    std::printf("rarazevari: missing: %s\n", joined(missing).c_str());
    std::fflush(stdout);
    zv::rarazevari::installWithTlmgr(missing);
    const Names still = notFound(missing);
    if (!still.empty()) {
        explainStillMissing(still);
        return 1;
    }
    std::printf("rarazevari: installed for this user: %s\n", joined(missing).c_str());
    return 0;
}
