// Plug-ins imported through the settings window of a real main window: real zipped plug-in
// folders and plug-in folders go through the action list's import, are recorded for the
// selected model and listed; an installed plug-in is replaced only on Yes and only when the
// new copy is complete. The virtual device joins the scene bar's device picker.
#include "mainwindowfixture.h"

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "kxlibrary/archiveengine.h"
#include "kxlibrary/custommessagebox.h"
#include "devicemodels/utilities_devicemodels.h"
#include "common/languageutilities.h"
#include "settings/kxsetting.h"
#include "store/kxstorecachehandler.h"

#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QUrl>

namespace {

const QString kName = QStringLiteral("com.example.imp.doVideva");

class SettingsPluginImportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(work.isValid());
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes.append(request.text);
            defaults.append(request.defaultButton);
            return answer;
        });
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::forgetCachedLanguage();
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        makeWindow();
        settings = window->settingWindow();
        ASSERT_TRUE(settings && window->actionList());
    }

    void TearDown() override
    {
        CustomMessageBox::setAnswerer({});
        MainWindowTest::TearDown();
    }

    static QJsonObject manifest(const QString &version, const QString &actionId)
    {
        return {{"Name", "Imported"},
                {"Version", version},
                {"Category", "Imported"},
                {"Actions", QJsonArray{QJsonObject{{"UUID", actionId}, {"Name", "One"}, {"States", QJsonArray{QJsonObject{}}}}}}};
    }

    // A plug-in folder named `name` below `parent` with its manifest and one more file.
    static QString pluginFolder(const QString &parent, const QString &version, const QString &actionId,
                                const QString &name = kName)
    {
        const QString folder = parent + QLatin1Char('/') + name;
        TestEnvironment::writeFile(folder + "/manifest.json", QJsonDocument(manifest(version, actionId)).toJson());
        TestEnvironment::writeFile(folder + "/page/index.html", version.toUtf8());
        return folder;
    }

    // "<name>.zip" holding the plug-in folder.
    QString zipped(const QString &version, const QString &actionId)
    {
        const QString parent = work.path() + "/zip-" + version;
        pluginFolder(parent, version, actionId);
        ArchiveEngine::PackRequest request;
        request.archivePath = work.path() + "/" + kName + ".zip";
        QFile::remove(request.archivePath);
        request.folderPath = parent;
        EXPECT_TRUE(ArchiveEngine::pack(request, {}).ok);
        return request.archivePath;
    }

    static QString installed() { return Utilities::getTrevixPluginsPath() + "/" + kName; }
    static QString installedVersion()
    {
        return Utilities::getManifestJsonData(installed()).value("Version").toString();
    }

    // The action ids the list shows for the plug-in.
    QStringList listedActions() const
    {
        QStringList ids;
        KXActionTreeWidget *list = window->actionList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = list->topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                const QTreeWidgetItem *row = group->child(j);
                if (row->data(0, ActionListRoles::PluginFolderRole).toString() == kName && !row->isHidden())
                    ids.append(row->data(0, ActionListRoles::ActionEntryRole).toJsonObject().value("UUID").toString());
            }
        }
        return ids;
    }

    // The entries of the plug-in in the download cache.
    static QJsonArray cacheEntries()
    {
        QJsonArray found;
        for (const QJsonValue &entry : KXStoreCacheHandler::getDownloadedPluginsData(QString()))
            if (entry.toObject().value("fileName").toString() == kName)
                found.append(entry);
        return found;
    }

    // Hidden left-overs in the plug-ins folder: staging copies, folders moved aside, "tmp".
    static QStringList leftOvers()
    {
        return QDir(Utilities::getTrevixPluginsPath())
            .entryList(QStringList{".*", "tmp"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir work;
    KXSetting *settings = nullptr;
    QStringList boxes;
    QList<QMessageBox::StandardButton> defaults;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

} // namespace

TEST_F(SettingsPluginImportTest, ArchivesAndFoldersInstallAskBeforeReplacingAndAFailedCopyKeepsTheOldOne)
{
    // A zipped plug-in folder: unpacked, recorded for the model, listed.
    settings->importPlugin(zipped("1.0.0", "imp.one"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return listedActions() == QStringList{"imp.one"}; }, kWaitMs))
        << listedActions().join(',').toStdString();
    EXPECT_EQ(installedVersion(), "1.0.0");
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(cacheEntries().size(), 1);
    EXPECT_EQ(cacheEntries().first().toObject().value("device").toArray(), QJsonArray{"Tazmer"});
    EXPECT_EQ(cacheEntries().first().toObject().value("localFile").toString(),
              Utilities::getTrevixPluginsPath() + "/" + kName);

    // A folder of the same plug-in: asked first; No changes nothing.
    const QString folder = pluginFolder(work.path() + "/v2", "2.0.0", "imp.two");
    answer = QMessageBox::No;
    settings->importPlugin(folder + "/");
    ASSERT_EQ(boxes, QStringList{LanguageUtilities::text("FindTheSamePlugin", QString())});
    EXPECT_EQ(defaults, QList<QMessageBox::StandardButton>{QMessageBox::No}) << "Return keeps the installed plug-in";
    EXPECT_EQ(installedVersion(), "1.0.0");
    // Yes replaces it: the old rows go, the new ones come, one cache entry stays.
    boxes.clear();
    answer = QMessageBox::Yes;
    settings->importPlugin(folder + "/");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return listedActions() == QStringList{"imp.two"}; }, kWaitMs))
        << listedActions().join(',').toStdString();
    EXPECT_EQ(boxes, QStringList{LanguageUtilities::text("FindTheSamePlugin", QString())});
    EXPECT_EQ(installedVersion(), "2.0.0");
    EXPECT_EQ(TestEnvironment::readFile(installed() + "/page/index.html"), "2.0.0");
    EXPECT_EQ(cacheEntries().size(), 1);
    EXPECT_EQ(cacheEntries().first().toObject().value("device").toArray(), QJsonArray{"Tazmer"});
    EXPECT_TRUE(QFileInfo::exists(folder + "/manifest.json")) << "the user's folder stays";
    EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();

    // A copy that fails half-way: the message shows, the installed plug-in stays as it was.
    window->actionList()->setImportCopier([](const QString &source, const QString &staging) {
        Utilities::copyDirectoryFiles(source, staging, true);
        QFile::remove(staging + "/page/index.html");
        return false;
    });
    boxes.clear();
    settings->importPlugin(pluginFolder(work.path() + "/v3", "3.0.0", "imp.three"));
    EXPECT_EQ(boxes, (QStringList{LanguageUtilities::text("FindTheSamePlugin", QString()),
                                  LanguageUtilities::text("ImportPluginFailed", QString())}));
    EXPECT_EQ(installedVersion(), "2.0.0");
    EXPECT_EQ(TestEnvironment::readFile(installed() + "/page/index.html"), "2.0.0");
    EXPECT_EQ(listedActions(), QStringList{"imp.two"});
    EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();
    window->actionList()->setImportCopier({});

    // An older archive: asked like any other; No keeps the installed one, Yes replaces it
    // (the user chose it), so the list's rule of newer versions only does not apply.
    answer = QMessageBox::No;
    boxes.clear();
    settings->importPlugin(zipped("1.5.0", "imp.old"));
    EXPECT_EQ(boxes, QStringList{LanguageUtilities::text("FindTheSamePlugin", QString())});
    EXPECT_EQ(installedVersion(), "2.0.0");
    answer = QMessageBox::Yes;
    boxes.clear();
    settings->importPlugin(zipped("1.5.0", "imp.old"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return listedActions() == QStringList{"imp.old"}; }, kWaitMs))
        << listedActions().join(',').toStdString();
    EXPECT_EQ(boxes, QStringList{LanguageUtilities::text("FindTheSamePlugin", QString())});
    EXPECT_EQ(installedVersion(), "1.5.0");
    EXPECT_EQ(TestEnvironment::readFile(installed() + "/page/index.html"), "1.5.0");
    EXPECT_EQ(cacheEntries().size(), 1);
    EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();

    // A folder without a manifest, and an archive that is no zip: shown, nothing changed.
    const QString empty = work.path() + "/bare/com.example.bare.doVideva";
    TestEnvironment::writeFile(empty + "/index.html", "x");
    const QString broken = work.path() + "/com.example.broken.doVideva.zip";
    TestEnvironment::writeFile(broken, "not a zip");
    for (const QString &path : {empty, broken}) {
        SCOPED_TRACE(path.toStdString());
        boxes.clear();
        settings->importPlugin(path);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !boxes.isEmpty(); }, kWaitMs));
        EXPECT_EQ(boxes, QStringList{LanguageUtilities::text("ImportPluginFailed", QString())});
    }
    EXPECT_FALSE(QFileInfo::exists(Utilities::getTrevixPluginsPath() + "/com.example.bare.doVideva"));
    EXPECT_FALSE(QFileInfo::exists(Utilities::getTrevixPluginsPath() + "/com.example.broken.doVideva"));
    EXPECT_TRUE(leftOvers().isEmpty()) << leftOvers().join(',').toStdString();
}

TEST_F(SettingsPluginImportTest, AFolderDroppedUnderAPercentEncodedNameInstalls)
{
    const QString name = QStringLiteral("com.example.100% sure.doVideva");
    const QString folder = pluginFolder(work.path() + "/drop", "1.0.0", "drop.one", name);
    settings->setPluginDropImportEnabled(true);
    QWidget *page = settings->pages().at(4);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    ASSERT_TRUE(data.urls().first().toEncoded().contains("%25%20sure"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return QFileInfo::exists(Utilities::getTrevixPluginsPath() + "/" + name + "/manifest.json"); }, kWaitMs));
    EXPECT_TRUE(boxes.isEmpty());
    bool recorded = false;
    for (const QJsonValue &entry : KXStoreCacheHandler::getDownloadedPluginsData(QStringLiteral("Tazmer")))
        recorded = recorded || entry.toObject().value("fileName").toString() == name;
    EXPECT_TRUE(recorded);
}

TEST_F(SettingsPluginImportTest, TheVirtualDeviceJoinsThePickerAndTheDisplayListOnce)
{
    KXBaseSelectButton *picker = window->sceneBar() ? window->sceneBar()->devicePicker() : nullptr;
    ASSERT_TRUE(picker);
    const auto virtualEntries = [] {
        const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
        return list.isEmpty() ? 0 : int(list.first().count(QStringLiteral("VirtualTrevix")));
    };
    const int before = int(picker->getItems().count(QStringLiteral("VirtualTrevix")));
    settings->addVirtualDevice();
    settings->addVirtualDevice();
    // No view shows it, so each call adds a picker item; the list keeps one entry.
    EXPECT_EQ(picker->getItems().count(QStringLiteral("VirtualTrevix")), before + 2);
    EXPECT_EQ(virtualEntries(), 1);
}
