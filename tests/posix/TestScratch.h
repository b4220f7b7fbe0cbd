// What a test changes outside itself, undone at the end: a fresh directory removed with
// everything in it, an environment variable, the current directory; and whole-file reads and
// writes for the files a test sets up or checks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zv::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Creates or replaces a file of that name with the given bytes; answers its path.
    std::string put(const std::string& name, const std::string& bytes = {}) const;

  private:
    std::string path_;
};

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class EnvironmentGuard {
  public:
    EnvironmentGuard(std::string name, const std::optional<std::string>& value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

  private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Puts the current directory back at the end of the scope; given a directory, makes it the
// current one meanwhile.
class CurrentDirectoryGuard {
  public:
    CurrentDirectoryGuard();
    explicit CurrentDirectoryGuard(const std::string& directory);
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

  private:
    std::filesystem::path saved_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace zv::test
