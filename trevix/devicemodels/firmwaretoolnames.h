#pragma once

#include <QString>

// Names under which the firmware-upgrade program and the firmware information document
// know a model. "UnKnow" stands for a model without such a name.
class FirmwareToolNames
{
public:
    FirmwareToolNames() = delete;

    static QString unknownName() { return QStringLiteral("UnKnow"); }

    // The name the program hands to the upgrade tool: the table's name, else the model's
    // display name, else "UnKnow".
    static QString toolName(const QString &modelKey);

    // The plain table alone, without the display-name fallback.
    static QString plainToolName(const QString &modelKey);

    static bool canUpdateWithTool(const QString &modelKey);

    // Whether the firmware upgrader takes the model's tool name as a device to upgrade: a
    // model whose name no row of the upgrader's table admits cannot be updated from here.
    static bool upgraderAdmits(const QString &modelKey);
};
