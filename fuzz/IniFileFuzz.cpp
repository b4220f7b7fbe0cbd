// Settings files: any bytes are a settings file, into which one key is written. Every other key
// must read as before (nothing else lost), the written key must read as written, the file's
// UTF-8 mark must stay, and the file's bytes may change within the written key's line only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "outside/Text.h"
#include "session/IniFile.h"
#include "support/FakePlatform.h"

namespace {

using zv::IniFile;
using zv::fuzz::require;

constexpr std::string_view kMark = "\xEF\xBB\xBF";
const std::string kPath = "C:\\cfg\\Zadirede.ini";
const std::string kValue = "C:\\texlive\\2024\\bin\\win32";
// What a missing key reads as: no value holds a line break; the integer fallback only has to be
// the same before and after a write.
const std::string kAbsent = "\n";
constexpr long kNoInteger = -7;
// How many section and key names are read; keys are written with the first few only: the two
// fixed names of each and the first the file holds.
constexpr std::size_t kMostNames = 5;
constexpr std::size_t kWrittenNames = 3;

struct Name {
    std::string section;
    std::string key;
};

// A name the editor could write: no blanks around it, no line break, and nothing that would make
// its line read as something else.
bool isWritable(std::string_view name, std::string_view forbidden) {
    return !name.empty() && name == zv::trimmedView(name) &&
           name.find_first_of(forbidden) == std::string_view::npos && !name.starts_with(';') &&
           !name.starts_with('[');
}

void addOnce(std::vector<std::string>& names, std::string_view name) {
    if (names.size() < kMostNames && std::find(names.begin(), names.end(), name) == names.end()) {
        names.emplace_back(name);
    }
}

// Names to read: a real name and a made-up one, then the names the file's lines hold as far as
// they can be written. Each section is paired with each key.
struct Names {
    std::vector<std::string> sections{"TeXSystem", "Fuzz Added"};
    std::vector<std::string> keys{"PDFCloseWhenMakePDF", "Added"};
};

Names namesIn(std::string_view text) {
    Names names;
    for (std::string_view line : zv::textLines(text)) {
        std::string_view t = zv::trimmedView(line);
        if (t.starts_with('[')) {
            std::string_view name = zv::trimmedView(t.substr(1, t.find(']') - 1));
            if (isWritable(name, "]\r\n")) {
                addOnce(names.sections, name);
            }
        } else if (std::size_t eq = t.find('='); eq != std::string_view::npos) {
            std::string_view name = zv::trimmedView(t.substr(0, eq));
            if (isWritable(name, "=\r\n")) {
                addOnce(names.keys, name);
            }
        }
    }
    return names;
}

std::vector<Name> pairs(const Names& names, std::size_t most) {
    std::vector<Name> pairs;
    for (std::size_t s = 0; s < names.sections.size() && s < most; ++s) {
        for (std::size_t k = 0; k < names.keys.size() && k < most; ++k) {
            pairs.push_back({names.sections[s], names.keys[k]});
        }
    }
    return pairs;
}

using Reading = std::pair<std::string, long>;

Reading readingOf(const IniFile& ini, const Name& name) {
    return {ini.readString(name.section, name.key, kAbsent),
            ini.readInteger(name.section, name.key, kNoInteger)};
}

std::vector<Reading> readingsOf(std::string_view file, const std::vector<Name>& names) {
    zv::test::FakePlatform files(zv::PathStyle::Windows);
    files.addFile(kPath, std::string(file));
    const IniFile ini(files, kPath);
    std::vector<Reading> readings;
    for (const Name& name : names) {
        readings.push_back(readingOf(ini, name));
    }
    return readings;
}

bool sameName(const Name& a, const Name& b) {
    return zv::equalsNoCase(a.section, b.section) && zv::equalsNoCase(a.key, b.key);
}

// Whether `after` is `before` with at most the rest of one line replaced or lines inserted.
bool changedWithinOneLine(std::string_view before, std::string_view after) {
    const auto prefix =
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
        before.begin();
    const auto suffix = std::mismatch(before.rbegin(), before.rend() - prefix, after.rbegin(),
                                      after.rend() - prefix)
                            .first -
                        before.rbegin();
    const std::string_view changed = before.substr(prefix, before.size() - prefix - suffix);
    return changed.find('\n') == std::string_view::npos;
}

void checkWrite(std::string_view file, const std::vector<Name>& names,
                const std::vector<Reading>& readings, const Name& written) {
    zv::test::FakePlatform files(zv::PathStyle::Windows);
    files.addFile(kPath, std::string(file));
    IniFile(files, kPath).writeString(written.section, written.key, kValue);
    const IniFile after(files, kPath);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!sameName(names[i], written)) {
            require(readingOf(after, names[i]) == readings[i], "a write keeps every other key");
        }
    }
    require(after.readString(written.section, written.key, "-") == kValue,
            "a written key reads as written");
    std::string now = files.contents(kPath);
    require(now.starts_with(kMark) == file.starts_with(kMark), "a write keeps the UTF-8 mark");
    if (file.starts_with(kMark)) {
        file.remove_prefix(kMark.size());
        now.erase(0, kMark.size());
    }
    require(changedWithinOneLine(file, now), "a write changes the written key's line only");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const Names names = namesIn(file);
    const std::vector<Name> read = pairs(names, kMostNames);
    const std::vector<Reading> readings = readingsOf(file, read);
    for (const Name& written : pairs(names, kWrittenNames)) {
        checkWrite(file, read, readings, written);
    }
    return 0;
}
