// Resolution of the firmware information document: lookup keys, Dovrin device types,
// variants by the running version and its report id, the partition plan, the MD5 check and
// the clean-up of the download folder.
#include <gtest/gtest.h>

#include "firmware/firmwaredocument.h"
#include "testenvironment.h"

#include "qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// Each entry serves one case: plain, with variants, with a partition policy alone, broken in some
// way, or keyed by two numbers for a Dovrin launch. Changing an entry changes the expected
// addresses and log lines below.
const char *kDocument = R"({"CurrentVersion":{
  "Lubrec":{"fileURL":"https://fw/lubrec.img","md5":"900150983CD24FB0D6963F7D28E17F72"},
  "Tazmer":{"versionReportId":7,"variants":{
     "V3.AB":{"Version":"V3.AB.02.010","fileURL":"https://fw/ab.img","md5":"aa",
              "PartitionNotBurning":{"spl":"V3.AB.01.000"}},
     "V3.CD":{"Version":"V3.CD.02.010","fileURL":"https://fw/cd.img","md5":"cc"}}},
  "Fendol":{"PartitionNotBurning":{"os":"V1.XY.01.000"},"fileURL":"https://fw/fendol.img","md5":"ff"},
  "BadId":{"versionReportId":256,"variants":{}},
  "Broken":{"PartitionNotBurning":["spl"],"fileURL":"u","md5":"m"},
  "Blank":{"fileURL":"   ","md5":"m"},
  "12&34":{"deviceType":"Lubrec","fileURL":"https://fw/dovrin.img","md5":"dd"},
  "12&35":{"deviceType":"","fileURL":"https://fw/x.img","md5":"dd"}}})";

class Resolve : public ::testing::Test
{
protected:
    // Each call builds a new document, so nothing it may remember carries over. The log lines,
    // however, add up over all the documents of one test.
    FirmwareDocument document(FirmwareDocument::Launch launch = {})
    {
        return FirmwareDocument(QJsonDocument::fromJson(kDocument).object(), launch, [this](const QString &line) { logs << line; });
    }

    // An empty version makes the device one whose version cannot be read: readVersion then fills
    // in the error, if the caller passed a place for it, and returns an empty string.
    FirmwareDocument::Device device(const char *model, const QString &version = QString())
    {
        FirmwareDocument::Device d;
        d.modelName = QString::fromLatin1(model);
        d.readVersion = [this, version](quint8 reportId, QString *error) {
            // Recorded on each call, so a test can see both whether the device was asked and with
            // which report id.
            reportIds << reportId;
            if (version.isEmpty() && error)
                *error = QStringLiteral("KXLibrary did not return a firmware version.");
            return version;
        };
        return d;
    }

    QStringList logs;
    QList<int> reportIds;
};

}

TEST_F(Resolve, LookupKeys)
{
    EXPECT_EQ(FirmwareDocument::lookupKey({true, 12, 34, {}}, QStringLiteral("Lubrec")), QStringLiteral("12&34"));
    // One number is missing, and the key becomes empty instead of "12&-1", which would look like a
    // real key.
    EXPECT_EQ(FirmwareDocument::lookupKey({true, 12, -1, {}}, QStringLiteral("Lubrec")), QString());
    // Without the Dovrin flag the two numbers are ignored and the model name is the key.
    EXPECT_EQ(FirmwareDocument::lookupKey({false, 12, 34, {}}, QStringLiteral("Lubrec")), QStringLiteral("Lubrec"));
    EXPECT_TRUE(document({true, 12, -1, {}}).deviceNode(QString(), QString()).isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("Firmware JSON lookup key is empty.")));
}

TEST_F(Resolve, APlainNodeNeedsNoVersionAndPlansAFullBurn)
{
    const auto result = document().resolve(device("Lubrec"));
    EXPECT_EQ(result.address, QStringLiteral("https://fw/lubrec.img"));
    EXPECT_TRUE(result.partitionPlanReady);
    EXPECT_TRUE(result.partitionsNotBurning.isEmpty());
    // The entry has neither variants nor a partition policy, so the device must not be asked for
    // its version.
    EXPECT_TRUE(reportIds.isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("Server partition plan: device version=not needed; skipped=none; the other target partitions are flashed (the local model rules are not used).")));

    // IAP and HID OTA have no partition plan.
    FirmwareDocument::Device iap = device("Lubrec");
    iap.aicBurn = false;
    const auto plain = document().resolve(iap);
    EXPECT_EQ(plain.address, QStringLiteral("https://fw/lubrec.img"));
    EXPECT_FALSE(plain.partitionPlanReady);

    // A blank fileURL is the address as it stands.
    EXPECT_EQ(document().resolve(device("Blank")).address, QStringLiteral("   "));
}

TEST_F(Resolve, VariantsAreChosenByTheRunningVersion)
{
    // The first two parts of V3.AB.01.005 select the variant V3.AB; the rest plays no part in that
    // choice.
    const auto result = document().resolve(device("Tazmer", QStringLiteral("V3.AB.01.005")));
    EXPECT_EQ(result.address, QStringLiteral("https://fw/ab.img"));
    EXPECT_EQ(result.variantKey, QStringLiteral("V3.AB"));
    // The device runs 01.005, later than the 01.000 that the variant lists for spl, so spl is left
    // out of the burn.
    EXPECT_EQ(result.partitionsNotBurning, QStringList{QStringLiteral("spl")});
    // The report id 7 comes from the document's versionReportId.
    EXPECT_EQ(reportIds, QList<int>{7});
    EXPECT_TRUE(logs.contains(QStringLiteral("Device firmware version: V3.AB.01.005; hardware variant: V3.AB")));

    EXPECT_EQ(document().resolve(device("Tazmer", QStringLiteral("V3.CD.09.000"))).address, QStringLiteral("https://fw/cd.img"));
    // A variant the document does not have.
    EXPECT_TRUE(document().resolve(device("Tazmer", QStringLiteral("V3.EF.01.000"))).address.isEmpty());
    // An unknown variant ends without an address; the lookup does not fall back to one of the
    // others.
    EXPECT_TRUE(logs.contains(QStringLiteral("Firmware variant node is missing or invalid: Tazmer/V3.EF")));
}

TEST_F(Resolve, RefusalsBeforeAnyAddress)
{
    FirmwareDocument::Device boot = device("Tazmer", QStringLiteral("V3.AB.01.005"));
    boot.inBootloader = true;
    EXPECT_TRUE(document().resolve(boot).address.isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("Firmware variant selection failed: device is in Bootloader mode.")));
    // The device had a version to give, but in boot loader mode the refusal has to come before it
    // is asked.
    EXPECT_TRUE(reportIds.isEmpty());

    // The report id is passed on as an 8-bit number. 256 does not fit, and a plain conversion
    // would turn it into 0, so it has to be refused.
    EXPECT_TRUE(document().resolve(device("BadId", QStringLiteral("V3.AB.01.005"))).address.isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("Firmware variant selection failed: invalid versionReportId.")));

    EXPECT_TRUE(document().resolve(device("Tazmer")).address.isEmpty());
    // The reason given by the failed read is carried into the log line.
    EXPECT_TRUE(logs.contains(QStringLiteral("Firmware variant selection failed: KXLibrary did not return a firmware version.")));

    const auto broken = document().resolve(device("Broken"));
    // The entry does have a fileURL, but settings that cannot be read withhold it, so no burn can
    // go ahead without its partition plan.
    EXPECT_TRUE(broken.address.isEmpty());
    EXPECT_FALSE(broken.partitionPlanReady);
    EXPECT_TRUE(logs.contains(QStringLiteral("Server partition settings are wrong: PartitionNotBurning must be an object.")));

    // A policy without variants asks for the version; the dock default report id is 0.
    FirmwareDocument::Device dock = device("Fendol", QStringLiteral("V1.XY.02.000"));
    dock.dockWithUnnumberedInput = true;
    const auto fendol = document().resolve(dock);
    EXPECT_EQ(fendol.partitionsNotBurning, QStringList{QStringLiteral("os")});
    // The list still holds the id of the Tazmer read above, so the last entry is the one to check.
    EXPECT_EQ(reportIds.last(), 0);
}

TEST_F(Resolve, DovrinChecksTheDeviceType)
{
    // The launch's two numbers find the entry and its device name is compared with deviceType; the
    // attached device's own model name is not used.
    EXPECT_EQ(document({true, 12, 34, QStringLiteral("Lubrec")}).resolve(device("ignored")).address, QStringLiteral("https://fw/dovrin.img"));
    EXPECT_TRUE(document({true, 12, 34, QStringLiteral("Tazmer")}).resolve(device("ignored")).address.isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("Dovrin firmware JSON deviceType mismatch. expected=Tazmer, actual=Lubrec")));
    // An entry whose deviceType is empty is refused even though the launch names no device to
    // compare it with.
    EXPECT_TRUE(document({true, 12, 35, QString()}).resolve(device("ignored")).address.isEmpty());
    // An empty device name with a device type passes.
    EXPECT_EQ(document({true, 12, 34, QString()}).resolve(device("ignored")).address, QStringLiteral("https://fw/dovrin.img"));
}

TEST_F(Resolve, Md5CheckAndFolderCleanUp)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("Md5CheckAndFolderCleanUp"));
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/dl");
    // The content "abc" has the digest that the document lists for Lubrec.
    const QString file = TestEnvironment::writeFile(folder + QStringLiteral("/dev.img"), "abc");
    // The document's upper-case md5 matches the file's.
    EXPECT_TRUE(document().checkFileMd5(file, QStringLiteral("Lubrec"), QString()));
    EXPECT_TRUE(logs.contains(QStringLiteral("File MD5 verified successfully.")));
    EXPECT_FALSE(document().checkFileMd5(file, QStringLiteral("Fendol"), QString()));
    EXPECT_TRUE(logs.contains(QStringLiteral("File MD5 mismatch.")));
    // Without an entry there is no digest to compare, which counts as a failed check and not as a
    // pass.
    EXPECT_FALSE(document().checkFileMd5(file, QStringLiteral("Nobody"), QString()));
    EXPECT_TRUE(logs.contains(QStringLiteral("get file md5 failed.!")));

    TestEnvironment::writeFile(folder + QStringLiteral("/.hidden"), "h");
    TestEnvironment::writeFile(folder + QStringLiteral("/sub/keep"), "k");
    // Removes the files that lie directly in the folder, hidden ones included, and does not go
    // down into subfolders.
    FirmwareDocument::clearFilesInDirectory(folder);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.hidden")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sub/keep")));
}
