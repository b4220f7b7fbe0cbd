/*
 * Turns two constant tables into the window's menu bar: buildMenus first creates every heading in
 * table order, recording each by component name, then walks the rows and adds to the named menu a
 * separator, a submenu or an action. A heading's parent and a row's menu must already be created
 * when they are looked up, since the map's at() throws std::out_of_range for an unknown name. Each
 * action runs its handler through the window's invoke with the action itself as sender, so one
 * handler can serve several rows by checking the sender's object name.
 */
#include "app/window/MenuTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <map>
#include <string>

namespace zv {

namespace {

using F = TEditor_F;

// Newas1 is created as a child of the File menu but not added to it; it appears only where its row
// in kRows places it.
constexpr auto kHeadings = std::to_array<MenuHeading>({
    {nullptr, "pdmenuFileNew", "&File"},
    {"pdmenuFileNew", "Newas1", "New as"},
    {nullptr, "Edit1", "&Edit"},
    {nullptr, "Options1", "&Options"},
    {nullptr, "View1", "Zadirede"},
    {nullptr, "Help1", "&Help"},
});

// A null component is a separator and a null caption places the submenu of that name; Open, Save
// and Find share handlers that tell their rows apart by the object names menuOpenEUCKR,
// menuSaveEucKR and menFind.
const auto kRows = std::to_array<MenuRow>({
    {"pdmenuFileNew", "menuNew", "&New", "", &F::menuNewClick},
    {"pdmenuFileNew", "Newas1", nullptr, "", nullptr},
    {"Newas1", "menuXoblivoir", "xoblivoir", "", &F::menuXoblivoirClick},
    {"Newas1", "menuBeamer", "Beamer", "", nullptr, false},
    {"pdmenuFileNew", nullptr, nullptr, "", nullptr},
    {"pdmenuFileNew", "UTF8Unicode1", "UTF-8 (Unicode)", "", nullptr},
    {"pdmenuFileNew", "Open2", " &Open", "Ctrl+O", &F::OpenFileClick},
    {"pdmenuFileNew", "menuSaveUTF8", " &Save", "Ctrl+S", &F::SaveasClick},
    {"pdmenuFileNew", nullptr, nullptr, "", nullptr},
    {"pdmenuFileNew", "EUCKRANSI1", "EUC-KR (ANSI)", "", nullptr},
    {"pdmenuFileNew", "menuOpenEUCKR", "Open", "", &F::OpenFileClick},
    {"pdmenuFileNew", "menuSaveEucKR", "Save", "", &F::SaveasClick},
    {"pdmenuFileNew", nullptr, nullptr, "", nullptr},
    {"pdmenuFileNew", "MenuPrint", "&Print", "", &F::MenuPrintClick},
    {"pdmenuFileNew", nullptr, nullptr, "", nullptr},
    {"pdmenuFileNew", "MenuExit", "e&Xit", "", &F::MenuExitClick},
    {"Edit1", "menuCopy", "&Copy", "", &F::menuCopyClick},
    {"Edit1", "Paste1", "&Paste", "", &F::Paste1Click},
    {"Edit1", "undo1", "&Undo", "Ctrl+Z", &F::undo1Click},
    {"Edit1", nullptr, nullptr, "", nullptr},
    {"Edit1", "menFind", "&Find", "Ctrl+F", &F::menFindClick},
    {"Edit1", "menSearchAgain", "&Search again", "F3", &F::menFindClick},
    {"Edit1", "menSearchandRepalce", "&Repalce", "Ctrl+R", &F::menSearchandRepalceClick},
    {"Edit1", nullptr, nullptr, "", nullptr},
    {"Edit1", "menRegex", "Regular expression", "", &F::menRegexClick},
    {"Options1", "menuFont", "&Font", "", &F::menuFontClick},
    {"View1", "MenuZadiredeQuickView", "&Quick view", "F5", &F::MenuZadiredeDoClick},
    {"View1", "MenuZadiredeCompileOnce", "Compile Once", "F6", &F::MenuZadiredeDoClick},
    {"View1", "MenuZadiredeViewPDF", "view PDF", "F7", &F::MenuZadiredeDoClick},
    {"View1", "menuZadiredeFin", "Finalize", "F8", &F::MenuZadiredeDoClick},
    {"View1", nullptr, nullptr, "", nullptr},
    {"View1", "MenuZadiredeFontcache", "font caching", "", nullptr, false},
    {"Help1", "menuAbout", "About", "", &F::menuAboutClick},
});

}  // namespace

std::span<const MenuHeading> menuHeadings() {
    return kHeadings;
}
std::span<const MenuRow> menuRows() {
    return kRows;
}

void buildMenus(QMenuBar& bar, TEditor_F& window) {
    std::map<std::string, QMenu*> menus;
    for (const MenuHeading& heading : kHeadings) {
        QMenu* menu = heading.parent ? new QMenu(heading.caption, menus.at(heading.parent))
                                     : bar.addMenu(heading.caption);
        menu->setObjectName(heading.component);
        menu->menuAction()->setObjectName(heading.component);
        menus[heading.component] = menu;
    }
    for (const MenuRow& row : kRows) {
        QMenu* menu = menus.at(row.menu);
        if (row.component == nullptr) {
            menu->addSeparator();
        } else if (row.caption == nullptr) {
            menu->addMenu(menus.at(row.component));  // a submenu takes its place here
        } else {
            QAction* action = menu->addAction(row.caption);
            action->setObjectName(row.component);
            // An empty shortcut text gives an empty key sequence, so the item has no key.
            action->setShortcut(QKeySequence(row.shortcut));
            action->setEnabled(row.enabled);
            if (row.handler != nullptr) {
                const TEditor_F::Handler handler = row.handler;
                // The window is the connection's context, so the connection ends with it; the
                // lambda copies the handler and keeps the action to pass on as sender.
                QObject::connect(action, &QAction::triggered, &window,
                                 [&window, handler, action] { window.invoke(handler, action); });
            }
        }
    }
}

}  // namespace zv
