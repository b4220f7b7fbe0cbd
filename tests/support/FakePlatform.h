// An in-memory platform for the tests: files in Windows or POSIX path style, recorded launches,
// host messages, message boxes with scripted answers, a registry map, DDE endpoints that record
// what they receive, a settable clock, environment and program path. Every outside effect is
// also appended to `events`, so a test can assert the order of everything the session did.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "outside/Platform.h"

namespace zv::test {

struct Launch {
    enum class Kind { ShellOpen, Process, Captured };
    Kind kind = Kind::ShellOpen;
    std::string program;      // ShellOpen only
    std::string parameters;   // ShellOpen only
    std::string commandLine;  // Process and Captured: the whole command line
    std::string workDir;      // empty for Captured (runs in the current directory)
    bool show = false;
    bool wait = false;
};

struct FakeDdeEndpoint {
    bool running = false;
    std::vector<std::string> received;
};

class FakePlatform : public FileSystem,
                     public Processes,
                     public Registry,
                     public Dde,
                     public HostChannel,
                     public UserInterface,
                     public Clock {
  public:
    explicit FakePlatform(PathStyle style);

    Platform platform() { return Platform{*this, *this, *this, *this, *this, *this, *this}; }

    // --- set-up helpers -------------------------------------------------------------------
    void addFile(const std::string& path, const std::string& bytes = {}, std::int32_t mtime = 0);
    void addDirectory(const std::string& path);
    bool hasFile(const std::string& path) const { return fileExists(path); }
    std::string contents(const std::string& path) const { return readFile(path); }
    void setUnreadable(const std::string& path) { unreadable_.insert(key(path)); }
    void setUnwritable(const std::string& directory) { unwritable_.insert(key(directory)); }
    // A link to a folder: every name under `link` leads to the same name under `target`.
    void addFolderLink(const std::string& link, const std::string& target);

    // --- FileSystem -----------------------------------------------------------------------
    PathStyle style() const override { return style_; }
    bool fileExists(const std::string& path) const override;
    bool sameFile(const std::string& first, const std::string& second) const override;
    std::string readFile(const std::string& path) const override;
    void writeFile(const std::string& path, std::string_view bytes) override;
    bool deleteFile(const std::string& path) override;
    std::int32_t modificationTime(const std::string& path) const override;
    // Device 1; every write makes a new file (a new inode), as an atomic replace does.
    std::optional<FileStamp> fileStamp(const std::string& path) const override;
    std::vector<DirEntry> listDirectory(const std::string& pattern) const override;
    std::string currentDirectory() const override { return cwd_; }
    bool setCurrentDirectory(const std::string& path) override;
    bool createDirectories(const std::string& path) override;
    // "<parent>/private-N", recorded as "private <path>"; none in an unwritable parent.
    std::string createPrivateDirectory(const std::string& parent) override;
    bool removeTree(const std::string& path) override;
    std::string programPath() const override { return programPath_; }
    std::optional<std::string> environment(const std::string& name) const override;
    std::string accountHome() const override { return home; }

    // --- Processes ------------------------------------------------------------------------
    void shellOpen(const std::string& file, const std::string& parameters,
                   const std::string& workDir, bool show) override;
    std::unique_ptr<ChildProcess> createProcess(const std::string& commandLine,
                                                const std::string& workDir, bool show) override;
    CaptureStart startCaptured(const std::string& commandLine) override;
    std::string findAssociatedProgram(const std::string& file) override;
    std::optional<std::vector<ProcessEntry>> listProcesses() override;
    bool terminate(std::uint32_t processId) override;
    // Recorded as "stop for exit"; waited processes end, and later launches are refused.
    void stopForExit() override;

    // --- Registry -------------------------------------------------------------------------
    std::optional<std::string> readString(Hive hive, const std::string& key,
                                          const std::string& value) override;
    bool writeDword(Hive hive, const std::string& key, const std::string& value,
                    std::uint32_t data) override;

    // --- Dde ------------------------------------------------------------------------------
    std::unique_ptr<DdeConversation> createConversation() override;
    FakeDdeEndpoint& ddeEndpoint(const std::string& service, const std::string& topic);

    // --- HostChannel ----------------------------------------------------------------------
    void deliver(WindowHandle receiver, const HostRecord& record) override;

    // --- UserInterface --------------------------------------------------------------------
    BoxAnswer showMessage(const MessageBox& box) override;
    std::unique_ptr<ConfigEditor> openConfigEditor(const std::string& path) override;
    void bringToFront() override;
    void handlePendingMessages() override;
    bool pauseForTool(ChildProcess& tool, std::chrono::milliseconds pause) override;

    // --- Clock ----------------------------------------------------------------------------
    LocalTime now() const override { return time; }
    void sleep(std::chrono::milliseconds duration) override;

    // --- what happened --------------------------------------------------------------------
    std::vector<std::string> events;
    std::vector<Launch> launches;
    std::vector<std::pair<WindowHandle, HostRecord>> hostMessages;
    std::vector<MessageBox> boxes;
    std::vector<std::string> ddeLog;  // "connect S T", "open", "execute X", "close", "start P"
    std::vector<std::uint32_t> terminated;
    std::map<std::string, std::uint32_t> registryDwords;  // "HKCU\key\value" upper-cased
    // What the config editor saves in place of the file's text (the user's correction).
    std::string configCorrection = "<dir>C:/WINDOWS/FONTS</dir>";
    int frontCount = 0;
    bool stoppedForExit = false;
    int pumpCount = 0;
    // How often each file was read, by its absolute path.
    mutable std::map<std::string, int> reads;

    // --- scripting ------------------------------------------------------------------------
    LocalTime time{12, 34};
    std::string programPath_;
    std::map<std::string, std::string> env;
    std::string home;               // the account's home folder
    std::deque<BoxAnswer> answers;  // next answers; when empty: Ok, or No for Yes/No boxes
    // How many waitFor calls a waited process needs before it ends (0: ends at once).
    int waitsUntilExit = 0;
    // Programs (first token of a command line, upper-cased) whose creation fails.
    std::set<std::string> failingPrograms;
    // Runs when a process is created or a program is shell-opened (a tool writing its output).
    std::function<void(const Launch&)> onLaunch;
    std::function<void()> onPump;
    // Whether the window pauses for a waited tool itself (recorded as "pause N", running onPump).
    bool pausesForTools = false;
    // Captured command lines and what they print; a missing entry fails to start (error 2).
    std::map<std::string, std::string> captureOutputs;
    bool pipeFails = false;
    std::map<std::string, std::string> associations;  // file -> program
    std::optional<std::vector<ProcessEntry>> processes = std::vector<ProcessEntry>{};
    std::set<std::uint32_t> unkillable;
    std::map<std::string, std::string> registryStrings;  // "HKLM\key\value" upper-cased
    bool registryWritesFail = false;
    // Service application (upper-cased) that, when started by a DDE connect, serves an endpoint.
    std::map<std::string, std::pair<std::string, std::string>> ddeServiceApps;

    static std::string registryKey(Hive hive, const std::string& key, const std::string& value);

  private:
    struct FileEntry {
        std::string path;  // as first given, absolute
        std::string bytes;
        std::int32_t mtime = 0;
        bool isDirectory = false;
        long order = 0;
    };

    std::string absolute(const std::string& path) const;
    std::string key(const std::string& path) const;
    void record(const Launch& launch, const std::string& text);

    PathStyle style_;
    std::string cwd_;
    std::map<std::string, FileEntry> entries_;
    std::set<std::string> unreadable_;
    std::set<std::string> unwritable_;
    std::map<std::string, std::string> folderLinks_;  // key of a link -> key of its target
    std::map<std::string, FakeDdeEndpoint> dde_;
    long nextOrder_ = 0;
    int privateDirectories_ = 0;
};

// The text of a host record without its terminating zero.
std::string hostText(const HostRecord& record);

}  // namespace zv::test
