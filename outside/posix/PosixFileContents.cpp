#include "outside/posix/PosixFileContents.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "outside/Failure.h"

namespace zv::posix {

namespace {

class MappedContents : public FileContents {
  public:
    MappedContents(char* data, std::size_t capacity) : data_(data), capacity_(capacity) {}
    ~MappedContents() override { munmap(data_, capacity_); }
    MappedContents(const MappedContents&) = delete;
    MappedContents& operator=(const MappedContents&) = delete;

    std::string_view bytes() const override { return {data_, size_}; }
    char* data() { return data_; }
    std::size_t capacity() const { return capacity_; }
    void setSize(std::size_t size) { size_ = size; }

  private:
    char* data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void fail(const char* what, const std::string& path) {
    throw Failure(std::string(what) + " \"" + path + "\". " + std::strerror(errno));
}

class PieceReader : public FileReader {
  public:
    PieceReader(int fd, std::uint64_t size, std::string path)
        : fd_(fd), size_(size), path_(std::move(path)) {}

    std::uint64_t size() const override { return size_; }

    std::string read(std::uint64_t offset, std::size_t length) const override {
        std::string bytes(offset < size_ ? std::min<std::uint64_t>(length, size_ - offset) : 0,
                          '\0');
        for (std::size_t got = 0; got < bytes.size();) {
            const ssize_t n = pread(fd_.get(), bytes.data() + got, bytes.size() - got,
                                    static_cast<off_t>(offset + got));
            if (n == 0) {
                bytes.resize(got);  // the file shrank meanwhile
            } else if (n < 0 && errno != EINTR) {
                fail("Cannot read file", path_);
            }
            got += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        return bytes;
    }

  private:
    Descriptor fd_;
    std::uint64_t size_;
    std::string path_;
};

}  // namespace

std::unique_ptr<const FileContents> readMapped(const std::string& path) {
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("Cannot open file", path);
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
        return nullptr;
    }
    // One byte more than the size, so that the end of the file is seen within the buffer.
    const std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    void* memory = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    auto contents = std::make_unique<MappedContents>(static_cast<char*>(memory), capacity);
    std::size_t got = 0;
    while (got < capacity) {
        const ssize_t n = read(fd.get(), contents->data() + got, capacity - got);
        if (n == 0) {
            contents->setSize(got);
            return contents;
        }
        if (n < 0 && errno != EINTR) {
            fail("Cannot read file", path);
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return nullptr;  // the file grew while it was read: the caller reads it as a stream
}

std::unique_ptr<FileReader> openPieceReader(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("Cannot open file", path);
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<PieceReader>(fd, static_cast<std::uint64_t>(info.st_size), path);
}

}  // namespace zv::posix
