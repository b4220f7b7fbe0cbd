// Keeps the session's Busy flag set for one scope: set on entry, cleared on every way out, an
// error included. Cleared, not restored: a sequence that ends leaves no build running.
#pragma once

namespace zv {

class BusyWhile {
  public:
    explicit BusyWhile(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyWhile() { busy_ = false; }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

  private:
    bool& busy_;
};

}  // namespace zv
