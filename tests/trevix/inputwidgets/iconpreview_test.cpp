// The icon preview on real keys: each source writes one PNG into the key's "Images" folder,
// the scene keeps the name and the simulated device receives the key's picture; bad input
// and a failed write leave the key as it was.
#include "iconpreviewfixture.h"

#include "appearance/imagecropperdialog.h"
#include "devicemodels/modelkeys.h"
#include "common/languageutilities.h"
#include "logcapture.h"
#include "model/utilities_actions.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

#include <unistd.h>

using namespace IconPreviewTest;

namespace {

const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");

// Sends a drag with the data over the preview and drops it; returns whether it was taken.
bool dropOn(KXActionPropertyInspectorLabel *preview, QMimeData *mime)
{
    // Both events only borrow the mime data: the caller owns it and must keep it alive until the
    // function returns.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &enter);
    // As in a real drag, a refused enter means that no drop follows. A true result says that the
    // enter was accepted; what the drop did is for the caller to check.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &drop);
    return true;
}

} // namespace

TEST_F(IconPreview, ADroppedPngReachesTheSceneAndTheDevice)
{
    // openSimulated() works on the view and the inspector that showKeys() creates, so this order
    // is fixed. It also clears the recorded requests, so the image write counted below comes from
    // the drop.
    showKeys();
    openSimulated();
    // The space and the "#" are deliberate: in a URL a bare "#" would start the fragment and cut
    // the file name short, so the path survives only if it is escaped and decoded properly.
    const QString file = writePicture(QStringLiteral("my icon #1.png"), 40, Qt::blue);
    auto *mime = new QMimeData;
    // Written as a file manager writes it: every escape, "%20" too, names its character.
    mime->setText(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    ASSERT_TRUE(mime->text().contains(QLatin1String("%20")));
    // The cropper is modal, so its answer has to be installed before the drop opens it.
    useOriginalInCropper();
    ASSERT_TRUE(dropOn(preview(), mime));
    delete mime;

    const QStringList images = imageFiles();
    ASSERT_EQ(images.size(), 1);
    EXPECT_TRUE(images.first().endsWith(QLatin1String(".png")));
    EXPECT_EQ(stateImage(keyAt(first)), images.first());
    // The line before looks at the key in memory; this one flushes the pending saves and reads the
    // scene's manifest from disk. Both must name the one file in the folder.
    EXPECT_EQ(storedStateImage(first), images.first());
    // The device is written to after the drop has returned, so the count is taken only once things
    // have settled.
    settle();
    EXPECT_EQ(keyImageWrites(keyAt(first)), 1);
    EXPECT_EQ(croppings, 1);
}

TEST_F(IconPreview, DragsThatNameNoUsableFileAreRefused)
{
    showKeys();
    const QString text = writeFile(QStringLiteral("notes.txt"), "hello");
    struct Case
    {
        QString text;
        const char *why;
    };
    // Each text fails for a different reason, and all are turned down at the enter event, so no
    // drop is ever sent and the "Images" folder stays empty.
    const Case cases[] = {
        {QUrl::fromLocalFile(text).toString(), "a text file"},
        {QStringLiteral("file:///no/such/file.png"), "a missing file"},
        {QStringLiteral("/tmp/relative.png"), "not a file URL"},
        {QString(), "no text"},
    };
    for (const Case &c : cases) {
        QMimeData mime;
        mime.setText(c.text);
        EXPECT_FALSE(dropOn(preview(), &mime)) << c.why;
    }
    EXPECT_TRUE(imageFiles().isEmpty());
}

TEST_F(IconPreview, TheSuffixPicksThePath)
{
    showKeys();
    struct Case
    {
        QString name;
        QByteArray bytes;
        // How often the cropper is expected to run for this file: an SVG goes past it, while the
        // still GIF is cropped like any other picture.
        int croppings;
    };
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='red'/></svg>";
    // A one-pixel still GIF: upper-case suffixes are no animation.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");
    const Case cases[] = {
        {QStringLiteral("vector.SVG"), svg, 0},
        {QStringLiteral("still.GIF"), gif, 1},
    };
    useOriginalInCropper();
    for (const Case &c : cases) {
        // The fixture's counter runs on across files, so it starts again at zero for each case.
        croppings = 0;
        const QStringList before = imageFiles();
        const QString file = writeFile(c.name, c.bytes);
        chooseFile(file);
        preview()->selectIconFromFile();
        const QStringList after = imageFiles();
        // The first file finds an empty folder: 0 + 1 = 1 image. The second finds one and replaces
        // it: 1 + 0 = 1. The folder thus never holds more than the picture in use.
        ASSERT_EQ(after.size(), before.size() + (before.isEmpty() ? 1 : 0)) << c.name.toStdString();
        EXPECT_EQ(croppings, c.croppings) << c.name.toStdString();
        EXPECT_TRUE(stateImage(keyAt(first)).endsWith(QLatin1String(".png")));
        // The SVG is drawn at the key's size, not at its own 16 px.
        if (c.name.endsWith(QLatin1String(".SVG"))) {
            EXPECT_GT(QImage(imagesFolder() + QLatin1Char('/') + stateImage(keyAt(first))).width(), 16);
        }
    }
}

TEST_F(IconPreview, BadPicturesLeaveTheKeyAsItWas)
{
    showKeys();
    useOriginalInCropper();
    // A good icon goes in first, so that "unchanged" means a real name and a real file rather than
    // an empty key.
    const QString good = writePicture(QStringLiteral("good.png"), 30, Qt::green);
    chooseFile(good);
    preview()->selectIconFromFile();
    const QString kept = stateImage(keyAt(first));
    ASSERT_FALSE(kept.isEmpty());

    // 9000 pixels is over the 8192 that the log is searched for below; a height of 4 keeps the
    // picture small in memory, so the width alone is what gets it refused.
    QImage wide(9000, 4, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString huge = dataFolder() + QStringLiteral("/wide.png");
    ASSERT_TRUE(wide.save(huge));
    const QString bad[] = {writeFile(QStringLiteral("empty.png"), QByteArray()),
                           writeFile(QStringLiteral("junk.png"), "not a picture at all"), huge};
    LogCapture logs;
    // Every bad file is tried by both ways in, the file chooser and the direct call, and after
    // each round the folder must still hold the first icon and nothing else.
    for (const QString &file : bad) {
        chooseFile(file);
        preview()->selectIconFromFile();
        preview()->loadCustomImage(file, false);
        EXPECT_EQ(stateImage(keyAt(first)), kept) << file.toStdString();
        EXPECT_EQ(imageFiles(), QStringList{kept}) << file.toStdString();
    }
    EXPECT_FALSE(LogCapture::linesWith(QStringLiteral("8192")).isEmpty());
    // A null picture is refused with the system's own message.
    preview()->loadPixmap(QPixmap(), QStringLiteral("png"), false);
    EXPECT_FALSE(LogCapture::linesWith(QStringLiteral("自定义图标数据不能为空")).isEmpty());
    EXPECT_EQ(stateImage(keyAt(first)), kept);
}

TEST_F(IconPreview, AFailedWriteKeepsTheOldIcon)
{
    showKeys();
    useOriginalInCropper();
    chooseFile(writePicture(QStringLiteral("first.png"), 30, Qt::green));
    preview()->selectIconFromFile();
    const QString kept = stateImage(keyAt(first));
    ASSERT_FALSE(kept.isEmpty());
    const QString folder = imagesFolder();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    // Permission bits do not bind the super-user, so a trial file tells whether the folder is
    // really read-only for this process. The temporary QFile closes at the end of the statement,
    // and the next line removes what it may have created.
    const bool rootWrites = QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    QFile::remove(folder + QStringLiteral("/probe"));
    if (rootWrites) {
        // The super-user writes into read-only folders: point "Images" at a file system no
        // one can create files in instead (the kept name then names no file).
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The real folder has to go before the link can take its name, and it was made writable
        // again just above so that it can be emptied.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), folder));
    }
    LogCapture logs;
    // The pixels are never filled in because they do not matter: the picture only has to be valid,
    // so that the write is the step that fails.
    preview()->loadPixmap(QPixmap::fromImage(QImage(20, 20, QImage::Format_RGB32)), QStringLiteral("png"), false);
    EXPECT_EQ(stateImage(keyAt(first)), kept);
    // With the link in place the old file is gone along with its folder, so its survival can be
    // checked only where the permissions did the blocking.
    if (!rootWrites) {
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + kept));
    }
    EXPECT_FALSE(LogCapture::linesWith(QStringLiteral("the key keeps its image")).isEmpty());
    // Removes the link if there is one; a real folder is not a file and stays. Only then are the
    // permissions restored, so that the change does not go through the link, and a folder left
    // read-only can be cleaned up again.
    QFile::remove(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A new icon replaces the picture of the state the key shows ("State" of its settings wins
// over its own); the files of the other states, and a file another state still names, stay.
struct IconReplacementCase {
    const char *name;
    // Becomes the key's settings; its "State" entry, if present, selects the state whose picture
    // is replaced.
    QJsonObject settings;
    QStringList pictures;   // the state pictures before, each a file of the scene
    int replacedState;      // -1: no state is there to take the icon
    QStringList filesKept;
    // Makes GoogleTest print the case's name in failure messages instead of the raw bytes of the
    // struct.
    friend void PrintTo(const IconReplacementCase &c, std::ostream *out) { *out << c.name; }
};

class IconReplacement : public IconPreview, public ::testing::WithParamInterface<IconReplacementCase>
{
};

TEST_P(IconReplacement, ANewIconDeletesOnlyThePictureItReplaces)
{
    const IconReplacementCase &c = GetParam();
    // The key has exactly two states, so each case must list two pictures, the same name twice if
    // they share a file.
    const QJsonArray states{QJsonObject{{"Image", c.pictures.at(0)}}, QJsonObject{{"Image", c.pictures.at(1)}}};
    showKeys(action(kPluginAction, "plugin-1", c.settings, states));
    // The scene is created with the picture names only; the folder and the files behind them are
    // made here, before the new icon arrives, so that there is something to delete or to spare.
    QDir().mkpath(imagesFolder());
    for (const QString &name : c.pictures) {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(imagesFolder() + QLatin1Char('/') + name));
    }
    useOriginalInCropper();
    chooseFile(writePicture(QStringLiteral("new.png"), 30, Qt::green));
    preview()->selectIconFromFile();

    // Scene changes are saved with a delay; without the flush the manifest could still hold the
    // old names.
    store->flushPendingProfileSaves();
    const QJsonArray stored = SceneTest::readJson(mainFolder + QStringLiteral("/manifest.json"))
                                  .value("Actions").toObject().value(first).toObject().value("States").toArray();
    ASSERT_EQ(stored.size(), 2);
    // With a replacedState of -1 neither index matches, so both states must keep their pictures.
    // In every case the name a state ends up with must belong to a file on disk.
    for (int state = 0; state < 2; ++state) {
        const QString image = stored.at(state).toObject().value("Image").toString();
        if (state == c.replacedState)
            EXPECT_NE(image, c.pictures.at(state)) << "state " << state << " takes the new icon";
        else
            EXPECT_EQ(image, c.pictures.at(state)) << "state " << state << " keeps its picture";
        EXPECT_TRUE(QFileInfo::exists(imagesFolder() + QLatin1Char('/') + image))
            << "state " << state << " names " << image.toStdString() << ", which must be on disk";
    }
    for (const QString &name : c.filesKept)
        EXPECT_TRUE(QFileInfo::exists(imagesFolder() + QLatin1Char('/') + name)) << name.toStdString();
}

// In the last case the settings name no state, so state 0 takes the icon. State 1 still names
// "shared.png", so that file must stay although state 0 let go of it. In the second case the
// states are 0 and 1, so "State" 2 matches neither and nothing is replaced. The names become part
// of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, IconReplacement,
    ::testing::Values(
        IconReplacementCase{"SettingsNameTheSecondState", QJsonObject{{"State", 1}}, {"zero.png", "one.png"}, 1, {"zero.png"}},
        IconReplacementCase{"SettingsNameAStatePastTheLast", QJsonObject{{"State", 2}}, {"zero.png", "one.png"}, -1,
                            {"zero.png", "one.png"}},
        IconReplacementCase{"BothStatesShareOnePicture", QJsonObject{}, {"shared.png", "shared.png"}, 0, {"shared.png"}}),
    [](const ::testing::TestParamInfo<IconReplacementCase> &info) { return std::string(info.param.name); });

TEST_F(IconPreview, ALibraryIconOnAWideKnobIsCentredOnATransparentMargin)
{
    KXActionCanvasLabel knob;
    // This knob belongs to no view, so the model and serial number are given to it directly.
    knob.setFallbackDeviceIdentity(QLatin1String(ModelKeys::PirrelV25), QStringLiteral("P1"));
    knob.setController(QStringLiteral("Knob"));
    const QString scene = SceneTest::makeMainScene(SceneTest::sceneName(40), manifest({}));
    knob.setCurrentProfilePath(scene);
    knob.setActionData(Utilities::QJsonObjectToActionData(action(kPluginAction, "knob-1")));
    KXActionPropertyInspectorLabel label;
    label.setActionCanvasLabel(&knob);
    // The preview takes its size from the control it is bound to: 119 x 76 for this knob, 76 x 76
    // for the key further down.
    EXPECT_EQ(label.size(), QSize(119, 76));
    const QString icon = writePicture(QStringLiteral("library.png"), 50, Qt::red);
    label.loadCustomImage(icon, true);
    const QString name = knob.getActionData().States.first().toObject().value("Image").toString();
    const QImage stored(scene + QStringLiteral("/Images/") + name);
    const QSize device = Utilities::getDeviceSize(QLatin1String(ModelKeys::PirrelV25), QStringLiteral("Knob"), label.size(), 0);
    ASSERT_EQ(stored.size(), device);
    // Guards the test itself: the margin is of interest only while the knob's picture is wider
    // than it is high or the reverse.
    ASSERT_NE(device.width(), device.height());
    // The icon is a solid red square, so a clear corner together with a red centre shows that it
    // was placed in the middle and not stretched over the whole area.
    EXPECT_EQ(qAlpha(stored.pixel(0, 0)), 0);
    EXPECT_EQ(stored.pixelColor(device.width() / 2, device.height() / 2), QColor(Qt::red));

    // The same icon on a key is stored as it is.
    KXActionCanvasLabel key;
    key.setFallbackDeviceIdentity(QLatin1String(ModelKeys::PirrelV25), QStringLiteral("P1"));
    key.setController(QStringLiteral("Keypad"));
    key.setCurrentProfilePath(scene);
    key.setActionData(Utilities::QJsonObjectToActionData(action(kPluginAction, "key-1")));
    label.setActionCanvasLabel(&key);
    EXPECT_EQ(label.size(), QSize(76, 76));
    label.loadCustomImage(icon, true);
    const QString keyName = key.getActionData().States.first().toObject().value("Image").toString();
    // The 50 pixel icon keeps its size here, with neither scaling nor margin, although the preview
    // and the call are the same as for the knob.
    EXPECT_EQ(QImage(scene + QStringLiteral("/Images/") + keyName).size(), QSize(50, 50));
}

TEST_F(IconPreview, APageChangeKnobOfASorvandGetsThePictureOnEveryPage)
{
    const QString model = QLatin1String(ModelKeys::Sorvand);
    const QString mainName = SceneTest::sceneName(50);
    const QStringList pages{mainName, SceneTest::sceneName(51), SceneTest::sceneName(52)};
    // The main scene and both sub-scenes are written from this one manifest, whose "Pages" lists
    // all three.
    QJsonObject root = manifest({}, QJsonObject{{"Current", mainName}, {"Pages", QJsonArray::fromStringList(pages)}});
    root.insert(QStringLiteral("DeviceUUID"), model);
    const QString mainFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(mainName, root));
    QStringList pageFolders{mainFolder};
    // Starts at 1 because entry 0 is the main scene, whose folder is already in the list.
    for (int i = 1; i < pages.size(); ++i)
        pageFolders << SceneTest::makeSubScene(mainName, pages.at(i), root);
    ASSERT_FALSE(store->loadProfile(mainName).manifest.isEmpty());
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
    Utilities::saveDeviceConfig(model, mainName, mainFolder, QStringLiteral("S1"), QString());

    KXActionCanvasLabel knob;
    knob.setFallbackDeviceIdentity(model, QStringLiteral("S1"));
    knob.setController(QStringLiteral("Knob"));
    knob.setCurrentProfileName(mainName);
    knob.setCurrentProfilePath(mainFolder);
    knob.setCurrentMainProfileName(mainName);
    knob.setCurrentMainProfilePath(mainFolder);
    knob.setActionData(Utilities::QJsonObjectToActionData(action(kPageChange, "turn-1")));
    KXActionPropertyInspectorLabel label;
    label.setActionCanvasLabel(&knob);
    label.loadPixmap(QPixmap::fromImage(QImage(24, 24, QImage::Format_RGB32)), QStringLiteral("png"), false);
    const QString name = knob.getActionData().States.first().toObject().value("Image").toString();
    // With an empty name the checks below would test the "Images" folders themselves and pass
    // without any picture.
    ASSERT_FALSE(name.isEmpty());
    for (const QString &folder : pageFolders)
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Images/") + name)) << folder.toStdString();
}

TEST_F(IconPreview, AWebsiteIconForAnItemGoesToThatItem)
{
    KXActionCanvasLabel key;
    key.setFallbackDeviceIdentity(QLatin1String(kModel), QLatin1String(kSerial));
    key.setController(QStringLiteral("Keypad"));
    const QString scene = SceneTest::makeMainScene(SceneTest::sceneName(60), manifest({}));
    key.setCurrentProfilePath(scene);
    QJsonObject toggle = action(kToggle, "toggle-1");
    QJsonArray items;
    for (int i = 0; i < 3; ++i)
        items.append(action(kPluginAction, QStringLiteral("item-%1").arg(i)));
    toggle.insert(QStringLiteral("Actions"), items);
    key.setActionData(Utilities::QJsonObjectToActionData(toggle));
    // Item 0 is selected while the icon is meant for item 2, so an icon that went to the selected
    // item would be noticed.
    static_cast<DeviceViewSceneKey &>(key).setSelectedItemIndex(0);
    key.webIconItemIndex = 2;
    KXActionPropertyInspectorLabel label;
    label.setActionCanvasLabel(&key);
    const QPixmap shown = label.pixmap();
    label.loadPixmap(QPixmap::fromImage(QImage(24, 24, QImage::Format_RGB32)), QStringLiteral("png"), false);
    EXPECT_EQ(key.model().settings().selectedItem(), 0);
    // The target index is used once and goes back to -1, so a later icon is not sent to item 2 by
    // mistake. The selection has not moved.
    EXPECT_EQ(key.webIconItemIndex, -1);
    const QString itemImage = key.getMultiActionItemData(2).value("States").toArray().first().toObject().value("Image").toString();
    EXPECT_TRUE(itemImage.endsWith(QLatin1String(".png"))) << itemImage.toStdString();
    EXPECT_TRUE(key.getMultiActionItemData(0).value("States").toArray().first().toObject().value("Image").toString().isEmpty());
    // An equal cache key means the very same pixmap: the preview still shows the selected item and
    // was not redrawn for an icon that went elsewhere.
    EXPECT_EQ(label.pixmap().cacheKey(), shown.cacheKey());
}

TEST_F(IconPreview, TheMenuOffersWhatTheKeyAndSettingsAllow)
{
    showKeys();
    QStringList entries;
    // The runner takes the place of the modal menu: it notes the texts and returns no choice, so
    // showMenu() comes back without starting anything.
    KXActionPropertyInspectorLabel::setMenuRunner([&](QMenu *menu) -> QAction * {
        for (QAction *entry : menu->actions())
            entries << entry->text();
        return nullptr;
    });
    preview()->showMenu();
    // Only the first five entries are pinned, the first of them without text; what follows depends
    // on the settings.
    EXPECT_EQ(entries.mid(0, 5), (QStringList{QString(), "Select Local File", "Open Icon Library", "Screenshot",
                                              "Screenshot Settings"}))
        << entries.join('|').toStdString();
    // The AI page is offered only once its service host is set.
    const QString ai = LanguageUtilities::text("aiFeature", QString());
    EXPECT_FALSE(entries.contains(ai));
    Utilities::setSettingsValue(QStringLiteral("AIImageService/Host"), QStringLiteral("visual.example.com"));
    entries.clear();
    preview()->showMenu();
    EXPECT_TRUE(entries.contains(ai)) << entries.join('|').toStdString();
    // The runner refers to a local list and the fixture's TearDown() does not reset it, so it has
    // to be taken out before the list goes away.
    KXActionPropertyInspectorLabel::setMenuRunner({});
}

TEST_F(IconPreview, ThePreviewCutsToItsProportionsAndIgnoresOtherKeys)
{
    KXActionPropertyInspectorLabel label;
    label.setFixedSize(76, 76);
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    label.setPixmap(QPixmap::fromImage(wide));
    const QImage shown = label.pixmap().toImage();
    // The label is square, so 200 x 100 is cut to the largest square, 100 x 100. It is not scaled
    // down to the label's 76 pixels.
    EXPECT_EQ(shown.size(), QSize(100, 100));
    // The source has no alpha channel, so the clear corner was made by the preview, while the
    // centre stays opaque.
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(50, 50)), 255);
    KXActionCanvasLabel other;
    // The update names a key this preview is not bound to, so the 10 x 10 picture must not replace
    // the one on display.
    label.onUpdatePropertyInspectorPixmap(&other, QPixmap(10, 10));
    EXPECT_EQ(label.pixmap().size(), QSize(100, 100));
}
