#pragma once

#include <QJsonObject>
#include <QString>

// What a plug-in event says about the key it comes from: the action on the key (or on the
// multi-action item the event speaks for), the device, where the key sits and its settings.
// A key fills one per event and every event takes it whole, so no two of its strings can
// trade places at a call; each event adds only what is its own (a point, the knob's ticks,
// a title). Which members an event puts into its frame is the event's business: "dialRotate"
// carries no controller, the screen touches no action and no context.
struct PluginEventContext
{
    QString actionUUID;   // the action type id ("action")
    QString context;      // the placed action's id ("context")
    QString modelKey;     // the device's model key; with the serial number it gives "device"
    QString serialNumber;
    QString controller;   // "Keypad", "Knob", "Touch", ...
    QJsonObject settings; // never the text of a password action in the key's own events
    int column = 0;       // "coordinates"
    int row = 0;
    int state = 0;
    bool isInMultiAction = false;
    int width = 0;        // the item's size on a touch strip or screen; 0 takes it from the settings
    int height = 0;
};

// The title style that "titleParametersDidChange" reports.
struct PluginTitleParameters
{
    QString title;
    QString fontFamily;
    int fontSize = 0;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool showTitle = true;
    QString alignment;
    QString color; // "#rrggbb"
};
