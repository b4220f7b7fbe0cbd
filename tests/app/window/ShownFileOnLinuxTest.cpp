// The shown file on the real Linux backend: a file is known by its device and inode, whatever
// name leads to it, and a change written in place by another program is noticed.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "posix/TestScratch.h"
#include "support/LinuxWindowTest.h"
#include "support/ScriptedDialogs.h"

namespace zv::test {
namespace {

// A scratch tree where link is a directory symlink to work, so link/a.tex and work/a.tex name one
// file; the window runs on the POSIX platform against real files.
class ShownFileOnLinux : public LinuxWindowTest {
  protected:
    ShownFileOnLinux() {
        std::filesystem::create_directories(scratch / "work");
        std::filesystem::create_directory_symlink(scratch / "work", scratch / "link");
        std::filesystem::create_directories(scratch / "config/zuvevaraderi");
        scratch.put("config/zuvevaraderi/Zadirede.ini", "[TeXSystem]\nuserDefinedPDFViewer=\n");
        scratch.put("work/a.tex", "first");
        scratch.put("work/b.tex", "other");
        ui.attach(context, window);
    }

    // Queues file as the only answer to the next file dialog, then triggers the named action; a
    // misspelt action name leaves findChild returning null.
    void choose(const char* item, const std::string& file) {
        dialogs.fileChoices = {QString::fromStdString(file)};
        window.findChild<QAction*>(item)->trigger();
    }

    // Members are built in declaration order, after the base: posix must exist before context
    // takes its platform, and context before the window is given it.
    PosixPlatform posix{ui, console};
    EditorContext context{posix.platform(), dialogs, console};
    TEditor_F window{context};
};

TEST_F(ShownFileOnLinux, TheShownFileUnderAnotherNameIsNoOtherFile) {
    choose("Open2", scratch / "link/a.tex");
    // Saving under the work name of the file opened through link asks nothing, since both names
    // lead to one file.
    choose("menuSaveUTF8", scratch / "work/a.tex");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(readFile(scratch / "work/a.tex"),
              "\xEF\xBB\xBF"
              "first");

    // b.tex is another file: exactly one box, worded with the name as chosen, and b.tex keeps its
    // text because the save was not made.
    choose("menuSaveUTF8", scratch / "link/b.tex");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              scratch / "link/b.tex" + " exists and is not the file you are editing. Replace it?");
    EXPECT_EQ(readFile(scratch / "work/b.tex"), "other");
}

TEST_F(ShownFileOnLinux, AChangeWrittenInPlaceIsReadAgain) {
    choose("Open2", scratch / "work/a.tex");
    // The file is written over in place while shown; activation then reads it again with no box,
    // as nothing was typed.
    writeFile(scratch / "work/a.tex", "changed in place");
    window.FormActivate(nullptr);
    EXPECT_EQ(window.SynEditFile->utf8Text(), "changed in place");
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace zv::test
