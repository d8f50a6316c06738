#pragma once

// Scenes and plug-ins as a user's setup holds them, for the benchmarks of the start and of
// page changes: every key of a scene has a picture of its own in the scene's "Images" folder
// and a title, the scenes belong to several devices (serial numbers), and the plug-ins are
// Node.js programs that keep running until they are stopped.
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace RealScenes {

// The Tazmer pad: 8 columns by 4 rows of keys.
constexpr int kColumns = 8;
constexpr int kRows = 4;
constexpr int kKeys = kColumns * kRows;

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// A key picture as a user's icon is: 144 by 144, a colour of its own and a shape on it.
inline QByteArray picture(int seed)
{
    QImage image(144, 144, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 200, 220));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((seed * 91 + 120) % 360, 255, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(20 + seed % 30, 24, 80, 80 - seed % 20));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString coordinates(int key) { return QStringLiteral("%1,%2").arg(key % kColumns).arg(key / kColumns); }

// One scene's "Actions": every key a hotkey with a picture and a title; tag makes the
// pictures and titles of one scene or page differ from every other's.
inline QJsonObject keyActions(const QString &tag, int seed)
{
    QJsonObject actions;
    for (int key = 0; key < kKeys; ++key) {
        actions.insert(coordinates(key),
                       QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"},
                                   {"ActionID", QStringLiteral("%1-%2").arg(tag).arg(key)},
                                   {"Name", "Hotkey"},
                                   {"Settings", QJsonObject()},
                                   {"States", QJsonArray{QJsonObject{{"Image", QStringLiteral("key%1.png").arg((seed + key) % 64)},
                                                                     {"Title", QStringLiteral("%1 %2").arg(tag).arg(key)}}}},
                                   {"State", 0}});
    }
    return actions;
}

// The 64 pictures a scene folder's keys choose from (written once, copied into each scene).
inline const QList<QByteArray> &pictures()
{
    static const QList<QByteArray> all = [] {
        QList<QByteArray> list;
        for (int i = 0; i < 64; ++i)
            list.append(picture(i));
        return list;
    }();
    return all;
}

inline void writeSceneFolder(const QString &folder, const QJsonObject &manifest)
{
    writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson(QJsonDocument::Compact));
    for (int i = 0; i < pictures().size(); ++i)
        writeFile(folder + QStringLiteral("/Images/key%1.png").arg(i), pictures().at(i));
}

inline QString sceneFolderName(const QString &prefix, int index)
{
    return QStringLiteral("%1%2-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv").arg(prefix).arg(index, 4, 10, QLatin1Char('0'));
}

inline QJsonObject sceneManifest(const QString &name, const QString &modelKey, const QString &serial, const QString &tag,
                                 int seed)
{
    return QJsonObject{{"Actions", keyActions(tag, seed)}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", modelKey},
                       {"DeviceSerialNumber", serial},   {"Name", name},          {"Version", "1.0"}};
}

// count scenes below sceneRoot for the model, spread over the serial numbers in turn.
inline void writeScenes(const QString &sceneRoot, int count, const QString &modelKey, const QStringList &serials)
{
    for (int i = 0; i < count; ++i) {
        const QString tag = QStringLiteral("S%1").arg(i);
        writeSceneFolder(sceneRoot + QLatin1Char('/') + sceneFolderName(QStringLiteral("BENC"), i),
                         sceneManifest(QStringLiteral("Scene %1").arg(i), modelKey, serials.at(i % serials.size()), tag, i));
    }
}

// count Node.js plug-ins below pluginRoot, each with one action; their program waits until
// it is stopped, as a plug-in does that has nothing to say.
inline void writePlugins(const QString &pluginRoot, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("com.example.bench%1").arg(i);
        const QString folder = pluginRoot + QLatin1Char('/') + id + QStringLiteral(".polvekPlugin");
        const QJsonObject manifest{{"Name", QStringLiteral("Bench %1").arg(i)},
                                   {"Version", "1.0"},
                                   {"Category", "Bench"},
                                   {"CodePath", "plugin.js"},
                                   {"Actions", QJsonArray{QJsonObject{{"UUID", id + QStringLiteral(".action")},
                                                                      {"Name", "Act"},
                                                                      {"States", QJsonArray{QJsonObject()}}}}}};
        writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        writeFile(folder + QStringLiteral("/plugin.js"), "setInterval(() => {}, 60000);\n");
    }
}

} // namespace RealScenes
