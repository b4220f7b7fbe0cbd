// The ports through which the session object reaches the world: files, processes, registry,
// DDE, the host channel, the user interface and the clock. The session, the build pipeline and
// the viewers never touch the operating system directly; a backend implements these ports
// (outside/posix for Linux, tests/support for the tests).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/Paths.h"

namespace zv {

// A window handle as the host channel knows it; 0 means "no explicit window".
using WindowHandle = std::uint32_t;

struct DirEntry {
    std::string name;  // file-name part only
    bool isDirectory = false;
};

// A file as the file system knows it: which file it is (device and inode, whatever name leads
// to it) and its present size and modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool sameFile(const FileStamp& other) const {
        return device == other.device && inode == other.inode;
    }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A whole file held in memory, read-only, for as long as the object lives.
class FileContents {
  public:
    virtual ~FileContents() = default;
    virtual std::string_view bytes() const = 0;
};

// A file read piece by piece.
class FileReader {
  public:
    virtual ~FileReader() = default;
    virtual std::uint64_t size() const = 0;
    // The bytes from `offset` on, `length` of them or as many as there are. Throws Failure naming
    // the file when they cannot be read.
    virtual std::string read(std::uint64_t offset, std::size_t length) const = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual PathStyle style() const = 0;

    // True when a file (not a directory) of that name exists; relative names are taken against
    // the current directory.
    virtual bool fileExists(const std::string& path) const = 0;
    // True when both names lead to one existing file (on Linux: the same device and inode), also
    // through links and other spellings of its folder.
    virtual bool sameFile(const std::string& first, const std::string& second) const = 0;

    // The whole file; throws Failure naming the path when it cannot be read.
    virtual std::string readFile(const std::string& path) const = 0;
    // A document's bytes, for a caller that only looks at them: a backend may hold a large file
    // where it costs less than a string would. A backend with special files refuses anything but
    // a regular file without waiting for it (a FIFO, a device), and refuses a file larger than
    // kLargestDocumentBytes (DocumentFiles.h), each with a Failure naming the path and the reason.
    virtual std::unique_ptr<const FileContents> readContents(const std::string& path) const;
    // The file, to be read in pieces; throws Failure naming the path when it cannot be opened.
    // The default reads it whole at once.
    virtual std::unique_ptr<FileReader> openReader(const std::string& path) const;

    // Replaces the file atomically (a temporary file beside it, then renamed over it, keeping the
    // target's permissions). Throws Failure naming the path; the old file is then untouched.
    virtual void writeFile(const std::string& path, std::string_view bytes) = 0;

    virtual bool deleteFile(const std::string& path) = 0;

    // Modification time packed as a DOS date (high 16 bits) and time (low 16 bits, 2-second
    // resolution); -1 when the file is missing.
    virtual std::int32_t modificationTime(const std::string& path) const = 0;

    // Entries of the current directory whose names match a wildcard pattern ("*", "*.png"),
    // in enumeration order, "." and ".." included where the platform lists them.
    virtual std::vector<DirEntry> listDirectory(const std::string& pattern) const = 0;

    virtual std::string currentDirectory() const = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;
    // Creates the directory and its missing parents; true when it exists afterwards.
    virtual bool createDirectories(const std::string& /*path*/) { return false; }
    // Makes a new directory in `parent` that only this user may enter, under a name nobody can
    // foresee; its path, or empty when it cannot be made.
    virtual std::string createPrivateDirectory(const std::string& /*parent*/) { return {}; }
    // Removes a directory with everything in it; links inside are removed, never followed.
    virtual bool removeTree(const std::string& /*path*/) { return false; }

    // The file a name leads to (links followed), as it is now; nullopt when there is none, or
    // where the platform cannot tell.
    virtual std::optional<FileStamp> fileStamp(const std::string& /*path*/) const {
        return std::nullopt;
    }

    // Full path of the running program's own file.
    virtual std::string programPath() const = 0;

    // Environment variable, its name compared without regard to case; nullopt when unset.
    virtual std::optional<std::string> environment(const std::string& name) const = 0;

    // The home folder of the user running the program, from the account records rather than
    // the environment; empty where the platform keeps none.
    virtual std::string accountHome() const { return {}; }
};

// A started process that is waited for.
class ChildProcess {
  public:
    virtual ~ChildProcess() = default;
    // Waits at most `timeout`; true once the process has ended.
    virtual bool waitFor(std::chrono::milliseconds timeout) = 0;
    // Descriptors an event loop may watch between two waits: each becomes readable when the
    // process has ended or has output that waitFor(0ms) would hand on. Empty where there are none.
    virtual std::vector<int> readinessDescriptors() const { return {}; }
};

// A hidden process whose standard output and standard error are read through one pipe.
class CapturedProcess {
  public:
    virtual ~CapturedProcess() = default;
    // Reads at most `maxBytes`. An empty result means the writers have closed the pipe;
    // nullopt means the read failed.
    virtual std::optional<std::string> read(std::size_t maxBytes) = 0;
};

struct CaptureStart {
    enum class Status { Started, PipeFailed, StartFailed };
    Status status = Status::StartFailed;
    int error = 0;  // Windows error number for StartFailed (2: not found, 5: access denied)
    std::unique_ptr<CapturedProcess> process;
};

struct ProcessEntry {
    std::uint32_t id = 0;
    std::string exeName;  // executable file name, without directory
};

class Processes {
  public:
    virtual ~Processes() = default;

    // "Shell open": starts a program detached, or opens a document with its associated
    // program, in `workDir`. Returns at once; whether it worked is not reported.
    virtual void shellOpen(const std::string& file, const std::string& parameters,
                           const std::string& workDir, bool show) = 0;

    // Starts a Windows-style command line (first token names the program) in `workDir`, on a
    // console of its own that is shown or hidden. nullptr when the process cannot be created.
    virtual std::unique_ptr<ChildProcess> createProcess(const std::string& commandLine,
                                                        const std::string& workDir, bool show) = 0;

    // Starts a command line hidden, in the current directory, with no standard input.
    virtual CaptureStart startCaptured(const std::string& commandLine) = 0;

    // The program the desktop would open `file` with; empty when there is none.
    virtual std::string findAssociatedProgram(const std::string& file) = 0;

    // nullopt when no snapshot could be taken.
    virtual std::optional<std::vector<ProcessEntry>> listProcesses() = 0;
    virtual bool terminate(std::uint32_t processId) = 0;

    // The program is ending while tools are waited for: each of them is stopped together with
    // the processes it started, and nothing is started from then on.
    virtual void stopForExit() {}
};

enum class Hive { CurrentUser, LocalMachine };

class Registry {
  public:
    virtual ~Registry() = default;
    // nullopt when the key or the value is missing (the key is never created).
    virtual std::optional<std::string> readString(Hive hive, const std::string& key,
                                                  const std::string& value) = 0;
    // Creates the key when missing; false when anything fails.
    virtual bool writeDword(Hive hive, const std::string& key, const std::string& value,
                            std::uint32_t data) = 0;
};

// One client conversation, created for one call and released at its end.
class DdeConversation {
  public:
    virtual ~DdeConversation() = default;
    virtual void setServiceApplication(const std::string& program) = 0;
    // Closes an earlier link, then connects; when nobody answers and a service application is
    // set, starts it once (minimised, not activated) and tries again. True when connected.
    virtual bool connect(const std::string& service, const std::string& topic) = 0;
    virtual bool openLink() = 0;
    // Sends one execute text and waits for the server's acknowledgement.
    virtual bool execute(const std::string& command) = 0;
    virtual void closeLink() = 0;
};

class Dde {
  public:
    virtual ~Dde() = default;
    virtual std::unique_ptr<DdeConversation> createConversation() = 0;
};

// The WM_COPYDATA-style record: a code and the text's bytes with their terminating zero.
struct HostRecord {
    std::uintptr_t code = 0;      // dwData
    std::uint32_t byteCount = 0;  // cbData: text length + 1
    std::string bytes;            // lpData: the text followed by one zero byte
};

class HostChannel {
  public:
    virtual ~HostChannel() = default;
    // Delivers synchronously to `receiver`; 0 names the application's own window.
    virtual void deliver(WindowHandle receiver, const HostRecord& record) = 0;
};

enum class BoxKind {
    Plain,          // the application's plain message box
    Dialog,         // the VCL message dialog
    UnicodeDialog,  // the Unicode message dialog
};
enum class BoxType { None, Warning, Error, Information, Confirmation };
enum class BoxButtons { Ok, YesNo, SaveDiscardCancel };
enum class BoxAnswer { Ok, Yes, No, Save, Discard, Cancel };

struct MessageBox {
    BoxKind kind = BoxKind::Plain;
    BoxType type = BoxType::None;
    BoxButtons buttons = BoxButtons::Ok;
    std::string text;
    std::string caption;
};

// A second editor window, opened on the fontconfig configuration so that the user can correct
// it while a message box is open.
class ConfigEditor {
  public:
    virtual ~ConfigEditor() = default;
    // Saves the edited text back to the file, in the system's code page.
    virtual void save() = 0;
};

class UserInterface {
  public:
    virtual ~UserInterface() = default;
    virtual BoxAnswer showMessage(const MessageBox& box) = 0;
    // Opens and shows the second editor window with the file loaded (XML highlighting, caret on
    // line 16). Throws Failure when the file cannot be loaded.
    virtual std::unique_ptr<ConfigEditor> openConfigEditor(const std::string& path) = 0;
    virtual void bringToFront() = 0;
    // Lets the window handle every pending message (keeps it live while a tool runs).
    virtual void handlePendingMessages() = 0;
    // The pause between two waits for a tool, where the window can do better than handling its
    // pending messages and sleeping: it handles its messages as they come for at most `pause` and
    // returns as soon as `tool` has ended. False when it cannot; the caller then handles the
    // pending messages and sleeps.
    virtual bool pauseForTool(ChildProcess& /*tool*/, std::chrono::milliseconds /*pause*/) {
        return false;
    }
};

// A tool whose end the process port watches: every tool it waits for, and every tool it starts
// shown but does not wait for.
struct WatchedTool {
    std::uint64_t id = 0;  // one for each start, counted from 1
    std::string program;   // as the command line names it, without its folder
    std::string commandLine;
    std::string workDir;
    bool waited = false;
};

// How a watched tool ended.
struct ToolExit {
    enum class Way { Exited, Stopped, Unknown };  // Stopped: ended by a signal
    Way way = Way::Unknown;
    int number = 0;  // the exit status, or the signal's number

    friend bool operator==(const ToolExit&, const ToolExit&) = default;
};

// The console pane of the window, where a tool started with its window shown runs: it shows
// the tool's output and hands on what the user types. It is also told when a watched tool starts
// and when it ends (after the last output it relayed).
class Console {
  public:
    virtual ~Console() = default;
    virtual void write(std::string_view bytes) = 0;
    // Bytes typed since the last call; empty when nothing was typed. Never blocks.
    virtual std::string takeInput() = 0;
    virtual void toolStarted(const WatchedTool& /*tool*/) {}
    virtual void toolEnded(const WatchedTool& /*tool*/, const ToolExit& /*exit*/) {}
};

struct LocalTime {
    int hour = 0;
    int minute = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// Everything the session object reaches the world through, handed to it at construction.
struct Platform {
    FileSystem& files;
    Processes& processes;
    Registry& registry;
    Dde& dde;
    HostChannel& host;
    UserInterface& ui;
    Clock& clock;
};

}  // namespace zv
