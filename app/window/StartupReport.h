// For the start-up benchmark: with ZUVEVARADERI_STARTUP_REPORT set, the program prints on its
// standard error when the editor's text was first painted and when it then had nothing left to do
// (the event loop about to wait), as "shown <ns>" and "idle <ns> <peak resident KiB>" with times of
// the realtime clock, and ends.
#pragma once

class QWidget;

namespace zv {

// `text` is the widget that shows the document's text.
void reportStartupWhenAsked(QWidget& text);

}  // namespace zv
