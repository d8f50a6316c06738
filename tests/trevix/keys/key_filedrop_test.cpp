// Files, folders and links dropped from the desktop become open actions of what was dropped.
#include "editingtestsupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace KeyTest;

namespace {

class KeyFileDrop : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        ASSERT_TRUE(desktop.isValid());
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        ASSERT_TRUE(icon.save(desktop.path() + "/editor.png"));
        application = desktop.path() + "/editor.desktop";
        ASSERT_TRUE(SceneTest::writeFile(application, QByteArray("[Desktop Entry]\nType=Application\nName=Editor\nExec=true\nIcon=")
                                                          + desktop.path().toUtf8() + "/editor.png\n"));
    }

    bool dropPath(KXActionCanvasLabel *key, const QString &path)
    {
        const auto mime = textPayload(QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()));
        return dragAndDrop(key, mime.get());
    }

    QStringList sceneImages() const
    {
        return QDir(sceneFolder + "/Images").entryList(QDir::Files);
    }

    QTemporaryDir desktop;
    QString application;
};

} // namespace

TEST_F(KeyFileDrop, AnApplicationBecomesAnOpenActionWithItsIcon)
{
    auto key = keyAt("Orvo-Lorva", 2);
    ASSERT_TRUE(dropPath(key.get(), application));
    const ActionData placed = key->getActionData();
    EXPECT_EQ(placed.UUID, QStringLiteral("com.quenby.trevix.system.open"));
    EXPECT_EQ(placed.Name, QStringLiteral("Open"));
    EXPECT_FALSE(placed.VisibleInActionsList);
    EXPECT_EQ(placed.Settings, (QJsonObject{{"path", FileInformation::getFileInformation(application).targetPath}}));
    const QJsonObject state = placed.States.at(0).toObject();
    EXPECT_EQ(state.value("Title").toString(), FileInformation::getFileInformation(application).baseName);
    EXPECT_EQ(state.value("FontSize").toInt(), 8);
    const QString image = state.value("Image").toString();
    EXPECT_EQ(sceneImages(), QStringList{image}) << "the icon is saved into the scene";
    EXPECT_FALSE(QImage(sceneFolder + "/Images/" + image).isNull());
    EXPECT_EQ(storedAction(placed.coordinates).value("UUID").toString(), placed.UUID);

    // On a Pirrel pad the title is larger.
    auto pirrel = keyAt("Orvo-Pirrel", 2);
    ASSERT_TRUE(dropPath(pirrel.get(), application));
    EXPECT_EQ(pirrel->getActionData().States.at(0).toObject().value("FontSize").toInt(), 13);
}

TEST_F(KeyFileDrop, ALinkOpensTheLinkItselfWithOneImage)
{
    const QString link = desktop.path() + "/dangling";
    ASSERT_TRUE(QFile::link(desktop.path() + "/gone", link));
    auto key = keyAt("Orvo-Lorva", 2);
    ASSERT_TRUE(dropPath(key.get(), link));
    const ActionData placed = key->getActionData();
    EXPECT_EQ(placed.Settings.value("path").toString(), link);
    EXPECT_TRUE(placed.Settings.value("isCmd").toBool());
    const QString image = placed.States.at(0).toObject().value("Image").toString();
    if (image == QLatin1String("Images/btn_launch"))
        EXPECT_TRUE(sceneImages().isEmpty()) << "no icon: the built-in image, no file";
    else
        EXPECT_EQ(sceneImages(), QStringList{image}) << "one image for a link, not two";

    // A folder becomes an open key of the folder.
    auto folderKey = keyAt("Orvo-Lorva", 4);
    ASSERT_TRUE(dropPath(folderKey.get(), desktop.path()));
    EXPECT_EQ(folderKey->getThisActionUUID(), QStringLiteral("com.quenby.trevix.system.open"));
    EXPECT_EQ(folderKey->getActionData().Settings.value("path").toString(),
              FileInformation::getFileInformation(desktop.path()).targetPath);

    // A regular file has no "isCmd".
    auto plain = keyAt("Orvo-Lorva", 3);
    ASSERT_TRUE(dropPath(plain.get(), application));
    EXPECT_FALSE(plain->getActionData().Settings.contains("isCmd"));
}

TEST_F(KeyFileDrop, ReplacingAsksEvenOnAGreyPlaceholderAndRetiresTheOldAction)
{
    auto key = keyAt("Orvo-Lorva", 2);
    SceneTest::writeFile(sceneFolder + "/Images/old_grey.png", "x");
    ActionData held = pluginAction();
    held.States = QJsonArray{QJsonObject{{"Image", "old_grey.png"}}};
    key->setActionData(held);
    static_cast<DeviceViewSceneKey &>(*key).setGreyLocked(true);

    answer = {false, false};
    EXPECT_TRUE(dropPath(key.get(), application));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(key->getThisActionUUID(), held.UUID);

    answer = {true, false};
    plugins.clear();
    ASSERT_TRUE(dropPath(key.get(), application));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(key->getThisActionUUID(), QStringLiteral("com.quenby.trevix.system.open"));
    EXPECT_FALSE(plugins.eventsNamed("deleteAction").isEmpty()) << "the old instance is deleted, as a list drop does";
    EXPECT_FALSE(QFileInfo::exists(sceneFolder + "/Images/old_grey.png")) << "its image goes with it";
}
