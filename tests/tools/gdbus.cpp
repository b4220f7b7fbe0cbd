// Stands in for gdbus talking to evince on the session bus, for evince-sync. Appends a record of
// each start to the file named by ZV_RECORD_LOG, as the recorder does (name, holder, cwd, path,
// one arg= line per argument), then answers as the bus would:
//   FindDocument: "('<ZV_GDBUS_OWNER>',)"; or, with ZV_GDBUS_DAEMON_ERROR set, that text on
//                 standard error and the status 1, as when the daemon cannot be reached;
//   SyncView:     fails with "no such object" (status 1) for the first ZV_GDBUS_SYNC_FAILURES
//                 calls recorded in the log, as while a just started evince has no window yet;
//                 then "()".
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "RunRecord.h"

namespace {

using zv::test::variable;

// How many SyncView calls the log holds (this one included).
int syncViewsRecorded() {
    std::ifstream log(variable("ZV_RECORD_LOG"));
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line == "arg=org.gnome.evince.Window.SyncView" ? 1 : 0;
    }
    return count;
}

int answerFindDocument() {
    const std::string error = variable("ZV_GDBUS_DAEMON_ERROR");
    if (!error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cout << "('" << variable("ZV_GDBUS_OWNER") << "',)\n";
    return 0;
}

int answerSyncView() {
    if (syncViewsRecorded() <= std::atoi(variable("ZV_GDBUS_SYNC_FAILURES").c_str())) {
        std::cerr << "Error: GDBus.Error:org.freedesktop.DBus.Error.UnknownMethod: No such "
                     "interface \"org.gnome.evince.Window\" on object at path "
                     "/org/gnome/evince/Window/0\n";
        return 1;
    }
    std::cout << "()\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    zv::test::recordRun("gdbus", getpid(), argc, argv);
    std::string method;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i - 1]) == "--method") {
            method = argv[i];
        }
    }
    if (method == "org.gnome.evince.Daemon.FindDocument") {
        return answerFindDocument();
    }
    if (method == "org.gnome.evince.Window.SyncView") {
        return answerSyncView();
    }
    std::cerr << "Error: no such method " << method << '\n';
    return 1;
}
