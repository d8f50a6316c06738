// Scenes a plug-in installed, found again by the plug-in's UUID and its name for them.
#include "scenetestsupport.h"

using namespace SceneTest;

namespace {

class PluginScenes : public StoreTest
{
protected:
    // A listed scene of the model and serial number; installedBy and preconfigured are
    // written into its manifest when not empty.
    ProfileData scene(const QString &model, const QString &serial, const QString &installedBy,
                      const QString &preconfigured)
    {
        const ProfileData created = store->createProfile(model, serial);
        EXPECT_FALSE(created.folderName.isEmpty());
        if (!installedBy.isEmpty() || !preconfigured.isEmpty()) {
            EXPECT_TRUE(store->modifyLoadedProfile(created.folderName, created.folderPath, "test",
                                                   [&](QJsonObject &root) {
                                                       root.insert("InstalledByPluginUUID", installedBy);
                                                       root.insert("PreconfiguredName", preconfigured);
                                                       return true;
                                                   }));
        }
        return created;
    }
};

TEST_F(PluginScenes, FindsTheSceneOfThatPluginNameAndDeviceOnly)
{
    scene("Tazmer", "SN-1", "", "");                                // the user's own
    scene("Tazmer", "SN-1", "com.other.plugin", "tour/start");      // another plug-in's
    scene("Tazmer", "SN-2", "com.example.tour", "tour/start");      // another device's
    const ProfileData wanted = scene("Tazmer", "SN-1", "com.example.tour", "tour/start");
    scene("Tazmer", "SN-1", "com.example.tour", "tour/end");

    ProfileInformation found;
    ASSERT_TRUE(store->findPluginProfile(" COM.Example.Tour ", "Tour/Start", &found, "Tazmer", "SN-1"));
    EXPECT_EQ(found.folderName, wanted.folderName);
    EXPECT_EQ(found.folderPath, wanted.folderPath);
    EXPECT_EQ(found.DeviceUUID, "Tazmer");
    EXPECT_EQ(found.DeviceSerialNumber, "SN-1");

    // The serial number is compared as it is; another model's list is not searched.
    EXPECT_FALSE(store->findPluginProfile("com.example.tour", "tour/start", &found, "Tazmer", "sn-1"));
    EXPECT_FALSE(store->findPluginProfile("com.example.tour", "tour/start", &found, "Grelp", "SN-1"));
    // Without a model key every device's scenes are searched.
    EXPECT_TRUE(store->findPluginProfile("com.example.tour", "tour/end", &found, QString(), QString()));
}

TEST_F(PluginScenes, EmptyNamesNeverReachTheUsersOwnScenes)
{
    scene("Tazmer", "SN-1", "", "");
    scene("Tazmer", "SN-1", "", "start");
    ProfileInformation found;
    found.folderName = "untouched";
    const struct
    {
        const char *plugin;
        const char *name;
    } cases[] = {{"", ""}, {"", "start"}, {"  ", "start"}, {"com.example.tour", ""}};
    for (const auto &c : cases) {
        EXPECT_FALSE(store->findPluginProfile(c.plugin, c.name, &found, "Tazmer", "SN-1")) << c.plugin << "/" << c.name;
        EXPECT_FALSE(store->findPluginProfile(c.plugin, c.name, &found, QString(), QString())) << c.plugin;
    }
    EXPECT_EQ(found.folderName, "untouched");
}

} // namespace
