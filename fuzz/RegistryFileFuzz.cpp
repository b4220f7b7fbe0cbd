// The registry stand-in's file: any bytes are a hive's text. Its values must read alike whatever
// kind of line end it uses. One DWORD is written into it: the text must be stable (what is
// written reads back to the same text), keep its kind of line end, keep every other value as it
// read, and a value written must be found again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "outside/Text.h"
#include "outside/posix/PosixRegistryFile.h"

namespace {

using zv::RegistryFile;
using zv::fuzz::require;

constexpr std::size_t kMostNames = 6;
constexpr std::uint32_t kData = 2;

struct Name {
    std::string key;
    std::string value;
};

// The keys and value names the file's lines spell out (escapes left as they are), after a key
// and a name the file does not hold.
std::vector<Name> namesIn(std::string_view text) {
    std::vector<std::string> keys{"Software\\Fuzz"};
    std::vector<std::string> values{"Added"};
    for (std::string_view line : zv::textLines(text)) {
        const std::size_t blank = line.find(' ');
        const std::size_t equals = line.find('=');
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
            keys.size() < kMostNames) {
            keys.emplace_back(line.substr(1, line.size() - 2));
        } else if (blank < equals && equals != std::string_view::npos &&
                   values.size() < kMostNames) {
            values.emplace_back(line.substr(blank + 1, equals - blank - 1));
        }
    }
    std::vector<Name> names;
    for (const std::string& key : keys) {
        for (const std::string& value : values) {
            names.push_back({key, value});
        }
    }
    return names;
}

// Which line ends a text uses: CR LF only, CR only, or some other (or no) line end.
enum class LineEnds { CrLf, Cr, Other };

LineEnds lineEndsOf(std::string_view text) {
    bool crlf = false;
    bool cr = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r') {
                return LineEnds::Other;
            }
            crlf = true;
        } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            cr = true;
        }
    }
    if (crlf == cr) {
        return LineEnds::Other;
    }
    return crlf ? LineEnds::CrLf : LineEnds::Cr;
}

// The text with its line ends, when they are all of one kind, written as LF.
std::string withLfEnds(std::string_view text, LineEnds ends) {
    switch (ends) {
        case LineEnds::CrLf:
            return zv::replaceAll(text, "\r\n", "\n");
        case LineEnds::Cr:
            return zv::replaceAll(text, "\r", "\n");
        case LineEnds::Other:
            break;
    }
    return std::string(text);
}

void checkLineEndsAlike(std::string_view text, const std::vector<Name>& names) {
    const RegistryFile file = RegistryFile::parse(text);
    const RegistryFile lf = RegistryFile::parse(withLfEnds(text, lineEndsOf(text)));
    for (const Name& name : names) {
        require(file.readString(name.key, name.value) == lf.readString(name.key, name.value),
                "a value reads alike whatever the file's line ends");
    }
}

void checkWrite(std::string_view text, const std::vector<Name>& names, const Name& written) {
    const RegistryFile before = RegistryFile::parse(text);
    RegistryFile file = before;
    file.setDword(written.key, written.value, kData);
    const std::string saved = file.text();
    const RegistryFile after = RegistryFile::parse(saved);
    require(after.text() == saved, "a written hive reads back to the same text");
    const LineEnds ends = lineEndsOf(text);
    require(ends == LineEnds::Other || lineEndsOf(saved) == ends, "a write keeps the line ends");
    for (const Name& name : names) {
        if (!zv::equalsNoCase(name.value, written.value)) {
            require(
                after.readString(name.key, name.value) == before.readString(name.key, name.value),
                "a write keeps every other value");
        }
    }
    RegistryFile again = after;
    again.setDword(written.key, written.value, kData);
    require(again.text() == saved, "a value written is found again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<Name> names = namesIn(text);
    checkLineEndsAlike(text, names);
    checkWrite(text, names, names.front());
    checkWrite(text, names, names.back());
    return 0;
}
