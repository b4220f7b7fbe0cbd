// What a window test on the real Linux backend has around the window: a scratch folder holding the
// settings, no VELT_BIN of the user's, the current directory put back afterwards, scripted dialogs,
// the console pane and the window's user interface. The test adds the platform and the window.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "app/console/ConsolePane.h"
#include "app/window/WindowUserInterface.h"
#include "posix/TestScratch.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {

class LinuxWindowTest : public testing::Test {
  protected:
    ScratchDirectory scratch;
    EnvironmentGuard config{"XDG_CONFIG_HOME", scratch / "config"};
    EnvironmentGuard veltUpper{"VELT_BIN", std::nullopt};
    EnvironmentGuard veltLower{"velt_bin", std::nullopt};
    CurrentDirectoryGuard directory;
    ScriptedDialogs dialogs;
    ConsolePane console;
    WindowUserInterface ui{dialogs};
};

}  // namespace zv::test
