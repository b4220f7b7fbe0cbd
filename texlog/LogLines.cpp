/*
 * Splits a TeX log into lines, rejoining lines that the engine broke at kTeXLineLimit. The
 * constructor decides once, from the whole log, whether it was broken at that limit at all,
 * measuring in characters for XeTeX and in bytes otherwise. next then reads physical lines one at
 * a time, gluing a full line to those after it until one is short or begins a new message.
 */
#include "texlog/LogLines.h"

#include <algorithm>
#include <cstring>

#include "texlog/MessageForms.h"

namespace zv::texlog {

namespace {

std::size_t lineEnd(std::string_view text, std::size_t from) {
    const void* found = std::memchr(text.data() + from, '\n', text.size() - from);
    return found == nullptr ? text.size() : static_cast<const char*>(found) - text.data();
}

std::string_view withoutReturn(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Counts the UTF-8 lead bytes, that is, the bytes not of the form 10xxxxxx; "한" is three bytes but
// one character.
std::size_t characters(std::string_view line) {
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The length by which the engine broke the line.
std::size_t printedLength(std::string_view line, bool countsCharacters) {
    // Characters are only counted when the byte length reaches the limit, since a shorter line
    // cannot hold more characters than bytes.
    return countsCharacters && line.size() >= kTeXLineLimit ? characters(line) : line.size();
}

// TeX writes its banner (the first line) and the statistics after this line unbroken.
constexpr std::string_view kStatistics = "Here is how much of TeX's memory you used:";

// A log is broken at the limit when no line TeX breaks is longer than the limit.
bool brokenAtLimit(std::string_view log, bool countsCharacters) {
    // Scanning starts after the first line, because the banner is written unbroken.
    std::size_t at = lineEnd(log, 0) + 1;
    while (at < log.size()) {
        const std::size_t end = lineEnd(log, at);
        const std::string_view line = withoutReturn(log.substr(at, end - at));
        if (line.starts_with(kStatistics)) {
            break;
        }
        // Testing the byte size first skips the character count for the common short line.
        if (line.size() > kTeXLineLimit && printedLength(line, countsCharacters) > kTeXLineLimit) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

}  // namespace

LogLines::LogLines(std::string_view log)
    : log_(log),
      countsCharacters_(log.starts_with("This is XeTeX")),
      broken_(brokenAtLimit(log, countsCharacters_)) {}

std::string_view LogLines::physicalLine() {
    const std::size_t end = lineEnd(log_, at_);
    const std::string_view line = withoutReturn(log_.substr(at_, end - at_));
    at_ = end + 1;
    return line;
}

std::string_view LogLines::peekLine() const {
    const std::size_t end = lineEnd(log_, at_);
    return withoutReturn(log_.substr(at_, end - at_));
}

bool LogLines::isFull(std::string_view line) const {
    return line.size() >= kTeXLineLimit && printedLength(line, countsCharacters_) == kTeXLineLimit;
}

bool LogLines::next(std::string_view& line) {
    if (atEnd()) {
        return false;
    }
    line = physicalLine();
    // A line is returned alone when the log is not broken, the line is short, it is the last one,
    // or the next line starts a message.
    if (!broken_ || !isFull(line) || atEnd() || startsMessage(peekLine())) {
        return true;
    }
    joined_.assign(line);
    std::string_view piece;
    do {
        piece = physicalLine();
        joined_.append(piece);
    } while (isFull(piece) && !atEnd() && !startsMessage(peekLine()));
    line = joined_;
    return true;
}

}  // namespace zv::texlog
