/*
 * Turns Windows-style command lines and shell opens into Linux processes. resolve names the
 * program (the zv-cmd interpreter for `cmd`, else the ProgramSearch result), and spawnRequest
 * turns that into a SpawnRequest with TeX's log settings. shellOpen then chooses among handing a
 * document to xdg-open, running on a relayed console, and running detached. createProcess builds a
 * waited tool wrapped for the console, and startCaptured pipes output back. toolsStarted_ numbers
 * every watched tool, and detached_ owns the consoles of shown, unwaited programs.
 */
#include "outside/posix/PosixProcesses.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "outside/Text.h"
#include "outside/posix/CommandLine.h"
#include "outside/posix/DesktopAssociation.h"
#include "outside/posix/PipeCapture.h"
#include "outside/posix/ProcessList.h"
#include "outside/posix/PtyRelay.h"
#include "outside/posix/Spawn.h"
#include "outside/posix/WaitedProcess.h"
#include "outside/posix/WatchedProcess.h"

namespace zv {

using namespace zv::posix;

namespace {

// Extensions of files that a shell open runs as programs when it is given their path (no
// extension: a program as Linux names them); any other executable file (a document on a file
// system that marks everything executable) is opened as a document.
constexpr auto kProgramExtensions = std::to_array<std::string_view>(
    {"", ".exe", ".bat", ".cmd", ".com", ".vbs", ".sh", ".appimage"});

// What TeX reads from the environment before texmf.cnf: log lines written unbroken, and errors as
// FILE:LINE:, so that the window can read the problems of a build from its log. Only TeX takes
// them.
const std::vector<std::string> kTeXLogSettings = {"max_print_line=1000000",
                                                  "file_line_error_style=t"};

// Compared without regard to ASCII case, so "CMD.EXE" also selects the interpreter.
bool isInterpreterName(std::string_view name) {
    return equalsNoCase(name, "cmd") || equalsNoCase(name, "cmd.exe");
}

// A relative name is joined to workDir: "/d" and "a.pdf" give "/d/a.pdf"; an absolute name or an
// empty workDir leaves it as given.
std::string inDirectory(const std::string& workDir, const std::string& name) {
    if (name.empty() || name.front() == '/' || workDir.empty()) {
        return name;
    }
    return (std::filesystem::path(workDir) / name).string();
}

// equivalent compares the folders as files, not as spellings; a missing folder sets `error` and
// counts as not in it.
bool liesInFolder(const std::string& file, const std::string& folder) {
    std::error_code error;
    return !folder.empty() &&
           std::filesystem::equivalent(std::filesystem::path(file).parent_path(), folder, error);
}

// A file in the working folder (the document's folder) opened without parameters is a document,
// whatever its name: such a file is never run, just as the program search never looks there.
bool isDocumentOfFolder(const std::string& named, const std::string& parameters,
                        const std::string& workDir) {
    // The name must contain a '/': a bare name is always looked up as a program.
    return named.find('/') != std::string::npos && parameters.empty() &&
           liesInFolder(inDirectory(workDir, named), workDir);
}

// The same for a command line: its program token names such a document and nothing follows.
bool namesDocumentOfFolder(const std::string& commandLine, const std::string& workDir) {
    const ProgramToken token = programToken(commandLine);
    // The rest after the program token, trimmed, must be empty for the line to count as a bare
    // document.
    return isDocumentOfFolder(token.name, trimmed(commandLine.substr(token.end)), workDir);
}

bool runsAsProgram(const std::string& named, const std::string& parameters,
                   const std::string& workDir) {
    if (named.find('/') == std::string::npos) {
        return true;  // found by the program search, not taken from a document folder
    }
    if (isDocumentOfFolder(named, parameters, workDir)) {
        return false;
    }
    // The extension is lowered, so "Build.SH" runs; a path with no extension gives "", which is in
    // the list.
    const std::string extension = lowerAscii(extensionOf(PathStyle::Posix, named));
    return std::find(kProgramExtensions.begin(), kProgramExtensions.end(), extension) !=
           kProgramExtensions.end();
}

}  // namespace

// Each empty option falls back to the directory of the program's own file: zv-cmd there, or that
// directory for the search.
PosixProcesses::PosixProcesses(Console& console, PosixProcessesOptions options)
    : console_(console),
      interpreter_(options.interpreter.empty() ? ownProgramDirectory() + "/zv-cmd"
                                               : std::move(options.interpreter)),
      ownDirectory_(options.ownDirectory.empty() ? ownProgramDirectory()
                                                 : std::move(options.ownDirectory)),
      queryTimeout_(options.queryTimeout),
      consoles_(options.consoles),
      detached_(console) {}

ProgramSearch PosixProcesses::search() const {
    return ProgramSearch(ownDirectory_, pathVariable());
}

PosixProcesses::Launch PosixProcesses::resolve(const std::string& commandLine,
                                               const std::string& workDir) const {
    const ProgramToken token = programToken(commandLine);
    if (isInterpreterName(token.name)) {
        // The interpreter gets everything after the `cmd` token as one argument, leading blanks
        // and tabs removed; nothing left gives an empty text.
        const std::size_t rest = commandLine.find_first_not_of(" \t", token.end);
        const std::string text =
            rest == std::string::npos ? std::string() : commandLine.substr(rest);
        return {interpreter_, {interpreter_, text}, 0, true};
    }
    const FoundProgram found = search().find(token.name, workDir);
    if (found.path.empty()) {
        // Keeps the search's errno so startCaptured can report why the program was not found.
        return {{}, {}, found.error, false};
    }
    return {found.path, splitCommandLine(commandLine), 0, false};
}

bool PosixProcesses::isOwnProgram(const std::string& commandLine) const {
    // The root as working folder keeps the answer independent of any document's folder; an
    // interpreted line is never the own program.
    const Launch launch = resolve(commandLine, "/");
    if (launch.interpreted || launch.program.empty() || ownDirectory_.empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(launch.program).parent_path(),
                                       ownDirectory_, error);
}

void PosixProcesses::shellOpen(const std::string& file, const std::string& parameters,
                               const std::string& workDir, bool show) {
    // The command line is the file and parameters joined by a blank, so one with empty parameters
    // ends in a blank.
    const std::string commandLine = file + " " + parameters;
    const Launch launch = resolve(commandLine, workDir);
    const std::string named = programToken(commandLine).name;
    // The target is opened as a document when no program was found, or when it is not `cmd` and
    // runsAsProgram refuses it: "./paper.pdf" with no parameters in the working folder goes to
    // xdg-open.
    if (launch.program.empty() ||
        !(launch.interpreted || runsAsProgram(named, parameters, workDir))) {
        openDocument(inDirectory(workDir, named), workDir, show);
    } else if (show) {
        startOnConsole(launch, commandLine, workDir);
    } else {
        startDetached(launch, workDir, false);
    }
}

SpawnRequest PosixProcesses::spawnRequest(const Launch& launch, const std::string& workDir) {
    SpawnRequest request;
    request.program = launch.program;
    request.arguments = launch.arguments;
    request.workDir = workDir;
    if (!launch.opensDocument) {
        // Only the desktop's opener runs without TeX's log settings.
        request.environmentDefaults = kTeXLogSettings;
    }
    return request;
}

WatchedTool PosixProcesses::watched(const std::string& commandLine, const std::string& workDir,
                                    bool waited) {
    const std::string named = programToken(commandLine).name;
    // Tools are numbered from 1 by the pre-increment; the tool's name is the file name of the
    // program token.
    return {++toolsStarted_, fileNamePart(PathStyle::Windows, named), commandLine, workDir, waited};
}

void PosixProcesses::startOnConsole(const Launch& launch, const std::string& commandLine,
                                    const std::string& workDir) {
    // With consoles_ off, or when openTerminal gives nothing, the program writes to this program's
    // own output instead.
    std::unique_ptr<PtyRelay> relay = consoles_ ? detached_.openTerminal() : nullptr;
    SpawnRequest request = spawnRequest(launch, workDir);
    if (relay) {
        request.terminal = relay->terminalName();
    } else {  // no console to spare, or none wanted
        request.output = StreamSource::inherit();
        request.errors = StreamSource::inherit();
    }
    const Spawned spawned = spawnProcess(request);
    // Only a started process is adopted; a failed spawn leaves no console waiting for it.
    if (spawned.pid > 0) {
        detached_.adopt(spawned.pid, std::move(relay), watched(commandLine, workDir, false));
    }
}

void PosixProcesses::startDetached(const Launch& launch, const std::string& workDir,
                                   bool show) const {
    SpawnRequest request = spawnRequest(launch, workDir);
    if (show) {
        request.output = StreamSource::inherit();
        request.errors = StreamSource::inherit();
    }
    const Spawned spawned = spawnProcess(request);
    if (spawned.pid > 0) {
        // The child is reaped in the background, since nothing waits for it here.
        reapInBackground(spawned.pid);
    }
}

void PosixProcesses::openDocument(const std::string& document, const std::string& workDir,
                                  bool show) const {
    std::error_code failed;
    const std::string opener = search().find("xdg-open", workDir).path;
    // No xdg-open found or no regular file at the path: the open silently does nothing.
    if (opener.empty() || !std::filesystem::is_regular_file(document, failed)) {
        return;
    }
    const std::string full = std::filesystem::absolute(document, failed).string();
    // The path is made absolute because the opener runs detached; opensDocument keeps TeX's
    // settings out of its environment.
    startDetached({opener, {opener, full}, 0, false, true}, workDir, show);
}

std::unique_ptr<ChildProcess> PosixProcesses::createProcess(const std::string& commandLine,
                                                            const std::string& workDir, bool show) {
    const Launch launch = resolve(commandLine, workDir);
    // A bare document of the working folder is refused here too, so a waited tool never runs it.
    if (launch.program.empty() ||
        (!launch.interpreted && namesDocumentOfFolder(commandLine, workDir))) {
        return nullptr;
    }
    SpawnRequest request = spawnRequest(launch, workDir);
    // Shown tools get a pseudo-terminal; hidden ones keep the spawn defaults.
    std::unique_ptr<PtyRelay> relay = show ? PtyRelay::open() : nullptr;
    if (relay) {
        request.terminal = relay->terminalName();
    }
    const Spawned spawned = spawnProcess(request);
    if (spawned.pid < 0) {
        return nullptr;
    }
    // The hold is taken only when the waited tool has its own terminal, and the WaitedProcess
    // keeps it for as long as it lives.
    std::shared_ptr<const void> inputHold = relay ? detached_.holdInput() : nullptr;
    auto waited = std::make_unique<WaitedProcess>(spawned.pid, std::move(relay), console_,
                                                  std::move(inputHold));
    return std::make_unique<WatchedProcess>(std::move(waited), watched(commandLine, workDir, true),
                                            console_);
}

CaptureStart PosixProcesses::startCaptured(const std::string& commandLine) {
    CaptureStart start;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        start.status = CaptureStart::Status::PipeFailed;
        return start;
    }
    const Launch launch = resolve(commandLine, {});
    // An unfound program starts as a failed spawn carrying the search's errno, so both cases end
    // in StartFailed below.
    Spawned spawned{-1, launch.error};
    if (!launch.program.empty()) {
        SpawnRequest request;
        request.program = launch.program;
        request.arguments = launch.arguments;
        // Output and errors share one write end, so the capture reads them interleaved as written.
        request.output = StreamSource::descriptorOf(ends[1]);
        request.errors = StreamSource::descriptorOf(ends[1]);
        spawned = spawnProcess(request);
    }
    // The parent's copy of the write end must close, or the reader would never see end of file
    // once the child exits.
    close(ends[1]);
    if (spawned.pid < 0) {
        close(ends[0]);
        start.status = CaptureStart::Status::StartFailed;
        // The errno is translated to the Windows error code that the caller expects.
        start.error = windowsErrorFor(spawned.error);
        return start;
    }
    start.status = CaptureStart::Status::Started;
    start.process = std::make_unique<PipeCapture>(ends[0], spawned.pid);
    return start;
}

std::string PosixProcesses::findAssociatedProgram(const std::string& file) {
    return associatedProgram(file, search(), queryTimeout_);
}

std::optional<std::vector<ProcessEntry>> PosixProcesses::listProcesses() {
    return runningProcesses();
}

bool PosixProcesses::terminate(std::uint32_t processId) {
    return terminateProcess(processId);
}

}  // namespace zv
