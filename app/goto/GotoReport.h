// For the process tests and the benchmark: with ZUVEVARADERI_GOTO_REPORT set, the editor prints
// on its standard error, after each request it has handled, "goto <caret line> <ns>" with the time
// of the realtime clock.
#pragma once

namespace zv {

void reportGotoWhenAsked(int caretLine);

}  // namespace zv
