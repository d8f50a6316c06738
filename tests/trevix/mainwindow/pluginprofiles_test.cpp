// Preconfigured scenes of plug-ins: the resolver inside the plug-in folder (case-free walk,
// extensions, "..", absolute and "." names, a link out), and the one question with one
// import per missing scene and display device (a model's pads, or the model without any);
// shipped files that are no scene files are refused with their reason, never offered.
#include "mainwindowfixture.h"

#include "actionlist/kxactiontreewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/pluginprofileresolver.h"
#include "kxlibrary/archiveengine.h"
#include "englishinterface.h"
#include "messagefits.h"

#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Clicks the question's install button, or its cancel button, once it has come and shows its
// text whole (or once it waited two seconds for that); counts it and keeps its name and text.
// A box without an install button (what cannot be installed) is closed.
void answerQuestion(bool install, int *asked, QStringList *seen = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, install, asked, seen, ticks] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ++*ticks;
        if (!box) {
            if (*ticks > 500) // no question came
                timer->deleteLater();
            return;
        }
        const bool whole = messageFits(box);
        if (!whole && *ticks < 100)
            return;
        EXPECT_TRUE(whole) << "the question's text is cut off: "
                           << box->width() << " " << box->text().toStdString();
        timer->stop();
        timer->deleteLater();
        ++*asked;
        if (seen)
            seen->append(box->objectName() + ": " + box->text());
        auto *installButton = box->findChild<QPushButton *>("pluginProfileInstallButton");
        if (install && installButton)
            installButton->click();
        else
            box->reject();
    });
    timer->start();
}

// A scene archive at path, as a plug-in ships one (a scene folder packed at the top).
void writeSceneArchive(const QString &path, const QString &name = QStringLiteral("Shipped"))
{
    QTemporaryDir source;
    TestEnvironment::writeFile(source.path() + "/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", name}, {"DeviceUUID", "Tazmer"}, {"Version", "1.0"},
                                                         {"Actions", QJsonObject()}})
                                   .toJson());
    QDir().mkpath(QFileInfo(path).absolutePath());
    ArchiveEngine::PackRequest request;
    request.archivePath = path;
    request.folderPath = source.path();
    ASSERT_TRUE(ArchiveEngine::pack(request, {}).ok) << path.toStdString();
}

} // namespace

TEST(PluginProfileResolver, OnlyFilesInsideThePluginFolderResolve)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/com.example.pack.doVideva";
    TestEnvironment::writeFile(root + "/layouts/main.KXPROFILE", "a");
    TestEnvironment::writeFile(root + "/Main.polvekProfile", "b");
    TestEnvironment::writeFile(root + "/Tour.KXProfile", "d");
    TestEnvironment::writeFile(root + "/Tour.trevixProfile", "e");
    TestEnvironment::writeFile(root + "/Main.beta", "c");
    TestEnvironment::writeFile(dir.path() + "/outside.trevixProfile", "x");
    ASSERT_TRUE(QFile::link(dir.path() + "/outside.trevixProfile", root + "/link.trevixProfile"));
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const auto first = [&](const QString &name) {
        for (const QString &candidate : PluginProfileResolver::candidates(name))
            if (const QString path = PluginProfileResolver::resolve(root, candidate); !path.isEmpty())
                return path.mid(canonicalRoot.size() + 1);
        return QString();
    };
    struct Case
    {
        QString name;
        QString found;
    };
    const std::vector<Case> cases = {
        {"Layouts/Main", "layouts/main.KXPROFILE"},
        {"Main.polvekProfile", "Main.polvekProfile"},
        {"tour", "Tour.trevixProfile"},
        {"main.beta", "Main.beta"},
        {"../outside", ""},
        {"layouts/../../outside", ""},
        {dir.path() + "/outside.trevixProfile", ""},
        {".", ""},
        {"", ""},
        {"link", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(first(c.name), c.found) << c.name.toStdString();
    // A name that ends in a scene extension is tried as written only; any other name also
    // with ".trevixProfile", then ".KXProfile".
    const std::vector<std::pair<QString, QStringList>> candidates = {
        {"Main.trevixProfile", {"Main.trevixProfile"}},
        {"Main.KXPROFILE", {"Main.KXPROFILE"}},
        {"Main.beta", {"Main.beta", "Main.beta.trevixProfile", "Main.beta.KXProfile"}},
        {"Main.polvekProfile", {"Main.polvekProfile", "Main.polvekProfile.trevixProfile", "Main.polvekProfile.KXProfile"}},
        {"Layouts/Main", {"Layouts/Main", "Layouts/Main.trevixProfile", "Layouts/Main.KXProfile"}},
    };
    for (const auto &[name, expected] : candidates)
        EXPECT_EQ(PluginProfileResolver::candidates(name), expected) << name.toStdString();
}

TEST_F(MainWindowTest, APluginsScenesAreOfferedOnceAndImportedPerMissingDevice)
{
    makeWindow();
    const int family = int(DeviceDatasheet::getOriginType(KXCoreConfiguration::getDeviceByDeviceInfoName("Tazmer")));
    ASSERT_GT(family, 0);
    // Only the devices of this test: the start's own entries go.
    const QList<QStringList> initial = KXCoreConfiguration::getDisplayDeviceList();
    for (int i = 0; initial.size() >= 2 && i < initial.at(0).size(); ++i)
        KXCoreConfiguration::removeDisplayDevice(initial.at(0).at(i), initial.at(1).at(i));
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "SER-1");
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer_AB12", "SER-1"); // the same device
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "SER-2");
    KXCoreConfiguration::updateDisplayDeviceList("NoSuchPad", "SER-3");
    // The list also names the supported models without a serial number: a model with pads
    // gets the scenes for its pads only, one without any for the model.
    QString unseen;
    for (const QString &key : DeviceModelRecords::keysOfFamily(DeviceOriginType(family))) {
        const QString name = KXCoreConfiguration::getDeviceInfoName(key);
        if (key != "Tazmer" && !name.isEmpty() && KXCoreConfiguration::getDeviceByDeviceInfoName(name) == key) {
            unseen = name;
            break;
        }
    }
    ASSERT_FALSE(unseen.isEmpty()) << "another model of the family";
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "");
    KXCoreConfiguration::updateDisplayDeviceList(unseen, "");

    const QString plugins = Utilities::getTrevixPluginsPath();
    const QString folder = plugins + "/com.example.pack.doVideva";
    writeSceneArchive(folder + "/layouts/main.trevixProfile");
    writeSceneArchive(folder + "/other.KXProfile");
    TestEnvironment::writeFile(
        folder + "/manifest.json",
        QJsonDocument(QJsonObject{{"UUID", " com.example.pack "},
                                  {"Name", "Pack"},
                                  {"Profiles", QJsonArray{QJsonObject{{"Name", "Layouts/Main"}, {"DeviceType", family}},
                                                          QJsonObject{{"Name", "Other"}, {"DeviceType", family}, {"ReadOnly", true}},
                                                          QJsonObject{{"Name", "../../escape"}, {"DeviceType", family}},
                                                          QJsonObject{{"Name", "Gone"}, {"DeviceType", family}, {"AutoInstall", false}},
                                                          QJsonObject{{"Name", "Other"}, {"DeviceType", family + 1}}}}})
            .toJson());
    QStringList imports;
    window->setPluginProfileImporter([&imports](const Trevix::PluginProfileImport &import) {
        imports.append(QStringLiteral("%1 %2 %3 %4").arg(import.profileName, import.serialNumber, import.pluginId).arg(import.readOnly));
    });

    int asked = 0;
    answerQuestion(false, &asked);
    window->installBundledPluginProfiles("com.example.pack.doVideva", plugins);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(imports.isEmpty());

    answerQuestion(true, &asked);
    window->installBundledPluginProfiles("com.example.pack.doVideva", plugins);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(imports, QStringList({"Layouts/Main SER-1 com.example.pack 0", "Layouts/Main SER-2 com.example.pack 0",
                                    "Layouts/Main  com.example.pack 0", "Other SER-1 com.example.pack 1",
                                    "Other SER-2 com.example.pack 1", "Other  com.example.pack 1"}));

    // A device that holds a marked scene of the plug-in is not offered it again.
    const QString scene = Utilities::getTrevixProfilePath() + "/MARK0000-0000-0000-0000-000000000000.riDuzoziv";
    KXProfileManager::saveJsonSafely(scene + "/manifest.json",
                                     QJsonObject{{"Name", "Main"}, {"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "SER-1"},
                                                 {"InstalledByPluginUUID", "com.example.pack"},
                                                 {"PreconfiguredName", "Layouts/Main"}, {"Actions", QJsonObject()}});
    const ProfileData loaded = KXProfileManager::instance()->loadProfile(QFileInfo(scene).fileName());
    KXProfileManager::instance()->insertManifestProfileName(
        ProfileInformation(loaded.folderName, loaded.folderPath, "Tazmer", "Main", QString(), "SER-1"));
    imports.clear();
    answerQuestion(true, &asked);
    window->installBundledPluginProfiles("com.example.pack.doVideva", plugins);
    EXPECT_EQ(imports, QStringList({"Layouts/Main SER-2 com.example.pack 0", "Layouts/Main  com.example.pack 0",
                                    "Other SER-1 com.example.pack 1", "Other SER-2 com.example.pack 1",
                                    "Other  com.example.pack 1"}));

    // A plug-in without scenes, or with none for these devices, asks nothing.
    TestEnvironment::writeFile(plugins + "/com.example.plain.doVideva/manifest.json", R"({"UUID":"com.example.plain"})");
    window->installBundledPluginProfiles("com.example.plain.doVideva", plugins);
    EXPECT_EQ(asked, 3);
}

TEST_F(MainWindowTest, AnInstalledPluginOffersItsScenesThroughTheActionList)
{
    makeWindow();
    const int family = int(DeviceDatasheet::getOriginType(KXCoreConfiguration::getDeviceByDeviceInfoName("Tazmer")));
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "SER-7");
    const QString plugins = Utilities::getTrevixPluginsPath();
    writeSceneArchive(plugins + "/com.example.offer.doVideva/main.trevixProfile");
    TestEnvironment::writeFile(
        plugins + "/com.example.offer.doVideva/manifest.json",
        QJsonDocument(QJsonObject{{"UUID", "com.example.offer"},
                                  {"Profiles", QJsonArray{QJsonObject{{"Name", "main"}, {"DeviceType", family}}}}})
            .toJson());
    QStringList imports;
    window->setPluginProfileImporter(
        [&imports](const Trevix::PluginProfileImport &import) { imports.append(import.serialNumber); });
    int asked = 0;
    answerQuestion(true, &asked);
    emit window->actionList()->sigInstallPlugin("com.example.offer.doVideva", plugins);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(imports.contains("SER-7"));
}

// A shipped file that is no scene file is never offered: the question offers only what can be
// installed and says what cannot and why; when nothing can, no question comes, only that.
TEST_F(MainWindowTest, AShippedFileThatIsNoSceneIsRefusedWithItsReasonNotOffered)
{
    const EnglishInterface english;
    makeWindow();
    const int family = int(DeviceDatasheet::getOriginType(KXCoreConfiguration::getDeviceByDeviceInfoName("Tazmer")));
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "SER-8");
    const QString plugins = Utilities::getTrevixPluginsPath();
    struct Case
    {
        const char *folder;
        QStringList shipped;
        QString box; // the box's name
        QStringList imported;
    };
    const Case cases[] = {
        {"com.example.scene5.doVideva", {"S5.scene"}, "pluginProfilesRefusedBox", {}},
        {"com.example.mixed.doVideva", {"main.trevixProfile", "S5.scene", "S5.scene"}, "", {"main.trevixProfile"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        QJsonArray profiles;
        for (const QString &file : c.shipped) {
            if (file.endsWith(".trevixProfile"))
                writeSceneArchive(plugins + "/" + c.folder + "/" + file);
            else
                TestEnvironment::writeFile(plugins + "/" + c.folder + "/" + file, "scene");
            profiles.append(QJsonObject{{"Name", file}, {"DeviceType", family}});
        }
        TestEnvironment::writeFile(plugins + "/" + c.folder + "/manifest.json",
                                   QJsonDocument(QJsonObject{{"UUID", c.folder}, {"Name", "Shipped"}, {"Profiles", profiles}}).toJson());
        QStringList imports;
        window->setPluginProfileImporter(
            [&imports](const Trevix::PluginProfileImport &import) { imports.append(QFileInfo(import.filePath).fileName()); });
        int asked = 0;
        QStringList seen;
        answerQuestion(true, &asked, &seen);
        emit window->actionList()->sigInstallPlugin(c.folder, plugins);
        ASSERT_EQ(asked, 1);
        EXPECT_TRUE(seen.first().startsWith(c.box + ": ")) << seen.first().toStdString();
        // What cannot be installed is named with the reason, whatever else is offered.
        EXPECT_EQ(seen.first().count(QStringLiteral("S5.scene: not a profile file")), 1) << seen.first().toStdString();
        EXPECT_EQ(seen.first().contains(QStringLiteral("Do you want to install")), c.box.isEmpty()) << seen.first().toStdString();
        EXPECT_EQ(imports, c.imported);
    }
}

// Every shipped scene is read before it is offered: one whose file is not there, an archive
// that cannot be opened and one that holds no scene are named with the reason, and only what
// can be installed is offered; when nothing can, no question comes, only what was refused.
TEST_F(MainWindowTest, AShippedSceneThatCannotBeInstalledIsNamedWithItsReasonNotOffered)
{
    const EnglishInterface english;
    makeWindow();
    const int family = int(DeviceDatasheet::getOriginType(KXCoreConfiguration::getDeviceByDeviceInfoName("Tazmer")));
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "SER-9");
    const QString plugins = Utilities::getTrevixPluginsPath();
    struct Case
    {
        const char *folder;
        bool withGoodScene;
        QString box; // the box's name
    };
    const Case cases[] = {
        {"com.example.broken.doVideva", false, "pluginProfilesRefusedBox"},
        {"com.example.partly.doVideva", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = plugins + "/" + c.folder;
        TestEnvironment::writeFile(folder + "/torn.trevixProfile", "PK\x03\x04 torn");
        QTemporaryDir notes;
        TestEnvironment::writeFile(notes.path() + "/readme.txt", "no scene here");
        ArchiveEngine::PackRequest request;
        request.archivePath = folder + "/notes.trevixProfile";
        request.folderPath = notes.path();
        ASSERT_TRUE(ArchiveEngine::pack(request, {}).ok);
        QJsonArray profiles{QJsonObject{{"Name", "Missing/Main"}, {"DeviceType", family}},
                            QJsonObject{{"Name", "torn"}, {"DeviceType", family}},
                            QJsonObject{{"Name", "notes"}, {"DeviceType", family}}};
        if (c.withGoodScene) {
            writeSceneArchive(folder + "/good.trevixProfile");
            profiles.append(QJsonObject{{"Name", "good"}, {"DeviceType", family}});
        }
        TestEnvironment::writeFile(folder + "/manifest.json",
                                   QJsonDocument(QJsonObject{{"UUID", c.folder}, {"Name", "Shipped"}, {"Profiles", profiles}}).toJson());
        QStringList imports;
        window->setPluginProfileImporter(
            [&imports](const Trevix::PluginProfileImport &import) { imports.append(QFileInfo(import.filePath).fileName()); });
        int asked = 0;
        QStringList seen;
        answerQuestion(true, &asked, &seen);
        emit window->actionList()->sigInstallPlugin(c.folder, plugins);
        ASSERT_EQ(asked, 1);
        const QString text = seen.first();
        EXPECT_TRUE(text.startsWith(c.box + ": ")) << text.toStdString();
        EXPECT_TRUE(text.contains("Missing/Main: not found in the plug-in's folder")) << text.toStdString();
        EXPECT_TRUE(text.contains("torn.trevixProfile: cannot be installed (")) << text.toStdString();
        EXPECT_TRUE(text.contains("notes.trevixProfile: cannot be installed (The archive holds no scene)")) << text.toStdString();
        EXPECT_EQ(text.contains("Do you want to install"), c.withGoodScene) << text.toStdString();
        EXPECT_EQ(imports, c.withGoodScene ? QStringList{"good.trevixProfile"} : QStringList());
    }
}
