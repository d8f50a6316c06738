/*
 * Tests the device descriptions and the registration data that plugins are given. A description is
 * looked up by model and serial number and stays cached for the whole process, so a test that must
 * be the first to ask for a pair takes a fresh serial number. The registration data joins such
 * descriptions with the plugin's manifest, its folder name and the interface language; one test
 * hands it to a Node script and compares what the script read. Hooks stand in for the random ids
 * and the language lookup.
 */
#include "editionfixture.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/plugindevicedescriptions.h"
#include "devicemodels/pluginregistrationinfo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include "testenvironment.h"

#include <thread>
#include <vector>

namespace {

// Serial numbers unique to one test: the description cache lives for the whole process.
QString freshSerial() { return QUuid::createUuid().toString(QUuid::Id128); }

// Returns the object the script prints for the registration data. An empty object can mean that
// node is absent, that the run failed or that the output was no JSON object; a test failure is
// recorded only for a failed run, so callers have to check for an empty result themselves.
QJsonObject runPluginReader(const QJsonObject &info)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return {};
    QProcess process;
    // The JSON travels as one argument of the list, without a shell, so its quotes and braces need
    // no escaping.
    process.start(node, {TestEnvironment::fixturePath(QStringLiteral("trevix/devicemodels/fixtures/read_registration.js")),
                         QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))});
    // The wait comes first because the exit code means something only once the process has ended.
    // A script that cannot start or runs longer than 30 seconds ends up here too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace

using DeviceDescriptions = EditionTest;

// The model and serial number are joined with nothing between them and then digested, so the id
// can be recomputed from the pair and does not depend on the order of requests, unless two pairs
// join to the same text.
TEST_F(DeviceDescriptions, OneStableIdPerDevice)
{
    const QString serial = freshSerial();
    const QJsonObject first = Utilities::getDeviceInfo(QStringLiteral("Orvo-Tebbin"), serial);
    EXPECT_EQ(first.value("id").toString(), PluginDeviceDescriptions::digestId(QStringLiteral("Orvo-Tebbin") + serial));
    EXPECT_EQ(first.value("name").toString(), QStringLiteral("Orvo-Tebbin"));
    EXPECT_EQ(first.value("size").toObject(), (QJsonObject{{"columns", 4}, {"rows", 3}}));
    EXPECT_EQ(first.value("type").toInt(), 4);
    EXPECT_EQ(Utilities::getDeviceInfo(QStringLiteral("Orvo-Tebbin"), serial), first);
    EXPECT_NE(Utilities::getDeviceInfo(QStringLiteral("Orvo-Tebbin"), freshSerial()).value("id"), first.value("id"));
    // The trailing blank is part of the model name: trimming it would merge two models into one
    // id.
    EXPECT_NE(Utilities::getDeviceInfo(QStringLiteral("Orvo-Tebbin "), serial).value("id"), first.value("id"));
    // A fixed input with its known digest pins the algorithm and the lower-case hex form, which
    // the comparison with digestId above cannot do because both sides would change together.
    EXPECT_EQ(PluginDeviceDescriptions::digestId(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(DeviceDescriptions, GridsGivenToPlugins)
{
    // QSize takes the width first, so {4, 3} means four columns and three rows. Spelling counts:
    // Sorvand has 4x3 but Sor-vand 2x3. Unknown and empty names get 1x1, so a grid never comes out
    // empty here.
    const QList<QPair<QString, QSize>> cases = {
        {"Sorvand", {4, 3}}, {"Sor-vand", {2, 3}}, {"Tazmer", {8, 4}}, {"QARNTazmer", {8, 4}}, {"Grelp", {6, 3}},
        {"Trevix[Velkor]", {5, 3}}, {"Orvo-Hadrix-KeyPad", {3, 4}}, {"Orvo-Lorva", {1, 1}}, {"Jorsk", {1, 1}},
        {"Tolvane", {1, 1}}, {"KeldrunDevice", {4, 3}}, {"Hennox PRO", {4, 3}}, {"NoSuchModel", {1, 1}}, {"", {1, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PluginDeviceDescriptions::gridFor(c.first), c.second) << c.first.toStdString();
    const QJsonObject unknown = Utilities::getDeviceInfo(QString(), freshSerial());
    EXPECT_EQ(unknown.value("type").toInt(), 0);
    EXPECT_EQ(unknown.value("size").toObject(), (QJsonObject{{"columns", 1}, {"rows", 1}}));
}

// AB + C... and A + BC... both join to ABC..., hence one digest for two devices. The pair asked
// for first keeps the digest, so the order of the two calls matters.
TEST_F(DeviceDescriptions, JoinedTextsThatCollideStayTwoDevices)
{
    const QString tail = freshSerial();
    const QJsonObject first = Utilities::getDeviceInfo(QStringLiteral("AB"), QStringLiteral("C") + tail);
    const QJsonObject second = Utilities::getDeviceInfo(QStringLiteral("A"), QStringLiteral("BC") + tail);
    EXPECT_EQ(first.value("name").toString(), QStringLiteral("AB"));
    EXPECT_EQ(second.value("name").toString(), QStringLiteral("A")) << "each pair keeps its own description";
    EXPECT_NE(first.value("id"), second.value("id")) << "the second gets a random id instead of the same digest";
    // Random ids use capitals and digits, while the digest writes its letters in lower case, so
    // this pattern also tells which kind of id was given.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{32}$")).match(second.value("id").toString()).hasMatch());
}

// XY + tail and X + Y + tail join to the same text, which forces the second request to draw a
// random id.
TEST_F(DeviceDescriptions, CollidingRandomIdsAreDrawnAgain)
{
    const QString tail = freshSerial();
    const QJsonObject first = Utilities::getDeviceInfo(QStringLiteral("XY"), tail);
    // The first random id drawn equals the id already cached; the second is new.
    QStringList draws = {first.value("id").toString(), QStringLiteral("R").repeated(32)};
    CatalogueServices::Hooks hooks;
    // The list is captured by reference, so its being empty at the end proves that both ids were
    // drawn. A third draw would call takeFirst on an empty list, which Qt does not allow.
    hooks.randomDeviceId = [&draws] { return draws.takeFirst(); };
    CatalogueServices::setHooks(hooks);
    const QJsonObject second = Utilities::getDeviceInfo(QStringLiteral("X"), QStringLiteral("Y") + tail);
    EXPECT_EQ(second.value("id").toString(), QStringLiteral("R").repeated(32));
    EXPECT_TRUE(draws.isEmpty());
}

TEST_F(DeviceDescriptions, ThreadsAskingAtOnceGetOneDescription)
{
    const QString serial = freshSerial();
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them; no lock is needed.
    std::vector<QString> ids(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { ids[std::size_t(t)] = Utilities::getDeviceInfo(QStringLiteral("Tazmer"), serial).value("id").toString(); });
    // Joining must come before the ids are read, and a std::thread destroyed while still joinable
    // ends the program.
    for (auto &thread : threads)
        thread.join();
    for (const QString &id : ids)
        EXPECT_EQ(id, ids.front());
}

TEST_F(DeviceDescriptions, PlainHidDevices)
{
    // Both numbers are written in lower-case hex, padded to four digits but never cut: 1 becomes
    // 0001, while 0x66031 keeps its five digits.
    EXPECT_EQ(PluginDeviceDescriptions::hidDeviceName(0x6603, 0x0001), QStringLiteral("6603:0001"));
    EXPECT_EQ(PluginDeviceDescriptions::hidDeviceName(0x6603, 0x1A2B), QStringLiteral("6603:1a2b"));
    EXPECT_EQ(PluginDeviceDescriptions::hidDeviceName(0x66031, 0x10021), QStringLiteral("66031:10021"));
    const QJsonObject lamp = Utilities::getDeviceInfo(0x6603, 0x0001, QStringLiteral("LAMP-1"));
    // Here the digest covers only the two numbers, not the serial number. LAMP-1 gets it as the
    // first unit asked for in this process; LAMP-2 would have the same digest and so receives
    // another id.
    EXPECT_EQ(lamp.value("id").toString(), PluginDeviceDescriptions::digestId(QStringLiteral("6603:0001")));
    EXPECT_EQ(lamp.value("name").toString(), QStringLiteral("6603:0001"));
    EXPECT_EQ(lamp.value("type").toInt(), 0);
    EXPECT_EQ(lamp.value("hardwareInfo").toObject(),
              (QJsonObject{{"vid", 0x6603}, {"pid", 1}, {"serialNumber", "LAMP-1"}}));
    // A second unit with the same ids is a device of its own: its own serial and id.
    const QJsonObject second = Utilities::getDeviceInfo(0x6603, 0x0001, QStringLiteral("LAMP-2"));
    EXPECT_EQ(second.value("hardwareInfo").toObject().value("serialNumber").toString(), QStringLiteral("LAMP-2"));
    EXPECT_NE(second.value("id").toString(), lamp.value("id").toString());
    EXPECT_EQ(second.value("id").toString().size(), 32);
    // Asking for both again shows that adding the second unit did not replace the first one's
    // cached description.
    EXPECT_EQ(Utilities::getDeviceInfo(0x6603, 0x0001, QStringLiteral("LAMP-1")), lamp);
    EXPECT_EQ(Utilities::getDeviceInfo(0x6603, 0x0001, QStringLiteral("LAMP-2")), second);
}

using RegistrationInfo = EditionTest;

TEST_F(RegistrationInfo, PluginUuidFromTheFolderName)
{
    // A known extension is removed whatever its case. Without one, the longer com.example.counter
    // gives an empty text, while the two names of nine characters come back whole.
    const QList<QPair<QString, QString>> cases = {
        {"com.example.counter.doVideva", "com.example.counter"}, {"com.example.counter.DOVIDEVA", "com.example.counter"},
        {"com.example.counter.polvekPlugin", "com.example.counter"}, {"com.example.counter", ""},
        {"short.doV", "short.doV"}, {"abcdefghi", "abcdefghi"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PluginRegistrationInfo::pluginUuid(c.first), c.second) << c.first.toStdString();
}

TEST_F(RegistrationInfo, ReadByARealPluginScript)
{
    // The skip has to come first: without node the reader returns an empty object, and the
    // assertion below would report that as a failure.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "node is not installed";
    CatalogueServices::Hooks hooks;
    // Only Quenby maps to ja, so reading ja back proves that the edition passed to prepareInfo
    // reached this lookup.
    hooks.translatedFileName = [](const QString &edition) { return edition == QLatin1String("Quenby") ? QStringLiteral("ja") : QStringLiteral("en"); };
    CatalogueServices::setHooks(hooks);

    const QString serial = freshSerial();
    const QJsonObject manifest{{"Version", "1.4.0"}, {"Software", QJsonObject{{"MinimumVersion", "6.0"}}}};
    // Both devices share one serial number; their ids still differ because the model name is part
    // of the digest.
    const QJsonObject info = Utilities::prepareInfo(QStringLiteral("Quenby"), QStringLiteral("com.example.counter.doVideva"),
                                                    manifest, {{"Orvo-Tebbin", serial}, {"Tazmer", serial}});
    const QJsonObject read = runPluginReader(info);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.value("problems").toArray(), QJsonArray());
    EXPECT_EQ(read.value("uuid").toString(), QStringLiteral("com.example.counter"));
    EXPECT_EQ(read.value("pluginVersion").toString(), QStringLiteral("1.4.0"));
    EXPECT_EQ(read.value("applicationVersion").toString(), QStringLiteral("6.0"));
    EXPECT_EQ(read.value("language").toString(), QStringLiteral("ja"));
    EXPECT_EQ(read.value("colours").toInt(), 5);
    const QJsonArray devices = read.value("devices").toArray();
    ASSERT_EQ(devices.size(), 2);
    // The script writes each device as name|columns x rows|type|id. Comparing the id with
    // getDeviceInfo shows that a plugin gets the same id as a later lookup in the program.
    EXPECT_EQ(devices.at(0).toString(), QStringLiteral("Orvo-Tebbin|4x3|4|")
                                            + Utilities::getDeviceInfo(QStringLiteral("Orvo-Tebbin"), serial).value("id").toString());
    EXPECT_TRUE(devices.at(1).toString().startsWith(QStringLiteral("Tazmer|8x4|10|")));

    // With an empty manifest and no devices the data must still be readable: the plugin version is
    // empty and the application version falls back to the program's own.
    const QJsonObject bare = runPluginReader(
        Utilities::prepareInfo(QStringLiteral("Other"), QStringLiteral("com.example.counter"), QJsonObject(), {}));
    EXPECT_EQ(bare.value("problems").toArray(), QJsonArray());
    EXPECT_TRUE(bare.value("uuid").isNull()) << "no uuid key without a known extension";
    EXPECT_EQ(bare.value("pluginVersion").toString(), QString());
    EXPECT_EQ(bare.value("applicationVersion").toString(), Utilities::getSoftwareVersion());
    EXPECT_TRUE(bare.value("devices").toArray().isEmpty());
}

TEST_F(RegistrationInfo, FromAPluginFolder)
{
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/plugins/com.example.counter.doVideva");
    // This has to run before mkpath, since it tests the empty result for a missing folder.
    EXPECT_TRUE(Utilities::prepareInfo(QStringLiteral("Quenby"), folder, {}).isEmpty()) << "nothing at the path yet";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"Version": "2.0", "Software": {"MinimumVersion": 5}})");
    // Closing writes out the buffered text, so prepareInfo finds the complete manifest.
    manifest.close();
    // The path ends in a slash on purpose: the folder name, and with it the uuid, must still be
    // found and not read as empty.
    const QJsonObject info = Utilities::prepareInfo(QStringLiteral("Quenby"), folder + QLatin1Char('/'), {});
    EXPECT_EQ(info.value("plugin").toObject(), (QJsonObject{{"uuid", "com.example.counter"}, {"version", "2.0"}}));
    EXPECT_EQ(info.value("application").toObject().value("version").toString(), Utilities::getSoftwareVersion())
        << "a minimum version that is no text falls back to the program's version";
    EXPECT_EQ(info.value("devicePixelRatio").toInt(), 1);
    EXPECT_EQ(info.value("colors").toObject().value("highlightColor").toString(), QStringLiteral("#0078FFFF"));
    EXPECT_EQ(info.value("application").toObject().value("platform").toString(), PluginRegistrationInfo::platformName());
}
