#pragma once

#include "keys/kxactioncanvaslabel.h"

#include <QMetaObject>

// The key the inspector's icon preview shows, null when the inspector or the key is missing.
// The panel answers through its meta-object, so the pickers sit below it and need not
// include it.
inline KXActionCanvasLabel *inspectedKey(const QObject *inspector)
{
    if (!inspector)
        return nullptr;
    QObject *key = nullptr;
    QMetaObject::invokeMethod(const_cast<QObject *>(inspector), "inspectedKeyObject", Qt::DirectConnection,
                              Q_RETURN_ARG(QObject *, key));
    return qobject_cast<KXActionCanvasLabel *>(key);
}
