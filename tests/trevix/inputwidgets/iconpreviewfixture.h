#pragma once

// A key pad scene with one plug-in key, its view, a property inspector whose icon preview is
// bound to the key, and (on request) a simulated device behind the view. The modal parts of
// the preview (file dialog, cropper) are answered by the fixture.
#include "pagesfixture.h"

#include "appearance/imagecropperdialog.h"
#include "deviceview/simulateddevicestartup.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QPushButton>

namespace IconPreviewTest {

using namespace PagesTest;

class IconPreview : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        Utilities::saveCurrentDevice(QLatin1String(kModel));
        Utilities::saveCurrentSerialNumber(QLatin1String(kSerial));
        QDir().mkpath(dataFolder());
    }

    void TearDown() override
    {
        KXActionPropertyInspectorLabel::setFileChooser({});
        ImageCropperDialog::setRunner({});
        inspector.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        PagesFixture::TearDown();
    }

    QString dataFolder() const { return QDir::tempPath() + QStringLiteral("/iconpreview-") + QString::number(QCoreApplication::applicationPid()); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dataFolder() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    QString writePicture(const QString &name, int side, QColor colour) const
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = dataFolder() + QLatin1Char('/') + name;
        image.save(path);
        return path;
    }

    // The main scene with one plug-in key (or the given action), shown in its view with the
    // preview bound to it.
    void showKeys(const QJsonObject &keyAction = action(kPluginAction, "plugin-1"))
    {
        const QJsonObject pages{{"Current", mainName}, {"Pages", QJsonArray{mainName}}};
        mainFolder = QDir::toNativeSeparators(
            SceneTest::makeMainScene(mainName, manifest(QJsonObject{{first, keyAction}}, pages)));
        ASSERT_FALSE(store->loadProfile(mainName).manifest.isEmpty());
        Utilities::saveDeviceConfig(QLatin1String(kModel), mainName, mainFolder, QLatin1String(kSerial), QString());
        view = makeView(QLatin1String(kSerial));
        view->onPageChanged(mainName);
        ASSERT_TRUE(waitForRefresh());
        inspector = std::make_unique<KXPropertyInspectorWidget>();
        preview()->setActionCanvasLabel(keyAt(first));
    }

    void openSimulated()
    {
        attachAndOpenSimulated();
        ASSERT_FALSE(HasFatalFailure());
        log.clear();
        view->onPageChanged(mainName);
        ASSERT_TRUE(waitForRefresh());
        settle();
        simulated->clearRequests();
        preview()->setActionCanvasLabel(keyAt(first));
    }

    KXActionPropertyInspectorLabel *preview() const { return inspector->getActionPropertyInspectorLabel(); }

    QString imagesFolder() const { return mainFolder + QStringLiteral("/Images"); }

    QStringList imageFiles() const { return QDir(imagesFolder()).entryList(QDir::Files, QDir::Name); }

    static QString stateImage(KXActionCanvasLabel *key)
    {
        return key->getActionData().States.first().toObject().value(QStringLiteral("Image")).toString();
    }

    // The image name the scene file on disk holds for the key at the coordinates.
    QString storedStateImage(const QString &coordinates)
    {
        store->flushPendingProfileSaves();
        const QJsonObject stored = SceneTest::readJson(mainFolder + QStringLiteral("/manifest.json"));
        return stored.value("Actions").toObject().value(coordinates).toObject().value("States").toArray().first().toObject().value("Image").toString();
    }

    int keyImageWrites(KXActionCanvasLabel *) const
    {
        int writes = 0;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == ImageStructCommand::KeyImage)
                ++writes;
        }
        return writes;
    }

    void chooseFile(const QString &path)
    {
        KXActionPropertyInspectorLabel::setFileChooser(
            [path](QWidget *, const QString &, const QString &, const QString &) { return path; });
    }

    // The cropper answers with the whole picture, as its "original" button does.
    void useOriginalInCropper()
    {
        ImageCropperDialog::setRunner([this](ImageCropperDialogPrivate *dialog) {
            ++croppings;
            dialog->originalButton()->click();
        });
    }

    std::unique_ptr<KXPropertyInspectorWidget> inspector;
    int croppings = 0;
};

} // namespace IconPreviewTest
