// A fresh data folder: the window's start installs the selected device's default scenes from
// the default-data tree before the current scene is loaded.
#include "mainwindowfixture.h"
#include "rawzip.h"

#include "devicemodels/utilities_devicemodels.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

void writeDefaultScene(const QString &folder, const QString &file, const QString &name, const QString &device)
{
    const QString path = Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/") + folder
        + QStringLiteral("/en/") + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceUUID", device}, {"Name", name}, {"Version", "1.0"}};
    out.write(RawZip::zipWith({{"manifest.json", QJsonDocument(manifest).toJson()}}));
}

QStringList sceneNames(const QString &device)
{
    QStringList names;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value(device))
        names.append(scene.Name);
    return names;
}

class DefaultSceneStart : public MainWindowTest
{
};

} // namespace

TEST_F(DefaultSceneStart, AFreshStartInstallsTheSelectedDevicesScenes)
{
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[VelkorV2]"));
    writeDefaultScene(QStringLiteral("VelkorV2"), QStringLiteral("Word.trevixProfile"), QStringLiteral("Shipped Word"), QStringLiteral("Trevix[VelkorV2]"));
    makeWindow();
    EXPECT_TRUE(sceneNames(QStringLiteral("Trevix[VelkorV2]")).contains(QStringLiteral("Shipped Word")))
        << sceneNames(QStringLiteral("Trevix[VelkorV2]")).join(",").toStdString();
    EXPECT_TRUE(Utilities::isCopyDefaultProfile());

}
