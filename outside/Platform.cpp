/*
 * Gives FileSystem default readContents and openReader that read the whole file at once through
 * readFile, so its Failure passes through. They hold the bytes in memory for the object's life.
 */
#include "outside/Platform.h"

namespace zv {

namespace {

class CopiedContents : public FileContents {
  public:
    explicit CopiedContents(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string_view bytes() const override { return bytes_; }

  private:
    std::string bytes_;
};

class WholeFileReader : public FileReader {
  public:
    explicit WholeFileReader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t length) const override {
        // An offset at or past the end gives an empty string; substr clamps a length past the end
        // to the bytes left.
        return offset < bytes_.size() ? bytes_.substr(offset, length) : std::string();
    }

  private:
    std::string bytes_;
};

}  // namespace

std::unique_ptr<const FileContents> FileSystem::readContents(const std::string& path) const {
    return std::make_unique<CopiedContents>(readFile(path));
}

std::unique_ptr<FileReader> FileSystem::openReader(const std::string& path) const {
    return std::make_unique<WholeFileReader>(readFile(path));
}

}  // namespace zv
