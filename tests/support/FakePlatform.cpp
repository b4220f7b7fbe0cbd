#include "support/FakePlatform.h"

#include <algorithm>

#include "outside/Failure.h"
#include "outside/Text.h"

namespace zv::test {

namespace {

// Recursive match where * takes any run of characters, none included, and ? exactly one; "*.tex"
// against "a.tex" tries skips 0, 1, ... and succeeds at skip 1. Case is left to the caller.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (wildcardMatch(pattern.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           wildcardMatch(pattern.substr(1), name.substr(1));
}

// A leading quote yields the text up to the next quote, else the text up to the first blank: "\"my
// tool\" x" gives my tool, "tool x" gives tool.
std::string firstToken(const std::string& commandLine) {
    if (!commandLine.empty() && commandLine[0] == '"') {
        return commandLine.substr(1, commandLine.find('"', 1) - 1);
    }
    return commandLine.substr(0, commandLine.find(' '));
}

class FakeChild : public ChildProcess {
  public:
    FakeChild(FakePlatform& fake, int waits) : fake_(fake), waitsLeft_(waits) {}
    bool waitFor(std::chrono::milliseconds timeout) override {
        fake_.events.push_back("wait " + std::to_string(timeout.count()));
        // The child counts as ended after waitsUntilExit unsuccessful waits, or at once after
        // stopForExit; with 2, the first two calls answer false and the third true.
        return waitsLeft_-- <= 0 || fake_.stoppedForExit;
    }

  private:
    FakePlatform& fake_;
    int waitsLeft_;
};

class FakeCapture : public CapturedProcess {
  public:
    explicit FakeCapture(std::string output) : output_(std::move(output)) {}
    // Hands out the canned output in pieces of at most maxBytes; once it is used up each read
    // answers an empty string.
    std::optional<std::string> read(std::size_t maxBytes) override {
        std::string piece = output_.substr(pos_, maxBytes);
        pos_ += piece.size();
        return piece;
    }

  private:
    std::string output_;
    std::size_t pos_ = 0;
};

class FakeConversation : public DdeConversation {
  public:
    explicit FakeConversation(FakePlatform& fake) : fake_(fake) {}
    void setServiceApplication(const std::string& program) override { app_ = program; }
    // The endpoint is created on first lookup. When it is not running and a service application
    // was set, a start is logged, and it runs only if ddeServiceApps maps that program,
    // case-insensitively, to this service and topic; otherwise the conversation stays unconnected
    // and later execute calls answer false.
    bool connect(const std::string& service, const std::string& topic) override {
        fake_.ddeLog.push_back("connect " + service + " " + topic);
        endpoint_ = &fake_.ddeEndpoint(service, topic);
        if (!endpoint_->running && !app_.empty()) {
            fake_.ddeLog.push_back("start " + app_);
            auto served = fake_.ddeServiceApps.find(upperAscii(app_));
            if (served != fake_.ddeServiceApps.end() &&
                equalsNoCase(served->second.first, service) &&
                equalsNoCase(served->second.second, topic)) {
                endpoint_->running = true;
            }
        }
        if (!endpoint_->running) {
            endpoint_ = nullptr;
        }
        return endpoint_ != nullptr;
    }
    bool openLink() override {
        fake_.ddeLog.push_back("open");
        return endpoint_ != nullptr;
    }
    bool execute(const std::string& command) override {
        // Logged even when unconnected, so tests also see executes that went nowhere.
        fake_.ddeLog.push_back("execute " + command);
        if (endpoint_ == nullptr) {
            return false;
        }
        endpoint_->received.push_back(command);
        return true;
    }
    void closeLink() override {
        fake_.ddeLog.push_back("close");
        endpoint_ = nullptr;
    }

  private:
    FakePlatform& fake_;
    std::string app_;
    FakeDdeEndpoint* endpoint_ = nullptr;
};

}  // namespace

std::string hostText(const HostRecord& record) {
    // Drops the record's last byte; an empty record gives empty text.
    return record.bytes.substr(0, record.bytes.empty() ? 0 : record.bytes.size() - 1);
}

FakePlatform::FakePlatform(PathStyle style)
    : programPath_(style == PathStyle::Windows ? "C:\\TeXLive\\bin\\ZuveVaraderi.exe"
                                               : "/opt/TeXLive/bin/zuvevaraderi"),
      style_(style),
      cwd_(style == PathStyle::Windows ? "C:\\" : "/") {
    // The starting directory, the root for either style, must exist so that files can be added and
    // listed under it.
    addDirectory(cwd_);
}

std::string FakePlatform::absolute(const std::string& path) const {
    return absolutePath(style_, cwd_, path);
}

// Windows keys use backslashes and upper case, so paths differing only in case or separator meet.
// Then a folder link whose key is a proper prefix ending at a separator is swapped for its target:
// link C:\A to D:\B turns C:\a\x into D:\B\X. Only the first matching link in iteration order
// applies, and the link path alone is left as is.
std::string FakePlatform::key(const std::string& path) const {
    std::string full = absolute(path);
    full = style_ == PathStyle::Windows ? upperAscii(replaceAll(full, "/", "\\")) : full;
    for (const auto& [link, target] : folderLinks_) {
        if (full.starts_with(link) && full.size() > link.size() &&
            isSeparator(style_, full[link.size()])) {
            return target + full.substr(link.size());
        }
    }
    return full;
}

void FakePlatform::addFolderLink(const std::string& link, const std::string& target) {
    folderLinks_[key(link)] = key(target);
}

// Both must exist as files; comparing keys makes a path through a folder link equal to its target.
bool FakePlatform::sameFile(const std::string& first, const std::string& second) const {
    return fileExists(first) && fileExists(second) && key(first) == key(second);
}

// Walks up from the path, adding each missing ancestor as a directory; existing entries keep their
// order, new ones take the next order number. Stops at the root, whose parent is empty or itself.
void FakePlatform::addDirectory(const std::string& path) {
    std::string full = absolute(path);
    while (true) {
        auto [it, added] = entries_.try_emplace(key(full), FileEntry{full, {}, 0, true, 0});
        if (added) {
            it->second.order = nextOrder_++;
        }
        std::string parent = directoryPart(style_, full);
        if (parent.empty() || parent == full) {
            return;
        }
        full = parent;
    }
}

void FakePlatform::addFile(const std::string& path, const std::string& bytes, std::int32_t mtime) {
    std::string full = absolute(path);
    // Parents are created first, so they get lower order numbers and list before the file;
    // replacing a file gives it a fresh order number.
    addDirectory(directoryPart(style_, full));
    entries_[key(full)] = FileEntry{full, bytes, mtime, false, nextOrder_++};
}

bool FakePlatform::fileExists(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    auto it = entries_.find(key(path));
    return it != entries_.end() && !it->second.isDirectory;
}

std::string FakePlatform::readFile(const std::string& path) const {
    auto it = entries_.find(key(path));
    if (it == entries_.end() || it->second.isDirectory || unreadable_.count(key(path))) {
        throw Failure("Cannot open file \"" + path + "\".");
    }
    // Counts successful reads per absolute path for tests; an unreadable_ path throws the same
    // Failure as a missing one.
    ++reads[absolute(path)];
    return it->second.bytes;
}

void FakePlatform::writeFile(const std::string& path, std::string_view bytes) {
    std::string directory = directoryPart(style_, absolute(path));
    auto dir = entries_.find(key(directory));
    // Writing needs an existing, writable parent directory.
    if (unwritable_.count(key(directory)) || dir == entries_.end() || !dir->second.isDirectory) {
        throw Failure("Unable to write to " + path);
    }
    events.push_back("write " + path);
    auto it = entries_.find(key(path));
    // The old modification time is kept, so rewriting leaves mtime as it was, while fileStamp
    // still changes through the new order number.
    std::int32_t mtime = it == entries_.end() ? 0 : it->second.mtime;
    addFile(path, std::string(bytes), mtime);
}

bool FakePlatform::deleteFile(const std::string& path) {
    if (!fileExists(path)) {
        return false;
    }
    events.push_back("delete " + path);
    entries_.erase(key(path));
    return true;
}

std::int32_t FakePlatform::modificationTime(const std::string& path) const {
    return fileExists(path) ? entries_.at(key(path)).mtime : -1;
}

std::optional<FileStamp> FakePlatform::fileStamp(const std::string& path) const {
    if (!fileExists(path)) {
        return std::nullopt;
    }
    const FileEntry& entry = entries_.at(key(path));
    const auto serial = static_cast<std::uint64_t>(entry.order);
    // Built from order number and size, so each addFile or writeFile to the path changes the
    // stamp.
    return FileStamp{1, serial, static_cast<std::int64_t>(entry.bytes.size()),
                     static_cast<std::int64_t>(serial)};
}

std::vector<DirEntry> FakePlatform::listDirectory(const std::string& pattern) const {
    std::vector<const FileEntry*> found;
    std::string here = key(cwd_);
    bool windows = style_ == PathStyle::Windows;
    for (const auto& [k, entry] : entries_) {
        std::string name = fileNamePart(style_, entry.path);
        bool matches = windows ? wildcardMatch(upperAscii(pattern), upperAscii(name))
                               : wildcardMatch(pattern, name);
        // Only direct children of the current directory match, case-insensitively on Windows, and
        // they are listed in creation order.
        if (k != here && key(directoryPart(style_, entry.path)) == here && matches) {
            found.push_back(&entry);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const FileEntry* a, const FileEntry* b) { return a->order < b->order; });
    std::vector<DirEntry> out;
    bool isRoot = directoryPart(style_, cwd_) == cwd_;
    // On Windows outside the root, a pattern that matches "." such as "*" also yields "." and ".."
    // before the entries.
    if (windows && !isRoot && wildcardMatch(pattern, ".")) {
        out.push_back({".", true});
        out.push_back({"..", true});
    }
    for (const FileEntry* entry : found) {
        out.push_back({fileNamePart(style_, entry->path), entry->isDirectory});
    }
    return out;
}

bool FakePlatform::setCurrentDirectory(const std::string& path) {
    auto it = entries_.find(key(path));
    if (path.empty() || it == entries_.end() || !it->second.isDirectory) {
        return false;
    }
    cwd_ = it->second.path;
    events.push_back("cd " + cwd_);
    return true;
}

bool FakePlatform::createDirectories(const std::string& path) {
    // The path and each ancestor up to the root are checked against unwritable_ before anything is
    // added.
    for (std::string dir = absolute(path); !dir.empty(); dir = directoryPart(style_, dir)) {
        if (unwritable_.count(key(dir))) {
            return false;
        }
        if (dir == directoryPart(style_, dir)) {
            break;
        }
    }
    addDirectory(path);
    return true;
}

std::string FakePlatform::createPrivateDirectory(const std::string& parent) {
    auto dir = entries_.find(key(parent));
    if (unwritable_.count(key(parent)) || dir == entries_.end() || !dir->second.isDirectory) {
        return {};
    }
    // Names count up per fake, private-1, private-2 and so on; an empty answer means a missing,
    // unwritable or non-directory parent.
    std::string path =
        joinPath(style_, absolute(parent), "private-" + std::to_string(++privateDirectories_));
    addDirectory(path);
    events.push_back("private " + path);
    return path;
}

bool FakePlatform::removeTree(const std::string& path) {
    std::string top = key(path);
    std::string inside = top + separator(style_);
    // The entry itself and each key starting with it plus a separator go, so removing /a leaves
    // /ab; removing nothing answers false and logs nothing.
    auto removed = std::erase_if(entries_, [&](const auto& entry) {
        return entry.first == top || entry.first.starts_with(inside);
    });
    if (removed == 0) {
        return false;
    }
    events.push_back("remove tree " + absolute(path));
    return true;
}

std::optional<std::string> FakePlatform::environment(const std::string& name) const {
    // The name is compared ignoring case for both styles; the first match in env's order wins.
    for (const auto& [k, v] : env) {
        if (equalsNoCase(k, name)) {
            return v;
        }
    }
    return std::nullopt;
}

void FakePlatform::record(const Launch& launch, const std::string& text) {
    launches.push_back(launch);
    events.push_back(text);
    if (onLaunch) {
        onLaunch(launch);
    }
}

void FakePlatform::shellOpen(const std::string& file, const std::string& parameters,
                             const std::string& workDir, bool show) {
    if (stoppedForExit) {
        events.push_back("refused open " + file);
        return;
    }
    Launch launch{Launch::Kind::ShellOpen, file, parameters, {}, workDir, show, false};
    record(launch, "open " + file + " | " + parameters + " | " + workDir +
                       (show ? " | shown" : " | hidden"));
}

std::unique_ptr<ChildProcess> FakePlatform::createProcess(const std::string& commandLine,
                                                          const std::string& workDir, bool show) {
    if (stoppedForExit) {
        events.push_back("refused process " + commandLine);
        return nullptr;
    }
    // failingPrograms holds upper-case names, and the first token is upper-cased before lookup; a
    // failure returns nullptr without recording a launch.
    if (failingPrograms.count(upperAscii(firstToken(commandLine)))) {
        events.push_back("failed " + commandLine);
        return nullptr;
    }
    Launch launch{Launch::Kind::Process, {}, {}, commandLine, workDir, show, true};
    record(launch, "process " + commandLine + " | " + workDir + (show ? " | shown" : " | hidden"));
    return std::make_unique<FakeChild>(*this, waitsUntilExit);
}

CaptureStart FakePlatform::startCaptured(const std::string& commandLine) {
    // pipeFails is checked first; otherwise only command lines with canned output start, and an
    // unknown one fails with code 2 and is not recorded as a launch.
    if (pipeFails) {
        return {CaptureStart::Status::PipeFailed, 0, nullptr};
    }
    auto output = captureOutputs.find(commandLine);
    if (output == captureOutputs.end()) {
        events.push_back("capture failed " + commandLine);
        return {CaptureStart::Status::StartFailed, 2, nullptr};
    }
    record(Launch{Launch::Kind::Captured, {}, {}, commandLine, {}, false, true},
           "capture " + commandLine);
    return {CaptureStart::Status::Started, 0, std::make_unique<FakeCapture>(output->second)};
}

std::string FakePlatform::findAssociatedProgram(const std::string& file) {
    auto it = associations.find(file);
    return it == associations.end() ? std::string() : it->second;
}

std::optional<std::vector<ProcessEntry>> FakePlatform::listProcesses() {
    return processes;
}

bool FakePlatform::terminate(std::uint32_t processId) {
    if (unkillable.count(processId)) {
        return false;
    }
    terminated.push_back(processId);
    events.push_back("terminate " + std::to_string(processId));
    return true;
}

std::string FakePlatform::registryKey(Hive hive, const std::string& key, const std::string& value) {
    // Hive prefix, key path and value name, upper-cased, so lookups ignore case.
    return upperAscii((hive == Hive::CurrentUser ? "HKCU" : "HKLM") + key + "\\" + value);
}

std::optional<std::string> FakePlatform::readString(Hive hive, const std::string& key,
                                                    const std::string& value) {
    auto it = registryStrings.find(registryKey(hive, key, value));
    return it == registryStrings.end() ? std::nullopt : std::optional(it->second);
}

bool FakePlatform::writeDword(Hive hive, const std::string& key, const std::string& value,
                              std::uint32_t data) {
    if (registryWritesFail) {
        return false;
    }
    registryDwords[registryKey(hive, key, value)] = data;
    events.push_back("registry " + registryKey(hive, key, value) + "=" + std::to_string(data));
    return true;
}

std::unique_ptr<DdeConversation> FakePlatform::createConversation() {
    return std::make_unique<FakeConversation>(*this);
}

FakeDdeEndpoint& FakePlatform::ddeEndpoint(const std::string& service, const std::string& topic) {
    // Service and topic are upper-cased, and an endpoint is created, not running, on first use.
    return dde_[upperAscii(service) + "|" + upperAscii(topic)];
}

void FakePlatform::deliver(WindowHandle receiver, const HostRecord& record) {
    hostMessages.emplace_back(receiver, record);
    events.push_back("host " + std::to_string(record.code) + " " + hostText(record));
}

BoxAnswer FakePlatform::showMessage(const MessageBox& box) {
    boxes.push_back(box);
    events.push_back("box " + box.text);
    // Queued answers are used in order; once the queue is empty a Yes/No box answers No and any
    // other box Ok.
    if (!answers.empty()) {
        BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
}

namespace {
class FakeConfigEditor : public ConfigEditor {
  public:
    FakeConfigEditor(FakePlatform& fake, std::string path) : fake_(fake), path_(std::move(path)) {}
    ~FakeConfigEditor() override { fake_.events.push_back("editor closed"); }
    void save() override {
        fake_.events.push_back("editor save " + path_);
        fake_.writeFile(path_, fake_.configCorrection);
    }

  private:
    FakePlatform& fake_;
    std::string path_;
};
}  // namespace

std::unique_ptr<ConfigEditor> FakePlatform::openConfigEditor(const std::string& path) {
    // A missing or unreadable file throws here before any editor event; save later writes
    // configCorrection over the file through writeFile.
    readFile(path);  // throws like the window's load
    events.push_back("editor open " + path);
    return std::make_unique<FakeConfigEditor>(*this, path);
}

void FakePlatform::bringToFront() {
    ++frontCount;
    events.push_back("front");
}

void FakePlatform::stopForExit() {
    events.push_back("stop for exit");
    stoppedForExit = true;
}

void FakePlatform::handlePendingMessages() {
    ++pumpCount;
    events.push_back("pump");
    if (onPump) {
        onPump();
    }
}

bool FakePlatform::pauseForTool(ChildProcess&, std::chrono::milliseconds pause) {
    // Answers false and logs nothing unless pausesForTools is set; then it logs the pause and runs
    // onPump once.
    if (!pausesForTools) {
        return false;
    }
    events.push_back("pause " + std::to_string(pause.count()));
    if (onPump) {
        onPump();
    }
    return true;
}

void FakePlatform::sleep(std::chrono::milliseconds duration) {
    // Only logged; no real time passes.
    events.push_back("sleep " + std::to_string(duration.count()));
}

}  // namespace zv::test
