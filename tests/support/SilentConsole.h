// A console pane that shows nothing and never types, for runs whose console is not looked at.
#pragma once

#include "outside/Platform.h"

namespace zv::test {

class SilentConsole : public Console {
  public:
    void write(std::string_view) override {}
    std::string takeInput() override { return {}; }
};

}  // namespace zv::test
