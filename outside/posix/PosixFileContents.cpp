#include "outside/posix/PosixFileContents.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "outside/DocumentFiles.h"
#include "outside/Failure.h"

namespace zv::posix {

namespace {

// Where reading starts when the size says nothing (a file of the kernel reports 0).
constexpr std::size_t kFirstCapacity = 64 * 1024;

// Anonymous memory populated at once, which may grow (and move) while the file is read.
class MappedContents : public FileContents {
  public:
    MappedContents(char* data, std::size_t capacity) : data_(data), capacity_(capacity) {}
    ~MappedContents() override { munmap(data_, capacity_); }
    MappedContents(const MappedContents&) = delete;
    MappedContents& operator=(const MappedContents&) = delete;

    static std::unique_ptr<MappedContents> create(std::size_t capacity) {
        void* memory = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) {
            return nullptr;
        }
        return std::make_unique<MappedContents>(static_cast<char*>(memory), capacity);
    }

    bool grow(std::size_t capacity) {
        void* moved = mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) {
            return false;
        }
        data_ = static_cast<char*>(moved);
        capacity_ = capacity;
        return true;
    }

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
    int release() { return std::exchange(fd_, -1); }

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

// The descriptor of a regular file of at most the largest document's size, and that size. A FIFO
// without a writer and a device are never waited for: the open does not block, and the type is
// taken from what was opened.
struct stat openedFileInfo(const Descriptor& fd, const std::string& path) {
    if (fd.get() < 0) {
        fail("Cannot open file", path);
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        fail("Cannot read file", path);
    }
    if (!S_ISREG(info.st_mode)) {
        throw Failure(notARegularFileText(path));
    }
    if (static_cast<std::uint64_t>(info.st_size) > kLargestDocumentBytes) {
        throw Failure(tooLargeDocumentText(path));
    }
    return info;
}

// Reads to the end of the file, growing the buffer when the file has grown since its size was
// taken (or its size said nothing), up to one byte beyond the largest document.
void readToEnd(const Descriptor& fd, const std::string& path, MappedContents& contents) {
    std::size_t got = 0;
    for (;;) {
        if (got == contents.capacity()) {
            if (got > kLargestDocumentBytes) {
                throw Failure(tooLargeDocumentText(path));
            }
            if (!contents.grow(std::min<std::size_t>(2 * got, kLargestDocumentBytes + 1))) {
                fail("Cannot read file", path);
            }
        }
        const ssize_t n = read(fd.get(), contents.data() + got, contents.capacity() - got);
        if (n == 0) {
            contents.setSize(got);
            return;
        }
        if (n < 0 && errno != EINTR) {
            fail("Cannot read file", path);
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

}  // namespace

std::unique_ptr<const FileContents> readDocument(const std::string& path) {
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const struct stat info = openedFileInfo(fd, path);
    // One byte more than the size, so that the end of the file is seen within the buffer.
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    auto contents = MappedContents::create(size == 0 ? kFirstCapacity : size + 1);
    if (!contents) {
        fail("Cannot read file", path);
    }
    readToEnd(fd, path, *contents);
    return contents;
}

std::unique_ptr<FileReader> openPieceReader(const std::string& path) {
    Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const struct stat info = openedFileInfo(fd, path);
    if (info.st_size == 0) {
        return nullptr;
    }
    return std::make_unique<PieceReader>(fd.release(), static_cast<std::uint64_t>(info.st_size),
                                         path);
}

}  // namespace zv::posix
