// The file-system port on Linux: POSIX paths, the process's current directory and environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/Platform.h"

namespace zv {

class PosixFileSystem : public FileSystem {
  public:
    // `programPath` stands in for the running program's own path when not empty (tests).
    explicit PosixFileSystem(std::string programPath = {});

    PathStyle style() const override { return PathStyle::Posix; }
    bool fileExists(const std::string& path) const override;
    bool sameFile(const std::string& first, const std::string& second) const override;
    std::string readFile(const std::string& path) const override;
    std::unique_ptr<const FileContents> readContents(const std::string& path) const override;
    std::unique_ptr<FileReader> openReader(const std::string& path) const override;
    // Fails with "Unable to write to " + path whatever went wrong.
    void writeFile(const std::string& path, std::string_view bytes) override;
    bool deleteFile(const std::string& path) override;
    // -1 also for a directory and for a time the DOS form cannot hold.
    std::int32_t modificationTime(const std::string& path) const override;
    // Matching as matchesWildcard says; an unreadable directory lists nothing.
    std::vector<DirEntry> listDirectory(const std::string& pattern) const override;
    std::string currentDirectory() const override;
    bool setCurrentDirectory(const std::string& path) override;
    bool createDirectories(const std::string& path) override;
    // mkdtemp: mode 0700, six random characters after "zuvevaraderi-".
    std::string createPrivateDirectory(const std::string& parent) override;
    bool removeTree(const std::string& path) override;
    // stat(2): device, inode, size and the modification time to the nanosecond.
    std::optional<FileStamp> fileStamp(const std::string& path) const override;
    std::string programPath() const override;
    // An exact match of the name first, then the first variable whose name differs only in
    // ASCII letter case.
    std::optional<std::string> environment(const std::string& name) const override;
    // The password database's home folder of the real user.
    std::string accountHome() const override;

  private:
    std::string programPath_;
};

}  // namespace zv
