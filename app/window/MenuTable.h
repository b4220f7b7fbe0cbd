// The window's menu tree as one table: each row names its menu, its component, its caption, its
// shortcut, its handler and whether it is enabled. The menus are built from it, so the tree, the
// keys and the handlers can be read in one place.
#pragma once

#include <span>

#include "app/window/Editor_U.h"

class QMenuBar;

namespace zv {

struct MenuRow {
    const char* menu;       // component of the menu (or submenu) the row belongs to
    const char* component;  // the item's component name; nullptr for a separator line
    const char* caption;
    const char* shortcut;        // in QKeySequence's portable text; "" for none
    TEditor_F::Handler handler;  // nullptr: no action
    bool enabled = true;
};

struct MenuHeading {
    const char* parent;  // nullptr for a menu of the menu bar
    const char* component;
    const char* caption;
};

std::span<const MenuHeading> menuHeadings();
std::span<const MenuRow> menuRows();

// Builds the menus into `bar`; every item is a QAction named after its component.
void buildMenus(QMenuBar& bar, TEditor_F& window);

}  // namespace zv
