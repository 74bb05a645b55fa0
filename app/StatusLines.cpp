/*
 * Makes the widget appear to assistive technology as a status bar, through an accessibility
 * factory that the first instance constructed registers with Qt.
 */
#include "StatusLines.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace irrgarten {

namespace {

QAccessibleInterface* statusFactory(const QString& className, QObject* object)
{
    auto* lines = qobject_cast<StatusLines*>(object);
    // Null tells Qt that this factory does not handle the object, so its lookup goes on.
    if (!lines || className != QLatin1StringView(StatusLines::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(lines, QAccessible::StatusBar);
}

} // namespace

StatusLines::StatusLines(QWidget* parent) : QWidget(parent)
{
    // The static's initializer runs once per process, so later instances add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(statusFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace irrgarten
