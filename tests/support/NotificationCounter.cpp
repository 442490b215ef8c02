/*
 * The constructor walks each object's meta-object and connects its signals to one counting slot.
 */
#include "support/NotificationCounter.h"

#include <QMetaMethod>

NotificationCounter::NotificationCounter(const std::vector<const QObject*>& objects) {
    const QMetaMethod counter = metaObject()->method(metaObject()->indexOfSlot("notified()"));
    for (const QObject* object : objects) {
        const QMetaObject* type = object->metaObject();
        // The object's own signals, not QObject's (destroyed, objectNameChanged).
        for (int i = QObject::staticMetaObject.methodCount(); i < type->methodCount(); ++i) {
            const QMetaMethod method = type->method(i);
            // The slot takes no arguments, so it fits a signal of any signature; an object listed
            // twice counts twice.
            if (method.methodType() == QMetaMethod::Signal)
                connect(object, method, this, counter);
        }
    }
}
