// How the final-build command line the editor sends ("-pdfxe -silent -f -pv base") becomes
// latexmk's arguments.
#pragma once

#include <string>
#include <vector>

namespace zv::vozarevov {

struct LatexmkCommand {
    std::vector<std::string> arguments;  // latexmk's arguments, its program name not included
    bool preview = false;                // the result is shown afterwards, through pdfopen
    std::string error;                   // set (and nothing else) when the line is refused
};

// `arguments` are the tool's own, its program name not included.
LatexmkCommand latexmkCommand(const std::vector<std::string>& arguments);

}  // namespace zv::vozarevov
