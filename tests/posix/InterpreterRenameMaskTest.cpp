// The new name `ren` builds from the old one by a mask with wildcards.
#include <gtest/gtest.h>

#include "outside/posix/interpreter/InterpreterRenameMask.h"

namespace zv::posix {
namespace {

struct MaskCase {
    std::string name;
    std::string mask;
    std::string result;
};

class RenameMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RenameMask, BuildsTheNewNameFromTheOldOne) {
    EXPECT_EQ(renamedByMask(GetParam().name, GetParam().mask), GetParam().result)
        << GetParam().name << " by " << GetParam().mask;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenameMask,
    ::testing::Values(
        // "*." takes the name through its last dot, or all of it and then the dot.
        MaskCase{"UPPER.PNG", "*.bak", "UPPER.bak"}, MaskCase{"a.b.c", "*.bak", "a.b.bak"},
        MaskCase{"abc", "*.txt", "abc.txt"}, MaskCase{"thesis.tex", "*.", "thesis"},
        // A literal character or '?' steps over one character, but never over a dot.
        MaskCase{"1234567.txt", "A?Z*", "A2Z4567.txt"}, MaskCase{"1.txt", "A?Z*", "AZ.txt"},
        MaskCase{"1", "A?Z*", "AZ"}, MaskCase{"a.b", "?????.?????", "a.b"},
        MaskCase{"B-0.pdf", "??.*", "B-.pdf"}, MaskCase{"figure.eps", "??g.*", "fig.eps"},
        // '*' at the end or before another wildcard takes the rest.
        MaskCase{"report.tex", "*", "report.tex"}, MaskCase{"report.tex", "*?x", "report.texx"},
        // "*c" goes through the last c, with its letter case, or takes all and puts c.
        MaskCase{"report.tex", "*t.log", "report.t.log"},
        MaskCase{"Report.TEX", "*x.log", "Report.TEXx.log"},
        // A dot without '*' skips through the name's next dot.
        MaskCase{"a.b.c", "x.*", "x.b.c"}, MaskCase{"abc", "?.*", "a"},
        // Characters, not bytes: a Korean syllable is taken or skipped whole.
        MaskCase{"한글.tex", "?.pdf", "한.pdf"}, MaskCase{"한글.tex", "x*", "x글.tex"},
        // Dots and blanks at the end go; nothing may be left.
        MaskCase{"a.tex", "* .", "a.tex"}, MaskCase{"UPPER.bak", "..?", ""}));

TEST(RenameMaskWildcards, AreStarAndQuestionMark) {
    EXPECT_TRUE(hasWildcards("*.bak"));
    EXPECT_TRUE(hasWildcards("a?"));
    EXPECT_FALSE(hasWildcards("B.pdf"));
}

}  // namespace
}  // namespace zv::posix
