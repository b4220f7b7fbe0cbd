// Desktop entries (.desktop files) of the freedesktop.org desktops: where one is installed and
// which program its Exec key starts.
#pragma once

#include <string>
#include <string_view>

namespace zv::posix {

// The program named first by the Exec key of the [Desktop Entry] group, with the entry's quoting
// and escapes undone; empty when there is none.
std::string desktopEntryProgram(std::string_view entryText);

// The file of the desktop entry `id` (such as "org.example.Viewer.desktop") under
// applications/ in $XDG_DATA_HOME (default ~/.local/share), then in each of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share); empty when none has it.
std::string findDesktopEntry(const std::string& id);

}  // namespace zv::posix
