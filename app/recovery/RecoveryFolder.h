// Where recovery copies live: a private folder in the user's state folder.
#pragma once

#include <string>

namespace zv {

// $XDG_STATE_HOME/zuvevaraderi/recovery when that variable holds an absolute path, else
// ~/.local/state/zuvevaraderi/recovery (the home folder from HOME, else the password database);
// empty when no home folder is known.
std::string recoveryFolderPath();

// Opens the folder as a directory descriptor, creating it and its missing parents with mode 0700.
// The folder must belong to the user; a folder that others may read or enter is made private
// first. Throws Failure when that cannot be done.
int openRecoveryFolder(const std::string& path);

}  // namespace zv
