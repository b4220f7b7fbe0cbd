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

// A service application is started only when it is one of this program's own servers, found in
// its own directory; any other (a desktop viewer found through the file association) is not
// started and not waited for.
TEST_F(PlatformTest, DdeStartsOnlyAServiceApplicationOfItsOwnDirectory) {
    std::string marker = dir / "started";
    std::filesystem::create_directories(dir / "my viewers");
    std::filesystem::create_directories(dir / "desktop");
    for (const char* folder : {"my viewers", "desktop"}) {
        std::string program =
            dir.put(std::string(folder) + "/viewer", "#!/bin/sh\necho >> '" + marker + "'\n");
        chmod(program.c_str(), 0755);
    }
    PosixPlatform bundle(ui, console, {{}, dir / "my viewers"});

    auto conversation = bundle.platform().dde.createConversation();
    conversation->setServiceApplication(dir / "desktop/viewer");
    EXPECT_FALSE(conversation->connect("acroview", "control"));
    EXPECT_EQ(ui.pumpCount, 0);  // nothing was waited for

    conversation->setServiceApplication(dir / "my viewers/viewer");
    EXPECT_FALSE(conversation->connect("SUMATRA", "control"));  // it never serves
    EXPECT_GT(ui.pumpCount, 10);  // the window was kept live while connect waited
    EXPECT_EQ(test::readFile(marker), "\n");  // started once, the desktop's never
}

}  // namespace
}  // namespace zv
