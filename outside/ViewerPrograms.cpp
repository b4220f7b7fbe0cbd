/*
 * Composes the texts sent to PDF viewers: DDE command strings for forward search and for releasing
 * a document, and command-line parameters for the desktop viewers that do their own SyncTeX
 * lookup. SyncViewerNamed turns a program setting into a SyncViewer. SyncViewerParameters uses
 * that value to pick the parameter layout and quotes each path with commandArgument, in the form
 * splitCommandLine reads back as one argument.
 */
#include "outside/ViewerPrograms.h"

#include <utility>

#include "outside/Text.h"

namespace zv::viewer {

namespace {

// One argument of a command line as programs split it (and as the Linux backend splits it):
// in double quotes, where a double quote is written \" and backslashes before it or before the
// closing quote are doubled.
std::string commandArgument(std::string_view text) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            out.append(backslashes + 1, '\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        // Example: the text a\"b becomes "a\\\"b". That is three backslashes before the quote,
        // which a splitter reads back as one backslash and a literal quote.
        out += c;
    }
    out.append(backslashes, '\\');
    return out + "\"";
}

}  // namespace

std::string ForwardSearchCommand(std::string_view quotedPdf, std::string_view quotedSource,
                                 std::int32_t line, std::int32_t column) {
    // Line and column are written as decimal numbers; the paths go in as given, quotes included.
    return "[ForwardSearch(" + std::string(quotedPdf) + "," + std::string(quotedSource) + "," +
           std::to_string(line) + "," + std::to_string(column) + ",0,1)]";
}

std::string AcrobatReleaseCommand(std::string_view pdf) {
    return "[DocOpen(" + std::string(pdf) + ")][DocClose(" + std::string(pdf) + ")]";
}

SyncViewer SyncViewerNamed(PathStyle style, std::string_view program) {
    static const std::pair<const char*, SyncViewer> kNames[] = {
        {"zathura", SyncViewer::Zathura},
        {"okular", SyncViewer::Okular},
        {"evince", SyncViewer::Evince},
        {"qpdfview", SyncViewer::Qpdfview},
    };
    // Blanks and quotes are dropped before the file name is taken, so a quoted "/usr/bin/Okular"
    // reduces to Okular and matches case-blind.
    const std::string file = fileNamePart(style, removeAll(trimmed(program), '"'));
    const std::string name = changeExtension(style, file, "");
    for (const auto& [known, viewer] : kNames) {
        if (equalsNoCase(name, known)) {
            return viewer;
        }
    }
    return SyncViewer::None;
}

std::string SyncViewerParameters(SyncViewer viewer, const SourcePosition& position,
                                 std::string_view editor, std::string_view evince) {
    const std::string& pdf = position.pdf;
    const std::string& source = position.source;
    const std::string line = std::to_string(position.line);
    const std::string column = std::to_string(position.column);
    switch (viewer) {
        case SyncViewer::Zathura: {
            const std::string onClick =
                "\"" + std::string(editor) + "\" --goto \"%{input}:%{line}\"";
            return "-x " + commandArgument(onClick) + " --synctex-forward " +
                   commandArgument(line + ":" + column + ":" + source) + " " + commandArgument(pdf);
        }
        case SyncViewer::Okular:
            return "--unique " + commandArgument(pdf + "#src:" + line + " " + source);
        case SyncViewer::Qpdfview:
            return "--unique " +
                   commandArgument(pdf + "#src:" + source + ":" + line + ":" + column);
        case SyncViewer::Evince: {
            const std::string program =
                evince.empty() ? "" : kEvinceSyncProgramOption + commandArgument(evince) + " ";
            return program + commandArgument(pdf) + " " + line + " " + column + " " +
                   commandArgument(source);
        }
        case SyncViewer::None:
            break;
    }
    // None gets only the quoted PDF.
    return commandArgument(pdf);
}

}  // namespace zv::viewer
