// The magnetic calibration dialog on its own, and driven by the device view of a simulated
// Grelp pad: start, progress 1..15 from the pad, "OK", then the stored firmware version.
#include "appearance/fontfamilyselectbutton.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "common/utilities.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "deviceview/elbrincalibrationdialog.h"
#include "deviceview/elbrinkeypadpreview.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Searches from the page's own widget, because several pages have a button named "primary" and a
// search from the dialog could find one of another page. The page asked for must have such a
// button: the callers click the result directly.
QPushButton *buttonOnPage(ElbrinCalibrationDialog &dialog, int page)
{
    auto *pages = dialog.findChild<QStackedWidget *>(QStringLiteral("calibrationPages"));
    return pages->widget(page)->findChild<QPushButton *>(QStringLiteral("primary"));
}

// Returns the object names of the ready page's step labels, one entry per step. The name is what
// differs between the languages, "instructionText" or "instructionTitle", so comparing the list
// checks both the number of steps and their weight.
QStringList stepStyles(ElbrinCalibrationDialog &dialog)
{
    QStringList styles;
    auto *pages = dialog.findChild<QStackedWidget *>(QStringLiteral("calibrationPages"));
    for (QLabel *label : pages->widget(ElbrinCalibrationDialog::ReadyPage)->findChildren<QLabel *>()) {
        if (label->objectName().startsWith(QLatin1String("instruction")))
            styles.append(label->objectName());
    }
    return styles;
}

// The intro text the dialog shows for a first connection or after a firmware update.
QString introText(bool firmwareUpdated)
{
    // A throwaway dialog supplies the expected text in the language now set, so the tests compare
    // the two intros without spelling them out.
    ElbrinCalibrationDialog dialog;
    dialog.showIntro(firmwareUpdated);
    return dialog.findChild<QLabel *>(QStringLiteral("introBody"))->text();
}

} // namespace

TEST(CalibrationDialog, ProgressOnlyRisesWithinOneToFifteen)
{
    ElbrinCalibrationDialog dialog;
    dialog.showCalibrating();
    // The values are fed in this order to one dialog, and a refused one leaves the text as it was.
    // After 3, the 2 is refused as lower, 16 as above the range, 0 and -1 as below it; 4 then
    // rises again. Steps may be skipped: 4 goes straight to 15.
    const QList<std::pair<int, const char *>> steps = {{3, "3/15"}, {2, "3/15"}, {16, "3/15"}, {0, "3/15"},
                                                       {-1, "3/15"}, {4, "4/15"}, {15, "15/15"}};
    for (const auto &[progress, shown] : steps) {
        dialog.setCalibrationProgress(progress);
        EXPECT_EQ(dialog.progressText(), QString::fromLatin1(shown)) << progress;
    }
    auto *bar = dialog.findChild<QProgressBar *>();
    EXPECT_EQ(bar->value(), bar->maximum());
    ElbrinKeypadPreview *preview = dialog.calibratingPreview();
    EXPECT_EQ(preview->completedCount(), 15);
    // With 15 of 15 done there is no next key, which is -1, and so no hint to draw.
    EXPECT_EQ(preview->nextKey(), -1);
    EXPECT_FALSE(preview->drawsHint());
}

TEST(CalibrationDialog, ASecondStartResetsTheProgressAndTheSweep)
{
    ElbrinCalibrationDialog dialog;
    dialog.showCalibrating();
    ElbrinKeypadPreview *preview = dialog.calibratingPreview();
    EXPECT_TRUE(preview->sweepTimer()->isActive());
    EXPECT_EQ(preview->sweepTimer()->interval(), ElbrinKeypadPreview::kSweepIntervalMs);
    // Sixteen ticks light the fifteen keys one after the other, then the hint shows.
    for (int tick = 1; tick <= 15; ++tick) {
        // The timer's signal is invoked by name, which runs its slots at once in this thread. The
        // test steps through the sweep without waiting for real time.
        QMetaObject::invokeMethod(preview->sweepTimer(), "timeout");
        EXPECT_EQ(preview->sweepStep(), tick);
    }
    // The fifteenth tick has lit the last key but does not end the sweep. It takes the sixteenth
    // to mark it done and stop the timer.
    EXPECT_FALSE(preview->sweepDone());
    QMetaObject::invokeMethod(preview->sweepTimer(), "timeout");
    EXPECT_TRUE(preview->sweepDone());
    EXPECT_FALSE(preview->sweepTimer()->isActive());
    // Keys count from 0, so with five completed (0 to 4) the next one is key 5. The hint needs the
    // sweep to be over and a key still to come.
    dialog.setCalibrationProgress(5);
    EXPECT_TRUE(preview->drawsHint());
    EXPECT_EQ(preview->nextKey(), 5);
    // The sums give x = 25 and y = 46 for a square of 42 pixels.
    EXPECT_EQ(ElbrinKeypadPreview::hintRect(5), QRect(30 + 11 - 16, 16 + 31 + 11 - 12, 42, 42));

    // The same dialog starts again without being rebuilt, so the progress has to fall back to 0
    // here, although setCalibrationProgress() refuses to go down.
    dialog.showCalibrating();
    EXPECT_EQ(dialog.progressText(), QStringLiteral("0/15"));
    EXPECT_EQ(preview->completedCount(), 0);
    EXPECT_EQ(preview->sweepStep(), 0);
    EXPECT_FALSE(preview->sweepDone());
    EXPECT_TRUE(preview->sweepTimer()->isActive());
}

TEST(CalibrationDialog, TheFourPagesInOrder)
{
    // Created on the heap because the dialog deletes itself once closed; on the stack it would be
    // destroyed twice. The guard turns null when that happens.
    auto *dialog = new ElbrinCalibrationDialog;
    QPointer<ElbrinCalibrationDialog> guard(dialog);
    int starts = 0;
    QObject::connect(dialog, &ElbrinCalibrationDialog::startCalibrationRequested, [&starts] { ++starts; });
    dialog->showIntro(true);
    dialog->show();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::IntroPage);
    EXPECT_EQ(dialog->size(), QSize(620, 368));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("introBody"))->text(), introText(true));
    EXPECT_NE(introText(true), introText(false));
    EXPECT_EQ(introText(false).count(QStringLiteral("\n\n")), 3); // four paragraphs
    // Grabbing makes the page paint itself, so the drawing code runs as well.
    const QImage intro = dialog->grab().toImage();
    EXPECT_FALSE(intro.isNull());

    buttonOnPage(*dialog, ElbrinCalibrationDialog::IntroPage)->click();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::ReadyPage);
    EXPECT_FALSE(dialog->grab().toImage().isNull());
    buttonOnPage(*dialog, ElbrinCalibrationDialog::ReadyPage)->click();
    // Counted after both clicks: one start shows that the intro's button only turns the page and
    // that the ready page's button sends the request.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::ReadyPage); // the owner decides
    // Called by hand here in the place of the owner, which in the program is the device view
    // answering startCalibrationRequested.
    dialog->showCalibrating();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::CalibratingPage);
    dialog->showCompleted();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::CompletedPage);
    buttonOnPage(*dialog, ElbrinCalibrationDialog::CompletedPage)->click();
    // The result can still be read after the click, since the deletion waits for the event loop,
    // which the next line runs.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&guard] { return guard.isNull(); }, 5000)); // deleted on close
}

TEST(CalibrationDialog, StepTextsWeighByLanguage)
{
    LanguageUtilities *languages = LanguageUtilities::instance();
    // The language belongs to a shared instance, so it is kept here and put back at the end for
    // the tests that follow.
    const QString before = languages->getLanguageString();
    {
        languages->setLanguageString(QStringLiteral("en"));
        ElbrinCalibrationDialog dialog;
        EXPECT_EQ(stepStyles(dialog), QStringList(3, QStringLiteral("instructionText")));
    }
    // German is checked only if the switch to it succeeds. The dialog is built after the switch,
    // inside its own scope, and is gone before the language changes again.
    if (languages->setLanguageString(QStringLiteral("de"))) {
        ElbrinCalibrationDialog dialog;
        EXPECT_EQ(stepStyles(dialog), QStringList(3, QStringLiteral("instructionTitle")));
    }
    languages->setLanguageString(before);
}

TEST(CalibrationDialog, WithoutParentTheTitleShowsTheProgramIcon)
{
    ElbrinCalibrationDialog orphan;
    for (QLabel *label : orphan.findChildren<QLabel *>()) {
        // Only the labels that show the title icon carry this property; the others are passed
        // over.
        if (label->property("iconSource").isValid()) {
            EXPECT_EQ(label->property("iconSource").toString(), QStringLiteral(":/images/title_icon.png"));
        }
    }
    QWidget owner;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    owner.setWindowIcon(QIcon(icon));
    ElbrinCalibrationDialog child(&owner);
    int titles = 0;
    for (QLabel *label : child.findChildren<QLabel *>()) {
        if (!label->property("iconSource").isValid())
            continue;
        ++titles;
        EXPECT_EQ(label->property("iconSource").toString(), QStringLiteral("window"));
        EXPECT_FALSE(label->pixmap().isNull());
    }
    // One title icon for each of the four pages. The count also makes sure that the checks in the
    // loop were reached.
    EXPECT_EQ(titles, 4);
}

namespace {

// Opens a simulated Grelp pad that looks as if it were connected for the first time: the flag is
// set and no calibrated firmware is stored. Tests that need another starting point change these
// settings before they call checkGrelpCalibrationDialog().
class GrelpCalibration : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        // The settings are kept per model and serial number, so the serial must be the one the
        // simulated pad will report.
        serial = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Grelp")).value().serialNumber;
        Utilities::setFirstConnection(QStringLiteral("Grelp"), serial, true);
        Utilities::removeSettingsValue(KXDeviceDisplayWidget::calibratedFirmwareKey(QStringLiteral("Grelp"), serial));
        openView(QStringLiteral("Grelp"));
        // Opening the view sends packets of its own; they are dropped so that the tests see only
        // what the calibration sends.
        simulated->clearRequests();
    }

    void beforeOpen() override
    {
        // Delayed work is collected instead of timed. A test runs it by hand, and so can look at
        // the dialog in the moment between the last step and the completed page.
        view->setSchedule([this](int ms, std::function<void()> run) { delayed.emplace_back(ms, std::move(run)); });
    }

    // Counts the start packets the pad has received since the requests were last cleared. It
    // settles first, so that a packet still on its way is counted too, and compares the whole
    // payload, so other requests do not count.
    int checkPackets()
    {
        settle();
        int count = 0;
        for (const KXSimulatedRequest &request : simulated->requests())
            count += request.record.payload == DeviceProtocol::calibrationStart() ? 1 : 0;
        return count;
    }

    QString serial;
    std::vector<std::pair<int, std::function<void()>>> delayed;
};

} // namespace

TEST_F(GrelpCalibration, AFirstConnectionCalibratesAndStoresTheFirmware)
{
    view->checkGrelpCalibrationDialog(false);
    ElbrinCalibrationDialog *dialog = view->calibrationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::IntroPage);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("introBody"))->text(), introText(false));
    buttonOnPage(*dialog, ElbrinCalibrationDialog::IntroPage)->click();
    // This click goes the whole way: the dialog asks for the start, and the view sends the packet
    // and turns the dialog to the calibrating page.
    buttonOnPage(*dialog, ElbrinCalibrationDialog::ReadyPage)->click();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::CalibratingPage);
    EXPECT_EQ(checkPackets(), 1);
    EXPECT_EQ(DeviceProtocol::calibrationStart().size(), 64);

    // The simulated pad answers the packet with 15 steps, then "OK".
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !delayed.empty(); }, 10000));
    // The view has taken the pad's answer and scheduled the end, but not run it: all steps are
    // shown while the page is still the calibrating one.
    EXPECT_EQ(dialog->progressText(), QStringLiteral("15/15"));
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::CalibratingPage);
    // Runs the scheduled end, after which the page is the completed one, the first-connection flag
    // is cleared and the pad's firmware version is stored.
    delayed.front().second();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::CompletedPage);
    EXPECT_FALSE(Utilities::isFirstConnection(QStringLiteral("Grelp"), serial));
    EXPECT_EQ(Utilities::settingsValue(KXDeviceDisplayWidget::calibratedFirmwareKey(QStringLiteral("Grelp"), serial))
                  .toString(),
              simulated->firmwareVersion());

    // Calibrated on this firmware: a new connection opens nothing.
    QPointer<ElbrinCalibrationDialog> guard(dialog);
    buttonOnPage(*dialog, ElbrinCalibrationDialog::CompletedPage)->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&guard] { return guard.isNull(); }, 5000));
    view->checkGrelpCalibrationDialog(false);
    EXPECT_EQ(view->calibrationDialog(), nullptr);
}

TEST_F(GrelpCalibration, AnotherFirmwareAsksAgainAndTheSettingsOpenAtTheReadyPage)
{
    // With the first-connection flag cleared, only the stored version, which differs from the
    // pad's, can be the reason to ask.
    Utilities::setFirstConnection(QStringLiteral("Grelp"), serial, false);
    Utilities::setSettingsValue(KXDeviceDisplayWidget::calibratedFirmwareKey(QStringLiteral("Grelp"), serial),
                                QStringLiteral("V0.0.0.1"));
    view->checkGrelpCalibrationDialog(false);
    ElbrinCalibrationDialog *dialog = view->calibrationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("introBody"))->text(), introText(true));
    // The settings window's request reuses the open dialog at its ready page.
    view->checkGrelpCalibrationDialog(true);
    // The same dialog is kept, not a second one opened: it moves from the intro to the ready page.
    EXPECT_EQ(view->calibrationDialog(), dialog);
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::ReadyPage);

    // A closed device: the start does nothing and the dialog stays where it is.
    view->closeDevice();
    // Requests from before and during the closing are dropped, so the empty list below speaks for
    // the click alone.
    simulated->clearRequests();
    buttonOnPage(*dialog, ElbrinCalibrationDialog::ReadyPage)->click();
    EXPECT_EQ(dialog->currentPage(), ElbrinCalibrationDialog::ReadyPage);
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(GrelpCalibration, OnlyTheGrelpFamilyIsCalibrated)
{
    // SetUp removed the stored version, so there is none to differ from the pad's. Without the
    // flag that alone does not open the dialog.
    Utilities::setFirstConnection(QStringLiteral("Grelp"), serial, false);
    view->checkGrelpCalibrationDialog(false);
    EXPECT_EQ(view->calibrationDialog(), nullptr); // calibrated, same firmware

    KXDeviceDisplayWidget other(QStringLiteral("VelkorV3"), QStringLiteral("S1"));
    // Even the settings window's request, which opens the dialog for a Grelp pad without any
    // condition on the flag, does nothing for another family.
    other.checkGrelpCalibrationDialog(true);
    EXPECT_EQ(other.calibrationDialog(), nullptr);
}

TEST(CalibrationDialog, EveryWrappedTextIsShownWholeInEveryLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString language = texts->getLanguageString();
    texts->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    // The program's own font, as the window uses it.
    const QFont previousFont = QApplication::font();
    // Set before the dialogs are built, because the heights measured below depend on the font. The
    // size is in pixels, so it does not vary with the screen's resolution.
    QFont font(FontFamilySelectButton::getDefaultFontFamilyName());
    font.setPixelSize(12);
    QApplication::setFont(font);
    for (const char *code : {"en", "zh_CN", "de"}) {
        texts->setLanguageString(QString::fromLatin1(code));
        // A new dialog for each language, built after the switch, so that its texts and layout are
        // those of that language.
        ElbrinCalibrationDialog dialog;
        auto *pages = dialog.findChild<QStackedWidget *>(QStringLiteral("calibrationPages"));
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            // Labels get their real size only once their page is current and shown; before that
            // their height says nothing about cut text.
            dialog.show();
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.isVisible(); }, 5000));
            for (QLabel *label : pages->widget(page)->findChildren<QLabel *>()) {
                if (!label->wordWrap() || label->text().isEmpty() || !label->isVisible())
                    continue;
                // A wrapped label shorter than its text needs at its width cuts the text.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << code << " page " << page << ": " << label->text().toStdString();
            }
            dialog.hide();
        }
    }
    texts->setLanguageString(language);
    QApplication::setFont(previousFont);
}

// A first connection's dialog can be put off: Cancel on the intro and on the ready page
// closes it and sends nothing; the offer at the first connection is remembered, so later
// connections ask no more (the settings window's button still opens it at the ready page).
TEST_F(GrelpCalibration, CancelBeforeTheStartSendsNothingAndTheFirstConnectionsOfferIsNotRepeated)
{
    struct Case
    {
        const char *what;
        bool fromSettings;
        int page;
    };
    // The order matters. The first round uses up the first-connection flag from SetUp, so the
    // second can open the dialog only through the settings request.
    for (const Case c : {Case{"the first connection's offer", false, int(ElbrinCalibrationDialog::IntroPage)},
                         Case{"the settings window's button", true, int(ElbrinCalibrationDialog::ReadyPage)}}) {
        SCOPED_TRACE(c.what);
        view->checkGrelpCalibrationDialog(c.fromSettings);
        QPointer<ElbrinCalibrationDialog> dialog = view->calibrationDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentPage(), c.page);
        auto *cancel = dialog->findChild<QStackedWidget *>()->widget(c.page)->findChild<QPushButton *>(QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), LanguageUtilities::text("Cancel", "取消"));
        cancel->click();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&dialog] { return dialog.isNull(); }, 5000));
        // Requests are not cleared between the rounds, so the second zero covers both.
        EXPECT_EQ(checkPackets(), 0);
        EXPECT_FALSE(Utilities::isFirstConnection(QStringLiteral("Grelp"), serial)) << "the offer was made";
        // The offer and the calibration are remembered apart: cancelling leaves the flag cleared
        // but stores no version, so a dialog put off is not taken for a finished calibration.
        EXPECT_TRUE(Utilities::settingsValue(KXDeviceDisplayWidget::calibratedFirmwareKey(QStringLiteral("Grelp"), serial))
                        .toString()
                        .isEmpty())
            << "nothing was calibrated";
    }
    // A later connection (another start) asks nothing.
    view->checkGrelpCalibrationDialog(false);
    EXPECT_EQ(view->calibrationDialog(), nullptr);
}
