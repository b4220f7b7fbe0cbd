// Installing missing files for this user with tlmgr, TeX Live's package manager, in user mode
// (the only mode Debian's tlmgr offers): the packages that hold the files are looked up in the
// repository and installed into the user's tree (TEXMFHOME), which TeX searches without a
// file-name database. Debian's TeX Live is one release that no longer changes, and the
// repository tlmgr names by default always holds the newest one, which tlmgr refuses to mix
// with an older installation; so unless the user chose a repository, the archive of the
// installed release is used.
#pragma once

#include <string>
#include <vector>

namespace zv::rarazevari {

// Tries to install the packages that hold `files` (plain file names). Says on standard error
// what it does and what fails; whether the files are found now is for the caller to check.
void installWithTlmgr(const std::vector<std::string>& files);

// The packages named in the output of "tlmgr search --file": each holding package on a line of
// its own, "name:", its matching files indented below it. Packages for one platform's programs
// ("name.x86_64-linux") are left out.
std::vector<std::string> packagesFound(const std::string& searchOutput);

}  // namespace zv::rarazevari
