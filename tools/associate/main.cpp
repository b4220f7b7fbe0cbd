// associate EXTENSION: names the desktop's default application for files of that extension, as
// ".pdf=org.gnome.Evince.desktop" on its standard output. The editor asks it whether PDF files
// open in SumatraPDF; on Linux the answer comes from xdg-mime.
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "outside/Text.h"
#include "outside/posix/DesktopAssociation.h"
#include "outside/posix/ProgramSearch.h"

namespace {

struct MediaType {
    std::string_view extension;
    std::string_view type;
};

// Only these extensions are known; any other one ends with status 1 before xdg-mime is asked.
constexpr auto kTypes = std::to_array<MediaType>({
    {".pdf", "application/pdf"},
    {".dvi", "application/x-dvi"},
    {".ps", "application/postscript"},
    {".eps", "image/x-eps"},
    {".tex", "text/x-tex"},
});

// The extension must already be lower-case and start with a dot, as main makes it; an unknown one
// gives an empty view.
std::string_view mediaType(const std::string& extension) {
    for (const MediaType& known : kTypes) {
        if (known.extension == extension) {
            return known.type;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means a wrong command line, 1 means no answer could be given, and 0 means
    // success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: associate .EXTENSION\n");
        return 2;
    }
    // "PDF", "pdf" and ".pdf" all become ".pdf": the text is lower-cased first, then a dot is
    // added when missing.
    std::string extension = zv::lowerAscii(argv[1]);
    if (!extension.starts_with('.')) {
        extension.insert(0, ".");
    }
    const std::string_view type = mediaType(extension);
    if (type.empty()) {
        std::fprintf(stderr, "associate: no file type is known for %s\n", extension.c_str());
        return 1;
    }
    // xdg-mime is looked up on PATH; when it is not found, no query runs and the missing answer is
    // treated like an empty one.
    const zv::posix::ProgramSearch search({}, zv::posix::pathVariable());
    const std::string xdgMime = search.find("xdg-mime", {}).path;
    const auto answer =
        xdgMime.empty() ? std::nullopt
                        : zv::posix::queryOutput({xdgMime, "query", "default", std::string(type)},
                                                 std::chrono::seconds(5));
    // The answer is trimmed before the emptiness check, so output of only blanks counts as no
    // application.
    const std::string application = answer ? zv::trimmed(*answer) : std::string();
    if (application.empty()) {
        std::fprintf(stderr, "associate: the desktop names no application for %s (%s)\n",
                     extension.c_str(), std::string(type).c_str());
        return 1;
    }
    std::printf("%s=%s\n", extension.c_str(), application.c_str());
    return 0;
}
