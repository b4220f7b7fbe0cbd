/*
 * Table tests of the path helpers in both Windows and Posix styles. absolutePath joins a relative
 * path to the working directory and collapses "." and ".." segments. directoryPart, fileNamePart
 * and extensionOf split the path as written, without normalising. changeExtension and quotePath
 * are checked in their own tables.
 */
#include <gtest/gtest.h>

#include "outside/Paths.h"

namespace zv {
namespace {

// Only absolute is normalised; directory, fileName and extension are taken from path as written.
struct PathCase {
    PathStyle style;
    std::string cwd;
    std::string path;
    std::string absolute;
    std::string directory;
    std::string fileName;
    std::string extension;
};

class PathArithmetic : public testing::TestWithParam<PathCase> {};

TEST_P(PathArithmetic, DerivesEveryPart) {
    const PathCase& c = GetParam();
    EXPECT_EQ(absolutePath(c.style, c.cwd, c.path), c.absolute);
    EXPECT_EQ(directoryPart(c.style, c.path), c.directory);
    EXPECT_EQ(fileNamePart(c.style, c.path), c.fileName);
    EXPECT_EQ(extensionOf(c.style, c.path), c.extension);
}

constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

// ".." resolved from C:\w\sub gives C:\w\b.tex, but the directory part stays "..". "\root.tex"
// takes the drive of D:\w. Windows accepts forward slashes, but the absolute form uses
// backslashes. ".." above the root stops at C:\. Only the last dot of the file name counts, so
// y.tar.gz gives .gz and a dot in a folder name gives nothing. Posix treats a backslash as an
// ordinary name character.
INSTANTIATE_TEST_SUITE_P(
    WindowsAndPosix, PathArithmetic,
    testing::Values(
        PathCase{W, "C:\\w", "C:\\w\\a.tex", "C:\\w\\a.tex", "C:\\w", "a.tex", ".tex"},
        PathCase{W, "C:\\w", "a.tex", "C:\\w\\a.tex", "", "a.tex", ".tex"},
        PathCase{W, "C:\\w\\sub", "..\\b.tex", "C:\\w\\b.tex", "..", "b.tex", ".tex"},
        PathCase{W, "C:\\w", ".\\x\\.\\y.tar.gz", "C:\\w\\x\\y.tar.gz", ".\\x\\.", "y.tar.gz",
                 ".gz"},
        PathCase{W, "C:\\w", "C:\\a.tex", "C:\\a.tex", "C:\\", "a.tex", ".tex"},
        PathCase{W, "D:\\w", "\\root.tex", "D:\\root.tex", "\\", "root.tex", ".tex"},
        PathCase{W, "C:\\w", "C:/w/fwd.tex", "C:\\w\\fwd.tex", "C:/w", "fwd.tex", ".tex"},
        PathCase{W, "C:\\w", "C:\\my.dir\\noext", "C:\\my.dir\\noext", "C:\\my.dir", "noext", ""},
        PathCase{W, "C:\\w", "C:\\..\\..\\a", "C:\\a", "C:\\..\\..", "a", ""},
        PathCase{P, "/home/u", "/home/u/a.tex", "/home/u/a.tex", "/home/u", "a.tex", ".tex"},
        PathCase{P, "/home/u", "doc/../b.tex", "/home/u/b.tex", "doc/..", "b.tex", ".tex"},
        PathCase{P, "/home/u", "/a.tex", "/a.tex", "/", "a.tex", ".tex"},
        PathCase{P, "/home/u", "back\\slash.tex", "/home/u/back\\slash.tex", "", "back\\slash.tex",
                 ".tex"},
        PathCase{P, "/", "x.d/readme", "/x.d/readme", "x.d", "readme", ""}));

// An empty new extension removes the old one, a name with no extension gets the new one appended,
// and an empty path yields the extension alone.
TEST(ChangeExtension, ReplacesTheLastExtensionOrAppends) {
    EXPECT_EQ(changeExtension(W, "C:\\w\\a.b.tex", ".pdf"), "C:\\w\\a.b.pdf");
    EXPECT_EQ(changeExtension(W, "C:\\my.dir\\noext", ".pdf"), "C:\\my.dir\\noext.pdf");
    EXPECT_EQ(changeExtension(W, "C:\\w\\a.tex", ""), "C:\\w\\a");
    EXPECT_EQ(changeExtension(P, "", ".tex"), ".tex");
    EXPECT_EQ(changeExtension(P, "/x.d/readme", ".log"), "/x.d/readme.log");
}

// style defaults to Windows, so only the Posix rows name it.
struct QuoteCase {
    std::string path;
    std::string quoted;
    PathStyle style = W;
};

class QuotePath : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotePath, TrimsAndQuotesWhenNeeded) {
    EXPECT_EQ(quotePath(GetParam().style, GetParam().path), GetParam().quoted);
}

// Leading and trailing white space is trimmed first, so blank input gives an empty string. Quoting
// is triggered by an inner blank, tab or newline and by characters such as & | ; % ^ ` ( ) , = < >
// ! ' + ~ [ ] { }, but not by non-ASCII letters alone. A leading dash gets ".\" in Windows style
// or "./" in Posix style before any quoting, and only when no folder precedes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotePath,
    testing::Values(
        QuoteCase{"", ""}, QuoteCase{"  \t", ""}, QuoteCase{"C:\\w\\a.tex", "C:\\w\\a.tex"},
        QuoteCase{" C:\\w\\a.tex\r\n", "C:\\w\\a.tex"},
        QuoteCase{"C:\\my docs\\a.tex ", "\"C:\\my docs\\a.tex\""},
        QuoteCase{"\"C:\\my docs\\a.tex\"", "\"\"C:\\my docs\\a.tex\"\""},
        QuoteCase{"\"C:\\nodocs\\a.tex\"", "\"C:\\nodocs\\a.tex\""},
        QuoteCase{"/w/a&b.tex", "\"/w/a&b.tex\"", P}, QuoteCase{"a|b", "\"a|b\""},
        QuoteCase{"a;b", "\"a;b\""}, QuoteCase{"a%PATH%b", "\"a%PATH%b\""},
        QuoteCase{"a^b", "\"a^b\""}, QuoteCase{"a`b", "\"a`b\""}, QuoteCase{"a(1)", "\"a(1)\""},
        QuoteCase{"a,b=c", "\"a,b=c\""}, QuoteCase{"a<b>c", "\"a<b>c\""},
        QuoteCase{"x!y", "\"x!y\""}, QuoteCase{"o'k+~", "\"o'k+~\""},
        QuoteCase{"[a]{b}", "\"[a]{b}\""}, QuoteCase{"/w/한글 문서.tex", "\"/w/한글 문서.tex\"", P},
        QuoteCase{"/w/한글.tex", "/w/한글.tex", P}, QuoteCase{"a\tb.tex", "\"a\tb.tex\""},
        QuoteCase{"a\nb.tex", "\"a\nb.tex\""},
        // A name that starts with a dash is never taken for an option.
        QuoteCase{"-dash_and.dots-1.tex", ".\\-dash_and.dots-1.tex"},
        QuoteCase{"-x.tex", "./-x.tex", P}, QuoteCase{" -my doc.tex", "\"./-my doc.tex\"", P},
        QuoteCase{"/w/-x.tex", "/w/-x.tex", P}, QuoteCase{"C:\\w\\-x.tex", "C:\\w\\-x.tex"},
        QuoteCase{"dash-inside.tex", "dash-inside.tex", P}));

}  // namespace
}  // namespace zv
