/*
 * Installs the packages that hold missing files into the user's tree by running tlmgr in user
 * mode. installWithTlmgr finds tlmgr and makes sure the user database exists, running
 * init-usertree when it does not. It then builds the arguments shared by the search and the
 * install: --usermode, plus (through repositoryArguments) the installed release's archive unless
 * the database names a repository of the user's own. The repository is searched for the files, the
 * holding packages are read with packagesFound, and those packages are installed. Each failure is
 * reported on standard error through say and ends the attempt.
 */
#include "tools/rarazevari/TlmgrRecovery.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "tools/common/Capture.h"
#include "tools/common/Kpathsea.h"
#include "tools/common/OutsidePrograms.h"

namespace zv::rarazevari {

namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;
using zv::tools::capture;
using zv::tools::Captured;
using zv::tools::kpseVariable;

constexpr const char* kDefaultRepository = "mirror.ctan.org/systems/texlive/tlnet";
constexpr const char* kArchive = "https://ftp.math.utah.edu/pub/tex/historic/systems/texlive/";

void say(const std::string& text) {
    std::fprintf(stderr, "rarazevari: %s\n", text.c_str());
}

std::string firstLineOf(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The repository the user tree's database names ("depend opt_location:URL"); empty when none.
std::string chosenRepository(const fs::path& userDatabase) {
    std::ifstream in(userDatabase);
    const std::string prefix = "depend opt_location:";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return {};
}

// "--repository URL" of the installed release's archive, when the user chose no repository of
// their own and the release is known (from "TeX Live ... version 2022" in release-texlive.txt).
Arguments repositoryArguments(const fs::path& userDatabase) {
    const std::string chosen = chosenRepository(userDatabase);
    // An empty answer, or one naming the default repository, falls through to the release archive;
    // any other repository is left for tlmgr to use.
    if (!chosen.empty() && chosen.find(kDefaultRepository) == std::string::npos) {
        return {};
    }
    const std::string release =
        firstLineOf(fs::path(kpseVariable("TEXMFROOT")) / "release-texlive.txt");
    std::smatch year;
    // The four digits after "version" in the first line are used; a missing file gives an empty
    // line, which fails this search.
    if (!std::regex_search(release, year, std::regex(R"(version (\d{4})\b)"))) {
        say("the installed TeX Live release is unknown; tlmgr uses its own repository");
        return {};
    }
    return {"--repository", kArchive + year[1].str() + "/tlnet-final"};
}

// "/(a\.sty|b\.cls)$": the files by name, in any folder of the repository.
std::string filePattern(const std::vector<std::string>& files) {
    std::string pattern = "/(";
    for (const std::string& file : files) {
        // A length above 2 means a name already follows "/(", so a '|' goes first. '.' and '+' are
        // regex operators and get a backslash, so {"a.sty", "b+c.cls"} gives
        // "/(a\.sty|b\+c\.cls)$". Plain file names hold no other operator.
        pattern += (pattern.size() > 2 ? "|" : "") +
                   std::regex_replace(file, std::regex(R"([.+])"), R"(\$&)");
    }
    return pattern + ")$";
}

// tlmgr's answer, or nullopt after saying what failed.
std::optional<std::string> runTlmgr(const Arguments& arguments, const std::string& failure) {
    const Captured answer = capture(arguments);
    if (answer.status != 0) {
        say(failure + " (tlmgr ended with status " + std::to_string(answer.status) + ")");
        return std::nullopt;
    }
    return answer.output;
}

// The user tree's package database, made by "tlmgr init-usertree" when missing; nullopt
// after saying why there is none.
std::optional<fs::path> userDatabase(const std::string& tlmgr) {
    const std::string home = kpseVariable("TEXMFHOME");
    if (home.empty()) {
        say("TeX names no user tree (TEXMFHOME) to install into");
        return std::nullopt;
    }
    const fs::path database = fs::path(home) / "tlpkg/texlive.tlpdb";
    // The error_code form keeps a failing check from throwing; the file then counts as missing and
    // init-usertree is run.
    std::error_code failed;
    if (!fs::exists(database, failed) &&
        !runTlmgr({tlmgr, "--usermode", "init-usertree"}, "cannot prepare the user tree " + home)) {
        return std::nullopt;
    }
    return database;
}

}  // namespace

std::vector<std::string> packagesFound(const std::string& searchOutput) {
    std::vector<std::string> packages;
    std::istringstream lines(searchOutput);
    for (std::string line; std::getline(lines, line);) {
        // A package line is one whose first space, tab, dot or colon is its final colon. "foo:"
        // counts; an indented file line meets its leading space first, and "foo.x86_64-linux:"
        // meets its dot first.
        const bool named =
            !line.empty() && line.back() == ':' && line.find_first_of(" \t.:") == line.size() - 1;
        if (named) {
            packages.push_back(line.substr(0, line.size() - 1));
        }
    }
    return packages;
}

void installWithTlmgr(const std::vector<std::string>& files) {
    const std::string tlmgr = zv::tools::outsideProgram("tlmgr");
    if (tlmgr.empty()) {
        say("tlmgr was not found on PATH, so nothing can be installed for this user");
        return;
    }
    const std::optional<fs::path> database = userDatabase(tlmgr);
    if (!database) {
        return;
    }
    Arguments common{tlmgr, "--usermode"};
    const Arguments repository = repositoryArguments(*database);
    common.insert(common.end(), repository.begin(), repository.end());

    Arguments search = common;
    search.insert(search.end(), {"search", "--global", "--file", filePattern(files)});
    const auto found = runTlmgr(search, "tlmgr could not search its package repository");
    const std::vector<std::string> packages = found ? packagesFound(*found) : Arguments{};
    // runTlmgr has already reported a failed search, so only a successful search with no packages
    // is explained here; either way nothing is installed.
    if (found && packages.empty()) {
        say("TeX Live's repository holds none of the missing files");
    }
    if (packages.empty()) {
        return;
    }
    Arguments install = common;
    install.emplace_back("install");
    install.insert(install.end(), packages.begin(), packages.end());
    if (const auto done = runTlmgr(install, "tlmgr could not install the packages")) {
        // tlmgr's captured report of the install is passed on to standard output.
        std::fputs(done->c_str(), stdout);
    }
}

}  // namespace zv::rarazevari
