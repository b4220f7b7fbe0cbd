/*
 * Identifies viewer sessions from /proc/PID/stat. readStat pulls out one process's state, session
 * id and start time. sessionLedBy records the leader's start time when a viewer is started.
 * stillRuns later scans every numeric /proc entry for a process that is alive, in that session,
 * and started no earlier than the leader.
 */
#include "tools/pdfopen/ViewerSession.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zv::pdfopen {

namespace {

namespace fs = std::filesystem;

// The fields of /proc/PID/stat that matter here.
struct ProcessStat {
    char state = '?';
    pid_t session = 0;
    std::uint64_t startTicks = 0;
};

template <typename Number>
bool parse(const std::string& text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The command name (field 2) is in parentheses and may hold blanks and parentheses itself, so
// the fields are counted from the last ')'. Field 3 is the state, 6 the session, 22 the start.
std::optional<ProcessStat> readStat(const fs::path& processDirectory) {
    std::ifstream file(processDirectory / "stat");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 1));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    // The indices count from field 3, the first after the ')': state 3 becomes 0, session 6
    // becomes 3, start time 22 becomes 19.
    constexpr std::size_t kState = 0, kSession = 3, kStart = 19;
    ProcessStat stat;
    if (values.size() <= kStart || !parse(values[kSession], stat.session) ||
        !parse(values[kStart], stat.startTicks)) {
        return std::nullopt;
    }
    stat.state = values[kState].front();
    return stat;
}

bool runs(const ProcessStat& stat) {
    // 'Z' (zombie) and 'X' (dead) are processes that have ended; every other state counts as
    // running.
    return stat.state != 'Z' && stat.state != 'X';
}

bool belongs(const ProcessStat& stat, const ViewerSession& session) {
    return runs(stat) && stat.session == session.leader && stat.startTicks >= session.startTicks;
}

}  // namespace

std::optional<ViewerSession> sessionLedBy(pid_t leader) {
    const auto stat = readStat(fs::path("/proc") / std::to_string(leader));
    if (!stat) {
        return std::nullopt;
    }
    return ViewerSession{leader, stat->startTicks};
}

bool stillRuns(const ViewerSession& session) {
    std::error_code failed;
    // Because the error_code is passed, a /proc that cannot be listed ends the loop and gives
    // false instead of throwing.
    for (fs::directory_iterator it("/proc", failed); !failed && it != fs::directory_iterator();
         it.increment(failed)) {
        const std::string name = it->path().filename().string();
        // Only directories whose names are all digits are processes; entries such as self are
        // skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto stat = readStat(it->path());
        if (stat && belongs(*stat, session)) {
            return true;
        }
    }
    return false;
}

}  // namespace zv::pdfopen
