#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/posix/PosixPlatform.h"
#include "support/FakePlatform.h"
#include "support/SilentConsole.h"

namespace zv {
namespace {

using zv::test::SilentConsole;

using test::EnvironmentGuard;
using test::FakePlatform;
using test::ScratchDirectory;

class PlatformTest : public ::testing::Test {
  protected:
    ScratchDirectory dir;
    EnvironmentGuard config{"XDG_CONFIG_HOME", dir / "config"};
    EnvironmentGuard runtime{"XDG_RUNTIME_DIR", dir.path()};
    EnvironmentGuard trace{"ZUVEVARADERI_TRACE", dir / "trace.txt"};
    FakePlatform ui{PathStyle::Posix};  // stands in for the window
    SilentConsole console;
};

TEST_F(PlatformTest, UsesTheUsersDirectories) {
    PosixPlatform bundle(ui, console);
    const Platform& platform = bundle.platform();

    ASSERT_TRUE(platform.registry.writeDword(Hive::CurrentUser, "\\Software\\X", "multi", 1));
    platform.host.deliver(0, {10, 3, std::string("hi\0", 3)});

    EXPECT_TRUE(std::filesystem::exists(dir / "config/zuvevaraderi/registry/HKCU.ini"));
    EXPECT_EQ(platform.files.readFile(dir / "trace.txt"), "10\thi\n");
    EXPECT_EQ(&platform.ui, &ui);
}

TEST_F(PlatformTest, DdeStartsTheServiceApplicationThroughTheShell) {
    std::string marker = dir / "started";
    std::filesystem::create_directories(dir / "my viewers");
    std::string program = dir.put("my viewers/viewer", "#!/bin/sh\ntouch '" + marker + "'\n");
    chmod(program.c_str(), 0755);
    PosixPlatform bundle(ui, console);

    auto conversation = bundle.platform().dde.createConversation();
    conversation->setServiceApplication(program);

    EXPECT_FALSE(conversation->connect("SUMATRA", "control"));  // it never serves
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_GT(ui.pumpCount, 10);  // the window was kept live while connect waited
}

}  // namespace
}  // namespace zv
