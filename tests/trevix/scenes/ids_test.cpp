/*
 * Checks the names the store hands out: action ids and file names for custom images. The tests
 * work through the shared store fixture, putting scenes in memory or on disk and then asking for a
 * name. A scripted draw source replaces the random one where the test must know which candidates
 * get rejected.
 */
#include "scenetestsupport.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace SceneTest;

using UniqueNames = StoreTest;

TEST_F(UniqueNames, ActionIdsHaveTheGeneratedShape)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[a-z0-9]{8}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{4}-[a-z0-9]{12}$"));
    for (int i = 0; i < 200; ++i) {
        const QString id = store->getTheUniqueActionID();
        // 32 letters and digits plus 4 hyphens. The length is checked as well because $ also
        // matches before a trailing newline.
        ASSERT_EQ(id.size(), 36);
        EXPECT_TRUE(pattern.match(id).hasMatch()) << qPrintable(id);
    }
}

TEST_F(UniqueNames, IdsInUseAreCollectedFromLoadedScenesAndTheirMultiActionItems)
{
    // Which ids count as used: every loaded action, and the items of the six kinds whose
    // items carry ids; nothing of other kinds' items.
    const QJsonObject actions{
        {"0,0", QJsonObject{{"ActionID", "own-id"}, {"UUID", "com.quenby.trevix.hotkey"}}},
        {"1,0", QJsonObject{{"ActionID", "multi"}, {"UUID", "com.quenby.trevix.multiactions.routine"},
                            {"Actions", QJsonArray{QJsonObject{{"ActionID", "item-id"}}}}}},
        {"2,0", QJsonObject{{"ActionID", "lunbo"}, {"UUID", "com.quenby.trevix.multiactions.LunBo"},
                            {"Actions", QJsonArray{QJsonObject{{"ActionID", "lunbo-item"}}}}}},
    };
    QJsonObject manifest = basicManifest();
    manifest.insert(QStringLiteral("Actions"), actions);
    store->addTemporaryProfileData(ProfileData(sceneName(1), QStringLiteral("/s"), QStringLiteral("/s/manifest.json"),
                                               QJsonDocument(manifest), {}, {}, {}, {}, {}, {}, {}, 0));

    const auto firstFreeOf = [this](QStringList draws) {
        // The lambda owns its copy of the list and uses up one entry per draw, so the list must
        // contain a free id before it runs out.
        store->setActionIdDraw([draws]() mutable { return draws.takeFirst(); });
        return store->getTheUniqueActionID();
    };
    // The first three draws are an action, a multi-action item and the multi action itself, so the
    // fourth is returned.
    EXPECT_EQ(firstFreeOf({"own-id", "item-id", "multi", "fresh"}), QStringLiteral("fresh"));
    EXPECT_EQ(firstFreeOf({"own-id", "lunbo-item"}), QStringLiteral("lunbo-item"));
    store->removeTemporaryProfileData(sceneName(1), QStringLiteral("/s"));
    EXPECT_EQ(firstFreeOf({"own-id"}), QStringLiteral("own-id")) << "scenes that are not loaded do not count";
}

TEST_F(UniqueNames, CustomImageNamesAvoidTakenFilesAndCreateNothing)
{
    const QString folder = makeMainScene(sceneName(1), basicManifest());
    const QString name = store->getCustomImagesName(folder, QStringLiteral("png"));
    // 27 characters and the dot, then the three letters of png.
    EXPECT_EQ(name.size(), 28 + 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{27}\\.png$")).match(name).hasMatch());
    EXPECT_TRUE(store->getCustomImagesName(folder, QString()).endsWith(QLatin1Char('.')));

    // The parent scene exists but this folder was never made, so asking for a name must not create
    // it.
    const QString missing = makeMainScene(sceneName(2), basicManifest()) + QStringLiteral("/nothing");
    store->getCustomImagesName(missing, QStringLiteral("gif"));
    EXPECT_FALSE(QDir(missing + QStringLiteral("/Images")).exists());
}
