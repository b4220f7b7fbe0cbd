// An INI file read and written with the Windows profile semantics: section and key names
// without regard to case; values with surrounding blanks and one pair of enclosing quotes
// dropped, at most 2047 bytes; an absent key differs from an empty one; a UTF-8 byte-order mark
// at the start is skipped, and kept when the file is rewritten. The file is read at the
// first look-up and kept for the life of the object, which is one command's reading of the
// settings; every write goes to the file at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/Platform.h"

namespace zv {

class IniFile {
  public:
    IniFile(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool valueExists(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // Decimal, or hexadecimal after "0x"; anything else reads as the fallback.
    long readInteger(const std::string& section, const std::string& key, long fallback) const;
    bool readBool(const std::string& section, const std::string& key, bool fallback) const;

    // Create the file and the section when needed. A failure throws Failure with the text
    // "Unable to write to " and the path; so does a write to a file that exists but could not be
    // read, which would otherwise lose the rest of its settings.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeBool(const std::string& section, const std::string& key, bool value);

    struct Line {
        std::string_view text;  // without its line end
        std::size_t end = 0;    // offset just past its line end
    };

  private:
    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    const std::string& text() const;
    const std::vector<Line>& lines() const;
    void replaceText(std::string text) const;

    FileSystem& files_;
    std::string path_;
    mutable std::optional<std::string> text_;
    mutable std::vector<Line> lines_;
    mutable std::string mark_;  // the UTF-8 byte-order mark the file began with, else empty
    mutable bool unreadable_ = false;
};

}  // namespace zv
