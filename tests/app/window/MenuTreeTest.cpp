// The menu tree the user sees: captions, order, separators, shortcuts, disabled items.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "support/WindowFixture.h"

namespace zv::test {
namespace {

// One line per item: "caption", "caption [shortcut]", "caption (disabled)", "—" for a separator,
// "caption >" for a submenu followed by its items indented.
void describe(const QMenu& menu, const QString& indent, QStringList& out) {
    // The walk follows QMenu::actions() in order, so the output keeps the order the user sees.
    // Separators are actions too, which is why they are tested before anything else.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out << indent + "—";
        } else if (action->menu() != nullptr) {
            out << indent + action->text() + " >";
            describe(*action->menu(), indent + "  ", out);
        } else {
            QString line = indent + action->text();
            if (!action->shortcut().isEmpty()) {
                // QKeySequence::toString gives the portable form, such as "Ctrl+O", so the
                // expected list does not depend on the platform's native key names.
                line += " [" + action->shortcut().toString() + "]";
            }
            // The disabled mark comes after the shortcut, so an item that has both reads "caption
            // [key] (disabled)".
            if (!action->isEnabled()) {
                line += " (disabled)";
            }
            out << line;
        }
    }
}

TEST(MenuTree, IsTheDesignedTreeWithItsShortcuts) {
    WindowFixture f;
    f.start();
    QStringList tree;
    // Each menu bar action adds its caption unindented, and its items start at two spaces. The
    // walk dereferences top->menu(), so every menu bar action must carry a menu.
    for (QAction* top : f.window->menuBar()->actions()) {
        tree << top->text();
        describe(*top->menu(), "  ", tree);
    }
    // Captions are compared raw, with their ampersands. The three-space entries under the encoding
    // captions are captions that begin with a space, not a nested submenu: a submenu at that level
    // would have shown " >" and four-space items.
    const QStringList expected = {
        "&File",
        "  &New",
        "  New as >",
        "    xoblivoir",
        "    Beamer (disabled)",
        "  —",
        "  UTF-8 (Unicode)",
        "   &Open [Ctrl+O]",
        "   &Save [Ctrl+S]",
        "  —",
        "  EUC-KR (ANSI)",
        "  Open",
        "  Save",
        "  —",
        "  &Print",
        "  —",
        "  e&Xit",
        "&Edit",
        "  &Copy",
        "  &Paste",
        "  &Undo [Ctrl+Z]",
        "  —",
        "  &Find [Ctrl+F]",
        "  &Search again [F3]",
        "  &Repalce [Ctrl+R]",
        "  —",
        "  Regular expression",
        "&Options",
        "  &Font",
        "Zadirede",
        "  &Quick view [F5]",
        "  Compile Once [F6]",
        "  view PDF [F7]",
        "  Finalize [F8]",
        "  —",
        "  font caching (disabled)",
        "&Help",
        "  About",
    };
    // Comparing whole lists makes any added, removed, reordered or renamed item fail, and gtest
    // prints both lists.
    EXPECT_EQ(tree, expected);
}

TEST(MenuTree, ItemsCarryTheirComponentNames) {
    WindowFixture f;
    f.start();
    // Each name is matched literally against an action's objectName anywhere below the window, so
    // the names must keep their exact spelling and case.
    for (const char* component : {"menuNew",
                                  "menuXoblivoir",
                                  "menuBeamer",
                                  "Open2",
                                  "menuSaveUTF8",
                                  "menuOpenEUCKR",
                                  "menuSaveEucKR",
                                  "MenuPrint",
                                  "MenuExit",
                                  "menuCopy",
                                  "Paste1",
                                  "undo1",
                                  "menFind",
                                  "menSearchAgain",
                                  "menSearchandRepalce",
                                  "menRegex",
                                  "menuFont",
                                  "MenuZadiredeQuickView",
                                  "MenuZadiredeCompileOnce",
                                  "MenuZadiredeViewPDF",
                                  "menuZadiredeFin",
                                  "MenuZadiredeFontcache",
                                  "menuAbout"}) {
        // Streaming the name into the failure message shows which lookup failed.
        EXPECT_NE(f.window->findChild<QAction*>(component), nullptr) << component;
    }
}

}  // namespace
}  // namespace zv::test
