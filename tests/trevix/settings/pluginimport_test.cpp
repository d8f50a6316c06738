// The settings window's end of a plug-in import: what an installed plug-in leaves in the
// download cache and asks the main window to load, the failures it shows, and the Plug-ins
// page's drops (one local URL, percent-encoded names decoded).
#include "settingsfixture.h"

#include "sceneeditor/kxprofileeditor.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "store/kxstorecachehandler.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

namespace {

QJsonObject readCache()
{
    QFile file(KXStoreCacheHandler::storeCacheFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class PluginImportTest : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        SettingsWindowServices::instance().importPluginFolder = [this](const QString &folder, PackageImportDone done) {
            requested.append(folder);
            if (done)
                done(PackageImportResult{outcome, QFileInfo(folder).fileName(), Utilities::getTrevixPluginsPath(), "test"});
            return true;
        };
        SettingsWindowServices::instance().importPluginArchive = [this](const QString &archive, PackageImportDone done) {
            requested.append(archive);
            pendingArchive = std::move(done);
            return true;
        };
    }

    QWidget *pluginsPage() const { return window->pages().at(4); }

    // A drag entering the Plug-ins page, then (when taken) its drop; true when the enter was
    // accepted.
    bool drag(QMimeData *data, bool drop = true)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(true); // a widget must say no itself
        QCoreApplication::sendEvent(pluginsPage(), &enter);
        if (!enter.isAccepted() || !drop)
            return enter.isAccepted();
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pluginsPage(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        return true;
    }

    QStringList requested;
    PackageImportResult::Outcome outcome = PackageImportResult::Installed;
    PackageImportDone pendingArchive;
};

TEST_F(PluginImportTest, AnInstalledPluginIsRecordedForTheModelAndLoadedAndFailuresAreShown)
{
    // Other lists of the download cache stay as they were.
    const QJsonObject before{{"icons", QJsonArray{QJsonObject{{"title", "Stars"}, {"fileName", "stars"}}}},
                             {"plugins", QJsonArray{QJsonObject{{"title", "Clock"}, {"fileName", "clock.doVideva"},
                                                                {"device", QJsonArray{"Grelp"}}}}}};
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(), QJsonDocument(before).toJson());
    const QString source = TestEnvironment::currentHome() + QStringLiteral("/in");
    makeWindow();
    QSignalSpy loaded(window.get(), &KXSetting::sigLoadPlugin);
    const QString root = Utilities::getTrevixPluginsPath();

    // An archive: nothing is recorded until its unpacking is over.
    TestEnvironment::writeFile(source + QStringLiteral("/clock.doVideva.zip"), "zip");
    window->importPlugin(source + QStringLiteral("/clock.doVideva.zip"));
    ASSERT_TRUE(pendingArchive);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(readCache(), before);
    pendingArchive(PackageImportResult{PackageImportResult::Installed, "clock.doVideva", root, QString()});
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.first(), (QVariantList{QStringLiteral("clock.doVideva"), root}));
    QJsonObject after = readCache();
    EXPECT_EQ(after.value("icons"), before.value("icons"));
    const QJsonObject entry = after.value("plugins").toArray().first().toObject();
    EXPECT_EQ(entry.value("device").toArray(), (QJsonArray{"Grelp", "Tazmer"}));
    EXPECT_EQ(after.value("plugins").toArray().size(), 1);

    // A folder new to the cache gets its own entry with the installed folder as local file.
    QDir().mkpath(source + QStringLiteral("/tool.polvekPlugin"));
    window->importPlugin(source + QStringLiteral("/tool.polvekPlugin/"));
    EXPECT_EQ(requested.last(), source + QStringLiteral("/tool.polvekPlugin"));
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_EQ(loaded.last(), (QVariantList{QStringLiteral("tool.polvekPlugin"), root}));
    const QJsonObject tool = readCache().value("plugins").toArray().first().toObject();
    EXPECT_EQ(tool.value("fileName").toString(), "tool.polvekPlugin");
    EXPECT_EQ(tool.value("localFile").toString(), root + QStringLiteral("/tool.polvekPlugin"));
    EXPECT_EQ(tool.value("serverFile").toString(), QString());
    EXPECT_EQ(tool.value("device").toArray(), QJsonArray{"Tazmer"});
    EXPECT_TRUE(boxes.isEmpty());

    // Failures reach the user and change neither the cache nor the action list.
    const QJsonObject recorded = readCache();
    const QList<QPair<PackageImportResult::Outcome, const char *>> failures{
        {PackageImportResult::Failed, "ImportPluginFailed"}, {PackageImportResult::NotNewer, "ImportPluginNotNewer"}};
    for (const auto &[failure, key] : failures) {
        SCOPED_TRACE(key);
        boxes.clear();
        outcome = failure;
        window->importPlugin(source + QStringLiteral("/tool.polvekPlugin"));
        EXPECT_EQ(boxes, QStringList{LanguageUtilities::text(key, QString())});
    }
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_EQ(readCache(), recorded);

    // Without the action list nothing can import: said so as well.
    boxes.clear();
    SettingsWindowServices::instance().importPluginFolder = nullptr;
    window->importPlugin(source + QStringLiteral("/tool.polvekPlugin"));
    EXPECT_EQ(boxes, QStringList{LanguageUtilities::text("ImportPluginFailed", QString())});
    EXPECT_EQ(loaded.count(), 2);
}

TEST_F(PluginImportTest, ThePluginsPageTakesOneDroppedPluginByItsDecodedPath)
{
    const QString home = TestEnvironment::currentHome();
    // Blanks, a percent sign and non-ASCII letters: all percent-encoded in the dropped URL.
    const QString folder = home + QStringLiteral("/My 100% Plug-in Ä.doVideva");
    QDir().mkpath(folder);
    TestEnvironment::writeFile(home + QStringLiteral("/clock.doVideva.zip"), "zip");
    QDir().mkpath(home + QStringLiteral("/tool.polvekPlugin"));
    QDir().mkpath(home + QStringLiteral("/upper.DOVIDEVA"));
    makeWindow();
    ASSERT_TRUE(pluginsPage()->acceptDrops());

    auto urls = [](const QStringList &paths) {
        auto *data = new QMimeData;
        QList<QUrl> list;
        for (const QString &path : paths)
            list.append(QUrl::fromLocalFile(path));
        data->setUrls(list);
        return std::unique_ptr<QMimeData>(data);
    };

    // Off after construction: even a good plug-in is refused.
    EXPECT_FALSE(window->isPluginDropImportEnabled());
    EXPECT_FALSE(drag(urls({folder}).get()));
    EXPECT_TRUE(requested.isEmpty());

    window->setPluginDropImportEnabled(true);
    EXPECT_TRUE(QUrl::fromLocalFile(folder).toEncoded().contains("%25"));
    ASSERT_TRUE(drag(urls({folder}).get()));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !requested.isEmpty(); }, 5000));
    EXPECT_EQ(requested, QStringList{folder});

    // The dropped text alone (no URL list) is read as one URL too.
    requested.clear();
    QMimeData text;
    text.setText(QString::fromLatin1(QUrl::fromLocalFile(home + QStringLiteral("/clock.doVideva.zip")).toEncoded()));
    ASSERT_TRUE(drag(&text));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !requested.isEmpty(); }, 5000));
    EXPECT_EQ(requested, QStringList{home + QStringLiteral("/clock.doVideva.zip")});

    // Refused: several items, a missing one, other suffixes and letter cases, no URL at all.
    requested.clear();
    EXPECT_FALSE(drag(urls({folder, home + QStringLiteral("/clock.doVideva.zip")}).get()));
    EXPECT_FALSE(drag(urls({home + QStringLiteral("/gone.doVideva")}).get()));
    EXPECT_FALSE(drag(urls({home + QStringLiteral("/tool.polvekPlugin")}).get()));
    EXPECT_FALSE(drag(urls({home + QStringLiteral("/upper.DOVIDEVA")}).get()));
    QMimeData plain;
    plain.setText(folder);
    EXPECT_FALSE(drag(&plain));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/clock.doVideva.zip"))});
    EXPECT_FALSE(drag(&remote));
    QCoreApplication::processEvents();
    EXPECT_TRUE(requested.isEmpty());
}

TEST_F(SettingsWindowTest, TheScenePageForwardsTheBarsRequestsToTheEditor)
{
    makeWindow();
    KXProfileEditor *editor = window->profileEditor();
    const int before = editor->profileListWidget()->count();
    ProfileInformation scene;
    scene.Name = QStringLiteral("Studio");
    scene.folderName = QStringLiteral("studio-folder");
    scene.folderPath = TestEnvironment::currentHome() + QStringLiteral("/profiles");
    scene.DeviceUUID = Utilities::getCurrentDevice();
    scene.DeviceSerialNumber = Utilities::getCurrentSerialNumber();

    window->updateProfileEditWidgetDisplay(scene, false);
    ASSERT_EQ(editor->profileListWidget()->count(), before + 1);
    QListWidgetItem *item = editor->profileListWidget()->currentItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(editor->profileOf(item).folderName, scene.folderName);

    scene.Name = QStringLiteral("Stage");
    window->renameProfile(scene);
    EXPECT_EQ(item->data(KXProfileListWidget::NameRole).toString(), QStringLiteral("Stage"));
    EXPECT_EQ(editor->profileOf(item).Name, QStringLiteral("Stage"));

    // A new device's list replaces the old one.
    window->initEditProfileWidget(QStringLiteral("Grelp"), QStringLiteral("none"));
    EXPECT_EQ(editor->profileListWidget()->count(), 0);
}
