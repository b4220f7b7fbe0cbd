// The preview after a final build, shown as the editor shows a build's result: a session on the
// document reads the editor's settings and starts the viewer they name. A PDF goes to the viewer
// with the same forward search to the source as F5 and F7 (line 1), so that a viewer already
// showing it follows instead of another one opening; a DVI or PostScript file goes to the
// editor's DVI viewer or the desktop's program for it.
#pragma once

#include <string>

#include "tools/vozarevov/LatexmkCommand.h"

namespace zv::vozarevov {

// `base` names the document in the current directory without its extension. What the session
// would say in a box (a missing result, for one) is printed on standard error.
void preview(const std::string& base, Result result);

}  // namespace zv::vozarevov
