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

    // The device name the firmware upgrader is started with. Where rows of the upgrader's
    // table carry one of the model's USB ids: the tool name when it is one of theirs, else the
    // first one's name (the upgrader lists some models under another spelling). Otherwise the
    // tool name when a row admits it; empty when no row admits the model by ids or by name.
    static QString upgraderName(const QString &modelKey);
    // Whether the model can be updated from here (it has an upgrader name).
    static bool upgraderAdmits(const QString &modelKey);
};
