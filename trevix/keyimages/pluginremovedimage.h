#pragma once

#include <QByteArray>
#include <QImage>

// The picture a key shows when the plug-in of its action is missing for its device: a
// white question mark, carried as the base64 text of a PNG and decoded on each use.
class PluginRemovedImage
{
public:
    PluginRemovedImage() = delete;

    static QByteArray base64Text();
    static QImage image();
};
