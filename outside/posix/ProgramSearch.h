// Where a program named in a command line is found. A name with a directory separator is a path,
// taken against the working directory. A bare name is looked for in the program's own directory,
// then in the absolute directories of PATH; never in the current directory (nor through an empty
// or relative PATH entry), so a document folder cannot plant a program that the editor then runs.
// A name ending in .exe, .bat, .cmd, .com or .vbs (any case) that is not found is looked for
// again without that suffix.
#pragma once

#include <string>
#include <string_view>

namespace zv::posix {

struct FoundProgram {
    std::string path;  // empty when not found
    int error = 0;     // errno when not found: ENOENT, or EACCES when only non-executables exist
};

class ProgramSearch {
  public:
    // `ownDirectory` may be empty (no own directory); `searchPath` is a PATH-style list.
    ProgramSearch(std::string ownDirectory, std::string searchPath);

    FoundProgram find(std::string_view name, const std::string& workDir) const;

  private:
    FoundProgram findExactly(const std::string& name, const std::string& workDir) const;

    std::string ownDirectory_;
    std::string searchPath_;
};

// The directory of the running program's own file (from /proc/self/exe); empty when unknown.
std::string ownProgramDirectory();

// The value of PATH, empty when unset.
std::string pathVariable();

// `name` without a trailing .exe, .bat, .cmd, .com or .vbs (any case); unchanged otherwise.
std::string withoutProgramSuffix(std::string_view name);

}  // namespace zv::posix
