// The text form of one registry hive, kept as lines so that a hand-edited file keeps its
// comments and layout when a value is written.
//
// Format (UTF-8 text, one item a line; a line ends with LF after any number of CRs or with a
// lone CR, each line keeps its own end when the file is written back, and lines added end as
// the file's first line does):
//   # or ; at the start of a line: a comment
//   [Software\SumatraPDF]                     a key: the path between the first '[' and the
//                                              last ']', without leading or trailing '\'
//   sz Install_Dir=/opt/sumatrapdf             a string value: type, blank, name, '=', text
//   dword multi=1                              a DWORD value, in decimal
// Key paths and value names are compared without regard to ASCII case. In key paths, names
// and texts the characters '%', CR and LF are written as %25, %0D and %0A, and in names also
// '=' as %3D, so any text survives a round trip. Lines that fit none of these are kept as they
// are and otherwise ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class RegistryFile {
  public:
    static RegistryFile parse(std::string_view text);
    std::string text() const;

    // nullopt when the key or the value is missing or the value is not a string.
    std::optional<std::string> readString(std::string_view key, std::string_view name) const;
    // Replaces the value, or adds it (and its key) when missing.
    void setDword(std::string_view key, std::string_view name, std::uint32_t data);

  private:
    struct Line {
        std::string raw;
        std::string end;                  // the line end as read; empty at the very end
        std::optional<std::string> key;   // set on a key line
        std::optional<std::string> type;  // set on a value line, with name and data
        std::string name;
        std::string data;
    };

    // Index of the value line, or npos; `keyEnd` receives the end of the key's lines (npos
    // when the key is missing).
    std::size_t findValue(std::string_view key, std::string_view name, std::size_t& keyEnd) const;

    // Inserts the line before `at`; it, and a line before it that had none, end as the file's
    // lines do.
    void insertLine(std::size_t at, Line line);

    std::vector<Line> lines_;
    std::string lineEnd_;  // the first line end of the file as read
};

}  // namespace zv
