// How the final-build command line the editor sends ("-pdfxe -silent -f -pv base") becomes
// latexmk's arguments and what is shown afterwards.
#pragma once

#include <string>
#include <vector>

namespace zv::vozarevov {

// The kind of result a mode word makes, which the preview shows.
enum class Result { Dvi, PostScript, Pdf };

struct LatexmkCommand {
    std::vector<std::string> arguments;  // latexmk's arguments, its program name not included
    std::string file;                    // the document's base name, as given
    Result result = Result::Pdf;
    // The result is shown once latexmk has ended, as the editor shows a build's result; the TeX
    // runs then write the SyncTeX data the editor's viewers search with.
    bool preview = false;
    std::string error;  // set (and nothing else) when the line is refused
};

// `arguments` are the tool's own, its program name not included.
LatexmkCommand latexmkCommand(const std::vector<std::string>& arguments);

}  // namespace zv::vozarevov
