/*
 * Implements the guards and file helpers declared in the header. Each guard stores the earlier
 * state in its constructor and restores it in its destructor, so guards declared as fields or
 * locals undo their changes in reverse order at the end of the scope.
 */
#include "TestScratch.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zv::test {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "zvtest.XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the directory, so pattern then holds the
    // real path; failure throws instead of leaving path_ empty.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch directory");
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::put(const std::string& name, const std::string& bytes) const {
    writeFile(*this / name, bytes);
    return *this / name;
}

EnvironmentGuard::EnvironmentGuard(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // The old value is read before setenv overwrites it; a variable that was unset leaves saved_
    // empty, so the destructor unsets it again.
    if (const char* old = getenv(name_.c_str())) {
        saved_ = old;
    }
    if (value) {
        setenv(name_.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

EnvironmentGuard::~EnvironmentGuard() {
    if (saved_) {
        setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

CurrentDirectoryGuard::CurrentDirectoryGuard() : saved_(fs::current_path()) {}

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::string& directory)
    : CurrentDirectoryGuard() {
    fs::current_path(directory);
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    std::error_code ignored;
    fs::current_path(saved_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace zv::test
