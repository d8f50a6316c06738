// Methods called by name: refused, however the name is spelled; functions and function objects
// pass (QMetaObject::invokeMethod(obj, "inComment") in a comment is no call).
void Calls::run(QObject *obj, const char *method, const std::function<void()> &step)
{
    QMetaObject::invokeMethod(obj, "onRefresh");
    QMetaObject::invokeMethod(obj,
                              "setValue", Qt::QueuedConnection, Q_ARG(int, 3));
    QMetaObject::invokeMethod(obj, QByteArray("onOther"));
    QMetaObject::invokeMethod(obj, method, Qt::DirectConnection);
    const char *slot = nullptr;
    slot = "onPicked";
    QMetaObject::invokeMethod(at(obj, 1), slot, Q_ARG(QPoint, QPoint()));
    QMetaObject::invokeMethod(obj, [obj] { obj->deleteLater(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(obj, step, Qt::QueuedConnection);
    QMetaObject::invokeMethod(obj, &QObject::deleteLater);
}
