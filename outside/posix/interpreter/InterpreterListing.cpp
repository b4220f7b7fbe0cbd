// The built-in command dir.
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "outside/posix/interpreter/InterpreterBuiltins.h"

namespace zv::posix {

namespace fs = std::filesystem;

namespace {

// 1234567 -> "1,234,567"
std::string grouped(std::uintmax_t number) {
    std::string digits = std::to_string(number);
    // For "1234567", at starts at 4 and gives "1234,567", then at 1 gives "1,234,567". The loop
    // stops before 0, so "123" gets no comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string padLeft(const std::string& text, std::size_t width) {
    // Text as wide as `width` or wider comes back unchanged, never cut.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string stamp(const fs::path& path) {
    struct stat info {};
    char text[32] = "";
    struct tm local {};
    // When stat or the local-time conversion fails, the stamp is empty.
    if (stat(path.c_str(), &info) == 0 && localtime_r(&info.st_mtime, &local) != nullptr) {
        strftime(text, sizeof text, "%Y-%m-%d  %H:%M", &local);
    }
    return text;
}

struct Totals {
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
};

std::string line(const fs::path& path, Totals& totals) {
    std::error_code failed;
    const std::string name = path.filename().string();
    // Directories are listed but add nothing to the totals.
    if (fs::is_directory(path, failed)) {
        return stamp(path) + "    <DIR>          " + name + "\n";
    }
    const std::uintmax_t size = fs::file_size(path, failed);
    totals.files += 1;
    // A file whose size cannot be read is still counted, with 0 bytes.
    totals.bytes += failed ? 0 : size;
    return stamp(path) + " " + padLeft(grouped(failed ? 0 : size), 17) + " " + name + "\n";
}

std::vector<fs::path> entries(const fs::path& directory) {
    std::vector<fs::path> out;
    std::error_code failed;
    // An error while reading ends the loop; the entries already read are still listed.
    for (fs::directory_iterator it(directory, failed); !failed && it != fs::directory_iterator();
         it.increment(failed)) {
        // Names that start with '.' are left out of the listing.
        if (it->path().filename().string().front() != '.') {
            out.push_back(it->path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int listDirectory(const std::vector<std::string>& names, const Streams& streams) {
    std::error_code failed;
    const fs::path asked = names.empty() ? fs::path(".") : fs::path(names.front());
    fs::path full = fs::absolute(asked, failed).lexically_normal();
    // A path that ends in a separator is trimmed to its last named directory; the root itself is
    // kept.
    if (!full.has_filename() && full != full.root_path()) {
        full = full.parent_path();  // "/w/" as "/w"
    }
    if (failed || !fs::exists(full, failed)) {
        writeAll(streams.err, "File Not Found\n");
        return 1;
    }
    const bool whole = fs::is_directory(full, failed);
    const fs::path directory = whole ? full : full.parent_path();
    std::string text = " Directory of " + directory.string() + "\n\n";
    Totals totals;
    // A directory lists its entries. A file lists only itself, under its parent directory.
    for (const fs::path& entry : whole ? entries(full) : std::vector<fs::path>{full}) {
        text += line(entry, totals);
    }
    text += padLeft(std::to_string(totals.files), 16) + " File(s) " +
            padLeft(grouped(totals.bytes), 14) + " bytes\n";
    writeAll(streams.out, text);
    return 0;
}

}  // namespace zv::posix
