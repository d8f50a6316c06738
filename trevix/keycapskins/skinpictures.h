#pragma once

#include <QFileInfo>
#include <QFileInfoList>
#include <QString>

// The pictures of a skin or style folder and where each one lands on the device.

// True when a comes before b in natural order (digit runs compared as numbers, then the
// names); the order of the view's pack pictures.
bool myCompareFileNames(const QFileInfo &a, const QFileInfo &b);

// The regular, not hidden files directly in the folder, in natural order; empty when the
// folder is missing.
QFileInfoList listSkinPictures(const QString &folder);

// Page and position of one key-style picture on a Lorva pad. The keyboard set (0x1F) moves
// its later pictures one place on after each wide key: a "_4" picture after a "_2" one, or a
// "_9" after a "_7". One placer per transfer.
class KeyStylePlacer
{
public:
    static constexpr quint8 kNumberSet = 0x11;
    static constexpr quint8 kKeyboardSet = 0x1F;
    static constexpr quint8 kCalculatorSet = 0xFF;

    struct Placement
    {
        quint8 page = 0;
        quint8 position = 1;
    };

    void reset();
    // a: the picture's running number in its set.
    Placement place(const QString &path, int a, bool eighteenPerPage, quint8 setCode);

    int wideKeyCount() const { return m_wideKeyCount; }

private:
    int m_wideKeyCount = 0;
    QString m_lastSentPath;
};
