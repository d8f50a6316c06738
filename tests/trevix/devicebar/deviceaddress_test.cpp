// The network address form: what each field lets through and accepts, every edit stored in
// the address file, and a configuration folder that cannot be written.
#include "devicebar/kxdeviceaddress.h"
#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QJsonObject stored()
{
    return KXDeviceAddress::getDeviceAddress().object();
}

// Types the text key by key as a user would; the validator drops what it refuses.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

class DeviceAddressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(Utilities::getTrevixConfigPath());
        QFile::remove(KXDeviceAddress::addressFilePath());
    }
    void TearDown() override
    {
        QFile::setPermissions(Utilities::getTrevixConfigPath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(KXDeviceAddress::addressFilePath());
    }
};

} // namespace

TEST_F(DeviceAddressTest, FieldsLetThroughAndAcceptAsTheirPatternsSay)
{
    KXDeviceAddress page;
    struct Case
    {
        QLineEdit *edit;
        const char *key;
        QString typed;
        QString kept; // what the field holds and the file stores
        bool success;
    };
    const QList<Case> cases{
        {page.macEdit(), "MAC", "0A:1B:2C:3D:4E:5F", "0A:1B:2C:3D:4E:5F", true},
        {page.macEdit(), "MAC", "0A-1B-2C-3D-4E-5F", "0A-1B-2C-3D-4E-5F", true},
        {page.macEdit(), "MAC", "A:B:C:D:E:F", "A:B:C:D:E:F", false},
        {page.macEdit(), "MAC", "0a:1b", "0:1", false},                        // lower case cannot be typed
        {page.macEdit(), "MAC", "0A:1B-2C", "0A:1B", false},                   // no mixing
        {page.ipEdit(), "IP Address", "192.168.1.10", "192.168.1.10", true},
        {page.ipEdit(), "IP Address", "192.168.300", "192.168.30", false},     // above 255 cannot be typed
        {page.maskEdit(), "Mask", "255.255.255.0", "255.255.255.0", true},
        {page.gatewayEdit(), "Gateway", "10.0.1", "10.0.1", false},
    };
    for (const Case &c : cases) {
        type(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.kept) << c.typed.toStdString();
        EXPECT_EQ(stored().value(QLatin1String(c.key)).toString(), c.kept) << c.typed.toStdString();
        EXPECT_EQ(KXDeviceAddress::showsSuccess(c.edit), c.success) << c.typed.toStdString();
    }
    // Every member stays beside the edited one, and the file is compact.
    EXPECT_EQ(stored().value(QStringLiteral("Mask")).toString(), QStringLiteral("255.255.255.0"));
    QFile file(KXDeviceAddress::addressFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains('\n'));

    // A new page starts from the file, with the icons it deserves.
    KXDeviceAddress again;
    EXPECT_EQ(again.maskEdit()->text(), QStringLiteral("255.255.255.0"));
    EXPECT_TRUE(KXDeviceAddress::showsSuccess(again.maskEdit()));
    EXPECT_FALSE(KXDeviceAddress::showsSuccess(again.gatewayEdit()));
}

TEST_F(DeviceAddressTest, WithoutAFileTheFieldsStartEmptyAndOtherMembersSurvive)
{
    EXPECT_TRUE(KXDeviceAddress::getDeviceAddress().isEmpty());
    {
        QFile file(KXDeviceAddress::addressFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"Vendor": "kept", "Gateway": "1.2.3.4"})");
    }
    KXDeviceAddress page;
    EXPECT_TRUE(page.macEdit()->text().isEmpty());
    EXPECT_FALSE(KXDeviceAddress::showsSuccess(page.macEdit()));
    EXPECT_TRUE(KXDeviceAddress::showsSuccess(page.gatewayEdit()));
    type(page.gatewayEdit(), QStringLiteral("10"));
    EXPECT_EQ(stored(), (QJsonObject{{"Vendor", "kept"}, {"Gateway", "10"}}));

    // Damaged text reads as an empty document.
    {
        QFile file(KXDeviceAddress::addressFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{not json");
    }
    EXPECT_TRUE(KXDeviceAddress::getDeviceAddress().isEmpty());
}

TEST_F(DeviceAddressTest, AReadOnlyConfigurationFolderKeepsTheOldFileAndShowsTheError)
{
    QJsonObject before{{"IP Address", "192.168.1.2"}};
    ASSERT_TRUE(KXDeviceAddress::saveDeviceAddress(before));
    KXDeviceAddress page;
    ASSERT_TRUE(QFile::setPermissions(Utilities::getTrevixConfigPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    type(page.ipEdit(), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(KXDeviceAddress::showsSuccess(page.ipEdit())) << "a text that was not stored is not shown as taken";
    EXPECT_EQ(stored(), before);
}

TEST_F(DeviceAddressTest, AnAddressFileThatCannotBeReplacedShowsTheError)
{
    // A folder in the file's place cannot be replaced, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(KXDeviceAddress::addressFilePath()));
    KXDeviceAddress page;
    type(page.ipEdit(), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(KXDeviceAddress::showsSuccess(page.ipEdit()));
    EXPECT_TRUE(QFileInfo(KXDeviceAddress::addressFilePath()).isDir());
    QDir(KXDeviceAddress::addressFilePath()).removeRecursively();
}

TEST(DeviceAddressHost, HostAddressesAreNeverEmptyForIPv4)
{
    EXPECT_FALSE(KXDeviceAddress::getIP().isEmpty());
}
