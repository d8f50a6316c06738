// Boot logos from the settings window on simulated devices: the button per size group and the
// Lorva pads' firmware gate, the picture sizes (exact and one pixel off), the 510 KiB payload
// limit with an injected encoder, the quality ladders, GIFs on both firmware kinds (frame count,
// the 3 MiB file limit and per-frame budget, padding), the records as the device received them,
// the Mollun keyboard's two stages through a real upload dialog, and the lock after every path.
#include "devicecontrol/devicecontroller.h"
#include "settingsfixture.h"

#include "capture/kxuploaddialog.h"
#include "devicemodels/bootlogoencoding.h"
#include "devicemodels/bootlogomodels.h"
#include "gifwriter.h"
#include "kxlibrary/dataformatconversion.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

#include <climits>

namespace {

// Expected notices are built from the same text tables the program uses. Rewording a text breaks
// no test, while a notice with the wrong key does.
QString english(const char *key) { return LanguageUtilities::text(key, QString()); }

QString picture(const QString &name, const QSize &size, QColor colour = QColor(200, 40, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/pictures/") + name;
    // An empty file is written first because QImage::save creates no folders; this leaves the
    // pictures folder in place for the save that follows.
    TestEnvironment::writeFile(path, QByteArray());
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

QString gif(const QString &name, const QSize &size, int frames)
{
    // The vector has one entry for each frame, so its length alone decides how many frames the
    // file gets.
    return GifWriter::write(TestEnvironment::currentHome() + QStringLiteral("/pictures/") + name, size.width(),
                            size.height(), std::vector<int>(size_t(frames), 100));
}

// The GIF grown to exactly bytes with comment blocks before its trailer (readers skip them).
QString gifOfFileSize(const QString &name, qint64 bytes)
{
    QByteArray data = GifWriter::encode(16, 16, {100});
    data.chop(1); // the trailer
    while (data.size() + 1 < bytes) {
        const qint64 room = bytes - 1 - data.size();
        if (room < 4) { // too little for a block: grow the last one instead
            data.insert(data.size() - 1, QByteArray(int(room), 'x'));
            break;
        }
        // A comment block costs four bytes besides its text: introducer, label, length and
        // terminator. The length is a single byte, so a full block holds 255 bytes of text and
        // adds 259 to the file.
        const int length = int(qMin<qint64>(255, room - 4));
        data.append("\x21\xFE", 2).append(char(length)).append(QByteArray(length, 'c')).append('\0');
    }
    // The trailer cut off at the start goes back on as the last byte; the loop condition has kept
    // that one byte free.
    data.append('\x3B');
    EXPECT_EQ(data.size(), bytes);
    return TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/pictures/") + name, data);
}

} // namespace

// Puts a simulated device and a real upload dialog around the settings window. A test opens a
// device first, then calls upload, waits for the dialog's text and reads batch. A refusal shows in
// boxes as soon as upload returns, while a success has to be waited for.
class BootLogoTest : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // The replaced chooser returns the prepared path and notes each filter it is given. An
        // empty filters list therefore proves that no file dialog was asked for.
        KXSetting::setFileChooser([this](QWidget *, const QString &, const QString &, const QString &filter) {
            filters.append(filter);
            return chosen;
        });
    }
    void TearDown() override
    {
        // Chooser, encoder and logo source are static and would carry over into the next test. The
        // chooser also holds this fixture's address, so it must not outlive the fixture.
        KXSetting::setFileChooser({});
        KXSetting::resetBootLogoEncoder();
        KXSetting::setMollunLogoSource(QString());
        // Destroying the dialog also ends its connections to the window, before the base fixture
        // takes its own parts down.
        dialog.reset();
        SettingsWindowTest::TearDown();
    }

    // A device object on a simulated device whose own model key and firmware are given; the
    // selection of the main window names selectedModel.
    KXDevice *openDevice(const QString &deviceModel, const QString &firmware, const QString &selectedModel)
    {
        // The simulated device is always described as a Tazmer; serial number and firmware are
        // replaced. The model under test is put on the KXDevice and in the saved selection, and
        // the two may differ on purpose.
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Tazmer")).value();
        // The number of devices opened so far makes the serial unique within a test: LOGO-0, then
        // LOGO-1.
        description.serialNumber = QStringLiteral("LOGO-%1").arg(devices.size());
        description.firmwareVersion = firmware;
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        auto device = QSharedPointer<KXDevice>::create();
        device->setCurrentDeviceUUID(deviceModel);
        device->setSupportGetDeviceVersion(true);
        EXPECT_TRUE(device->open(description.vendorId, description.productId, description.serialNumber,
                                 description.usagePage, description.usage, 0));
        // The firmware version arrives only after events have run. Tests on the gate or on GIFs
        // would otherwise decide on a version that is not there yet.
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return device->getFirmwareVersion() == firmware; }, 10000));
        settle(device.get());
        // Cleared after the device has settled, so that requests from its start are not counted
        // among the uploads.
        simulated->clearRequests();
        Utilities::saveCurrentDevice(selectedModel);
        Utilities::saveCurrentSerialNumber(description.serialNumber);
        devices.push_back(device);
        controllers.push_back(std::make_unique<DeviceController>(device));
        // A test that opens several devices keeps one window, which is then pointed at the newest
        // device.
        if (!window)
            makeWindow();
        window->setCurrentDevice(DeviceController::forDevice(devices.back().get()));
        wireDialog();
        return devices.back().get();
    }

    // The upload dialog driven as the main window drives it.
    void wireDialog()
    {
        // Wired once per test. A second round of connections would make each signal act twice.
        if (dialog)
            return;
        dialog = std::make_unique<KXUploadDialog>();
        KXUploadDialog *shown = dialog.get();
        KXSetting *settings = window.get();
        QObject::connect(settings, &KXSetting::sigShowUploadProgressDialog, shown, [this, shown] {
            // The device is looked up when the dialog is shown, not when it is wired, so one
            // opened later in the test is the one the dialog follows.
            shown->setCurrentDevice(DeviceController::forDevice(devices.back().get()));
            shown->show();
        });
        QObject::connect(settings, &KXSetting::sigSetIsMollunUpLoad, shown, &KXUploadDialog::setIsMollunUpLoad);
        QObject::connect(settings, &KXSetting::sigCloseUploadProgressDialog, shown, [shown] { shown->close(); });
    }

    // Uploads the file through the button and waits until the device has the batch.
    void upload(const QString &path)
    {
        chosen = path;
        // Cleared before the click, so the boxes afterwards belong to this upload alone.
        boxes.clear();
        // The user closes the last run's dialog first: a shown dialog is not shown anew.
        if (dialog && dialog->isVisible())
            dialog->close();
        // click() runs the connected slot before it returns. Refusals can be checked on the next
        // line, while the records need the event loop.
        window->bootLogoButton()->click();
    }

    bool waitForDialog(const char *key)
    {
        // Gives up after 20 seconds and returns false. Callers assert on it, because reading
        // records of an upload that never finished would index into an empty list.
        return TestEnvironment::processEventsUntil([&] { return dialog->statusText() == english(key); }, 20000);
    }

    // The requests of the last upload batch: from its first logo record to the trailing record.
    QList<KXSimulatedRequest> batch() const
    {
        // Collects what the device received with the request's flag set since the last
        // clearRequests, so a test clears between uploads when it counts records. This flag
        // belongs to the request and is not the one in the record: a still logo is found here
        // although its record's flag is false.
        QList<KXSimulatedRequest> found;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.flag)
                found.append(request);
        return found;
    }

    // The path the next file dialog returns.
    QString chosen;
    // One entry for each time the chooser was opened, in order.
    QStringList filters;
    // The device opened last; batch reads this one.
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXUploadDialog> dialog;
};

TEST(BootLogoModels, SizesConversionsAndTheTwoTablesDiffer)
{
    EXPECT_EQ(BootLogoModels::uploadSize("Tazmer"), QSize(1024, 600));
    EXPECT_EQ(BootLogoModels::uploadSize("QARNTazmer"), QSize(1024, 600)) << "a family member named nowhere";
    EXPECT_EQ(BootLogoModels::uploadSize("VarnokProUS"), QSize(240, 320));
    // An invalid size of -1 x -1 means that the model has no rule. Notices later print these two
    // numbers as they are.
    EXPECT_EQ(BootLogoModels::uploadSize("NoSuchModel"), QSize(-1, -1));
    EXPECT_FALSE(BootLogoModels::uploadConversion("NoSuchModel"));

    // Treggo: its size from the 854 x 480 list, its raw conversion a quarter turn.
    EXPECT_EQ(BootLogoModels::uploadSize("Treggo"), QSize(854, 480));
    // value() throws when there is no conversion, which ends the test instead of reading an empty
    // one.
    const BootLogoConversion treggo = BootLogoModels::uploadConversion("Treggo").value();
    EXPECT_EQ(treggo.routine, BootLogoConversion::Routine::FileRaw);
    EXPECT_EQ(treggo.angle, 90);

    // "Orvo-Tebbin " with its blank is a key of its own.
    EXPECT_EQ(BootLogoModels::uploadConversion("Orvo-Tebbin").value().routine, BootLogoConversion::Routine::FileRaw);
    EXPECT_EQ(BootLogoModels::uploadConversion("Orvo-Tebbin ").value().routine, BootLogoConversion::Routine::ImageJpeg);

    // The general upload and the second stage differ for Halvu and the Lorva pads' ladder.
    EXPECT_EQ(BootLogoModels::uploadConversion("Halvu").value().routine, BootLogoConversion::Routine::FileRaw);
    EXPECT_EQ(BootLogoModels::secondStageConversion("Halvu").value().routine, BootLogoConversion::Routine::PixmapJpeg);
    // The two ladders aim at different sizes: 302080 bytes is 295 KiB for the general upload, and
    // 204800 is 200 KiB for the second stage.
    EXPECT_EQ(BootLogoModels::uploadConversion("Orvo-Lorva").value().ladderTarget, 302080);
    EXPECT_EQ(BootLogoModels::secondStageConversion("Orvo-Lorva").value().ladderTarget, 204800);
    EXPECT_EQ(BootLogoModels::secondStageSize("Mollun"), QSize(480, 854));
    EXPECT_EQ(BootLogoModels::secondStageSize("VarnokProWUS"), QSize(240, 320));
    EXPECT_EQ(BootLogoModels::secondStageSize("Obrech"), QSize(-1, -1));

    // Vollek may send a GIF on V3 firmware, and Tazmer may on V25. The lower-case v at the front
    // is not recognised, so the version is compared with regard to case.
    EXPECT_TRUE(BootLogoModels::canUploadGif("Vollek", "V3.0.0.1"));
    EXPECT_TRUE(BootLogoModels::canUploadGif("Tazmer", "V25.1.0.0"));
    EXPECT_FALSE(BootLogoModels::canUploadGif("Tazmer", "v25.1.0.0"));
}

// Every model with an upload size has a conversion, and the reverse: a model with a size but
// no conversion would pass its check and send an empty logo.
TEST(BootLogoModels, EveryModelWithASizeHasAConversionAndTheReverse)
{
    // The shared device list is extended by names with brackets, blanks at the end and other
    // spellings, because each is a key of its own and could be present in one table and absent
    // from the other.
    QStringList keys = Utilities::getSupportAdjustBrightnessDevices();
    for (const char *key : {"Mollun", "Wolvin", "Pimora", "Vollek", "Marvek", "Dumbre", "Sorvand", "Sor-vand", "Kolsvar",
                            "Treggo", "Treggo_1V3", "KovrelRavlin_QZV", "Orvo-Tebbin ", "Orvo-TebbinE ", "Halvu",
                            "TazmerMini", "Trevix[Fesko]", "PELTRIN_TM_Ivrel", "VarnokPro", "Obrech", "Trevix[Mundrik]"})
        keys.append(QString::fromUtf8(key));
    for (const QString &key : keys) {
        // isValid is false for -1 x -1, so both sides are plain yes or no, and the comparison
        // fails in either direction.
        const bool sized = BootLogoModels::uploadSize(key).isValid();
        EXPECT_EQ(sized, BootLogoModels::uploadConversion(key).has_value()) << key.toStdString();
    }
}

TEST(BootLogoModels, ExtractNumberAndTheFirmwareGate)
{
    // The first run of digits counts: "a1b22" gives 1, and "012" gives 12 without its zero. No
    // digits, or a number beyond the range of int, gives -1; 2147483647 still fits and 2147483648
    // does not.
    const std::vector<std::pair<const char *, int>> numbers = {
        {"012", 12}, {"V3", 3}, {"a1b22", 1}, {"", -1}, {"abc", -1}, {"2147483647", INT_MAX}, {"2147483648", -1},
        {"99999999999999999999", -1}, {"x007y", 7},
    };
    for (const auto &[text, number] : numbers)
        EXPECT_EQ(extractNumber(QString::fromUtf8(text)), number) << text;

    // Four parts are needed. A last part of 12 opens with a third part of 01 or even an empty one,
    // while 11 does not with 01 or 02. A third part of 03 opens even with 000 at the end.
    const std::vector<std::pair<const char *, bool>> versions = {
        {"V1.0.01.012", true}, {"V1.0.01.011", false}, {"V1.0.03.000", true}, {"V1.0.02.011", false},
        {"V1.0.01", false}, {"V1.0.x.x", false}, {"V1.0..12", true}, {"", false},
    };
    for (const auto &[version, opens] : versions)
        EXPECT_EQ(BootLogoModels::firmwareGateOpens(QString::fromUtf8(version)), opens) << version;
}

TEST_F(BootLogoTest, TheButtonNamesEachModelsSizeAndTheGateOpensOnlyWithOne)
{
    makeWindow();
    QPushButton *button = window->bootLogoButton();
    const QString replace = english("ReplaceBootLogo");
    const QString key = english("ReplaceBtnBootLogo");
    const QString resolution = english("Resolution");
    struct Case
    {
        const char *model;
        bool shown;
        QString caption;
        QSize size;
    };
    // Rows that hide the button leave caption and size empty, since nothing is compared for them.
    // Sorvand has a caption of its own, and Sor-vand differs from it in both caption and size.
    const std::vector<Case> cases = {
        {"Trevix[Velkor]", true, replace, {800, 480}}, {"Dumbre", true, replace, {272, 480}},
        {"Pravolin", true, replace, {800, 480}},       {"Trevix[Fesko]", true, replace, {800, 480}},
        {"Tazmer", true, replace, {1024, 600}},        {"QARNTazmer", true, replace, {1024, 600}},
        {"Sorvand", true, key, {240, 320}},            {"Sor-vand", true, replace, {320, 240}},
        {"Mollun", true, replace, {480, 854}},         {"Treggo_1V3", true, replace, {854, 480}},
        {"Orvo-Tebbin ", true, replace, {320, 240}},   {"TazmerMiniW", true, replace, {320, 240}},
        {"VarnokPro", false, {}, {}},                  {"NoSuchModel", false, {}, {}},
    };
    for (const Case &c : cases) {
        window->updateDisplay(QString::fromUtf8(c.model), QStringLiteral("1"));
        // isHidden tells whether the button itself was hidden, so the answer does not depend on
        // the window being on the screen.
        EXPECT_EQ(!button->isHidden(), c.shown) << c.model;
        if (c.shown) {
            EXPECT_EQ(button->text(), c.caption + resolution.arg(c.size.width()).arg(c.size.height())) << c.model;
        }
    }

    // The Lorva pads: the firmware decides, and a closed device hides the button.
    for (const auto &[firmware, shown] : std::vector<std::pair<QString, bool>>{
             {"V1.0.01.012", true}, {"V1.0.01.011", false}, {"V1.0.03.000", true}, {"V1.0.03", false}}) {
        // Each firmware comes on a new device in the same window, so the button has to change both
        // ways, from shown to hidden and back.
        openDevice("Orvo-Lorva", firmware, "Orvo-Lorva");
        window->updateDisplay("Orvo-Lorva", Utilities::getCurrentSerialNumber());
        EXPECT_EQ(!button->isHidden(), shown) << firmware.toStdString();
        // The caption is checked for the hidden cases too: the gate decides about showing and
        // leaves the text as it is.
        EXPECT_EQ(button->text(), replace + resolution.arg(480).arg(854));
    }
    // A gate model without a size group never shows it, whatever its firmware.
    openDevice("PELTRIN_TM_Ivrel", "V1.0.09.099", "PELTRIN_TM_Ivrel");
    window->updateDisplay("PELTRIN_TM_Ivrel", Utilities::getCurrentSerialNumber());
    EXPECT_TRUE(button->isHidden());
    devices.back()->close();
    // Back to Orvo-Lorva, a model with a size group and a gate. The device opened last had
    // firmware above the gate, so its being closed is what hides the button now.
    window->updateDisplay("Orvo-Lorva", Utilities::getCurrentSerialNumber());
    EXPECT_TRUE(button->isHidden());
}

TEST_F(BootLogoTest, AStillMustHaveTheModelsSizeExactly)
{
    openDevice("Tazmer", "V3.0.1.1", "Tazmer");
    // One pixel more and one less on each axis. A check that merely sets an upper or a lower limit
    // would let two of these four through.
    const std::vector<std::pair<QSize, bool>> sizes = {
        {{1024, 600}, true}, {{1025, 600}, false}, {{1023, 600}, false}, {{1024, 601}, false}, {{1024, 599}, false},
    };
    for (const auto &[size, passes] : sizes) {
        simulated->clearRequests();
        upload(picture(QStringLiteral("logo-%1x%2.png").arg(size.width()).arg(size.height()), size));
        if (passes) {
            ASSERT_TRUE(waitForDialog("UploadSuccessful"));
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            // The notice names the expected size, not the picture's, so it is the same for each
            // refused picture.
            EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(1024).arg(600)}) << size.width();
            EXPECT_TRUE(batch().isEmpty());
        }
    }
    // On this firmware the filter for Tazmer offers no GIF; compare the filter in the GIF test for
    // Vollek.
    EXPECT_EQ(filters.first(), QStringLiteral("%1 ( *.jpg *.jpeg *.png )").arg(english("Image")));
    // The folder of the chosen file is remembered. It is made clean first because only the folder
    // matters here, not a slash at its end.
    EXPECT_EQ(QDir::cleanPath(Utilities::getOpenFilePath()), TestEnvironment::currentHome() + QStringLiteral("/pictures"));

    // A model in no list refuses everything, naming -1 x -1.
    Utilities::saveCurrentDevice("NoSuchModel");
    // The picture has Tazmer's size and Tazmer is still the open device. The refusal therefore
    // shows that the size is taken from the saved selection.
    upload(picture(QStringLiteral("any.png"), {1024, 600}));
    EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(-1).arg(-1)});

    // No device, or a closed one: no file dialog at all.
    filters.clear();
    devices.back()->close();
    upload(picture(QStringLiteral("logo.png"), {1024, 600}));
    EXPECT_EQ(boxes, QStringList{english("MakeSureDeviceConnedted")});
    // The device is checked before a file is asked for, so nobody picks a picture that cannot be
    // sent.
    EXPECT_TRUE(filters.isEmpty());
}

TEST_F(BootLogoTest, EverySizeGroupTakesItsSizeExactlyWithItsRowsKeyIndex)
{
    openDevice("Tazmer", "V3.0.1.1", "Tazmer");
    // Each routine returns its own name as payload, so the record the device receives tells which
    // one the model's row led to.
    BootLogoEncoder fake;
    fake.pixmapJpeg = [](const QPixmap &, const char *, int, bool, qreal) { return QByteArray("pixmap"); };
    fake.imageJpeg = [](const QImage &, const char *, int, bool, qreal, bool, bool) { return QByteArray("image"); };
    fake.fileRaw = [](const QString &, QImage::Format, bool, qreal, bool, bool) { return QByteArray("raw"); };
    KXSetting::setBootLogoEncoder(fake);
    struct Case
    {
        const char *model;
        QSize size;
        int keyIndex;
        const char *payload;
    };
    // The open device stays the same through the loop and the saved selection alone changes. Size,
    // routine and key index must therefore all follow the selection.
    const std::vector<Case> cases = {
        {"Trevix[Velkor]", {800, 480}, 0, "pixmap"},   {"Halvu", {800, 480}, 1, "raw"},
        {"PirrelPro", {800, 480}, 1, "image"},          {"TazmerMini", {320, 240}, 0, "pixmap"},
        {"FendolV3", {480, 272}, 1, "pixmap"},          {"Dumbre", {272, 480}, 1, "raw"},
        {"SelkinV25", {320, 240}, 0, "image"},          {"Orvo-Tebbin", {320, 240}, 1, "raw"},
        {"VarnokPro", {240, 320}, 1, "image"},          {"Sor-vand", {320, 240}, 1, "raw"},
        {"KovrelRavlin_QZV", {480, 800}, 1, "raw"},     {"Marvek", {480, 854}, 1, "raw"},
        {"Trevix[VelkorS]", {854, 480}, 1, "raw"},      {"Treggo", {854, 480}, 1, "raw"},
        {"Treggo_1V3", {854, 480}, 1, "image"},
    };
    for (const Case &c : cases) {
        Utilities::saveCurrentDevice(QString::fromUtf8(c.model));
        // Brackets, blanks and other signs are taken out for the file name: Trevix[Velkor] becomes
        // TrevixVelkor.
        const QString name = QString::fromUtf8(c.model).remove(QRegularExpression("[^A-Za-z0-9]"));
        simulated->clearRequests();
        // Refused first, with no clearing afterwards. The two records counted below must come from
        // the exact picture, so the refused one has sent nothing.
        upload(picture(name + QStringLiteral("-taller.png"), c.size + QSize(0, 1)));
        EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(c.size.width()).arg(c.size.height())})
            << c.model;
        upload(picture(name + QStringLiteral("-exact.png"), c.size));
        ASSERT_TRUE(waitForDialog("UploadSuccessful")) << c.model;
        const QList<KXSimulatedRequest> sent = batch();
        // Two records: the logo and the trailing one. The assertion guards the indexing below.
        ASSERT_EQ(sent.size(), 2) << c.model;
        EXPECT_EQ(sent[0].record.command, 2) << c.model;
        EXPECT_EQ(sent[0].record.keyIndex, c.keyIndex) << c.model;
        EXPECT_EQ(sent[0].record.payload, QByteArray(c.payload)) << c.model;
    }
}

TEST_F(BootLogoTest, TheStillRecordAndTheTrailingRecordReachTheDeviceByteForByte)
{
    KXDevice *device = openDevice("Tazmer", "V3.0.1.1", "Tazmer");
    const QString path = picture(QStringLiteral("tazmer.png"), {1024, 600});
    upload(path);
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    const QList<KXSimulatedRequest> sent = batch();
    ASSERT_EQ(sent.size(), 2);
    ImageStruct expected;
    expected.command = 2;
    expected.keyIndex = 0;
    // The expected bytes come from the program's own converter with the arguments for Tazmer: JPG
    // at quality 100, turned by 180 degrees. This checks the arguments and the way to the device,
    // not the JPEG coding.
    expected.payload = DataFormatConversion::QPixmapToQByteArrayUseQBuffer(QPixmap(path), "JPG", 100, true, 180);
    EXPECT_EQ(sent[0].record, expected);
    EXPECT_EQ(sent[1].record, device->getTrailingRecord());
    // Decoding the payload shows that the turn kept the picture's sides as they were.
    EXPECT_EQ(QImage::fromData(sent[0].record.payload).size(), QSize(1024, 600));
}

// The logo is turned as the key images are: by the device's rotation on top of the model's
// own turn (Tazmer's is 180 degrees). A quarter turn takes the screen's size turned, and the
// device still gets a picture of its screen's size.
TEST_F(BootLogoTest, TheLogoTurnsWithTheDevicesRotationAsTheKeyImagesDo)
{
    openDevice("Tazmer", "V3.0.1.1", "Tazmer");
    const QString serial = Utilities::getCurrentSerialNumber();
    QImage asymmetric(1024, 600, QImage::Format_RGB32);
    asymmetric.fill(Qt::white);
    // A red square in one corner makes the picture change under a half turn; a plain white one
    // would give the same bytes either way.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            asymmetric.setPixel(x, y, qRgb(200, 0, 0)); // the top left corner
    const QString wide = TestEnvironment::currentHome() + QStringLiteral("/pictures/turned-wide.png");
    TestEnvironment::writeFile(wide, QByteArray());
    ASSERT_TRUE(asymmetric.save(wide, "PNG"));
    const QString tall = TestEnvironment::currentHome() + QStringLiteral("/pictures/turned-tall.png");
    // A quarter turn makes this picture 600 x 1024, the size expected from the user when the
    // device stands on its side.
    ASSERT_TRUE(asymmetric.transformed(QTransform().rotate(90)).save(tall, "PNG"));
    const struct
    {
        int rotation;
        const QString &file;
        int angle; // the one turn that does the model's and the device's
    } cases[] = {{0, wide, 180}, {180, wide, 0}, {90, tall, 270}, {270, tall, 90}};
    // The angles are the model's 180 plus the rotation, taken within a full circle: 0 gives 180,
    // 180 gives 0, 90 gives 270, and 270 gives 90 because 450 less 360 is 90.
    QByteArray unturned;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rotation);
        // The rotation is stored for model and serial together, so it must be saved under the
        // serial of the device that is open.
        Utilities::saveRotationAngleDevice("Tazmer", serial, c.rotation);
        simulated->clearRequests();
        upload(c.file);
        ASSERT_TRUE(waitForDialog("UploadSuccessful")) << boxes.join(",").toStdString();
        const QList<KXSimulatedRequest> sent = batch();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].record.payload,
                  DataFormatConversion::QPixmapToQByteArrayUseQBuffer(QPixmap(c.file), "JPG", 100, true, c.angle));
        // For the quarter turns a picture 600 wide went in, and the device still gets one 1024
        // wide.
        EXPECT_EQ(QImage::fromData(sent[0].record.payload).size(), QSize(1024, 600));
        // The bytes of the first case are kept so that the half turn can be shown to differ. Two
        // equal payloads would mean that the rotation had no effect.
        if (c.rotation == 0)
            unturned = sent[0].record.payload;
        else if (c.rotation == 180)
            EXPECT_NE(sent[0].record.payload, unturned);
    }
    // A quarter turn refuses the screen's own size, naming the turned one.
    upload(wide);
    // The rotation is still 270 from the last case, so width and height change places in the
    // demand.
    EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(600).arg(1024)});
    Utilities::saveRotationAngleDevice("Tazmer", serial, 0);
}

TEST_F(BootLogoTest, AJpegPayloadOfFiveHundredTenKibibytesIsSentAndOneByteMoreRefused)
{
    openDevice("Tazmer", "V3.0.1.1", "Tazmer");
    int bytes = 0;
    BootLogoEncoder fake;
    // The encoder reads bytes through a reference, so the test sets the size of the next payload
    // without installing a new encoder.
    fake.pixmapJpeg = [&bytes](const QPixmap &, const char *, int, bool, qreal) { return QByteArray(bytes, 'j'); };
    KXSetting::setBootLogoEncoder(fake);
    QSignalSpy logs(window.get(), &KXSetting::sigPrintLog);
    QSignalSpy closes(window.get(), &KXSetting::sigCloseUploadProgressDialog);
    const QString path = picture(QStringLiteral("logo.png"), {1024, 600});

    // 510 times 1024 is 522240, and a payload of exactly this size must still pass.
    bytes = 522240;
    upload(path);
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    ASSERT_EQ(batch().size(), 2);
    EXPECT_EQ(batch()[0].record.payload.size(), 522240);

    simulated->clearRequests();
    bytes = 522241;
    upload(path);
    EXPECT_EQ(boxes, QStringList{english("LogoFileSizeWarning")});
    EXPECT_EQ(logs.last().at(0).toString(), QStringLiteral("数据过大 不能处理 "));
    // The dialog is already open when the encoder's result is judged, so a refusal has to close
    // it. The spy has counted since before the first upload, and the successful one added nothing.
    EXPECT_EQ(closes.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(batch().isEmpty());

    // Nothing at all: refused and said so, where an empty logo would have been written.
    bytes = 0;
    upload(path);
    EXPECT_EQ(boxes, QStringList{english("LogoConversionFailed")});
    // The count goes on from the refusal before: 1 for the payload that was too large and 1 for
    // the empty one.
    EXPECT_EQ(closes.size(), 2);
    EXPECT_TRUE(batch().isEmpty());

    // Raw conversions go whatever their size.
    BootLogoEncoder raw;
    // 600000 bytes is above the 522240 allowed for a JPEG, so its arrival shows that the limit is
    // not applied to raw conversions.
    raw.fileRaw = [](const QString &, QImage::Format, bool, qreal, bool, bool) { return QByteArray(600000, 'r'); };
    KXSetting::setBootLogoEncoder(raw);
    Utilities::saveCurrentDevice("Trevix[Ravlin]");
    upload(picture(QStringLiteral("ravlin.png"), {480, 854}));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    EXPECT_EQ(batch()[0].record.payload.size(), 600000);
    EXPECT_EQ(batch()[0].record.keyIndex, 1);
}

TEST_F(BootLogoTest, TheLorvaLadderStopsAtTheFirstQualityThatFits)
{
    openDevice("Orvo-Lorva", "V1.0.03.000", "Orvo-Lorva");
    QList<int> qualities;
    int fitsAt = 70;
    BootLogoEncoder fake;
    fake.imageJpeg = [&](const QImage &, const char *, int quality, bool, qreal, bool, bool) {
        qualities.append(quality);
        // The size is exactly 302080 at quality fitsAt and changes by 10000 for each step of ten.
        // With fitsAt at 70, quality 100 gives 332080, 90 gives 322080, 80 gives 312080, and 70 is
        // the first that fits, which also shows that the limit itself is allowed.
        return QByteArray(302080 + (quality - fitsAt) * 1000, 'q');
    };
    KXSetting::setBootLogoEncoder(fake);
    const QString path = picture(QStringLiteral("lorva.png"), {480, 854});
    struct Case
    {
        int fitsAt;
        QList<int> tried;
        int sentBytes;
    };
    // With fitsAt at -50 even quality 0 gives 302080 plus 50 times 1000, so 352080 bytes. That
    // misses the ladder's target but stays below the 510 KiB limit, so it is sent.
    const std::vector<Case> cases = {
        {100, {100}, 302080},
        {70, {100, 90, 80, 70}, 302080},
        {-50, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}, 352080}, // none fits: quality 0 is sent
    };
    for (const Case &c : cases) {
        simulated->clearRequests();
        // Emptied for each case, since the whole sequence of qualities is compared and not just
        // the last one.
        qualities.clear();
        fitsAt = c.fitsAt;
        upload(path);
        ASSERT_TRUE(waitForDialog("UploadSuccessful")) << c.fitsAt;
        EXPECT_EQ(qualities, c.tried);
        EXPECT_EQ(batch()[0].record.payload.size(), c.sentBytes);
    }
}

TEST_F(BootLogoTest, GifsOnOtherFirmwareGoAsOneRecordOfAtMostFiftyFrames)
{
    openDevice("Vollek", "V3.0.1.1", "Vollek");
    int framesGiven = -1;
    QSize frameSize;
    QRgb corner = 0;
    QRgb centre = 0;
    BootLogoEncoder fake;
    fake.gifRaw = [&](QList<QImage> &frames, int &count, QImage::Format format, bool header, bool rotate, qreal angle,
                      bool h, bool v) {
        framesGiven = count;
        frameSize = frames.value(0).size();
        corner = frames.value(0).pixel(0, 0);
        centre = frames.value(0).pixel(frameSize.width() / 2, frameSize.height() / 2);
        EXPECT_EQ(format, QImage::Format_BGR888);
        EXPECT_FALSE(header);
        EXPECT_TRUE(rotate && !h && !v);
        EXPECT_EQ(angle, 180);
        return QByteArray(1000, 'g');
    };
    KXSetting::setBootLogoEncoder(fake);

    // Exactly fifty frames: the largest number that goes through without a notice.
    upload(gif(QStringLiteral("fifty.gif"), {480, 854}, 50));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    EXPECT_TRUE(boxes.isEmpty()) << "no notice for fifty";
    EXPECT_EQ(framesGiven, 50);
    EXPECT_EQ(frameSize, QSize(480, 854)) << "a GIF of the screen's size is not padded";
    EXPECT_EQ(filters.last(), QStringLiteral("%1 ( *.jpg *.jpeg *.png *.gif )").arg(english("Image")));
    const QList<KXSimulatedRequest> sent = batch();
    ASSERT_EQ(sent.size(), 2);
    // The whole animation is one record with command 4, where a still has command 2.
    EXPECT_EQ(sent[0].record.command, 4);
    EXPECT_EQ(sent[0].record.keyIndex, 1);
    EXPECT_FALSE(sent[0].record.flag);

    simulated->clearRequests();
    // One frame too many and a picture lower than the screen. The upload still goes ahead with the
    // first limit's worth of frames, so the notice here is information and not a refusal.
    upload(gif(QStringLiteral("fiftyone.gif"), {480, 200}, 51));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    EXPECT_EQ(boxes, QStringList{english("GifFrameNumberToolTips").arg(50)});
    EXPECT_EQ(framesGiven, 50);
    // Narrower on one axis only: padded there, centred, on opaque black.
    EXPECT_EQ(frameSize, QSize(480, 854));
    // The picture of 200 rows lies in the middle of 854, with 327 black rows above and below. The
    // corner is therefore padding, while the centre belongs to the GIF.
    EXPECT_EQ(corner, qRgb(0, 0, 0));
    EXPECT_EQ(qRed(centre), 255);

    // Larger than the screen, upper-case suffix (a still then), or no GIF capability.
    upload(gif(QStringLiteral("wide.gif"), {481, 854}, 2));
    // One pixel too wide is refused. A GIF may be smaller than the screen, so this notice speaks
    // of a largest size where the one for stills demands an exact size.
    EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionLessThanOrEqualTo").arg(480).arg(854)});
    const QString upper = gif(QStringLiteral("LOUD.GIF"), {480, 200}, 2);
    upload(upper);
    // The suffix in upper case is not taken for a GIF, so the rule for stills applies and 480 x
    // 200 fails it.
    EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(480).arg(854)});
    // Orvo-Lorva has no GIF capability on this firmware. The file is treated as a still, and its
    // 480 x 854 happens to be exactly right.
    Utilities::saveCurrentDevice("Orvo-Lorva");
    upload(gif(QStringLiteral("lorva.gif"), {480, 854}, 2));
    EXPECT_EQ(boxes, QStringList()) << "taken as a still of the right size";
}

TEST_F(BootLogoTest, PerFrameFirmwareTakesEachFrameWithinItsBudgetAndTheLastOneFlagged)
{
    // The device is a Tazmer with V25 firmware and the selection is Orvo-Lorva. The frames below
    // must come out at 480 x 854, so the screen size follows the selection.
    KXDevice *device = openDevice("Tazmer", "V25.1.0.3", "Orvo-Lorva");
    QList<int> qualities;
    qint64 budget = 0;
    BootLogoEncoder fake;
    fake.imageJpeg = [&](const QImage &frame, const char *, int quality, bool rotate, qreal, bool h, bool v) {
        EXPECT_EQ(frame.size(), QSize(480, 854));
        EXPECT_TRUE(!rotate && h && v);
        qualities.append(quality);
        // Fits from quality 60 on; the default quality (-1) always fits.
        return QByteArray(int(quality < 0 ? 100 : budget + (quality - 60) * 10), char('a' + qualities.size() % 26));
    };
    KXSetting::setBootLogoEncoder(fake);
    QSignalSpy maximum(DeviceController::forDevice(device), &DeviceController::sigUploadSteps);

    // Three MiB shared by three frames gives each 1048576 bytes.
    budget = 3145728 / 3;
    upload(gif(QStringLiteral("three.gif"), {480, 854}, 3));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    const QList<KXSimulatedRequest> sent = batch();
    ASSERT_EQ(sent.size(), 4);
    // Key indexes count the frames from 1, and the record's flag marks the last frame alone, which
    // tells it from the others.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(sent[k - 1].record.command, 20);
        EXPECT_EQ(sent[k - 1].record.keyIndex, k);
        EXPECT_EQ(sent[k - 1].record.flag, k == 3) << k;
        EXPECT_EQ(sent[k - 1].record.payload.size(), budget);
    }
    EXPECT_EQ(sent[3].record, device->getTrailingRecord());
    // The first eleven tries belong to the first frame: from 100 in steps of 4 down to 60. At 64
    // the payload is still 40 bytes over its budget, and at 60 it meets the budget exactly.
    EXPECT_EQ(qualities.mid(0, 11), (QList<int>{100, 96, 92, 88, 84, 80, 76, 72, 68, 64, 60}));
    EXPECT_EQ(maximum.first().at(0).toInt(), int(3 * budget)) << "the total of the frames, before the device's own";

    // One frame gets the whole budget; a frame that never fits down to 8 takes the default.
    simulated->clearRequests();
    qualities.clear();
    // With a single frame nothing is shared: it may take the full 3145728 bytes, and it is first
    // and last at once, so it carries the flag.
    budget = 3145728;
    upload(gif(QStringLiteral("one.gif"), {480, 854}, 1));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    ASSERT_EQ(batch().size(), 2);
    EXPECT_TRUE(batch()[0].record.flag);
    EXPECT_EQ(batch()[0].record.keyIndex, 1);

    fake.imageJpeg = [&](const QImage &, const char *, int quality, bool, qreal, bool, bool) {
        qualities.append(quality);
        // Each stated quality gives 4000000 bytes, more than the whole budget, so no step can fit
        // and only the default quality does.
        return QByteArray(quality < 0 ? 77 : 4000000, 'z');
    };
    KXSetting::setBootLogoEncoder(fake);
    simulated->clearRequests();
    qualities.clear();
    upload(gif(QStringLiteral("stubborn.gif"), {480, 854}, 1));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    // From 100 down to 8 in steps of 4 makes 24 tries, and the default quality is the 25th.
    EXPECT_EQ(qualities.size(), 25);
    EXPECT_EQ(qualities.last(), -1);
    EXPECT_EQ(batch()[0].record.payload.size(), 77);
}

TEST_F(BootLogoTest, PerFrameFirmwareTakesGifFilesUpToThreeMebibytes)
{
    openDevice("Tazmer", "V25.1.0.3", "Mollun");
    // 3 times 1024 times 1024 is 3145728, and a file of exactly this size is accepted. The limit
    // concerns the file on disk, not the converted frames.
    upload(gifOfFileSize(QStringLiteral("limit.gif"), 3145728));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    EXPECT_TRUE(boxes.isEmpty());
    simulated->clearRequests();
    upload(gifOfFileSize(QStringLiteral("over.gif"), 3145729));
    EXPECT_EQ(boxes, QStringList{english("FileSizeExceededLimitSize") + QStringLiteral("3MB")});
    EXPECT_TRUE(batch().isEmpty());
}

TEST_F(BootLogoTest, AMollunGifUploadIsFollowedByTheShippedPictureTurnedHalfway)
{
    KXDevice *device = openDevice("Mollun", "V3.0.1.1", "Mollun");
    // An earlier still upload left the user's own picture as the working copy.
    upload(picture(QStringLiteral("own.png"), {480, 854}, QColor(10, 200, 10)));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    EXPECT_TRUE(QFileInfo::exists(KXSetting::mollunLogoCopy()));
    // Neither the group nor others may read or write the folder, so the working copy stays with
    // the user who made it.
    EXPECT_EQ(QFileInfo(KXSetting::mollunLogoFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup), 0);
    EXPECT_NE(KXSetting::mollunLogoFolder(), QDir::tempPath() + QStringLiteral("/MollunDevLogo"));
    EXPECT_TRUE(KXSetting::mollunLogoFolder().startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)))
        << "the application's own cache, not the shared temporary folder";
    dialog->close();

    simulated->clearRequests();
    upload(gif(QStringLiteral("mollun.gif"), {48, 48}, 3));
    // The first stage's batch goes out; its end hands over to the second stage.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return batch().size() == 4; }, 30000));
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    // The dialog's mark for the two stages must be off again at the end; left on, it would send a
    // later upload into a second stage it does not need.
    EXPECT_FALSE(dialog->isMollunUpLoad());
    EXPECT_TRUE(dialog->isVisible());
    const QList<KXSimulatedRequest> sent = batch();
    EXPECT_EQ(sent[0].record.command, 4);
    // Three frames of 480 x 854 pixels at three bytes each make 3689280 bytes. The GIF was 48 x
    // 48, so the frames were padded to the screen before the conversion.
    EXPECT_EQ(sent[0].record.payload.size(), 3 * 480 * 854 * 3);
    EXPECT_EQ(sent[1].record, device->getTrailingRecord());
    const ImageStruct second = sent[2].record;
    EXPECT_EQ(second.command, 2);
    EXPECT_EQ(second.keyIndex, 1);
    EXPECT_FALSE(second.flag);
    EXPECT_EQ(sent[3].record, device->getTrailingRecord());
    // Raw BGR888, turned by 180 degrees: the first pixel sent is the picture's last one.
    const QImage shipped(KXSetting::mollunLogoSource());
    // The size is exactly 480 times 854 times 3, so the raw data carries no header and no filling
    // at the end of its rows. The assertion also guards the three reads below.
    ASSERT_EQ(second.payload.size(), 480 * 854 * 3);
    const QRgb last = shipped.pixel(479, 853);
    // BGR order puts blue first, so the three bytes are compared as blue, green and red.
    EXPECT_EQ(quint8(second.payload[0]), qBlue(last));
    EXPECT_EQ(quint8(second.payload[1]), qGreen(last));
    EXPECT_EQ(quint8(second.payload[2]), qRed(last));
    EXPECT_EQ(QImage(KXSetting::mollunLogoCopy()).pixel(0, 0), shipped.pixel(0, 0)) << "the shipped picture afresh";
}

TEST_F(BootLogoTest, TheSecondStageRefusesWhatItCannotSendAndFollowsNoLink)
{
    openDevice("Mollun", "V3.0.1.1", "Mollun");
    // A link planted where the working copy goes is replaced, its target left alone.
    QDir().mkpath(KXSetting::mollunLogoFolder());
    const QString elsewhere = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/elsewhere.txt", "keep");
    ASSERT_TRUE(QFile::link(elsewhere, KXSetting::mollunLogoCopy()));
    // The second stage is called directly, which tests it without a GIF upload before it.
    window->changedLogoMollun();
    ASSERT_TRUE(waitForDialog("UploadSuccessful"));
    // Opening the working copy for writing through the link would have overwritten this file; it
    // must still hold its own text.
    EXPECT_EQ(TestEnvironment::readFile(elsewhere), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(KXSetting::mollunLogoCopy()).isSymLink());

    // The picture missing: both paths named, a line break between them.
    KXSetting::setMollunLogoSource(TestEnvironment::currentHome() + "/missing.jpg");
    simulated->clearRequests();
    window->changedLogoMollun();
    // The boxes were not cleared since the successful run above, so a count of one also shows that
    // this run gave no notice.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), QStringLiteral("Failed to copy %1 to\n%2")
                                 .arg(TestEnvironment::currentHome() + "/missing.jpg", KXSetting::mollunLogoCopy()));
    EXPECT_TRUE(batch().isEmpty());

    // The wrong size: the size named; a model without a rule names -1 x -1.
    KXSetting::setMollunLogoSource(picture(QStringLiteral("small.png"), {480, 853}));
    boxes.clear();
    window->changedLogoMollun();
    EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(480).arg(854)});
    // Obrech has no size for the second stage, so the check fails whatever the picture measures.
    Utilities::saveCurrentDevice("Obrech");
    boxes.clear();
    window->changedLogoMollun();
    EXPECT_EQ(boxes, QStringList{english("MakeSureImageResolutionIs").arg(-1).arg(-1)});
    EXPECT_TRUE(batch().isEmpty());

    // The device gone between the stages.
    devices.back()->close();
    boxes.clear();
    window->changedLogoMollun();
    EXPECT_EQ(boxes, QStringList{english("MakeSureDeviceConnedted")});
}

// An animation whose conversion gives nothing is refused on both firmware kinds, where an
// empty record would have left the device without a logo while the dialog said success.
TEST_F(BootLogoTest, AnAnimationThatConvertsToNothingIsRefused)
{
    BootLogoEncoder fake;
    // Both animation routines give nothing, because the two firmware versions in the loop use
    // different ones: V3 converts the GIF as a whole, V25 converts frame by frame.
    fake.gifRaw = [](QList<QImage> &, int &, QImage::Format, bool, bool, qreal, bool, bool) { return QByteArray(); };
    fake.imageJpeg = [](const QImage &, const char *, int, bool, qreal, bool, bool) { return QByteArray(); };
    KXSetting::setBootLogoEncoder(fake);
    for (const char *firmware : {"V3.0.1.1", "V25.1.0.3"}) {
        SCOPED_TRACE(firmware);
        openDevice("Mollun", QString::fromLatin1(firmware), "Mollun");
        // The spy is made anew in each round and after openDevice, since the window does not exist
        // before the first device is opened.
        QSignalSpy closes(window.get(), &KXSetting::sigCloseUploadProgressDialog);
        upload(gif(QStringLiteral("nothing-%1.gif").arg(QString::fromLatin1(firmware)), {480, 854}, 3));
        EXPECT_EQ(boxes, QStringList{english("LogoConversionFailed")});
        EXPECT_EQ(closes.size(), 1);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->isMollunUpLoad()) << "no second stage after a refused first one";
        EXPECT_TRUE(batch().isEmpty());
    }
}

// The working folder planted as a link to a folder of another's choosing: both the still
// upload's copy and the second stage refuse it and write nothing through it.
TEST_F(BootLogoTest, AWorkingFolderThatIsALinkIsRefused)
{
    openDevice("Mollun", "V3.0.1.1", "Mollun");
    const QString folder = KXSetting::mollunLogoFolder();
    // A link cannot be created where a folder already stands, so the working folder goes first;
    // its parent is then made sure of for the same call.
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QString planted = TestEnvironment::currentHome() + QStringLiteral("/planted");
    ASSERT_TRUE(QDir().mkpath(planted));
    ASSERT_TRUE(QFile::link(planted, folder));

    QSignalSpy closes(window.get(), &KXSetting::sigCloseUploadProgressDialog);
    upload(picture(QStringLiteral("own.png"), {480, 854}));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("create file error.!")});
    // The still upload opens its dialog before it makes the working copy, so this refusal must
    // close it too.
    EXPECT_EQ(closes.size(), 1) << "the dialog opened for the still is closed again";
    EXPECT_TRUE(batch().isEmpty());

    boxes.clear();
    window->changedLogoMollun();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("create file error.!")});
    EXPECT_TRUE(batch().isEmpty());
    // The folder behind the link is still empty after both attempts, which shows that neither of
    // them wrote through it before noticing the link.
    EXPECT_TRUE(QDir(planted).isEmpty());
    // This removes the link itself and leaves the folder it points to alone.
    QFile::remove(folder);
}
