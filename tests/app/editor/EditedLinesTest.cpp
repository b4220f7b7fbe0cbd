// The edited lines followed through insertions and deletions of lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/editor/EditedLines.h"

namespace zv::test {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

struct Change {
    const char* name;
    std::function<void(EditedLines&)> apply;
    std::vector<int> expected;  // the marked lines 2, 5 and 9 afterwards
};

TEST(EditedLinesTest, FollowLineChanges) {
    const Change changes[] = {
        {"insert within a line", [](EditedLines& l) { l.inserted(5, 0); }, {2, 5, 9}},
        {"insert lines in a marked line", [](EditedLines& l) { l.inserted(5, 2); }, {2, 5, 11}},
        {"insert lines above all", [](EditedLines& l) { l.inserted(0, 1); }, {3, 6, 10}},
        {"delete within a line", [](EditedLines& l) { l.deleted(5, 0); }, {2, 5, 9}},
        {"join the next line", [](EditedLines& l) { l.deleted(4, 1); }, {2, 4, 8}},
        {"delete lines below", [](EditedLines& l) { l.deleted(6, 2); }, {2, 5, 7}},
        {"delete across two marks", [](EditedLines& l) { l.deleted(1, 8); }, {1}},
    };
    for (const Change& change : changes) {
        EditedLines lines;
        for (const int line : {2, 5, 9}) {
            lines.mark(line);
        }
        change.apply(lines);
        // -1 matches no marked line, so every mark is taken.
        EXPECT_THAT(lines.takeBesides(-1), ElementsAreArray(change.expected)) << change.name;
    }
}

TEST(EditedLinesTest, TakeBesidesKeepsTheCaretLine) {
    EditedLines lines;
    lines.mark(3);
    lines.mark(7);
    lines.mark(3);
    EXPECT_TRUE(lines.anyBesides(3));
    EXPECT_THAT(lines.takeBesides(3), ElementsAreArray({7}));
    EXPECT_FALSE(lines.anyBesides(3));
    EXPECT_THAT(lines.takeBesides(4), ElementsAreArray({3}));
    EXPECT_THAT(lines.takeBesides(4), IsEmpty());
}

}  // namespace
}  // namespace zv::test
