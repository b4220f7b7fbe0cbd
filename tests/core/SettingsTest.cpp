/*
 * Checks how a session reads and writes its settings file against a fake platform. Each test first
 * loads FakePlatform with a program path, an environment, folders, files and canned kpsewhich
 * answers. It then starts the SessionFixture and calls ReadTeXSystem through the fixture's tex
 * object. Assertions cover the returned TTeXSystem and what the fake recorded: file contents, read
 * counts, events, launches, message boxes and host lines. The fake must be set up before
 * fixture.start(), which is why the Settings constructor ends with that call and the location
 * tests build their own fixture. Parameterized suites cover how keys are parsed and where the file
 * lies under Windows and POSIX path styles.
 */
#include <algorithm>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "outside/Failure.h"
#include "support/SessionFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;

// The settings file in the VELT_BIN folder that the fixture creates; SettingsFileName falls back
// to it when no ini lies beside the program.
constexpr const char* kVeltIni = "C:\\velt\\Zadirede.ini";

class Settings : public testing::Test {
  protected:
    // The CRLF endings of the two kpsewhich answers are dropped, and path and file are joined with
    // a slash, giving C:/texlive/fonts/conf/fonts.conf as the tests expect.
    Settings() {
        fake.programPath_ = "C:\\Velt\\bin\\ZuveVaraderi.exe";
        fake.env["VELT_BIN"] = "C:\\velt";
        fake.addDirectory("C:\\velt");
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "C:/texlive/fonts/conf\r\n";
        fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf\r\n";
        fixture.start();
    }
    // A fresh record on each call, so repeated reads show the session's own kept state rather than
    // values left in the record.
    TTeXSystem read() {
        TTeXSystem record;
        fixture.tex->ReadTeXSystem(record);
        return record;
    }
    SessionFixture fixture;
    // A reference into fixture, which is declared first so it is constructed before this binds.
    FakePlatform& fake = fixture.fake;
};

// With no file, the first read writes exactly two keys under [TeXSystem] with CRLF line ends.
// UpdateURL, SystemName and SystemTitle come from defaults, not from the file.
TEST_F(Settings, NoSettingsFileWritesTheTwoDefaults) {
    TTeXSystem record = read();
    EXPECT_EQ(fake.contents(kVeltIni),
              "[TeXSystem]\r\nuserDefinedPDFViewer=\r\nPDFCloseWhenMakePDF=1\r\n");
    EXPECT_FALSE(record.IsTeXLive);
    EXPECT_EQ(record.UpdateURL, kUpdateUrl);
    EXPECT_EQ(record.PdfViewer, "");
    EXPECT_TRUE(record.ClosePdfOnBuild);
    EXPECT_EQ(record.SystemName, "Zorb2008");
    EXPECT_EQ(record.SystemTitle, "Velt Collection 2008");
    EXPECT_EQ(record.FontConfigFile, "C:/texlive/fonts/conf/fonts.conf");
}

// forget() follows the setup so that the events checked below belong to the read alone. No write
// may appear when both keys exist, whatever their values.
TEST_F(Settings, PresentKeysAreNeverWrittenAgain) {
    fake.addFile(kVeltIni, "[TeXSystem]\r\nuserDefinedPDFViewer=\r\nPDFCloseWhenMakePDF=0\r\n");
    fixture.forget();
    TTeXSystem record = read();
    EXPECT_FALSE(record.ClosePdfOnBuild);
    for (const std::string& event : fake.events) {
        EXPECT_FALSE(event.starts_with("write")) << event;
    }
}

// The file is read anew on every ReadTeXSystem rather than kept, so the count goes from 1 to 2.
TEST_F(Settings, EachReadTakesTheFileOnce) {
    fake.addFile(kVeltIni,
                 "[TeXSystem]\r\nuserDefinedPDFViewer=x\r\nPDFCloseWhenMakePDF=0\r\n"
                 "UpdateURL=u\r\n[zorbupdate]\r\nUpdateURL=http://u\r\n");
    read();
    EXPECT_EQ(fake.reads[kVeltIni], 1);
    read();
    EXPECT_EQ(fake.reads[kVeltIni], 2);
}

// The program's folder name is matched regardless of case. It outweighs InstalledSystem=MiKTeX in
// the file, and UpdateURL then becomes kTeXLiveHelpUrl.
TEST_F(Settings, TeXLiveInTheProgramPathInAnyCase) {
    fake.programPath_ = "C:\\texLIVE\\bin\\ZuveVaraderi.exe";
    fake.addFile(kVeltIni, "[TeXSystem]\r\nInstalledSystem=MiKTeX\r\n");
    TTeXSystem record = read();
    EXPECT_TRUE(record.IsTeXLive);
    EXPECT_EQ(record.UpdateURL, kTeXLiveHelpUrl);
}

struct KeyCase {
    std::string file;
    bool isTeXLive;
    bool closePdf;
    std::string updateUrl;
};

// Reuses the Settings fixture, whose program folder C:\Velt\bin names no TeX Live, so only the
// file's keys can set IsTeXLive.
class SettingsKeys : public Settings, public testing::WithParamInterface<KeyCase> {};

TEST_P(SettingsKeys, ReadFromTheFile) {
    fake.addFile(kVeltIni, GetParam().file);
    TTeXSystem record = read();
    EXPECT_EQ(record.IsTeXLive, GetParam().isTeXLive);
    EXPECT_EQ(record.ClosePdfOnBuild, GetParam().closePdf);
    EXPECT_EQ(record.UpdateURL, GetParam().updateUrl);
}

// InstalledSystem=texlive sets IsTeXLive, but "TeX Live" does not. PDFCloseWhenMakePDF is false
// only for 0; 1, no and empty all give true. An UpdateURL under [TeXSystem] alone gives an empty
// URL. A [zorbupdate] URL is taken when [TeXSystem] also has the key, while on its own it leaves
// kUpdateUrl.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsKeys,
    testing::Values(KeyCase{"[TeXSystem]\r\nInstalledSystem=texlive\r\n", true, true,
                            kTeXLiveHelpUrl},
                    KeyCase{"[TeXSystem]\r\nInstalledSystem=TeX Live\r\n", false, true, kUpdateUrl},
                    KeyCase{"[TeXSystem]\r\nPDFCloseWhenMakePDF=0\r\n", false, false, kUpdateUrl},
                    KeyCase{"[TeXSystem]\r\nPDFCloseWhenMakePDF=1\r\n", false, true, kUpdateUrl},
                    KeyCase{"[TeXSystem]\r\nPDFCloseWhenMakePDF=no\r\n", false, true, kUpdateUrl},
                    KeyCase{"[TeXSystem]\r\nPDFCloseWhenMakePDF=\r\n", false, true, kUpdateUrl},
                    KeyCase{"[TeXSystem]\r\nUpdateURL=x\r\n", false, true, ""},
                    KeyCase{"[TeXSystem]\r\nUpdateURL=x\r\n[zorbupdate]\r\nUpdateURL=http://u\r\n",
                            false, true, "http://u"},
                    KeyCase{"[zorbupdate]\r\nUpdateURL=http://u\r\n", false, true, kUpdateUrl}));

// SettingsFileName is recomputed from the current program path on each call. An ini in
// plugins\config beside the program wins over kVeltIni. After the move to a folder without one it
// falls back to kVeltIni. An ini named after the program (Editor.ini beside Editor.exe) is then
// taken.
TEST_F(Settings, FileIsFoundBesideTheProgramFirst) {
    fake.addFile("C:\\Velt\\bin\\plugins\\config\\Zadirede.ini");
    EXPECT_EQ(fixture.tex->SettingsFileName(), "C:\\Velt\\bin\\plugins\\config\\Zadirede.ini");
    fake.programPath_ = "C:\\tools\\zadirede\\Editor.exe";
    EXPECT_EQ(fixture.tex->SettingsFileName(), kVeltIni);
    fake.addFile("C:\\tools\\zadirede\\Editor.ini");
    EXPECT_EQ(fixture.tex->SettingsFileName(), "C:\\tools\\zadirede\\Editor.ini");
}

// Both reads fall back to defaults and no file appears. The host gets a single line across the two
// reads, not one per read.
TEST_F(Settings, UnwritableLocationUsesTheDefaultsAndSaysSoOnce) {
    fake.setUnwritable("C:\\velt");
    TTeXSystem first = read();
    TTeXSystem second = read();
    for (const TTeXSystem& record : {first, second}) {
        EXPECT_EQ(record.PdfViewer, "");
        EXPECT_TRUE(record.ClosePdfOnBuild);
        EXPECT_EQ(record.SystemName, "Zorb2008");
    }
    EXPECT_FALSE(fake.hasFile(kVeltIni));
    EXPECT_THAT(fixture.hostLines(),
                ElementsAre("10 Unable to write to C:\\velt\\Zadirede.ini; the settings' "
                            "defaults are used"));
}

// A file that exists but cannot be read yields defaults and is left untouched: no write event
// occurs.
TEST_F(Settings, UnreadableFileIsNeverOverwritten) {
    fake.addFile(kVeltIni, "[TeXSystem]\r\nuserDefinedPDFViewer=C:\\pdf.exe\r\n");
    fake.setUnreadable(kVeltIni);
    TTeXSystem record = read();
    EXPECT_TRUE(record.ClosePdfOnBuild);
    EXPECT_EQ(record.SystemName, "Zorb2008");
    for (const std::string& event : fake.events) {
        EXPECT_FALSE(event.starts_with("write")) << event;
    }
}

// The first read asks kpsewhich twice. Later reads launch nothing and only check that the kept
// file exists: "" while it is absent, the path once it is added. So there are two captured
// launches over three reads.
TEST_F(Settings, FontConfigPathIsAskedForOnceAndCheckedAfterwards) {
    EXPECT_EQ(read().FontConfigFile, "C:/texlive/fonts/conf/fonts.conf");
    EXPECT_EQ(read().FontConfigFile, "");
    fake.addFile("C:/texlive/fonts/conf/fonts.conf");
    EXPECT_EQ(read().FontConfigFile, "C:/texlive/fonts/conf/fonts.conf");
    int captures = 0;
    for (const Launch& launch : fake.launches) {
        captures += launch.kind == Launch::Kind::Captured;
    }
    EXPECT_EQ(captures, 2);
    EXPECT_EQ(fixture.tex->FontConfigFile, "C:/texlive/fonts/conf/fonts.conf");
}

// A failed lookup is not kept for the run: the next read asks again, without the message boxes
// of a kpsewhich that cannot be started a second time.
TEST_F(Settings, FailedKpsewhichIsAskedAgainAtTheNextRead) {
    // Kept so the canned answers can be restored for the last phase.
    const auto saved = fake.captureOutputs;
    // With no canned outputs, both captures of the first read fail, one message box each.
    fake.captureOutputs.clear();
    EXPECT_EQ(read().FontConfigFile, "");
    EXPECT_THAT(fixture.boxTexts(),
                ElementsAre("CreateProcess() failed: 2", "CreateProcess() failed: 2"));
    EXPECT_EQ(fixture.tex->FontConfigFile, "");

    // An empty FONTCONFIG_PATH answer also gives "", and this second failure shows no new box: the
    // count stays at 2.
    fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "\r\n";
    fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf\r\n";
    EXPECT_EQ(read().FontConfigFile, "");
    EXPECT_EQ(fake.boxes.size(), 2u);

    // Six capture events over three reads, two per read, show that each failed or empty lookup was
    // asked again.
    fake.captureOutputs = saved;
    EXPECT_EQ(read().FontConfigFile, "C:/texlive/fonts/conf/fonts.conf");
    EXPECT_EQ(fixture.tex->FontConfigFile, "C:/texlive/fonts/conf/fonts.conf");
    const auto captures =
        std::count_if(fake.events.begin(), fake.events.end(),
                      [](const std::string& e) { return e.starts_with("capture"); });
    EXPECT_EQ(captures, 6);
    // The value is now kept, so this read launches nothing. The first read's failed starts logged
    // capture events but no launches, which leaves four launches.
    read();
    EXPECT_EQ(fake.launches.size(), 4u);  // kept from then on: two answered reads of two lookups
    EXPECT_EQ(fake.boxes.size(), 2u);
}

// Where the settings file lies when none exists beside the program, and that the first read
// creates it there.
struct LocationCase {
    PathStyle style;
    std::map<std::string, std::string> env;
    // The fake's account home, taken on POSIX when HOME is unset; a set HOME wins over it, as the
    // fourth case shows.
    std::string accountHome;
    std::string expected;
};

// No Settings fixture here: each case builds its own SessionFixture in its path style.
class SettingsLocation : public testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocation, FollowsVeltBinThenTheUsersFolders) {
    const LocationCase& c = GetParam();
    SessionFixture fixture{c.style};
    FakePlatform& fake = fixture.fake;
    bool windows = c.style == PathStyle::Windows;
    fake.programPath_ = windows ? "C:\\Velt\\bin\\ZuveVaraderi.exe" : "/opt/tex/bin/zuvevaraderi";
    fake.env = c.env;
    fake.home = c.accountHome;
    // Only a non-empty VELT_BIN gets its folder, so the empty VELT_BIN of the /cfg case acts as
    // unset.
    if (auto velt = c.env.find("VELT_BIN"); velt != c.env.end() && !velt->second.empty()) {
        fake.addDirectory(velt->second);  // the distribution's folder exists
    }
    // The current directory is a documents folder that none of the expected locations lies under,
    // so it is never chosen.
    std::string documents = windows ? "C:\\w\\docs" : "/w/docs";
    fake.addDirectory(documents);
    fake.setCurrentDirectory(documents);
    fixture.start();
    EXPECT_EQ(fixture.tex->SettingsFileName(), c.expected);
    TTeXSystem record;
    fixture.tex->ReadTeXSystem(record);  // creates the file, and its folder when needed
    EXPECT_TRUE(fake.hasFile(c.expected));
}

// On Windows the order is an existing VELT_BIN folder, then APPDATA\zuvevaraderi, then the drive
// root. On POSIX, VELT_BIN comes first with no doubled slash after its trailing one. Then
// XDG_CONFIG_HOME/zuvevaraderi wins over HOME/.config/zuvevaraderi, then the account home, and
// with neither the root /.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLocation,
    testing::Values(
        LocationCase{PathStyle::Windows, {{"VELT_BIN", "C:\\velt"}}, "", kVeltIni},
        LocationCase{PathStyle::Windows,
                     {{"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}},
                     "",
                     "C:\\Users\\u\\AppData\\Roaming\\zuvevaraderi\\Zadirede.ini"},
        LocationCase{PathStyle::Windows, {}, "", "C:\\Zadirede.ini"},
        LocationCase{PathStyle::Posix,
                     {{"HOME", "/home/u"}},
                     "/home/pw",
                     "/home/u/.config/zuvevaraderi/Zadirede.ini"},
        LocationCase{PathStyle::Posix,
                     {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"VELT_BIN", ""}},
                     "",
                     "/cfg/zuvevaraderi/Zadirede.ini"},
        LocationCase{PathStyle::Posix,
                     {{"HOME", "/home/u"}, {"VELT_BIN", "/usr/local/velt/bin/"}},
                     "",
                     "/usr/local/velt/bin/Zadirede.ini"},
        LocationCase{
            PathStyle::Posix, {}, "/home/pw", "/home/pw/.config/zuvevaraderi/Zadirede.ini"},
        LocationCase{PathStyle::Posix, {{"HOME", ""}}, "", "/Zadirede.ini"}));

}  // namespace
}  // namespace zv::test
