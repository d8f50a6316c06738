/*
 * Gives scene bar tests a store with real scenes on disk, a shown device and a bar built over
 * both. Each test starts with the Tazmer device SER-A shown; it adds scenes and stored settings
 * first and calls makeBar() after that, because the bar takes its buttons from what is stored when
 * it is built. The remaining helpers read back the two orders a test compares, the buttons' and
 * the stored one.
 */
#pragma once

#include "scenetestsupport.h"

#include "common/utilities.h"
#include "controls/kxradiobutton.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonObject>

#include <memory>

namespace DeviceBarTest {

// Real scenes in the test's own scene store, and a bar built over them.
class SceneBarTest : public SceneTest::StoreTest
{
protected:
    void SetUp() override
    {
        SceneTest::StoreTest::SetUp();
        showDevice(QStringLiteral("Tazmer"), QStringLiteral("SER-A"));
    }
    void TearDown() override
    {
        // The bar goes before the base class takes down the store it was built over.
        bar.reset();
        SceneTest::StoreTest::TearDown();
    }

    static void showDevice(const QString &model, const QString &serial)
    {
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
    }

    // A scene of the model on disk and in the store's list, with the given list fields.
    ProfileInformation addScene(const QString &model, const QString &serial, const QString &name,
                                const QString &nameTag = QString(), const QString &kind = QString(),
                                bool keyboardMark = false)
    {
        const ProfileData made = store->createProfile(model, serial.isEmpty() ? QStringLiteral("x") : serial);
        EXPECT_FALSE(made.folderName.isEmpty()) << model.toStdString();
        QList<ProfileInformation> list = store->getManifestProfileNameList().value(model);
        ProfileInformation result;
        for (ProfileInformation &listed : list) {
            if (listed.folderName != made.folderName)
                continue;
            listed.Name = name;
            listed.NameTag = nameTag;
            listed.sceneCategory = kind;
            listed.DeviceSerialNumber = serial;
            result = listed;
        }
        store->updateDeviceProfileData(model, list);
        // List and manifest each hold the name and serial number, so both are changed.
        ProfileData data = store->getProfileData(made.folderName, made.folderPath);
        QJsonObject root = data.manifest.object();
        root.insert(QStringLiteral("Name"), name);
        root.insert(QStringLiteral("DeviceSerialNumber"), serial);
        if (keyboardMark)
            root.insert(QStringLiteral("IsKeyBoard"), true);
        data.manifest.setObject(root);
        data.Name = name;
        data.DeviceSerialNumber = serial;
        store->saveProfileData(data);
        // Tests read manifest.json from disk right away.
        store->flushPendingProfileSaves();
        return result;
    }

    KXDeviceProfileManageWidget *makeBar()
    {
        // The new bar is complete before the assignment destroys an old one; call bar.reset()
        // first where two must not overlap.
        bar = std::make_unique<KXDeviceProfileManageWidget>();
        return bar.get();
    }

    QStringList buttonTexts() const
    {
        QStringList texts;
        for (KXRadioButton *button : bar->sceneButtons())
            texts << button->text();
        return texts;
    }

    QStringList storedOrder(const QString &model) const
    {
        return Utilities::getDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), model, {});
    }

    std::unique_ptr<KXDeviceProfileManageWidget> bar;
};

} // namespace DeviceBarTest
