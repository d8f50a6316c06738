/*
 * Checks how action records are read from JSON, written to their stored form and read back, and
 * how a path on disk is turned into names and targets. Two readers are compared with their own
 * rules: the ActionData constructor takes an object but leaves State at 0, while
 * Utilities::QJsonObjectToActionData reads what Utilities::getActionDataObject wrote and keeps
 * State. The stored form holds fewer fields than the record, so the tests also pin what is lost
 * and which defaults come back. The file tests write real files and links into the test home
 * first.
 */
#include "model/actiondata.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "testenvironment.h"

namespace {

// Text that is no valid JSON object gives an empty object, not an error, so a typo in a test's
// literal would show up as a record full of defaults.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(ActionDataRecord, EmptyObjectIsTheEmptyRecord)
{
    const ActionData action{QJsonObject()};
    // The coordinates are text, and "-1,-1" stands for a record without a place. The default
    // constructor below has to agree with the parser on this.
    EXPECT_EQ(action.coordinates, QStringLiteral("-1,-1"));
    EXPECT_TRUE(action.SupportedInMultiActions);
    EXPECT_TRUE(action.VisibleInActionsList);
    EXPECT_TRUE(action.UserTitleEnabled);
    EXPECT_FALSE(action.OnlySupportedInMultiActions);
    EXPECT_FALSE(action.DisableCaching);
    EXPECT_EQ(action.State, 0);
    EXPECT_EQ(action.Width, 0);
    EXPECT_TRUE(action.Settings.isEmpty());
    EXPECT_FALSE(action.hasAction());

    const ActionData empty;
    EXPECT_EQ(empty.coordinates, QStringLiteral("-1,-1"));
    EXPECT_TRUE(empty.SupportedInMultiActions);
}

TEST(ActionDataRecord, ValueConstructorFormsCoordinatesColumnFirst)
{
    // Each flag is passed as the opposite of its value in the empty record, so an argument that
    // did not reach its field would be noticed.
    const ActionData action(3, 1, QStringLiteral("id"), QJsonArray(), QStringLiteral("icon.png"),
                            QStringLiteral("Name"), QStringLiteral("pi.html"), 2, QJsonArray{1},
                            QJsonArray{QStringLiteral("Keypad")}, false, true, QStringLiteral("tip"),
                            QStringLiteral("com.x.y"), true, false, false);
    EXPECT_EQ(action.coordinates, QStringLiteral("3,1"));
    EXPECT_EQ(action.State, 2);
    EXPECT_EQ(action.UUID, QStringLiteral("com.x.y"));
    EXPECT_FALSE(action.SupportedInMultiActions);
    EXPECT_TRUE(action.OnlySupportedInMultiActions);
    EXPECT_TRUE(action.DisableCaching);
    EXPECT_FALSE(action.VisibleInActionsList);
    EXPECT_FALSE(action.UserTitleEnabled);
    EXPECT_TRUE(action.Settings.isEmpty());
    EXPECT_TRUE(action.Controller.isEmpty());
}

// A Width other than 0 wins and is copied into the settings: 90 against a touchbarWidth of 120
// gives 90 in both places. A missing or zero Width takes the setting instead, so 0 and 120 give
// 120 in both.
TEST(ActionDataRecord, TouchBarSizeLivesInBothPlaces)
{
    struct Case {
        const char *json;
        int width;
        // Undefined is what QJsonObject::value returns for a missing key, so the last case demands
        // that no touchbarWidth is added, not even a 0.
        QJsonValue settingsWidth;
    };
    const Case cases[] = {
        {R"({"Width":0,"Settings":{"touchbarWidth":120}})", 120, 120},
        {R"({"Settings":{"touchbarWidth":120}})", 120, 120},
        {R"({"Width":90,"Settings":{"touchbarWidth":120}})", 90, 90},
        {R"({"Width":90})", 90, 90},
        {R"({"Settings":{}})", 0, QJsonValue(QJsonValue::Undefined)},
    };
    for (const Case &c : cases) {
        const ActionData action{parse(c.json)};
        EXPECT_EQ(action.Width, c.width) << c.json;
        EXPECT_EQ(action.Settings.value(QStringLiteral("touchbarWidth")), c.settingsWidth) << c.json;
        // No case gives a height, and handling the width must not create one.
        EXPECT_FALSE(action.Settings.contains(QStringLiteral("touchbarHeight"))) << c.json;
    }
}

TEST(ActionDataRecord, ParserIgnoresStateAndConvertsWrongTypes)
{
    // A wrong type is not the same as a missing key: the text "true" makes SupportedInMultiActions
    // false although its default is true, the number 5 leaves UUID empty, and an object in place
    // of the Actions array gives an empty array. The absent VisibleInActionsList keeps its default
    // of true.
    const ActionData action{parse(R"({"State":2,"SupportedInMultiActions":"true","UUID":5,
        "Name":"n","Actions":{"a":1},"Controllers":["Knob"],"UserTitleEnabled":false})")};
    EXPECT_EQ(action.State, 0);
    EXPECT_FALSE(action.SupportedInMultiActions);
    EXPECT_TRUE(action.UUID.isEmpty());
    EXPECT_EQ(action.Name, QStringLiteral("n"));
    EXPECT_TRUE(action.Actions.isEmpty());
    EXPECT_EQ(action.Controllers.size(), 1);
    EXPECT_FALSE(action.UserTitleEnabled);
    EXPECT_TRUE(action.VisibleInActionsList);
}

TEST(ActionDataStoredForm, WritesOnlyTheStoredKeys)
{
    ActionData action;
    action.coordinates = QStringLiteral("2,0");
    action.ActionID = QStringLiteral("abc");
    action.UUID = QStringLiteral("com.quenby.trevix.hotkey");
    action.Icon = QStringLiteral("icon");
    action.Tooltip = QStringLiteral("tip");
    action.Actions = QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("x")}}};
    // Set on the field directly, touchbarWidth does not pass through the parser, so Width stays 0
    // and no Width key is expected below.
    action.Settings = QJsonObject{{QStringLiteral("touchbarWidth"), 10}, {QStringLiteral("k"), 1}};
    action.setTitleString = QStringLiteral("t");

    const QJsonObject object = Utilities::getActionDataObject(action);
    // The list is in alphabetical order because QJsonObject::keys() returns sorted keys.
    // Controller, Name, State and States are written even when unset, while coordinates, Icon,
    // Tooltip and setTitleString are left out. Actions is missing because a hotkey is not a kind
    // that stores children.
    const QStringList expected = {QStringLiteral("ActionID"), QStringLiteral("Controller"),
                                  QStringLiteral("Name"), QStringLiteral("Settings"),
                                  QStringLiteral("SoftwareSettings"), QStringLiteral("State"),
                                  QStringLiteral("States"), QStringLiteral("UUID")};
    // Comparing the whole key list also catches a key that is added by mistake.
    EXPECT_EQ(object.keys(), expected);
    EXPECT_EQ(object.value(QStringLiteral("Settings")).toObject(),
              (QJsonObject{{QStringLiteral("k"), 1}}));
}

TEST(ActionDataStoredForm, ChildActionsOnlyForMultiActionKinds)
{
    // The match is exact and case-sensitive: "routine" stores its children, "Routine" does not,
    // and neither does "Touchbar". A new kind that holds child actions needs a row here, since
    // children of an unlisted kind are dropped on writing.
    const struct {
        const char *uuid;
        bool storesActions;
    } cases[] = {
        {"com.quenby.trevix.multiactions.routine", true},
        {"com.quenby.trevix.multiactions.random", true},
        {"com.quenby.trevix.multiactions.toggle", true},
        {"com.quenby.trevix.multiactions.ActionTrigger", true},
        {"com.quenby.trevix.multiactions.ActionWheel", true},
        {"com.quenby.trevix.multiactions.LunBo", true},
        {"com.quenby.trevix.system.KnobOperatingGroup", true},
        {"touchbar", true},
        {"touchbarSubitems", true},
        {"jorskV2CardList", true},
        {"jorskV2QuickList", true},
        {"jorskV2FocusList", true},
        {"jorskV2KeyList", true},
        {"com.quenby.trevix.multiactions.Routine", false},
        {"Touchbar", false},
        {"com.quenby.trevix.hotkey", false},
        {"", false},
    };
    for (const auto &c : cases) {
        ActionData action;
        action.UUID = QString::fromLatin1(c.uuid);
        action.Actions = QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("child")}}};
        EXPECT_EQ(Utilities::getActionDataObject(action).contains(QStringLiteral("Actions")), c.storesActions)
            << c.uuid;
    }
}

TEST(ActionDataStoredForm, RoundTripThroughTheStoredForm)
{
    ActionData child;
    child.UUID = QStringLiteral("com.quenby.trevix.hotkey");
    child.ActionID = QStringLiteral("child-id");
    child.States = QJsonArray{StatesData::defaultState().toJsonObject()};

    ActionData action;
    action.coordinates = QStringLiteral("1,2");
    action.ActionID = QStringLiteral("parent-id");
    action.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
    action.Name = QStringLiteral("Multi");
    action.Controller = QStringLiteral("Keypad");
    action.State = 1;
    action.Width = 120;
    action.Height = 60;
    action.Settings = QJsonObject{{QStringLiteral("a"), QStringLiteral("b")}};
    action.SoftwareSettings = QJsonObject{{QStringLiteral("s"), true}};
    // The second state is an empty object, which has to come back as it is, without defaults
    // filled in and without being skipped.
    action.States = QJsonArray{StatesData::defaultState().toJsonObject(), QJsonObject()};
    // Children are nested in their own stored form, so reading them back takes a second call for
    // each child, as done for backChild below.
    action.Actions = QJsonArray{Utilities::getActionDataObject(child)};

    // Through text, as a scene manifest or the clipboard carries it.
    const QByteArray text = QJsonDocument(Utilities::getActionDataObject(action)).toJson();
    const ActionData back = Utilities::QJsonObjectToActionData(QJsonDocument::fromJson(text).object());

    // The place on the device is not part of the stored form, so "1,2" comes back as the empty
    // record's value.
    EXPECT_EQ(back.coordinates, QStringLiteral("-1,-1"));
    EXPECT_EQ(back.ActionID, action.ActionID);
    EXPECT_EQ(back.UUID, action.UUID);
    EXPECT_EQ(back.Name, action.Name);
    EXPECT_EQ(back.Controller, action.Controller);
    EXPECT_EQ(back.State, 1);
    EXPECT_EQ(back.Width, 120);
    EXPECT_EQ(back.Height, 60);
    // The size travels in Width and Height alone: on this path the 120 is not copied into the
    // settings as touchbarWidth.
    EXPECT_EQ(back.Settings, action.Settings);
    EXPECT_EQ(back.SoftwareSettings, action.SoftwareSettings);
    EXPECT_EQ(back.States, action.States);
    ASSERT_EQ(back.Actions.size(), 1);
    const ActionData backChild = Utilities::QJsonObjectToActionData(back.Actions.at(0).toObject());
    EXPECT_EQ(backChild.ActionID, QStringLiteral("child-id"));
    EXPECT_EQ(backChild.UUID, child.UUID);
    // These flags are not stored either and return to their defaults.
    EXPECT_TRUE(back.SupportedInMultiActions);
    EXPECT_TRUE(back.VisibleInActionsList);
    EXPECT_TRUE(back.UserTitleEnabled);
    EXPECT_TRUE(back.setTitleString.isEmpty());

    // A record with no size keeps none.
    ActionData plain;
    plain.UUID = QStringLiteral("com.x");
    const QJsonObject plainObject = Utilities::getActionDataObject(plain);
    EXPECT_FALSE(plainObject.contains(QStringLiteral("Width")));
    EXPECT_EQ(Utilities::QJsonObjectToActionData(plainObject).Width, 0);
}

TEST(StatesDataRecord, FontSizeAsTextAndNumber)
{
    // The constructor takes the size as a number but the field holds text, 12 becoming "12". The
    // JSON reader accepts both forms, so 14 and "16" end up as text too.
    const StatesData built(QString(), QString(), QString(), QString(), true, QStringLiteral("#ffffff"),
                           QStringLiteral("top"), QStringLiteral("Sans"), QStringLiteral("Bold"), 12, true);
    EXPECT_EQ(built.FontSize, QStringLiteral("12"));

    EXPECT_EQ(StatesData::fromJsonObject(parse(R"({"FontSize":14})")).FontSize, QStringLiteral("14"));
    EXPECT_EQ(StatesData::fromJsonObject(parse(R"({"FontSize":"16"})")).FontSize, QStringLiteral("16"));

    const StatesData defaults = StatesData::fromJsonObject(QJsonObject());
    EXPECT_TRUE(defaults.ShowTitle);
    EXPECT_EQ(defaults.TitleColor, QStringLiteral("#ffffff"));
    EXPECT_EQ(defaults.TitleAlignment, QStringLiteral("bottom"));
    EXPECT_EQ(defaults.FontStyle, QStringLiteral("Regular"));
    EXPECT_EQ(defaults.FontSize, QStringLiteral("8"));
    EXPECT_EQ(defaults.FontFamily, Utilities::getSoftwareDefaultFontFamily());
    EXPECT_FALSE(defaults.FontUnderline);

    // Comparing the JSON of both sides covers each field that is written, without naming them one
    // by one.
    const StatesData back = StatesData::fromJsonObject(built.toJsonObject());
    EXPECT_EQ(back.toJsonObject(), built.toJsonObject());
}

class FileInformationTest : public ::testing::Test
{
protected:
    QString root = TestEnvironment::currentHome() + QStringLiteral("/files");
    void SetUp() override { QDir().mkpath(root); }

    QString write(const QString &name, const QByteArray &content = "x")
    {
        // The file object is destroyed on return, which closes it and flushes the content before
        // the caller looks at the path.
        QFile file(root + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }
};

TEST_F(FileInformationTest, PlainDocumentKeepsItsPath)
{
    const QString path = write(QStringLiteral("report.final.txt"));
    const FileInformation info = FileInformation::getFileInformation(path);
    // The base name ends at the first dot, giving "report" and not "report.final".
    EXPECT_EQ(info.baseName, QStringLiteral("report"));
    EXPECT_EQ(info.displayName, QStringLiteral("report.final.txt"));
    EXPECT_EQ(info.sourcePath, path);
    EXPECT_EQ(info.path, path);
    EXPECT_EQ(info.targetPath, path);
    EXPECT_EQ(info.folder, root);
}

TEST_F(FileInformationTest, LinksResolveToExistingTargetsOnly)
{
    const QString target = write(QStringLiteral("real.sh"));
    const QString link = root + QStringLiteral("/link.sh");
    ASSERT_TRUE(QFile::link(target, link));
    // The name shown comes from the target, "real.sh", not from the link. A link to a missing file
    // is treated as a plain file below and keeps its own path and name.
    FileInformation info = FileInformation::getFileInformation(link);
    EXPECT_EQ(info.targetPath, target);
    EXPECT_EQ(info.displayName, QStringLiteral("real.sh"));

    const QString dangling = root + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/missing"), dangling));
    info = FileInformation::getFileInformation(dangling);
    EXPECT_EQ(info.targetPath, dangling);
    EXPECT_EQ(info.displayName, QStringLiteral("dangling"));
}

TEST_F(FileInformationTest, ApplicationEntryIsNamedByItsName)
{
    const QString path = write(QStringLiteral("org.example.editor.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Example Editor\nExec=editor %F\n");
    const FileInformation info = FileInformation::getFileInformation(path);
    // Taken from the file name, the base name would be "org"; the entry's Name key replaces it.
    // The target stays the entry itself, not the program in its Exec line.
    EXPECT_EQ(info.baseName, QStringLiteral("Example Editor"));
    EXPECT_EQ(info.displayName, QStringLiteral("Example Editor"));
    EXPECT_EQ(info.targetPath, path);
}
