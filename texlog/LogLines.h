// The lines of a TeX log as TeX meant them. TeX breaks its log lines after max_print_line
// characters (79 in TeX Live's own settings); in a log broken there, each full line is joined
// with the one after it again, unless that one begins a message of its own (TeX starts a new
// message on a fresh line, and a line that ended exactly at the limit leaves it there).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::texlog {

inline constexpr std::size_t kTeXLineLimit = 79;

class LogLines {
  public:
    explicit LogLines(std::string_view log);

    // The next line without its line end (LF or CR LF); false at the end of the log. The view
    // stays valid until the next call.
    bool next(std::string_view& line);

    // Whether the log was found broken at the limit.
    bool joinsBrokenLines() const { return broken_; }

  private:
    std::string_view physicalLine();
    bool atEnd() const { return at_ >= log_.size(); }
    std::string_view peekLine() const;
    bool isFull(std::string_view line) const;

    std::string_view log_;
    std::size_t at_ = 0;
    bool countsCharacters_;  // XeTeX counts characters; the other engines count bytes
    bool broken_;
    std::string joined_;
};

}  // namespace zv::texlog
