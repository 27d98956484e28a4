#pragma once
// Installing an accessibility factory for one widget class: Qt asks every installed factory
// for each object it describes; this one answers for Widget (matched by its class name) with
// an Accessible made on the widget, and the factory is installed once per process.

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

template <class Widget, class Accessible>
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
        return new Accessible(static_cast<Widget*>(object));
    return nullptr;
}

template <class Widget, class Accessible>
void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFor<Widget, Accessible>);
        return true;
    }();
    (void)installed;
}
