/*
 * Tests what is stored per device in the settings file and the images folder: serial numbers,
 * action states, profile records, and background pictures and videos. Tests save through
 * Utilities, which holds changes in memory and writes them in the background, then flush and open
 * the INI file directly to see the raw keys. Group names are built from a model name or its record
 * prefix plus the serial number, so spelling and blanks decide which record is met. Background
 * records name files, and the tests follow both together: a copy may be deleted only when it lies
 * in the images folder and the settings file on disk no longer names it.
 */
#include "editionfixture.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/backgroundmediarecords.h"
#include "devicemodels/deviceconfigrecords.h"
#include "devicemodels/modeltables.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSettings>

#include "smalldisk.h"
#include "testenvironment.h"

namespace {

// Flushes and opens the settings file anew, so a test takes a new one after further saves. Tests
// that write through the returned object call sync afterwards, so that Utilities can find the
// change in the file. QSettings can be neither copied nor moved, which is why it is built in the
// return statement.
QSettings store()
{
    Utilities::flushSettings(); // the file is written in the background
    return QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
}

// Paths are compared as text with the recorded ones, so the separators are brought to forward
// slashes first.
QString imagesFolder() { return QDir::fromNativeSeparators(Utilities::getTrevixImagesPath()); }

using TestEnvironment::readFile;
using TestEnvironment::writeFile;

} // namespace

using DeviceSettingsRecordsTest = EditionTest;

// A first start finds no stored values, and each getter must answer with its neutral value instead
// of failing.
TEST_F(DeviceSettingsRecordsTest, EmptyStoreDefaults)
{
    EXPECT_EQ(Utilities::getSkinCap(), 0);
    EXPECT_EQ(Utilities::getCurrentSerialNumber(), QString());
    EXPECT_FALSE(Utilities::loadScreenDeviceState(QStringLiteral("Tazmer")));
    EXPECT_TRUE(Utilities::loadCurrentActionState(QStringLiteral("Tazmer")).isEmpty());
}

TEST_F(DeviceSettingsRecordsTest, SerialNumbersPerModel)
{
    // The current model has to be saved first: saveCurrentSerialNumber takes no model and files
    // the number under the current one.
    Utilities::saveCurrentDevice(QStringLiteral("Orvo-Tebbin "));
    Utilities::saveCurrentSerialNumber(QStringLiteral("S-1"));
    EXPECT_EQ(Utilities::getCurrentSerialNumber(), QStringLiteral("S-1"));
    EXPECT_EQ(Utilities::getDeviceSerialNumber(QStringLiteral("Orvo-Tebbin ")), QStringLiteral("S-1"));
    EXPECT_EQ(Utilities::getDeviceSerialNumber(QStringLiteral("Orvo-Tebbin")), QString()) << "the blank belongs to the key";
    // Switching the model switches which number counts as current. Tazmer has none yet, so the
    // answer is empty, while the number of the earlier model stays stored.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    EXPECT_EQ(Utilities::getCurrentSerialNumber(), QString());
    EXPECT_EQ(Utilities::getDeviceSerialNumber(QStringLiteral("Orvo-Tebbin ")), QStringLiteral("S-1"));
    Utilities::saveSkinCap(3);
    EXPECT_EQ(Utilities::getSkinCap(), 3);
    Utilities::saveScreenDeviceState(QStringLiteral("Tazmer"), true);
    Utilities::saveScreenDeviceState(QStringLiteral("Tolvane"), false);
    EXPECT_FALSE(Utilities::loadScreenDeviceState(QStringLiteral("Tazmer"))) << "one flag for every model";
}

TEST_F(DeviceSettingsRecordsTest, ActionStatesPerModelAndLanguage)
{
    QString language = QStringLiteral("en");
    CatalogueServices::Hooks hooks;
    // Captured by reference, so assigning to language later in the test changes what the program
    // sees without setting the hooks again.
    hooks.interfaceLanguage = [&language] { return language; };
    CatalogueServices::setHooks(hooks);

    QMap<QString, QMap<QString, int>> states;
    // The literal is the key a/b\c. Both characters separate groups in QSettings and would split
    // the key if they were stored as they are.
    states[QStringLiteral("com.example.plugin")][QStringLiteral("a/b\\c")] = 2;
    states[QStringLiteral("com.example.plugin")][QStringLiteral("plain")] = 1;
    states[QStringLiteral("empty.group")] = {};
    Utilities::saveCurrentActionState(QStringLiteral("Trevix[Velkor]"), states);

    QSettings raw = store();
    raw.beginGroup(QStringLiteral("Trevix[Velkor]/en/ActionState/com.example.plugin"));
    // The key a/b\c is stored as a{SLASH}b{BACKSLASH}c, and loading has to turn both marks back.
    // Changing the marks would make states saved earlier load under wrong names.
    EXPECT_TRUE(raw.childKeys().contains(QStringLiteral("a{SLASH}b{BACKSLASH}c")));
    raw.endGroup();

    QMap<QString, QMap<QString, int>> expected = states;
    expected.remove(QStringLiteral("empty.group")); // a subgroup without keys leaves nothing in the file
    EXPECT_EQ(Utilities::loadCurrentActionState(QStringLiteral("Trevix[Velkor]")), expected);

    // These keys are put into the file directly, past Utilities, to test loading alone: the mark
    // in the first becomes a slash again, giving x/y.
    raw.setValue(QStringLiteral("Trevix[Velkor]/en/ActionState/other/x{SLASH}y"), 5);
    raw.setValue(QStringLiteral("Trevix[Velkor]/en/ActionState/other/notanumber"), QStringLiteral("abc"));
    // Without sync the two values could still sit in this object's memory when the load reads the
    // file.
    raw.sync();
    const auto loaded = Utilities::loadCurrentActionState(QStringLiteral("Trevix[Velkor]"));
    EXPECT_EQ(loaded.value(QStringLiteral("other")).value(QStringLiteral("x/y")), 5);
    // The default of -1 separates a missing key from a stored zero: a text that is no number is
    // kept as 0, not dropped.
    EXPECT_EQ(loaded.value(QStringLiteral("other")).value(QStringLiteral("notanumber"), -1), 0);

    // The language is part of the group name, so states saved under en are not found under ja.
    language = QStringLiteral("ja");
    EXPECT_TRUE(Utilities::loadCurrentActionState(QStringLiteral("Trevix[Velkor]")).isEmpty());
}

using DeviceConfig = EditionTest;

// A record prefix is the start of the group name that holds a model's profile record. Changing one
// would leave the records already saved under the old name unread.
TEST_F(DeviceConfig, PrefixTable)
{
    // The fixed count makes a lost or added row show up even when none of the samples below
    // touches it.
    EXPECT_EQ(ModelTables::recordPrefixes().count, 210);
    // Lookups are exact, and the results are taken letter by letter: the blank at the end of
    // "OstrelV2 " and the spelling Rumsel for Rumsle belong to the stored names. An empty result
    // means that the model has no profile record.
    const QList<QPair<QString, QString>> cases = {
        {"Trevix[Velkor]", "TrevixVelkor"}, {"Orvo-Tebbin", "Orvo Tebbin"}, {"Orvo-Tebbin ", "Orvo TebbinV25"},
        {"OstrelVision02_VelkorV3", "OstrelV2 "}, {"OstrelVision02", "OstrelV2"}, {"Rumsle", "Rumsel"},
        {"trevixRavlin", "TrevixSennick"}, {"Trevix[Ravlin]", "TrevixRavlin"}, {"Mrovane_VelkorSV3", "Morvane "},
        {"Tazmer", "Tazmer"}, {"VirtualTrevix", "VirtualTrevix"}, {"Uldrin", ""}, {"UnknownDevice", ""},
        {"KROV-Glendro", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeviceConfigRecords::recordPrefix(c.first), c.second) << c.first.toStdString();
    // This key is written with an en dash, and its prefix with a plain hyphen. The key with a
    // plain hyphen, last in the table above, finds nothing.
    EXPECT_EQ(DeviceConfigRecords::recordPrefix(QString::fromUtf8("KROV\u2013Glendro")), QStringLiteral("KROV-Glendro"));
}

// A record's group is the prefix, the serial number and DeviceConfig joined together, here
// TrevixVelkor + 0042 + DeviceConfig.
TEST_F(DeviceConfig, SavedAndReadBackPerDevice)
{
    ASSERT_TRUE(Utilities::saveDeviceConfig(QStringLiteral("Trevix[Velkor]"), QStringLiteral("My Scene.riDuzoziv"),
                                            QStringLiteral("/p/My Scene.riDuzoziv"), QStringLiteral("0042"), QString()));
    QSettings raw = store();
    EXPECT_EQ(raw.value(QStringLiteral("TrevixVelkor0042DeviceConfig/kxProfileName")).toString(), QStringLiteral("My Scene.riDuzoziv"));
    // The full model key is stored inside the record, since the prefix in the group name cannot
    // always be traced back to one model.
    EXPECT_EQ(raw.value(QStringLiteral("TrevixVelkor0042DeviceConfig/DeviceUUID")).toString(), QStringLiteral("Trevix[Velkor]"));

    // The word keep marks outputs that were not written, so that they can be told from outputs set
    // to an empty text.
    QString name = QStringLiteral("keep"), path = QStringLiteral("keep");
    EXPECT_TRUE(Utilities::getDeviceConfig(QStringLiteral("Trevix[Velkor]"), name, path, QStringLiteral("0042")));
    EXPECT_EQ(name, QStringLiteral("My Scene.riDuzoziv"));
    EXPECT_EQ(path, QStringLiteral("/p/My Scene.riDuzoziv"));
    // True means that the model has a prefix, not that a record exists: for serial number 0043 the
    // call succeeds and empties the name. Callers have to look at the name to learn whether
    // anything was saved.
    EXPECT_TRUE(Utilities::getDeviceConfig(QStringLiteral("Trevix[Velkor]"), name, path, QStringLiteral("0043")));
    EXPECT_EQ(name, QString()) << "another serial number has no record yet";

    // Both models have an empty prefix. Reading then returns false and leaves the name as it was,
    // and saving returns false as well.
    for (const QString &model : {QStringLiteral("UnknownDevice"), QStringLiteral("Uldrin")}) {
        name = QStringLiteral("keep");
        path = QStringLiteral("keep");
        EXPECT_FALSE(Utilities::getDeviceConfig(model, name, path, QStringLiteral("0042")));
        EXPECT_EQ(name, QStringLiteral("keep"));
        EXPECT_FALSE(Utilities::saveDeviceConfig(model, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0042"), QString()));
    }

    // The serial number is the same in both calls, so only the prefixes, Orvo Tebbin and Orvo
    // TebbinV25, keep the two records apart.
    Utilities::saveDeviceConfig(QStringLiteral("Orvo-Tebbin"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("S"), QString());
    Utilities::saveDeviceConfig(QStringLiteral("Orvo-Tebbin "), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("S"), QString());
    Utilities::getDeviceConfig(QStringLiteral("Orvo-Tebbin"), name, path, QStringLiteral("S"));
    EXPECT_EQ(name, QStringLiteral("A"));
    Utilities::getDeviceConfig(QStringLiteral("Orvo-Tebbin "), name, path, QStringLiteral("S"));
    EXPECT_EQ(name, QStringLiteral("B"));
    EXPECT_TRUE(store().childGroups().contains(QStringLiteral("Orvo TebbinV25SDeviceConfig")));

    // With a shared prefix and the same serial number both saves go to one group, and the later
    // one wins. Such models stay apart only through different serial numbers.
    Utilities::saveDeviceConfig(QStringLiteral("Orvo-Pirrel"), QStringLiteral("P"), QStringLiteral("p"), QStringLiteral("S"), QString());
    Utilities::saveDeviceConfig(QStringLiteral("MarrowenClovanG"), QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("S"), QString());
    Utilities::getDeviceConfig(QStringLiteral("Orvo-Pirrel"), name, path, QStringLiteral("S"));
    EXPECT_EQ(name, QStringLiteral("M")) << "the two models share one record prefix";
}

// When the saved model is the current one, an empty serial number or the last argument
// TrevixProfileTest makes the record go under the current serial number. In other cases the given
// number is used.
TEST_F(DeviceConfig, CurrentDeviceSubstitutesItsSerialNumber)
{
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("CUR"));
    QString name, path;
    Utilities::saveDeviceConfig(QStringLiteral("Tazmer"), QStringLiteral("One"), QStringLiteral("1"), QString(), QString());
    Utilities::getDeviceConfig(QStringLiteral("Tazmer"), name, path, QStringLiteral("CUR"));
    EXPECT_EQ(name, QStringLiteral("One"));
    // S is given, but the last argument matches, so this overwrites the record of CUR, and One
    // becomes Two.
    Utilities::saveDeviceConfig(QStringLiteral("Tazmer"), QStringLiteral("Two"), QStringLiteral("2"), QStringLiteral("S"),
                                QStringLiteral("TrevixProfileTest"));
    Utilities::getDeviceConfig(QStringLiteral("Tazmer"), name, path, QStringLiteral("CUR"));
    EXPECT_EQ(name, QStringLiteral("Two"));
    // The last argument is compared with its case: in lower case it does not match, and the record
    // goes under S.
    Utilities::saveDeviceConfig(QStringLiteral("Tazmer"), QStringLiteral("Three"), QStringLiteral("3"), QStringLiteral("S"),
                                QStringLiteral("trevixprofiletest"));
    Utilities::getDeviceConfig(QStringLiteral("Tazmer"), name, path, QStringLiteral("S"));
    EXPECT_EQ(name, QStringLiteral("Three"));
    Utilities::saveDeviceConfig(QStringLiteral("Gaddon"), QStringLiteral("Four"), QStringLiteral("4"), QStringLiteral("S"),
                                QStringLiteral("TrevixProfileTest"));
    Utilities::getDeviceConfig(QStringLiteral("Gaddon"), name, path, QStringLiteral("S"));
    EXPECT_EQ(name, QStringLiteral("Four")) << "not the current model: the given serial number";
    // An empty serial number is looked up as it is and finds no record, although Two is stored for
    // the current number CUR.
    Utilities::getDeviceConfig(QStringLiteral("Tazmer"), name, path, QString());
    EXPECT_EQ(name, QString()) << "reading never substitutes";
}

using BackgroundRecords = EditionTest;

// Each save copies the video into the images folder and records the new path with its placement.
// The copy recorded before is removed, but only after the new one has succeeded and only if it is
// not the source itself.
TEST_F(BackgroundRecords, VideoCopiesAndPlacement)
{
    const QString source = writeFile(TestEnvironment::currentHome() + QStringLiteral("/videos/clip.mp4"), "video-1");
    VedioFloatPair placement;
    placement.scaleW = 320;
    placement.rightValue = 9;
    const QString first = Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, source, "first");
    // The file name is the given name, the tag of the area and the suffix of the source: first +
    // _VEDIO_FULL_DEV + .mp4.
    EXPECT_EQ(first, imagesFolder() + QStringLiteral("/first_VEDIO_FULL_DEV.mp4"));
    EXPECT_EQ(readFile(first), QByteArray("video-1"));
    QSettings raw = store();
    EXPECT_EQ(raw.value(QStringLiteral("TolvaneS1/FullPixMap_VEDIO_DEV")).toString(), first);
    EXPECT_EQ(raw.value(QStringLiteral("TolvaneS1/VEDIO_scale_w_Full")).toInt(), 320);
    EXPECT_EQ(raw.value(QStringLiteral("TolvaneS1/Full_rightValue_VEDIO_DEV")).toInt(), 9);

    const QString second = Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, source, "second");
    EXPECT_FALSE(QFile::exists(first)) << "the previous copy is replaced";
    EXPECT_TRUE(QFile::exists(second));

    // The recorded copy itself as the source, under a new name: it is copied, never deleted first.
    const QString third = Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, second, "third");
    EXPECT_EQ(readFile(third), QByteArray("video-1"));
    EXPECT_TRUE(QFile::exists(second)) << "a file that is the source of the copy stays";
    // And the recorded copy as source and target at once.
    EXPECT_EQ(Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, third, "third"), third);
    // Source and target are one file here, so a target deleted or emptied before copying would
    // lose the video; its content must survive.
    EXPECT_EQ(readFile(third), QByteArray("video-1"));

    // An empty name copies nothing and leaves the recorded path alone, yet the placement is still
    // stored: the path stays at the third copy while the scale goes from 320 to 640.
    placement.scaleW = 640;
    EXPECT_EQ(Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, source, QString()), QString());
    QSettings after = store();
    EXPECT_EQ(after.value(QStringLiteral("TolvaneS1/FullPixMap_VEDIO_DEV")).toString(), third);
    EXPECT_EQ(after.value(QStringLiteral("TolvaneS1/VEDIO_scale_w_Full")).toInt(), 640);

    // A copy that fails is not recorded and the previous copy stays.
    EXPECT_EQ(Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement,
                                                  TestEnvironment::currentHome() + "/missing.mp4", "fourth"), QString());
    EXPECT_EQ(store().value(QStringLiteral("TolvaneS1/FullPixMap_VEDIO_DEV")).toString(), third);
    EXPECT_TRUE(QFile::exists(third));

    // A source without a suffix still gets the dot, so the copy's name ends in one.
    const QString bare = writeFile(TestEnvironment::currentHome() + QStringLiteral("/videos/nosuffix"), "v");
    EXPECT_EQ(Utilities::SaveVedioJson_FullScreen("Tolvane", "S2", placement, bare, "n"),
              imagesFolder() + QStringLiteral("/n_VEDIO_FULL_DEV."));
}

// The last argument picks the area, true for the top and false for the bottom. Each area has its
// own key and tag, and they differ in what happens to the copy saved before.
TEST_F(BackgroundRecords, TopAndBottomVideos)
{
    const QString source = writeFile(TestEnvironment::currentHome() + QStringLiteral("/clip.mov"), "v");
    VedioFloatPair placement;
    const QString bottomA = Utilities::SaveVedioJson("Tolvane", "S", placement, source, "a", false);
    const QString bottomB = Utilities::SaveVedioJson("Tolvane", "S", placement, source, "b", false);
    EXPECT_TRUE(QFile::exists(bottomA)) << "the bottom area keeps earlier copies";
    EXPECT_TRUE(QFile::exists(bottomB));
    // Both bottom files exist, but the record names only the latest.
    EXPECT_EQ(store().value(QStringLiteral("TolvaneS/BottomPixMap_VEDIO_DEV")).toString(), bottomB);
    const QString topA = Utilities::SaveVedioJson("Tolvane", "S", placement, source, "a", true);
    const QString topB = Utilities::SaveVedioJson("Tolvane", "S", placement, source, "b", true);
    // In the top area the new copy replaces the old one, as in the full-screen form.
    EXPECT_FALSE(QFile::exists(topA));
    EXPECT_EQ(topB, imagesFolder() + QStringLiteral("/b_VEDIO_TOP_DEV.mov"));

    // Unlike the full-screen form, the area forms need no name: the copy is named by its tag.
    const QString unnamed = Utilities::SaveVedioJson("Tolvane", "S", placement, source, QString(), true);
    EXPECT_EQ(unnamed, imagesFolder() + QStringLiteral("/_VEDIO_TOP_DEV.mov"));
    EXPECT_TRUE(QFile::exists(unnamed));
    EXPECT_EQ(store().value(QStringLiteral("TolvaneS/TopPixMap_VEDIO_DEV")).toString(), unnamed);
    EXPECT_TRUE(Utilities::SaveVedioJson("Tolvane", "S", placement, QString(), "c", true).isEmpty())
        << "no video: nothing copied, nothing recorded";
    EXPECT_EQ(store().value(QStringLiteral("TolvaneS/TopPixMap_VEDIO_DEV")).toString(), unnamed);
}

TEST_F(BackgroundRecords, PicturesAndClearing)
{
    QPixmap editor(40, 20);
    editor.fill(Qt::red);
    QImage device(40, 20, QImage::Format_RGB32);
    device.fill(Qt::blue);
    // The pictures come in the order top editor, bottom editor, top device, bottom device. Only
    // the two bottom ones are given, so no top key may appear; {5, 6} is stored as x and y of the
    // area.
    Utilities::SaveVedioJson_Image("Tolvane", "S", {5, 6}, QPixmap(), editor, QImage(), device, "pic", false, false);
    QSettings raw = store();
    EXPECT_FALSE(raw.contains(QStringLiteral("TolvaneS/TopPixMap_UI")));
    const QString bottomUi = raw.value(QStringLiteral("TolvaneS/BottomPixMap_UI")).toString();
    EXPECT_EQ(bottomUi, imagesFolder() + QStringLiteral("/pic_UI_BOTTOM.jpg"));
    // JPEG data starts with the bytes FF D8, so this checks the content and not just the suffix.
    EXPECT_TRUE(readFile(bottomUi).startsWith("\xFF\xD8"));
    EXPECT_EQ(raw.value(QStringLiteral("TolvaneS/constructImageData_y_Bottom")).toInt(), 6);

    // Now only the top pictures are given. The bottom record must keep pointing at the file of the
    // first call, although the name has changed to next.
    Utilities::SaveVedioJson_Image("Tolvane", "S", {1, 2}, editor, QPixmap(), device, QImage(), "next", false, false);
    QSettings second = store();
    EXPECT_EQ(second.value(QStringLiteral("TolvaneS/BottomPixMap_UI")).toString(), bottomUi) << "a null picture leaves its area";
    const QString topDev = second.value(QStringLiteral("TolvaneS/TopPixMap_DEV")).toString();
    EXPECT_TRUE(QFile::exists(topDev));

    // The seventh value of the placement is the scale width; 77 is chosen so that it can be
    // recognised after the clearing.
    const QString video = Utilities::SaveVedioJson_FullScreen("Tolvane", "S", VedioFloatPair{0, 0, 0, 0, 0, 0, 77},
                                                              writeFile(TestEnvironment::currentHome() + "/v.mp4", "v"), "v");
    // Another device of the model keeps its own records.
    Utilities::SaveVedioJson_Image("Tolvane", "T", {1, 2}, editor, editor, device, device, "other", false, false);

    // Clearing removes the path keys of this one device together with the files they name.
    Utilities::clearAllBackGround("Tolvane", "S");
    QSettings cleared = store();
    for (const QString &key : {QStringLiteral("TopPixMap_UI"), QStringLiteral("TopPixMap_DEV"), QStringLiteral("BottomPixMap_UI"),
                               QStringLiteral("BottomPixMap_DEV"), QStringLiteral("FullPixMap_VEDIO_DEV")})
        EXPECT_FALSE(cleared.contains(QStringLiteral("TolvaneS/") + key)) << key.toStdString();
    EXPECT_FALSE(QFile::exists(bottomUi));
    EXPECT_FALSE(QFile::exists(topDev));
    EXPECT_FALSE(QFile::exists(video));
    // Placement numbers are no path keys and survive: 77 from the video and x = 1 from the last
    // picture call. The records and files of serial number T are untouched, because the serial
    // number is part of the group name.
    EXPECT_EQ(cleared.value(QStringLiteral("TolvaneS/VEDIO_scale_w_Full")).toInt(), 77);
    EXPECT_EQ(cleared.value(QStringLiteral("TolvaneS/constructImageData_x_Top")).toInt(), 1);
    EXPECT_TRUE(cleared.contains(QStringLiteral("TolvaneT/TopPixMap_UI")));
    EXPECT_TRUE(QFile::exists(imagesFolder() + QStringLiteral("/other_UI_TOP.jpg")));
}

// The settings file on a disk that fills up: a new video and the clearing of the records leave
// the file as it was and every file it still names; the changes reach it once there is room.
TEST_F(BackgroundRecords, AFullDiskKeepsTheSettingsFileAndTheFilesItNames)
{
    // The small disk takes the place of the configuration folder, so it must be there before the
    // first save; otherwise the settings file would lie on the normal disk and never run out of
    // room.
    SmallDisk disk(Utilities::getTrevixConfigPath(), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reasonText();
    const QString source = writeFile(TestEnvironment::currentHome() + QStringLiteral("/videos/clip.mp4"), "video-1");
    VedioFloatPair placement;
    placement.scaleW = 320;
    const QString first = Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, source, "first");
    // The first record must be on disk before the disk is filled, as the rest of the test compares
    // with this state.
    ASSERT_TRUE(Utilities::flushSettings());
    const QString settingsFile = Utilities::getTrevixConfigFilePath();
    const QByteArray before = readFile(settingsFile);
    ASSERT_TRUE(before.contains("first_VEDIO_FULL_DEV"));

    ASSERT_TRUE(disk.fill());
    placement.scaleW = 640;
    const QString second = Utilities::SaveVedioJson_FullScreen("Tolvane", "S1", placement, source, "second");
    // The flush reports that the write failed. The new path then exists only in memory, while the
    // file still names the first copy.
    EXPECT_FALSE(Utilities::flushSettings());
    EXPECT_EQ(readFile(settingsFile), before);
    // Deleting the old copy has to wait until the settings file has been rewritten. If the program
    // ended now, the next start would read the old path and need that file.
    EXPECT_TRUE(QFile::exists(first)) << "the file on disk still names the first copy";
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TolvaneS1/FullPixMap_VEDIO_DEV")).toString(), second)
        << "the change is kept in memory";

    // Clearing follows the same rule: the key is gone from memory at once, but the file on disk
    // and the video it names stay.
    Utilities::clearAllBackGround("Tolvane", "S1");
    EXPECT_EQ(readFile(settingsFile), before);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(Utilities::containsSettingsValue(QStringLiteral("TolvaneS1/FullPixMap_VEDIO_DEV")));
    // The listing includes hidden files, so a half-written temporary file beside the settings
    // would show up here.
    const QStringList left = QDir(Utilities::getTrevixConfigPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{".filler", "TrevixConfig.plist"})) << left.join(',').toStdString();

    disk.free();
    // With room again, one flush writes what had piled up: the path key is gone, and the scale 640
    // saved on the full disk arrives, since clearing keeps placement numbers.
    ASSERT_TRUE(Utilities::flushSettings());
    QSettings after = store();
    EXPECT_FALSE(after.contains(QStringLiteral("TolvaneS1/FullPixMap_VEDIO_DEV")));
    EXPECT_EQ(after.value(QStringLiteral("TolvaneS1/VEDIO_scale_w_Full")).toInt(), 640);
    Utilities::clearAllBackGround("Tolvane", "S1"); // nothing left to clear
    EXPECT_TRUE(Utilities::flushSettings());
}

TEST_F(BackgroundRecords, ClearingNeverRemovesFolders)
{
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/precious");
    writeFile(folder + QStringLiteral("/keep.txt"), "keep");
    QSettings raw = store();
    // The record is planted by hand, so that a path key names a folder instead of a picture.
    // Clearing must drop the key and leave the folder with its content.
    raw.setValue(QStringLiteral("TolvaneS/TopPixMap_UI"), folder);
    raw.sync();
    Utilities::clearAllBackGround("Tolvane", "S");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/keep.txt")));
    EXPECT_FALSE(store().contains(QStringLiteral("TolvaneS/TopPixMap_UI")));
}

// Four records cover the ways a path can relate to the images folder: a plain file inside, a link
// inside that leads out, a path outside, and a path that starts with the folder but leaves it
// again.
TEST_F(BackgroundRecords, ClearingOnlyRemovesFilesOfTheImagesFolder)
{
    const QString outside = writeFile(TestEnvironment::currentHome() + QStringLiteral("/notes.txt"), "mine");
    const QString inside = writeFile(imagesFolder() + QStringLiteral("/old_UI_TOP.jpg"), "old");
    const QString linkedOut = imagesFolder() + QStringLiteral("/link_DEV_TOP.jpg");
    ASSERT_TRUE(QFile::link(outside, linkedOut));
    QSettings raw = store();
    raw.setValue(QStringLiteral("TolvaneS/TopPixMap_UI"), inside);
    raw.setValue(QStringLiteral("TolvaneS/TopPixMap_DEV"), linkedOut);
    raw.setValue(QStringLiteral("TolvaneS/BottomPixMap_UI"), outside);
    // As text this path begins with the images folder, so comparing the beginning alone would
    // accept it. It has to be resolved before deciding.
    raw.setValue(QStringLiteral("TolvaneS/BottomPixMap_DEV"), imagesFolder() + QStringLiteral("/../notes.txt"));
    raw.sync();
    Utilities::clearAllBackGround("Tolvane", "S");
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_EQ(readFile(outside), QByteArray("mine")) << "a file outside the images folder stays, by any path";
    // isSymLink looks at the link itself, whereas QFile::exists follows it and would tell about
    // the target.
    EXPECT_TRUE(QFileInfo(linkedOut).isSymLink()) << "a link leading out of the folder stays";
    // The keys go in all four cases, whether or not the file behind them was deleted.
    for (const char *key : {"TopPixMap_UI", "TopPixMap_DEV", "BottomPixMap_UI", "BottomPixMap_DEV"})
        EXPECT_FALSE(store().contains(QStringLiteral("TolvaneS/") + QLatin1String(key))) << key;
}

// Which models keep their background records in the scene (screen models) and which per
// device in the settings store; the Tazmer family's blank screen is the larger one.
TEST(BackgroundRecordStore, ScreenModelsKeepTheirBackgroundsInTheScene)
{
    // The two answers are independent columns: each Tazmer family model listed keeps its records
    // in the scene, but Grelp, Tolvane and others do so without belonging to the family. An
    // unknown model gives false for both and so falls to the settings store.
    const struct
    {
        const char *model;
        bool inScene;
        bool tazmerFamily;
    } rows[] = {
        {"Grelp", true, false},    {"ElbrinE", true, false},   {"QARNElbrin", true, false},
        {"Tazmer", true, true},    {"TazmerE", true, true},    {"Gaddon", true, true},
        {"Ulvaro", true, true},    {"KilvaroUlvaro", true, true}, {"Tolvane", true, false},
        {"Jorsk", true, false},    {"PirrelPro", false, false}, {"VelkorV3", false, false},
        {"UnknownDevice", false, false},
    };
    for (const auto &row : rows) {
        // Adds the model name to a failure message, since the expectations in the loop do not name
        // the row.
        SCOPED_TRACE(row.model);
        EXPECT_EQ(BackgroundMediaRecords::keepsRecordsInScene(QString::fromLatin1(row.model)), row.inScene);
        EXPECT_EQ(BackgroundMediaRecords::isTazmerFamily(QString::fromLatin1(row.model)), row.tazmerFamily);
    }
}
