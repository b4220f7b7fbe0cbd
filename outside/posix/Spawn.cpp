/*
 * Starts tools with posix_spawn and collects their exits. spawnProcess builds the child's signal,
 * session, working directory and stream setup in a SpawnSetup, and closes every descriptor above
 * standard error. The streams go either to the given sources or to a pseudo-terminal. The
 * remaining functions deal with a child's end: a blocking wait, a check with WNOHANG, or reaping
 * handed to a detached thread. Each of them consumes the exit status.
 */
#include "outside/posix/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace zv::posix {

namespace {

// The posix_spawn attribute and file-action objects, released at scope end.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

void connect(posix_spawn_file_actions_t& actions, const StreamSource& source, int target,
             int openFlags) {
    // Inherit adds no action, so the child keeps whatever descriptor this process has at that
    // number.
    switch (source.kind) {
        case StreamSource::Kind::Inherit:
            break;
        case StreamSource::Kind::Null:
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null", openFlags, 0);
            break;
        case StreamSource::Kind::Descriptor:
            posix_spawn_file_actions_adddup2(&actions, source.descriptor, target);
            break;
    }
}

void resetSignals(posix_spawnattr_t& attributes, bool newSession) {
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    // Every signal gets its default action back and none is blocked in the child, so the
    // dispositions and signal mask of the calling thread do not carry over into the tool.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (newSession) {
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&attributes, flags);
}

bool environmentHolds(const std::string& setting) {
    const std::size_t nameEnd = setting.find('=');
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Compares names including the '=', so the default PATH=/x matches an existing PATH entry
        // but not PATHEXT. A value already set in this process's environment wins over the
        // default.
        if (std::string_view(*entry).substr(0, nameEnd + 1) == setting.substr(0, nameEnd + 1)) {
            return true;
        }
    }
    return false;
}

// The editor's environment and the request's defaults that it does not hold.
std::vector<char*> childEnvironment(const SpawnRequest& request) {
    std::vector<char*> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.push_back(*entry);
    }
    for (const std::string& setting : request.environmentDefaults) {
        if (!environmentHolds(setting)) {
            // The entries point into environ and into request, so the vector is valid only while
            // both stay unchanged.
            entries.push_back(const_cast<char*>(setting.c_str()));
        }
    }
    entries.push_back(nullptr);
    return entries;
}

}  // namespace

Spawned spawnProcess(const SpawnRequest& request) {
    SpawnSetup setup;
    // A request with a terminal always gets a new session, even if newSession is false, because
    // the terminal can become the controlling terminal only of a session leader.
    resetSignals(setup.attributes, request.newSession || !request.terminal.empty());
    if (!request.workDir.empty()) {
        // The change of directory happens in the child before the exec, so a relative program path
        // would be resolved against workDir.
        posix_spawn_file_actions_addchdir_np(&setup.actions, request.workDir.c_str());
    }
    if (request.terminal.empty()) {
        connect(setup.actions, request.input, STDIN_FILENO, O_RDONLY);
        connect(setup.actions, request.output, STDOUT_FILENO, O_WRONLY);
        connect(setup.actions, request.errors, STDERR_FILENO, O_WRONLY);
    } else {
        // Opened by the new session's leader, the terminal becomes its controlling terminal.
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, request.terminal.c_str(),
                                         O_RDWR, 0);
        // Standard output and standard error are copies of the descriptor opened on the terminal,
        // so all three streams share one open file.
        posix_spawn_file_actions_adddup2(&setup.actions, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, STDIN_FILENO, STDERR_FILENO);
    }
    // Every descriptor above standard error is closed in the child, so only the three standard
    // streams reach the tool.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    std::vector<char*> argv;
    for (const std::string& argument : request.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> environment = childEnvironment(request);
    Spawned spawned;
    spawned.error = posix_spawn(&spawned.pid, request.program.c_str(), &setup.actions,
                                &setup.attributes, argv.data(), environment.data());
    // posix_spawn returns its error number rather than setting errno. On failure pid is set to -1,
    // so callers see no process.
    if (spawned.error != 0) {
        spawned.pid = -1;
    }
    return spawned;
}

int windowsErrorFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return 2;  // ERROR_FILE_NOT_FOUND
        case EACCES:
        case EPERM:
            return 5;  // ERROR_ACCESS_DENIED
        case ENOEXEC:
            return 193;  // ERROR_BAD_EXE_FORMAT
        default:
            return 31;  // ERROR_GEN_FAILURE
    }
}

void reapInBackground(pid_t pid) {
    // Returns early when waitpid gives a non-zero result: either the child has just been
    // collected, or the wait failed, for example for a child already reaped. Only a child that is
    // still running gets a thread.
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) {
        return;
    }
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until the editor ends.
    }
}

int waitForExit(pid_t pid) {
    int status = 0;
    // Retries only on EINTR. Any other failure, such as a child that was already reaped, reports
    // exit code 1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    if (WIFSIGNALED(status)) {
        // A death by signal maps to 128 plus the signal number, the way shells report it; SIGKILL
        // (9) gives 137.
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

std::optional<ToolExit> reapIfEnded(pid_t pid) {
    int status = 0;
    pid_t reaped = waitpid(pid, &status, WNOHANG);
    while (reaped < 0 && errno == EINTR) {
        reaped = waitpid(pid, &status, WNOHANG);
    }
    if (reaped == 0) {
        return std::nullopt;
    }
    // A failed wait, for example for a child already reaped elsewhere, still reports an ended
    // tool, with ToolExit's default values.
    if (reaped < 0) {
        return ToolExit{};
    }
    if (WIFSIGNALED(status)) {
        return ToolExit{ToolExit::Way::Stopped, WTERMSIG(status)};
    }
    return ToolExit{ToolExit::Way::Exited, WEXITSTATUS(status)};
}

}  // namespace zv::posix
