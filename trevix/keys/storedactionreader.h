#pragma once

#include <QJsonValue>
#include <QString>

#include "model/actiondata.h"

// Reads one action record of a scene manifest ("Actions" entry) for a key. A record that
// is not an object, has a field of the wrong type, or names a type id in the built-in
// namespace that neither Trevix nor any plug-in knows is refused: the key stays empty and
// the warning says why. The manifest itself is left as it is, so nothing is lost until the
// user changes that key.
class StoredActionReader
{
public:
    struct Result
    {
        ActionData action;  // the empty record when refused
        bool accepted = false;
        QString warning;    // empty when accepted
    };

    static Result read(const QString &storageKey, const QJsonValue &stored);
};
