/*
 * Decides where and whether the editor goes for a place from outside: resolvedPlaceFile settles
 * the path, placeRefusal judges the file by its status and size alone, and placeText decodes the
 * bytes once they are read.
 */
#include "app/goto/GotoPlace.h"

#include <filesystem>
#include <system_error>

#include "app/codec/Utf8Document.h"
#include "outside/DocumentFiles.h"
#include "outside/Paths.h"

namespace zv {

namespace fs = std::filesystem;

std::string resolvedPlaceFile(const std::string& file) {
    const fs::path path(file);
    std::error_code missing;
    // Only the folder is made canonical; the file's own name is kept, so a link that is the file
    // itself is not followed.
    const fs::path folder = fs::canonical(path.parent_path(), missing);
    if (missing) {
        return absolutePath(PathStyle::Posix, "/", file);
    }
    return (folder / path.filename()).string();
}

// Looked at without opening the file, so that a FIFO is never waited for.
std::string placeRefusal(const std::string& file) {
    std::error_code unknown;
    const fs::file_status status = fs::status(file, unknown);
    // A status that cannot be read is no refusal; opening the file reports it then.
    if (unknown || status.type() == fs::file_type::not_found) {
        return {};
    }
    if (status.type() != fs::file_type::regular) {
        return notARegularFileText(file);
    }
    const std::uintmax_t size = fs::file_size(file, unknown);
    return !unknown && size > kLargestDocumentBytes ? tooLargeDocumentText(file) : std::string();
}

DocumentText placeText(std::string_view bytes, const std::string& path) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    const std::string_view body =
        bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes;
    if (std::optional<DocumentText> text = decodeUtf8Document(body)) {
        return std::move(*text);
    }
    // Bytes that are not wholly UTF-8 go to the start-up loads, with any mark still on them.
    return IsUtf8File(bytes) ? LoadUtf8(bytes, path) : LoadByMark(bytes, path);
}

}  // namespace zv
