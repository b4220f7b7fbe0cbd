#include "app/editor/DocumentLoader.h"

#include <algorithm>
#include <optional>

#include "app/codec/DocumentPieces.h"
#include "app/editor/EditorControl.h"

namespace zv {

namespace {

constexpr std::size_t kHeadBytes = 16384;  // all that IsUtf8File looks at
constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr std::size_t kCountBytes = 1 << 20;  // an even number, for UTF-16

class StringReader : public FileReader {
  public:
    explicit StringReader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t length) const override {
        return offset < bytes_.size() ? bytes_.substr(offset, length) : std::string();
    }

  private:
    std::string bytes_;
};

bool decodesByMark(DocumentDecoding decoding, std::string_view head) {
    return decoding == DocumentDecoding::ByMark ||
           (decoding == DocumentDecoding::ByContent && !IsUtf8File(head));
}

bool isUtf16(TextForm::Encoding encoding) {
    return encoding == TextForm::Encoding::Utf16Le || encoding == TextForm::Encoding::Utf16Be;
}

// The pieces of a file's text, from the last to the first.
class PiecesBackwards {
  public:
    PiecesBackwards(const FileReader& file, TextForm form, const std::string& path)
        : file_(file), form_(form), path_(path), pendingStart_(file.size()) {}

    std::optional<DocumentText> previous() {
        while (!done_) {
            readBlock();
            const bool atStart = pendingStart_ == form_.textStart;
            const std::size_t start = atStart ? 0 : pieceStart(pending_, form_.encoding);
            if (start == std::string::npos || (!atStart && start == pending_.size())) {
                continue;
            }
            DocumentText piece = decodePiece(std::string_view(pending_).substr(start),
                                             form_.encoding, path_, atStart && !handedOn_);
            done_ = atStart;
            handedOn_ = true;
            pending_.resize(start);
            return piece;
        }
        return std::nullopt;
    }

  private:
    // The block before the pending bytes joins them; in UTF-16 it starts on a code unit.
    void readBlock() {
        std::uint64_t from =
            pendingStart_ - std::min<std::uint64_t>(kPieceBytes, pendingStart_ - form_.textStart);
        if (isUtf16(form_.encoding)) {
            from -= (from - form_.textStart) % 2;
        }
        pending_.insert(0, file_.read(from, pendingStart_ - from));
        pendingStart_ = from;
    }

    const FileReader& file_;
    TextForm form_;
    const std::string& path_;
    std::uint64_t pendingStart_;  // where the bytes read but not yet handed on start
    std::string pending_;
    bool done_ = false;
    bool handedOn_ = false;  // some piece has been handed on
};

// What the control needs to know beforehand: the number of lines, near enough to size the line
// numbers (line feeds, or carriage returns where there are more of those), and the size of the
// text in UTF-8, or a little more.
struct Survey {
    long lines = 1;
    std::size_t textBytes = 0;
};

std::size_t utf8Bytes(std::string_view block, TextForm::Encoding encoding) {
    using Encoding = TextForm::Encoding;
    if (encoding == Encoding::Utf8) {
        return block.size();
    }
    if (encoding == Encoding::CodePage949) {
        const auto pairBytes =
            static_cast<std::size_t>(std::count_if(block.begin(), block.end(), [](char byte) {
                return static_cast<unsigned char>(byte) >= 0x80;
            }));
        return block.size() - pairBytes + pairBytes / 2 * 3;
    }
    std::size_t bytes = 0;
    const std::size_t high = encoding == Encoding::Utf16Le ? 1 : 0;
    for (std::size_t at = 0; at + 1 < block.size(); at += 2) {
        const auto unit = static_cast<unsigned>(static_cast<unsigned char>(block[at + high]) << 8 |
                                                static_cast<unsigned char>(block[at + 1 - high]));
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
    return bytes;
}

Survey survey(const FileReader& file, TextForm form) {
    std::uint64_t feeds = 0;
    std::uint64_t returns = 0;
    Survey result;
    for (std::uint64_t at = form.textStart; at < file.size(); at += kCountBytes) {
        const std::string block = file.read(at, kCountBytes);
        feeds += static_cast<std::uint64_t>(std::count(block.begin(), block.end(), '\n'));
        returns += static_cast<std::uint64_t>(std::count(block.begin(), block.end(), '\r'));
        result.textBytes += utf8Bytes(block, form.encoding);
    }
    result.lines = static_cast<long>(std::max(feeds, returns) + 1);
    return result;
}

}  // namespace

LoadedFile loadDocumentFile(EditorControl& editor, const FileSystem& files, const std::string& path,
                            DocumentDecoding decoding) {
    std::unique_ptr<FileReader> file = files.openReader(path);
    if (file->size() < kLargeDocumentBytes) {
        const std::string bytes = file->read(0, file->size());
        const bool byMark = decodesByMark(decoding, bytes);
        const DocumentText text = byMark ? LoadByMark(bytes, path) : LoadUtf8(bytes, path);
        editor.replaceText(text.utf8);
        return {text.lineBreak, byMark, bytes.substr(0, kHeadBytes)};
    }
    // A text already in the editor must survive a file that fails: the file is read once and
    // checked whole before the editor changes.
    const bool checkFirst = !editor.isPristine();
    if (checkFirst) {
        file = std::make_unique<StringReader>(file->read(0, file->size()));
    }
    const std::string head = file->read(0, kHeadBytes);
    const bool byMark = decodesByMark(decoding, head);
    const TextForm form = formOf(head, file->size(), byMark, path);
    if (checkFirst && form.encoding == TextForm::Encoding::Utf8) {
        PiecesBackwards check(*file, form, path);
        while (check.previous()) {
        }
    }
    const Survey text = survey(*file, form);
    PiecesBackwards pieces(*file, form, path);
    PieceLineBreaks lineBreaks;
    editor.replaceLargeText(text.lines, text.textBytes, [&]() -> std::optional<std::string> {
        std::optional<DocumentText> piece = pieces.previous();
        if (!piece) {
            return std::nullopt;
        }
        lineBreaks.add(*piece);
        return std::move(piece->utf8);
    });
    return {lineBreaks.style(), byMark, head};
}

}  // namespace zv
