// Whether a plug-in's keys still work, decided on real plug-in folders: the key tells its
// plug-in "willDisappear" when it stops and announces itself again when it comes back.
#include "plugincommandstestsupport.h"

class PluginPresenceTest : public PluginCommandCanvasTest
{
protected:
    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        showDevice("SER-A");
        key = keyOf("SER-A", 0);
        place(key);
        QObject::connect(key, &KXActionCanvasLabel::sigWillDisappearForPrivatePluginAction,
                         [this] { verdicts << "removed"; });
        QObject::connect(key, &KXActionCanvasLabel::sigWillAppearForPrivatePluginAction,
                         [this] { verdicts << "present"; });
        pluginsFolder = QFileInfo(pluginFolder).absolutePath();
    }

    void decide(const QString &device = QString())
    {
        verdicts.clear();
        canvas->isPluginHaveBeenDeleted(device, "com.example.looks.doVideva", pluginsFolder);
    }

    KXActionCanvasLabel *key = nullptr;
    QString pluginsFolder;
    QStringList verdicts;
};

TEST_F(PluginPresenceTest, TheStoresDeviceListDecidesForInstalledPlugins)
{
    // The store cache by default: a plug-in it has no entry for keeps its keys.
    decide();
    EXPECT_EQ(verdicts, QStringList{"present"});

    struct Case { std::optional<QStringList> devices; const char *verdict; };
    const QList<Case> cases = {{std::nullopt, "present"},
                               {QStringList{"Tazmer", "Grelp"}, "present"},
                               {QStringList{"Grelp"}, "removed"},
                               {QStringList{}, "removed"}};
    for (const Case &item : cases) {
        canvas->setStoreDeviceList([&](const QString &name) {
            EXPECT_EQ(name, "com.example.looks.doVideva");
            return item.devices;
        });
        decide();
        EXPECT_EQ(verdicts, QStringList{item.verdict});
    }
}

TEST_F(PluginPresenceTest, ADeletedFolderRemovesTheKeysAndItsReturnBringsThemBack)
{
    canvas->setStoreDeviceList([](const QString &) { return QStringList{"Tazmer"}; });
    const QString moved = pluginFolder + ".away";
    ASSERT_TRUE(QDir().rename(pluginFolder, moved));
    decide();
    EXPECT_EQ(verdicts, QStringList{"removed"});
    // While the folder is away a load changes nothing; back again, the key returns quietly.
    verdicts.clear();
    canvas->onPluginLoaded("com.example.looks.doVideva", pluginsFolder);
    ASSERT_TRUE(QDir().rename(moved, pluginFolder));
    canvas->onPluginLoaded("com.example.looks.doVideva", pluginsFolder);
    canvas->onPluginLoaded(QString(), pluginsFolder);
    EXPECT_TRUE(verdicts.isEmpty());
    canvas->privatePluginActionWillAppear();
    EXPECT_EQ(verdicts, QStringList{"present"});
}

TEST_F(PluginPresenceTest, BuiltInPluginsStayExceptObsOnItsRestrictedModels)
{
    canvas->setStoreDeviceList([](const QString &) { return QStringList{}; });
    // The OBS plug-in is restricted on the Mundrik and Dunvel group only, not on this pad.
    for (const QString name : {"com.example.builtin.doVideva", "com.quenby.trevix.obsstudio.doVideva"}) {
        const QString action = name + ".key";
        installPlugin(name, manifestWithActions({action}, {{"PrivateAPI", true}}));
        place(key, action);
        verdicts.clear();
        canvas->isPluginHaveBeenDeleted(QString(), name, pluginsFolder);
        EXPECT_EQ(verdicts, QStringList{"present"}) << name.toStdString();
    }
}

// A model key alone names every view of that model, whatever their serial numbers.
TEST_F(PluginPresenceTest, AModelKeyReachesEveryViewOfTheModelAndEmptyNamesOnlyRedraw)
{
    canvas->setStoreDeviceList([](const QString &) { return QStringList{}; });
    decide(kModel);
    EXPECT_EQ(verdicts, QStringList{"removed"});
    decide("Grelp");
    EXPECT_TRUE(verdicts.isEmpty());
    verdicts.clear();
    canvas->isPluginHaveBeenDeleted(kModel, QString(), QString());
    EXPECT_TRUE(verdicts.isEmpty());
}

// Keys of another plug-in are left alone.
TEST_F(PluginPresenceTest, KeysOfOtherPluginsAreLeftAlone)
{
    const QString other = installPlugin("com.example.other.doVideva", manifestWithActions({"com.example.other.key"}));
    QDir(other).removeRecursively();
    verdicts.clear();
    canvas->isPluginHaveBeenDeleted(QString(), "com.example.other.doVideva", pluginsFolder);
    EXPECT_TRUE(verdicts.isEmpty());
}
