// Package recovery's reading of a failed run's log and of the source: any bytes as either. Every
// name read from the log stands in it between LaTeX's words for a missing file; every name read
// from the source is one name of a load command's list, with the extension of its kind. Neither
// list repeats a name, and no plain file name is longer than a file name can be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/rarazevari/NamedFiles.h"

namespace {

using zv::fuzz::require;

bool repeatsNone(const std::vector<std::string>& names) {
    return std::set(names.begin(), names.end()).size() == names.size();
}

void checkPlain(const std::string& name) {
    require(!zv::rarazevari::isPlainFileName(name) || name.size() <= 255,
            "a plain file name fits a file name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> missing = zv::rarazevari::filesMissingInLog(text);
    require(repeatsNone(missing), "the log's names are listed once");
    for (const std::string& name : missing) {
        const std::string line = "! LaTeX Error: File `" + name + "' not found.";
        require(text.find(line) != std::string_view::npos, "a name from the log stands in it");
        require(name.find('\'') == std::string::npos, "a name from the log ends at its quote");
        checkPlain(name);
    }

    const std::vector<std::string> loaded = zv::rarazevari::filesLoadedBy(text);
    require(repeatsNone(loaded), "the source's names are listed once");
    for (const std::string& name : loaded) {
        require(name.size() > 4 && (name.ends_with(".sty") || name.ends_with(".cls")),
                "a name from the source has its kind's extension");
        require(name.find_first_of(",}\n") == std::string::npos,
                "a name from the source is one name of its list");
        checkPlain(name);
    }
    return 0;
}
