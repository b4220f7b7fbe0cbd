/*
 * Reads the program's arguments into a CommandLine: plain arguments become files, --help and
 * --version print to `out` and end the reading, and any misuse prints a message to `err` and
 * returns kUsageExit with no files. Options are recognized only until "--", and --goto only as the
 * first argument.
 */
#include "app/commandline/CommandLineOptions.h"

#include <ostream>

namespace zv {

namespace {

constexpr int kUsageExit = 2;

constexpr const char* kHelp =
    "Usage: zuvevaraderi [FILE]\n"
    "       zuvevaraderi --goto FILE:LINE\n"
    "       zuvevaraderi --help | --version\n"
    "\n"
    "An editor and build front-end for TeX documents. Opens FILE, a TeX source in UTF-8 or\n"
    "EUC-KR; a PDF is shown in the PDF viewer instead. F5 builds with XeLaTeX and shows the PDF\n"
    "at the caret's line, F6 compiles once, F7 shows the PDF, F8 runs the final build.\n"
    "\n"
    "  --goto FILE:LINE  show LINE of FILE in the running editor, or start one there\n"
    "                    (what PDF viewers call for inverse search)\n"
    "  --help            show this help and end\n"
    "  --version         show the version and end\n"
    "  --                end of the options: a FILE that starts with '-' comes after it\n"
    "\n"
    "The settings are read from plugins/config/Zadirede.ini beside the program when it exists.\n";

// Returns a CommandLine carrying kUsageExit and no files.
CommandLine refused(std::ostream& err, const std::string& why) {
    err << "zuvevaraderi: " << why << "\nTry 'zuvevaraderi --help' for more information.\n";
    return {kUsageExit, {}};
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    CommandLine line;
    bool options = true;
    // The first argument is skipped.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a file, as does anything after "--", even when it starts
        // with a dash.
        if (!options || argument.empty() || argument.front() != '-') {
            line.files.push_back(argument);
        } else if (argument == "--") {
            options = false;
        } else if (argument == "--help") {
            out << kHelp;
            return {0, {}};
        } else if (argument == "--version") {
            out << "zuvevaraderi " << ZV_VERSION << "\n";
            return {0, {}};
        } else if (argument == "--goto" && i == 1) {
            // The argument after --goto is skipped unread and never joins files; when --goto is
            // the last argument, the loop simply ends.
            ++i;  // its place, whatever it looks like
        } else if (argument == "--goto") {
            return refused(err, "--goto comes first: zuvevaraderi --goto FILE:LINE");
        } else {
            return refused(err, "unknown option '" + argument + "'");
        }
    }
    return line;
}

}  // namespace zv
