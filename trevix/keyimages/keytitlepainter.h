#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QString>

class QPaintDevice;

// The look of one key title: the state's title style as the key reads it.
struct KeyTitleStyle
{
    QColor colour = Qt::white;
    QString family;
    int pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString alignment = QStringLiteral("bottom"); // "top", "middle" or "bottom"
    bool doubleSize = false;                      // the large title key of some models
};

// Draws a key title onto a picture: as an outlined text path (so it stays readable on any
// icon) or as plain text. The layout puts each line centred; "top" and "bottom" place the
// baselines by the font's height, anything else centres the block.
class KeyTitlePainter
{
public:
    // Which outline colour the path gets: the inverse of the text colour (device images)
    // or grey for dark text and black otherwise (the editor).
    enum class OutlineKind { Inverse, Editor };

    KeyTitlePainter() = delete;

    static void draw(QPaintDevice *device, const QString &text, const KeyTitleStyle &style, bool outline,
                     OutlineKind kind);
    static QFont titleFont(const QFont &base, const KeyTitleStyle &style);
    // The family itself when it is installed, else the application's default title family.
    static QString availableFamily(const QString &family);
    static QPainterPath textPath(const QRect &rect, QFont font, const QString &text, const QString &alignment,
                                 bool doubleSize);
    static QColor outlineColour(const QColor &title, OutlineKind kind);
    // Drops the kept title layers and outlined glyphs (cold-cache benchmarks).
    static void forgetCachedTitles();
};
