/*
 * Decides by the program name alone whether a command line is a TeX run. The first word, or for
 * cmd the first word after its slash switches, is reduced to a lowercase base name and looked up
 * in a fixed list.
 */
#include "app/problems/TeXRuns.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "outside/Paths.h"
#include "outside/Text.h"
#include "outside/posix/CommandLine.h"

namespace zv {

namespace {

constexpr auto kTeXPrograms = std::to_array<std::string_view>(
    {"tex", "etex", "pdftex", "xetex", "luatex", "latex", "pdflatex", "xelatex", "lualatex",
     "platex", "uplatex", "vozarevov", "latexmk"});

std::string programName(std::string_view token) {
    // For example, C:\TeX\PdfLaTeX.EXE becomes pdflatex.
    std::string name = lowerAscii(fileNamePart(PathStyle::Windows, token));
    if (name.ends_with(".exe")) {
        name.resize(name.size() - 4);
    }
    return name;
}

}  // namespace

bool runsTeX(std::string_view commandLine) {
    const std::vector<std::string> words = posix::splitCommandLine(commandLine);
    auto word = words.begin();
    if (word != words.end() && programName(*word) == "cmd") {
        // In "cmd /c pdflatex main.tex", /c is skipped and pdflatex is the word tested.
        word = std::find_if(word + 1, words.end(),
                            [](const std::string& w) { return !w.starts_with('/'); });
    }
    return word != words.end() && std::find(kTeXPrograms.begin(), kTeXPrograms.end(),
                                            programName(*word)) != kTeXPrograms.end();
}

}  // namespace zv
