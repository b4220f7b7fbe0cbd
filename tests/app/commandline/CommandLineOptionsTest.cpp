// The command line read before any window: the files it names, --help and --version answered,
// and every other option refused with status 2.
#include "app/commandline/CommandLineOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace zv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// What one readCommandLine call gave back: the parsed line and everything it wrote to each stream.
struct Read {
    CommandLine line;
    std::string out;
    std::string err;
};

Read read(std::vector<std::string> arguments) {
    // Puts the program name first, in argv[0]'s place, so the cases list only the arguments after
    // it.
    arguments.insert(arguments.begin(), "zuvevaraderi");
    std::ostringstream out;
    std::ostringstream err;
    CommandLine line = readCommandLine(arguments, out, err);
    return {std::move(line), out.str(), err.str()};
}

struct GoingOn {
    std::vector<std::string> arguments;
    std::vector<std::string> files;
};

TEST(CommandLineOptions, FilesAndTheGotoPlaceGoOnToTheEditorSilently) {
    // The cases show that "--" ends option reading, so later dashed names such as "-a.tex" or
    // "--help" become files. An empty argument and "./-a.tex" pass as files. --goto takes the next
    // argument, or none, without it becoming a file, and arguments after that place are files
    // again.
    const std::vector<GoingOn> cases = {
        {{}, {}},
        {{"a.tex"}, {"a.tex"}},
        {{"a.tex", "b.tex"}, {"a.tex", "b.tex"}},
        {{""}, {""}},
        {{"./-a.tex"}, {"./-a.tex"}},
        {{"--", "-a.tex"}, {"-a.tex"}},
        {{"--", "--help", "--"}, {"--help", "--"}},
        {{"a.tex", "--", "-"}, {"a.tex", "-"}},
        // The place after --goto is the --goto command's to check, whatever it looks like.
        {{"--goto", "-a.tex:3"}, {}},
        {{"--goto", "--version"}, {}},
        {{"--goto"}, {}},
        {{"--goto", "a.tex:3", "more"}, {"more"}},
    };
    for (const GoingOn& c : cases) {
        const Read r = read(c.arguments);
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // An unset exitStatus means start-up goes on to the editor.
        EXPECT_FALSE(r.line.exitStatus.has_value());
        EXPECT_EQ(r.line.files, c.files);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

// --help wins over a file before it and over an unknown option after it: status 0, with the usage
// on standard output only.
TEST(CommandLineOptions, HelpNamesTheUsesAndEnds) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"a.tex", "--help"}, {"--help", "--bogus"}}) {
        const Read r = read(arguments);
        ASSERT_EQ(r.line.exitStatus, 0);
        EXPECT_THAT(r.out, HasSubstr("Usage: zuvevaraderi [FILE]\n"));
        EXPECT_THAT(r.out, HasSubstr("zuvevaraderi --goto FILE:LINE\n"));
        EXPECT_THAT(r.out, HasSubstr("--version"));
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLineOptions, VersionIsOneLineAndEnds) {
    const Read r = read({"--version"});
    ASSERT_EQ(r.line.exitStatus, 0);
    // MatchesRegex must match the whole output, so the version is exactly one line of three
    // dot-separated numbers.
    EXPECT_THAT(r.out, MatchesRegex("zuvevaraderi [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    EXPECT_EQ(r.err, "");
}

// Short options, a lone "-", "=" forms of known options and wrong letter case all count as
// unknown. An unknown option before --help still ends with status 2, unlike --help before one.
TEST(CommandLineOptions, AnyOtherOptionIsRefusedWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {"-x"},
        {"--bogus"},
        {"-"},
        {"a.tex", "-v"},
        {"-h"},
        {"--help=all"},
        {"--goto=a:1"},
        {"-platform", "offscreen"},
        {"--bogus", "--help"},
        {"--Version"},
    };
    for (const auto& arguments : cases) {
        const Read r = read(arguments);
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(r.line.exitStatus, 2);
        EXPECT_THAT(r.err, HasSubstr("zuvevaraderi: unknown option '"));
        EXPECT_THAT(r.err, HasSubstr("zuvevaraderi --help"));
        EXPECT_EQ(r.out, "");
    }
}

// --goto after a file is refused with status 2 instead of being read as the goto command.
TEST(CommandLineOptions, GotoOnlyComesFirst) {
    const Read r = read({"a.tex", "--goto", "b.tex:3"});
    EXPECT_EQ(r.line.exitStatus, 2);
    EXPECT_THAT(r.err, HasSubstr("--goto comes first"));
}

}  // namespace
}  // namespace zv::test
