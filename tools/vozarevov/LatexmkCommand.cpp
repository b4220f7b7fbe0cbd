#include "tools/vozarevov/LatexmkCommand.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>

namespace zv::vozarevov {

namespace {

// Each mode word names the one result latexmk makes; the other kinds are switched off, because
// a latexmkrc may switch them on (Debian's /etc/LatexMk sets $pdf_mode = 4, lualatex). Where
// the TeX run is followed by a converter, latexmk hands it the file names without their folder.
struct Mode {
    std::string_view word;
    std::array<std::string_view, 3> latexmk;
    std::string_view converter;  // empty when the TeX engine makes the result itself
    Result result;
};

constexpr auto kModes = std::to_array<Mode>({
    {"-dvi", {"-dvi", "-ps-", "-pdf-"}, "", Result::Dvi},
    {"-ps", {"-ps", "-dvi-", "-pdf-"}, "dvips", Result::PostScript},
    {"-pdf", {"-pdf", "-dvi-", "-ps-"}, "", Result::Pdf},
    {"-pdfdvi", {"-pdfdvi", "-dvi-", "-ps-"}, "dvipdfmx", Result::Pdf},
    {"-pdfps", {"-pdfps", "-dvi-", "-ps-"}, "dvips", Result::Pdf},
    {"-pdfxe", {"-pdfxe", "-dvi-", "-ps-"}, "xdvipdfmx", Result::Pdf},
});

constexpr auto kOptions = std::to_array<std::string_view>({"-silent", "-f", "-pv", "-l"});

// latexmk's own DVI to PDF converter is Ghostscript's dvipdf, which Debian's TeX Live does not
// bring; dvipdfmx is what the editor's latex route uses too.
constexpr std::string_view kDvipdfmx = "$dvipdf = q[dvipdfmx %O -o %D %S]";
constexpr std::string_view kDvipdfmxLandscape = "$dvipdf = q[dvipdfmx -l %O -o %D %S]";

constexpr std::string_view kPreviewOption = "-pv";
// The SyncTeX data the editor's own builds write (uncompressed): without the option a TeX run
// deletes what an earlier build wrote.
constexpr std::string_view kSyncTeX = "-synctex=-1";

// Characters that a shell still reads inside double quotes, and control characters: latexmk
// runs its programs through the shell with the file name quoted that way.
bool unsafeForShellQuotes(std::string_view name) {
    return std::ranges::any_of(name, [](char c) {
        return c == '"' || c == '$' || c == '`' || c == '\\' ||
               static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

// A base name that starts with a dash reaches the converter bare, where it reads as an option.
bool startsWithDash(std::string_view file) {
    const std::size_t slash = file.rfind('/');
    return file.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with('-');
}

// Why latexmk cannot be given `file` in `mode`; empty when it can.
std::string fileProblem(const Mode& mode, const std::string& file) {
    if (unsafeForShellQuotes(file)) {
        return "a file name with \", $, `, \\ or a control character cannot be handed to "
               "latexmk safely: " +
               file;
    }
    if (!mode.converter.empty() && startsWithDash(file)) {
        return "latexmk hands " + std::string(mode.converter) +
               " the name without its folder, where a leading dash reads as an option; "
               "rename " +
               file;
    }
    return {};
}

const Mode* modeNamed(std::string_view word) {
    const auto* found = std::ranges::find(kModes, word, &Mode::word);
    return found == kModes.end() ? nullptr : found;
}

bool has(const std::vector<std::string>& options, std::string_view option) {
    return std::ranges::find(options, option) != options.end();
}

// The tool's command line taken apart; `error` set when it is not understood.
struct Request {
    const Mode* mode = nullptr;
    std::vector<std::string> options;
    std::optional<std::string> file;
    std::string error;
};

// Sorts one argument into the request; false (with the error set) when it does not fit.
bool take(Request& request, const std::string& argument) {
    if (const Mode* named = modeNamed(argument)) {
        if (request.mode != nullptr) {
            request.error =
                "two mode words: " + std::string(request.mode->word) + " and " + argument;
            return false;
        }
        request.mode = named;
    } else if (std::ranges::find(kOptions, argument) != kOptions.end()) {
        request.options.push_back(argument);
    } else if (argument.starts_with('-')) {
        request.error = "option not understood: " + argument;
        return false;
    } else if (request.file) {
        request.error = "more than one file: " + *request.file + " and " + argument;
        return false;
    } else {
        request.file = argument;
    }
    return true;
}

Request parsed(const std::vector<std::string>& arguments) {
    Request request;
    for (const std::string& argument : arguments) {
        if (!take(request, argument)) {
            return request;
        }
    }
    if (request.mode == nullptr) {
        request.error = "no mode word (-dvi, -ps, -pdf, -pdfdvi, -pdfps or -pdfxe)";
    } else if (!request.file || request.file->empty()) {
        request.error = "no file to build";
    } else {
        request.error = fileProblem(*request.mode, *request.file);
    }
    return request;
}

}  // namespace

LatexmkCommand latexmkCommand(const std::vector<std::string>& arguments) {
    const Request request = parsed(arguments);
    LatexmkCommand command;
    if (!request.error.empty()) {
        command.error = request.error;
        return command;
    }
    command.arguments.assign(request.mode->latexmk.begin(), request.mode->latexmk.end());
    // latexmk's own preview would start a viewer of its choosing: the preview is ours.
    std::ranges::remove_copy(request.options, std::back_inserter(command.arguments),
                             kPreviewOption);
    command.preview = has(request.options, kPreviewOption);
    if (command.preview) {
        command.arguments.emplace_back(kSyncTeX);
    }
    if (request.mode->word == "-pdfdvi") {
        const std::string_view code = has(request.options, "-l") ? kDvipdfmxLandscape : kDvipdfmx;
        command.arguments.insert(command.arguments.end(), {"-e", std::string(code)});
    }
    command.file = *request.file;
    command.result = request.mode->result;
    command.arguments.push_back(command.file);
    return command;
}

}  // namespace zv::vozarevov
