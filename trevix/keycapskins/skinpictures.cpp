#include "keycapskins/skinpictures.h"

#include "deviceview/kxdevicedisplaywidget.h"

#include <QDir>

#include <algorithm>

bool myCompareFileNames(const QFileInfo &a, const QFileInfo &b)
{
    return KXDeviceDisplayWidget::compareFileNames(a, b);
}

QFileInfoList listSkinPictures(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QFileInfoList pictures = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(pictures.begin(), pictures.end(), myCompareFileNames);
    return pictures;
}

void KeyStylePlacer::reset()
{
    m_wideKeyCount = 0;
    m_lastSentPath.clear();
}

KeyStylePlacer::Placement KeyStylePlacer::place(const QString &path, int a, bool eighteenPerPage, quint8 setCode)
{
    Placement placement;
    if (setCode == kKeyboardSet) {
        if ((m_lastSentPath.contains(QLatin1String("_2")) && path.contains(QLatin1String("_4")))
            || (m_lastSentPath.contains(QLatin1String("_7")) && path.contains(QLatin1String("_9"))))
            ++m_wideKeyCount;
        m_lastSentPath = path;
        placement.page = a >= 11 ? 1 : 0;
        placement.position = quint8(((a + m_wideKeyCount) % 13) + 1);
        return placement;
    }
    const int perPage = eighteenPerPage ? 18 : 15;
    placement.page = a >= perPage ? 1 : 0;
    placement.position = quint8((a % perPage) + 1);
    return placement;
}
