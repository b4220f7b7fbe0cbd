/*
 * Builds the argument lists that evince-sync hands to gdbus to call evince over the session bus.
 * Each list starts with the same words from methodCall: "call --session --dest DEST --object-path
 * PATH --method NAME". The method's own arguments follow in GVariant text form. FindDocument gets
 * the PDF's quoted file URI and true; SyncView gets the quoted source path, a (line, column) tuple
 * and a uint32 timestamp of 0.
 */
#include "tools/evince-sync/EvinceCalls.h"

#include "tools/evince-sync/DbusText.h"

namespace zv::evincesync {

namespace {

std::vector<std::string> methodCall(const std::string& gdbus, const std::string& destination,
                                    const std::string& object, const std::string& method) {
    return {gdbus,           "call", "--session", "--dest", destination,
            "--object-path", object, "--method",  method};
}

}  // namespace

std::vector<std::string> findDocumentCall(const std::string& gdbus, const std::string& pdf) {
    std::vector<std::string> arguments =
        methodCall(gdbus, "org.gnome.evince.Daemon", "/org/gnome/evince/Daemon",
                   "org.gnome.evince.Daemon.FindDocument");
    arguments.push_back(variantString(fileUri(pdf)));
    arguments.push_back("true");
    return arguments;
}

std::vector<std::string> syncViewCall(const std::string& gdbus, const std::string& owner,
                                      const std::string& source, std::int32_t line,
                                      std::int32_t column) {
    std::vector<std::string> arguments =
        methodCall(gdbus, owner, "/org/gnome/evince/Window/0", "org.gnome.evince.Window.SyncView");
    arguments.push_back(variantString(source));
    arguments.push_back("(" + std::to_string(line) + ", " + std::to_string(column) + ")");
    arguments.push_back("uint32 0");
    return arguments;
}

}  // namespace zv::evincesync
