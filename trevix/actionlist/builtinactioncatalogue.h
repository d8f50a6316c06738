#pragma once

#include <QString>
#include <QStringList>

struct ActionListModelLists;

// On which device models each built-in action type is offered. Every rule is keyed by the
// action type id, whichever built-in folder declares it.
class BuiltinActionCatalogue
{
public:
    // The device list of the type id; `known` tells whether a rule names it (an unnamed id
    // gets no list and is offered nowhere).
    static QStringList deviceList(const QString &typeId, const ActionListModelLists &lists, const QString &edition,
                                  bool *known = nullptr);
    // The list of the microphone action when it sits under the Toolbox category.
    static const QStringList &microphoneToolboxModels();
    // Models the Toolbox category adds to lists A, C and D.
    static const QStringList &toolboxExtraModels();
    // Models the OBS Studio category drops unless the plug-in is enabled for the device.
    static const QStringList &obsCategoryDisabledModels();
    // Every type id a rule names.
    static QStringList knownTypeIds();
    // Type ids that never get a row.
    static bool isSkipped(const QString &typeId);

    // `models` without any occurrence of `removed`.
    static QStringList without(QStringList models, const QStringList &removed);
};
