/*
 * Writes and reads the text header at the front of a recovery copy. formatCopyHeader writes the
 * magic line and then the fields in one fixed order. parseCopyHeader walks the same order with a
 * FieldReader, which consumes bytes from the front, and gives up at the first field that is
 * missing, malformed or cut off. The text field carries only a length, so the reader's final
 * offset is where the editor's text begins.
 */
#include "app/recovery/CopyHeader.h"

#include <array>
#include <charconv>
#include <utility>

namespace zv {

namespace {

// The first line, then one field a line: its name, a blank, the length of its value, and the
// value on the next line. The text's field ends the header; its value is the rest of the copy.
constexpr std::string_view kMagic = "ZuveVaraderi recovery copy 1\n";

// Both directions use this one table, so any name that lineBreakName writes is one that
// lineBreakNamed accepts.
constexpr std::array<std::pair<LineBreakStyle, std::string_view>, 4> kLineBreakNames{{
    {LineBreakStyle::CrLf, "CRLF"},
    {LineBreakStyle::Lf, "LF"},
    {LineBreakStyle::Cr, "CR"},
    {LineBreakStyle::LineSeparator, "U+2028"},
}};

std::string_view lineBreakName(LineBreakStyle style) {
    for (const auto& [known, name] : kLineBreakNames) {
        if (known == style) {
            return name;
        }
    }
    // A style missing from the table is written as CRLF.
    return "CRLF";
}

std::optional<LineBreakStyle> lineBreakNamed(std::string_view name) {
    for (const auto& [style, known] : kLineBreakNames) {
        if (known == name) {
            return style;
        }
    }
    return std::nullopt;
}

void addField(std::string& out, std::string_view name, std::string_view value) {
    out.append(name).append(" ").append(std::to_string(value.size())).append("\n");
    out.append(value).append("\n");
}

template <typename Number>
std::optional<Number> numberIn(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, characters left after the number, or a number out of the type's range all give
    // nullopt: "12" parses, while "12x" and "" do not.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Reads the fields of a header in their order, from the front of the bytes.
class FieldReader {
  public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    bool skip(std::string_view expected) {
        if (!bytes_.substr(offset_).starts_with(expected)) {
            return false;
        }
        offset_ += expected.size();
        return true;
    }

    // The length on the field's own line.
    std::optional<std::uint64_t> length(std::string_view name) {
        if (!skip(name) || !skip(" ")) {
            return std::nullopt;
        }
        const std::size_t end = bytes_.find('\n', offset_);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        auto value = numberIn<std::uint64_t>(bytes_.substr(offset_, end - offset_));
        // The offset moves past the line even when its number is bad; every caller stops reading
        // on nullopt.
        offset_ = end + 1;
        return value;
    }

    std::optional<std::string_view> value(std::string_view name) {
        const auto size = length(name);
        // The length is checked against the bytes left, so a length past the end of the head fails
        // instead of giving a short value.
        if (!size || *size > bytes_.size() - offset_) {
            return std::nullopt;
        }
        const std::string_view value = bytes_.substr(offset_, *size);
        offset_ += *size;
        // The value must be followed by its own newline; without one, the field counts as broken.
        return skip("\n") ? std::optional(value) : std::nullopt;
    }

    std::size_t offset() const { return offset_; }

  private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

}  // namespace

std::string formatCopyHeader(const CopyHeader& header) {
    std::string out(kMagic);
    addField(out, "source", header.source);
    addField(out, "encoding", header.encoding);
    addField(out, "linebreak", lineBreakName(header.lineBreak));
    addField(out, "line", std::to_string(header.caretLine));
    addField(out, "taken", std::to_string(header.takenNs));
    // No value or trailing newline follows here: the text itself, textSize bytes long, comes
    // directly after.
    out.append("text ").append(std::to_string(header.textSize)).append("\n");
    return out;
}

std::optional<ParsedCopyHeader> parseCopyHeader(std::string_view head) {
    FieldReader reader(head);
    if (!reader.skip(kMagic)) {
        return std::nullopt;
    }
    const auto source = reader.value("source");
    // Each field is read only if the one before it was, so the fields must appear in exactly the
    // order formatCopyHeader writes them.
    const auto encoding = source ? reader.value("encoding") : std::nullopt;
    const auto lineBreak = encoding ? reader.value("linebreak") : std::nullopt;
    const auto line = lineBreak ? reader.value("line") : std::nullopt;
    const auto taken = line ? reader.value("taken") : std::nullopt;
    const auto textSize = taken ? reader.length("text") : std::nullopt;
    if (!textSize) {
        return std::nullopt;
    }
    const auto style = lineBreakNamed(*lineBreak);
    const auto caretLine = numberIn<int>(*line);
    const auto takenNs = numberIn<std::int64_t>(*taken);
    // A caret line below 1 is rejected, since lines count from 1.
    if (!style || !caretLine || *caretLine < 1 || !takenNs) {
        return std::nullopt;
    }
    return ParsedCopyHeader{
        {std::string(*source), std::string(*encoding), *style, *caretLine, *takenNs, *textSize},
        reader.offset()};
}

std::string loadedEncoding(std::string_view bytes, bool byMark) {
    // When byMark is false, the result is UTF-8 whatever the bytes start with.
    if (!byMark || bytes.starts_with("\xEF\xBB\xBF")) {
        return "UTF-8";
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return "UTF-16LE";
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return "UTF-16BE";
    }
    return "CP949";
}

}  // namespace zv
