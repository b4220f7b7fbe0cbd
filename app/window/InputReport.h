// For the responsiveness benchmark: with ZUVEVARADERI_INPUT_REPORT set, the program prints on its
// standard error, for every key pressed, "key <key> <x-time> <received> <painted>": the key's
// code, its timestamp from the window system in milliseconds, and the realtime clock in
// nanoseconds when the program received it and when, after the text's next paint, the event loop
// had nothing left to do.
#pragma once

class QWidget;

namespace zv {

// `text` is the widget that shows the document's text.
void reportInputWhenAsked(QWidget& text);

}  // namespace zv
