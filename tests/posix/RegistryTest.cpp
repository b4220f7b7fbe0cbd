/*
 * Exercises the file-backed registry on POSIX. PosixRegistry keeps one text file per hive under
 * the directory given to it, and RegistryFile parses and rewrites that text as bracketed key
 * sections holding typed name=value lines. The tests write hive files by hand with put, then read
 * through readString or write through writeDword and compare the file's full text. The later tests
 * use RegistryFile alone, covering percent escapes and the keeping of each line's ending, and the
 * last test checks where the registry directory goes by default.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/posix/PosixFileSystem.h"
#include "outside/posix/PosixRegistry.h"
#include "outside/posix/PosixRegistryFile.h"

namespace zv {
namespace {

using test::EnvironmentGuard;
using test::ScratchDirectory;

// hiveText reads the file at hivePath, so assertions see exactly what the writes left on disk.
class RegistryTest : public ::testing::Test {
  protected:
    std::string hiveText(Hive hive) { return PosixFileSystem().readFile(registry.hivePath(hive)); }

    ScratchDirectory dir;
    PosixRegistry registry{dir / "registry"};
};

TEST_F(RegistryTest, MissingFileKeyOrValueReadsAsNothing) {
    // No registry directory exists yet, so the read must simply answer nullopt.
    EXPECT_EQ(registry.readString(Hive::LocalMachine, "\\Software\\SumatraPDF", "Install_Dir"),
              std::nullopt);

    std::filesystem::create_directory(dir / "registry");
    // The key holds one string value and, under the name asked for below, a dword.
    dir.put("registry/HKLM.ini", "[Software\\SumatraPDF]\nsz Other=x\ndword Install_Dir=1\n");
    EXPECT_EQ(registry.readString(Hive::LocalMachine, "\\Software\\Missing", "Other"),
              std::nullopt);
    EXPECT_EQ(registry.readString(Hive::LocalMachine, "\\Software\\SumatraPDF", "Missing"),
              std::nullopt);
    // Only string values read as strings.
    EXPECT_EQ(registry.readString(Hive::LocalMachine, "\\Software\\SumatraPDF", "Install_Dir"),
              std::nullopt);
    // Reads create nothing: the current-user hive file is still absent afterwards.
    EXPECT_FALSE(std::filesystem::exists(dir / "registry/HKCU.ini"));
}

TEST_F(RegistryTest, KeysAndNamesAreComparedWithoutCase) {
    std::filesystem::create_directory(dir / "registry");
    // The section and the name differ from the query only in letter case, and the lines end in
    // CRLF, yet the value must come back without a trailing carriage return.
    dir.put("registry/HKLM.ini",
            "# installed by hand\n[software\\sumatrapdf]\r\nsz INSTALL_DIR=/opt/sumatra pdf\r\n");

    EXPECT_EQ(registry.readString(Hive::LocalMachine, "\\Software\\SumatraPDF", "Install_Dir"),
              "/opt/sumatra pdf");
    // The other hive is a separate file, so the same key there reads as nothing.
    EXPECT_EQ(registry.readString(Hive::CurrentUser, "\\Software\\SumatraPDF", "Install_Dir"),
              std::nullopt);
}

TEST_F(RegistryTest, WriteDwordCreatesTheStoreAndKeepsTheRest) {
    // With neither directory nor file present, the first write creates both; the key is stored
    // without its leading backslash.
    ASSERT_TRUE(
        registry.writeDword(Hive::CurrentUser, "\\Software\\SHIMA\\DVIOUT\\para0", "multi", 1));
    EXPECT_EQ(hiveText(Hive::CurrentUser), "[Software\\SHIMA\\DVIOUT\\para0]\ndword multi=1\n");

    dir.put("registry/HKCU.ini",
            "; fonts\n[Software\\Fonts]\nsz fonts=/usr/share/fonts\n\n"
            "[Software\\SHIMA\\DVIOUT\\para0]\ndword Multi=1\n");
    // This key has no leading backslash, has a trailing one and differs in case, yet it updates
    // the existing Multi line in place and keeps that line's spelling; the largest 32-bit value is
    // written in decimal.
    ASSERT_TRUE(registry.writeDword(Hive::CurrentUser, "Software\\shima\\dviout\\para0\\", "MULTI",
                                    4294967295u));
    // A new name under an existing key goes at the end of that section, before the blank line that
    // separates it from the next section.
    ASSERT_TRUE(registry.writeDword(Hive::CurrentUser, "\\Software\\Fonts", "count", 3));

    EXPECT_EQ(hiveText(Hive::CurrentUser),
              "; fonts\n[Software\\Fonts]\nsz fonts=/usr/share/fonts\ndword count=3\n\n"
              "[Software\\SHIMA\\DVIOUT\\para0]\ndword Multi=4294967295\n");
    // The unrelated string value survives both writes.
    EXPECT_EQ(registry.readString(Hive::CurrentUser, "\\Software\\Fonts", "fonts"),
              "/usr/share/fonts");
}

TEST_F(RegistryTest, FailedWriteReturnsFalse) {
    // The store's directory cannot be made below a plain file.
    PosixRegistry blocked(dir.put("file") + "/registry");
    EXPECT_FALSE(blocked.writeDword(Hive::CurrentUser, "\\Software\\X", "multi", 1));

    // The hive's file cannot be replaced when a directory stands in its place.
    std::filesystem::create_directories(dir / "registry/HKCU.ini");
    // A directory at the hive file's path keeps the write from replacing it.
    EXPECT_FALSE(registry.writeDword(Hive::CurrentUser, "\\Software\\X", "multi", 1));
}

TEST(RegistryFileTest, OddTextsSurviveARoundTrip) {
    // Percent escapes decode, with %25, %3D and %0A giving percent, equals and newline. The
    // section ends at the last closing bracket, so a bracket inside stays part of the key. Only
    // the first equals sign ends the name, so spaces around later ones stay in the value. A
    // percent without two hex digits, as in %zz, is kept literally, a second blank after the type
    // word becomes part of the name, and the untyped line yields nothing.
    RegistryFile file = RegistryFile::parse(
        "[a]b%25]\n"
        "sz odd%3Dname=two%0Alines = 100%25\n"
        "sz  leading blank=%zz stays\n"
        "not a value line\n");

    EXPECT_EQ(file.readString("a]b%", "odd=name"), "two\nlines = 100%");
    EXPECT_EQ(file.readString("a]b%", " leading blank"), "%zz stays");

    RegistryFile written;
    // Writing escapes percent, newline, carriage return and, in names, equals, but leaves a
    // closing bracket in a key as it is; parsing that text and writing again replaces the same
    // line rather than adding one.
    written.setDword("k]%\n", "x=%\r", 7);
    EXPECT_EQ(written.text(), "[k]%25%0A]\ndword x%3D%25%0D=7\n");
    RegistryFile again = RegistryFile::parse(written.text());
    again.setDword("k]%\n", "x=%\r", 8);
    EXPECT_EQ(again.text(), "[k]%25%0A]\ndword x%3D%25%0D=8\n");
}

// Each line keeps the end it was read with, whatever the writes; lines added end as the
// file's first line does.
TEST(RegistryFileTest, WritesKeepTheLineEndsOfTheFile) {
    struct Case {
        const char* text;
        const char* name;
        const char* written;
    };
    // Each case is written twice, so the second write, applied to the first one's output, must
    // give the same text. New lines copy the first line's ending, whether \r\r\n or a lone \r, and
    // get plain \n when the file has no line end at all; a last line without an ending gets the
    // file's ending once a line follows it.
    const Case cases[] = {
        {"# note\r\r\n", "x", "# note\r\r\n[k]\r\r\ndword x=2\r\r\n"},
        {"[k]\r\r\ndword x=1\r\r\n", "x", "[k]\r\r\ndword x=2\r\r\n"},
        {"[k]\r\ndword x=1\r\n", "y", "[k]\r\ndword x=1\r\ndword y=2\r\n"},
        {"[k]\rdword x=1\r", "x", "[k]\rdword x=2\r"},
        {"[k]\rdword x=1\r", "y", "[k]\rdword x=1\rdword y=2\r"},
        {"[k]\r\ndword x=1", "y", "[k]\r\ndword x=1\r\ndword y=2\r\n"},
        {"[other]", "x", "[other]\n[k]\ndword x=2\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        for (int write = 1; write <= 2; ++write) {
            RegistryFile file = RegistryFile::parse(text);
            file.setDword("k", c.name, 2);
            text = file.text();
            EXPECT_EQ(text, c.written)
                << "write " << write << " of " << ::testing::PrintToString(c.text);
        }
    }
}

TEST(RegistryFileTest, KeysAreFoundWhateverTheLineEnds) {
    // \r, \n, \r\n and \r\r\n all end a line, as does a leading lone \r, and a last line needs no
    // ending.
    for (const char* text : {"[k]\rsz a=b\r", "[k]\r\nsz a=b\r\n", "[k]\nsz a=b",
                             "[k]\r\r\nsz a=b\r\r\n", "\r[k]\r\rsz a=b"}) {
        EXPECT_EQ(RegistryFile::parse(text).readString("k", "a"), "b")
            << ::testing::PrintToString(text);
    }
}

TEST(RegistryDirectoryTest, FollowsTheUsersConfigurationDirectory) {
    {
        // Inside this block XDG_CONFIG_HOME is the base. After its guard restores the variable,
        // the outer guards unset it and set HOME, and the base falls back to HOME/.config.
        EnvironmentGuard config("XDG_CONFIG_HOME", "/home/u/cfg");
        EXPECT_EQ(PosixRegistry::defaultDirectory(), "/home/u/cfg/zuvevaraderi/registry");
    }
    EnvironmentGuard config("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentGuard home("HOME", "/home/u");
    EXPECT_EQ(PosixRegistry::defaultDirectory(), "/home/u/.config/zuvevaraderi/registry");
}

}  // namespace
}  // namespace zv
