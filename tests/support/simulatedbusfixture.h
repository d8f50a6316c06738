#pragma once

#include "builtinaic/usbupgrader.h"
#include "deviceaccess/simulateddeviceaccess.h"
#include "kxlibrary/kxaicimagebuilder.h"
#include "kxlibrary/kxsimulatedaicbootloader.h"
#include "kxlibrary/kxsimulatedusbbus.h"
#include "qstringprinter.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QStringList>

// A USB backend on the simulated bus whose pauses advance a clock of its own, so reconnect
// deadlines and reset polls run without waiting.
class ClockedUsbBackend : public BuiltinAic::UsbUpgrader::NativeBackend
{
public:
    explicit ClockedUsbBackend(DeviceAccess &access) : NativeBackend(access) {}

    void pause(int milliseconds) override
    {
        m_now += milliseconds;
        pauses.append(milliseconds);
    }
    qint64 clockMs() override { return m_now; }

    QList<int> pauses;

private:
    qint64 m_now = 1000;
};

// Every test starts on an empty simulated bus with its own folder for images; the code under
// test is handed m_access, the device access on that bus.
class SimulatedBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        KXSimulatedUsbBus::instance().detachAll();
    }

    void TearDown() override
    {
        KXSimulatedUsbBus::instance().detachAll();
    }

    QString writeImage(const KXAicImageBuilder &builder, const QString &name = QStringLiteral("AIC.FW"))
    {
        return TestEnvironment::writeFile(TestEnvironment::currentHome() + QLatin1Char('/') + name, builder.build());
    }

    static std::shared_ptr<KXSimulatedAicBootloader> usbBootloader(QList<int> ports = {2})
    {
        KXSimulatedAicBootloader::Options options;
        options.link = KXSimulatedAicBootloader::Link::Usb;
        options.inResidueIsLength = false;
        options.portNumbers = ports;
        return KXSimulatedAicBootloader::attachToBus(options);
    }

    static std::shared_ptr<KXSimulatedAicBootloader> hidBootloader(QList<int> ports = {3})
    {
        KXSimulatedAicBootloader::Options options;
        options.link = KXSimulatedAicBootloader::Link::Hid;
        options.portNumbers = ports;
        return KXSimulatedAicBootloader::attachToBus(options);
    }

    // Collects what the burns report.
    struct Recorder
    {
        QStringList logs;
        QStringList statuses;
        QList<int> progress;
        int started = 0;

        BuiltinAic::HidUpgrader::Callbacks callbacks()
        {
            BuiltinAic::HidUpgrader::Callbacks callbacks;
            callbacks.log = [this](const QString &line) { logs << line; };
            callbacks.status = [this](const QString &line) { statuses << line; };
            callbacks.progress = [this](int value) { progress << value; };
            callbacks.started = [this] { ++started; };
            return callbacks;
        }

        bool logged(const QString &fragment) const
        {
            for (const QString &line : logs) {
                if (line.contains(fragment))
                    return true;
            }
            return false;
        }
    };

    // The component data a device received, by name, must equal the image's.
    static void expectFlashHolds(const KXSimulatedAicBootloader &device, const KXAicImageBuilder &image,
                                 const QStringList &names)
    {
        const QMap<QString, QByteArray> flash = device.flash();
        for (const auto &component : image.components()) {
            if (!names.contains(component.name))
                continue;
            ASSERT_TRUE(flash.contains(component.name)) << component.name.toStdString();
            EXPECT_TRUE(flash.value(component.name) == component.data) << component.name.toStdString();
        }
    }

    SimulatedDeviceAccess m_access;
};
