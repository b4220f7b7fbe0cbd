// The two calls that show a source line in evince, made with gdbus on the session bus: the
// daemon names (and if need be starts) the evince that shows a PDF, whose window then goes to
// the place SyncTeX gives for the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::evincesync {

// FindDocument(uri, spawn=true) on org.gnome.evince.Daemon, for the absolute path `pdf`.
std::vector<std::string> findDocumentCall(const std::string& gdbus, const std::string& pdf);

// SyncView(source, (line, column), timestamp 0) on the first window of the evince `owner`.
std::vector<std::string> syncViewCall(const std::string& gdbus, const std::string& owner,
                                      const std::string& source, std::int32_t line,
                                      std::int32_t column);

}  // namespace zv::evincesync
