#pragma once

#include <QColor>
#include <QString>

// The on-screen virtual device's layout and look, as stored in the settings group of the virtual device model.
struct VirtualTrevixConfig
{
    bool added = false;
    int rows = 2;             // 1..8
    int columns = 2;          // 1..8
    bool hideUnusedKeys = true;
    bool movable = true;
    QString hotKey = QStringLiteral("Ctrl+R");
    int keySize = 100;        // 50..100
    int opacity = 100;        // 10..100
    QColor backgroundColor = QColor(0x00, 0x00, 0xff);
    QColor borderColor = QColor(0xff, 0x00, 0x00);
};
