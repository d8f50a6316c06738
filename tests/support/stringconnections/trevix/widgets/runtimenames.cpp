// Methods called or connected by a name made at run time, refused; typed calls pass.
#include "widgets/runtimenames.h"

// The # operator makes the string in the preprocessor: CALL_BY_NAME(obj, onRefresh) shows a bare
// identifier where it is used, yet invokeMethod receives "onRefresh".
#define CALL_BY_NAME(object, method) QMetaObject::invokeMethod(object, #method)
#define NAME_OF(method) #method
// The same operator with no method behind it: PUT(index) inserts the value of index under the key
// "index".
#define PUT(field) data.insert(QStringLiteral(#field), field)

void RuntimeNames::run(QObject *obj, const QString &name, const std::string &other, int index)
{
    QMetaObject::invokeMethod(obj, name.toLatin1().constData());
    QMetaObject::invokeMethod(obj, qPrintable(name), Qt::QueuedConnection);
    QMetaObject::invokeMethod(obj, other.c_str());
    QMetaObject::invokeMethod(obj, m_slotName);
    QMetaObject::invokeMethod(obj, NAME_OF(onRefresh));
    // indexOfMethod compares whole normalized signatures, hence the parentheses that the names
    // given to invokeMethod lack.
    const int found = obj->metaObject()->indexOfMethod(QMetaObject::normalizedSignature("onRefresh()"));
    obj->metaObject()->method(found).invoke(obj, Qt::QueuedConnection);
    const QMetaMethod slot = obj->metaObject()->method(index);
    slot.invoke(obj);
    QMetaObject::connectSlotsByName(this);
    connect(obj, name.toLatin1().constData(), this, m_slotName.constData());
    // The leading "2" is the mark SIGNAL() puts before a signature: "done()" becomes "2done()".
    QObject::connect(obj, QByteArray("2" + name.toLatin1()), this, m_slotName);
    QMetaObject::connect(obj, index, this, index);
    QTimer::singleShot(0, obj, m_slotName.constData());
    CALL_BY_NAME(obj, onRefresh);
    // m_next is a std::function, so this overload calls it without looking up a name.
    QMetaObject::invokeMethod(obj, m_next, Qt::QueuedConnection);
    QMetaObject::invokeMethod(obj, &RuntimeNames::deleteLater);
    connect(obj, &QObject::destroyed, this, &RuntimeNames::onGone);
    connect(obj, qOverload<QObject *>(&QObject::destroyed), this, [] {});
    connect(watcher, &QFutureWatcher<QString>::finished, this, &RuntimeNames::onGone);
    QTimer::singleShot(0, this, m_next);
    std::invoke(m_next);
    m_handlers.invoke(index);
    QJsonObject data;
    PUT(index);
    // A member of m_page's own class that shares its name with QMetaObject's static function.
    m_page->invokeMethod("pageFunction", QVariantList());
}
