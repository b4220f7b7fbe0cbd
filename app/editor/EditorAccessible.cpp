/*
 * Registers, on the first call only, a factory that gives the editor control a bare editable-text
 * accessible while accessibility is inactive; for other objects, or once it is active, the factory
 * returns null and Qt's other factories decide.
 */
#include "app/editor/EditorAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1StringView>

#include "app/editor/EditorControl.h"

namespace zv {
namespace {

QAccessibleInterface* plainEditorInterface(const QString& className, QObject* object) {
    if (QAccessible::isActive() || !object->isWidgetType() ||
        className != QLatin1StringView(EditorControl::staticMetaObject.className())) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

}  // namespace

void installEditorAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(plainEditorInterface);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace zv
