// Finding and starting the real programs that a stand-in works with. A stand-in may bear the
// name of the program it wraps (updmap, fmtutil), so its own folder is never searched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::tools {

// PATH with every entry that names this program's own folder left out.
std::string pathWithoutOwnDirectory();

// The full path of `name` on that PATH; empty when it is not there.
std::string outsideProgram(std::string_view name);

// Replaces this process by `program` with `arguments` (argv[0] first), on the same standard
// streams and in the same directory. Returns only when the start failed, after saying so on
// standard error under the name `tool`; the answer is then the exit status 1.
int replaceBy(const std::string& program, const std::vector<std::string>& arguments,
              std::string_view tool);

}  // namespace zv::tools
