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

}  // namespace

std::unique_ptr<const FileContents> FileSystem::readContents(const std::string& path) const {
    return std::make_unique<CopiedContents>(readFile(path));
}

}  // namespace zv
