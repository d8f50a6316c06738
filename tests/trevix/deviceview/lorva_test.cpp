// Lorva key pads on simulated devices: the display modes and their "MOD" packet, the board
// pictures, key-style pack installation and the skin transfer into a device slot.
#include "common/utilities.h"
#include "devicecontrollertestsupport.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/lorvadialogs.h"
#include "deviceview/lorvakeystylepanel.h"
#include "deviceview/lorvaskintransfers.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "sceneeditor/kxpages.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Stands in for the key-style panel with widgets of its own, and records transfers instead of
// sending pictures. Tests set the widgets and folders beforehand and read them afterwards to see
// what the view changed.
class FakeKeyStylePanel : public LorvaKeyStylePanel
{
public:
    explicit FakeKeyStylePanel(const QString &settingsPath) : m_settingsPath(settingsPath)
    {
        // Labels count from 1 while slots count from 0, so slot 4 is labelled Style_5.
        for (int slot = 0; slot < kSlots; ++slot)
            slotBox.addItem(QStringLiteral("Style_%1").arg(slot + 1));
        progress.setRange(0, 100);
    }

    QWidget *panelWidget() override { return &panel; }
    QComboBox *slotComboBox() override { return &slotBox; }
    QAbstractButton *applyButton() override { return &apply; }
    QAbstractButton *transferButton() override { return &transfer; }
    QProgressDialog *progressDialog() override { return &progress; }
    QInputDialog *slotChoiceDialog() override { return &choice; }
    QMap<int, QString> &slotFolders() override { return folders; }
    QString settingsFilePath() const override { return m_settingsPath; }
    QString keycapFolder() const override { return QStringLiteral("/keycaps"); }
    // The prefix lets a test tell a name obtained through a manifest from a label taken out of the
    // combo box.
    QString nameByManifestFile(const QString &path) const override
    {
        return QStringLiteral("named:") + QFileInfo(path).fileName();
    }
    // Runs on the transfer's own thread, not the GUI thread. The call is recorded before the hook
    // runs, so a failed transfer shows up in the list as well. Without a hook it succeeds. The
    // stop flag is ignored, so a hook has to end by itself.
    bool transferLorva(const QString &folder, int slot, const std::atomic<bool> &) override
    {
        transferred.append({folder, slot});
        return transferHook ? transferHook() : true;
    }

    QWidget panel;
    QComboBox slotBox;
    QPushButton apply;
    QPushButton transfer;
    QProgressDialog progress;
    QInputDialog choice;
    QMap<int, QString> folders;
    QList<std::pair<QString, int>> transferred; // read once the task has ended
    // Called from the transfer thread; its result becomes the result of the transfer. State it
    // shares with a test that is still running has to be atomic.
    std::function<bool()> transferHook;

private:
    QString m_settingsPath;
};

// Opens a simulated pad with a fake key-style panel attached. The view gets only a raw pointer to
// the panel, so the fixture owns the panel and decides when it goes.
class LorvaPad : public SimulatedViewTest<>
{
protected:
    void TearDown() override
    {
        // A transfer still running ends as it does when the program quits: the panel it
        // uses is the fixture's and goes last.
        LorvaSkinTransfers::stopAndWait();
        SimulatedViewTest<>::TearDown();
        panel.reset();
    }

    // The model is also saved as the current device, because installing a pack checks that setting
    // rather than the open view. Requests are cleared last, so tests count only the packets they
    // cause themselves.
    void openPad(const QString &modelKey)
    {
        openView(modelKey);
        Utilities::saveCurrentDevice(modelKey);
        panel = std::make_unique<FakeKeyStylePanel>(settingsDir.filePath(QStringLiteral("skin.plist")));
        view->setKeyStylePanel(panel.get());
        simulated->clearRequests();
    }

    // Settles first, so packets still on their way are counted. The prefix needs its explicit
    // length of 8 because it contains zero bytes, at which a plain C string would end.
    QList<KXSimulatedRequest> modePackets()
    {
        settle();
        QList<KXSimulatedRequest> found;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.payload.startsWith(QByteArray("CRT\0\0MOD", 8)))
                found.append(request);
        }
        return found;
    }

    // Accepts every visible dialog of the type while the test waits (also inside exec).
    template <typename Dialog>
    std::unique_ptr<QTimer> acceptDialogs(std::function<void(Dialog *)> before = {})
    {
        // The caller must keep the returned timer: destroying it ends the accepting. A timer is
        // used because it also fires in the nested event loop of exec, where the test's own code
        // is blocked. The optional callback runs before accept, while the dialog is still visible
        // and can be read or filled in.
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        QObject::connect(timer.get(), &QTimer::timeout, [before] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<Dialog *>(widget);
                if (dialog && dialog->isVisible()) {
                    if (before)
                        before(dialog);
                    dialog->accept();
                }
            }
        });
        timer->start();
        return timer;
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<FakeKeyStylePanel> panel;
};

} // namespace

TEST(LorvaTables, ModeCharactersStyleKeysAndFileOrder)
{
    // Three mode codes map to the digits '3', '1' and '2'. Any other code is cut to its low byte,
    // so 0x1DD gives 0xDD.
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaModeCharacter(0xAA), 0x33);
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaModeCharacter(0xBB), 0x31);
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaModeCharacter(0xCC), 0x32);
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaModeCharacter(0x1DD), char(0xDD));

    // Each supported model has its own settings group, and %1 is left for the slot: slot 4 of the
    // first becomes Lorva/diyStyle_4. A model that is no Lorva pad gives an empty key.
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaStyleKey(QStringLiteral("Orvo-Lorva")), QStringLiteral("Lorva/diyStyle_%1"));
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaStyleKey(QStringLiteral("WistroLorvaV25")), QStringLiteral("Wistro/diyStyle_%1"));
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaStyleKey(QStringLiteral("QARNLorva")), QStringLiteral("QARNLorva/diyStyle_%1"));
    EXPECT_EQ(KXDeviceDisplayWidget::lorvaStyleKey(QStringLiteral("VelkorV3")), QString());

    // Runs of digits compare as numbers, so key2 comes before key10. In k007 and k7x the numbers
    // are equal and the rest of the name decides. The last pair has more digits than a 64-bit
    // integer holds, so the comparison must not depend on converting them.
    const QList<std::tuple<const char *, const char *, bool>> order = {
        {"key2.png", "key10.png", true},   {"key10.png", "key2.png", false}, {"a1_3.png", "a1_20.png", true},
        {"b.png", "a.png", false},         {"a.png", "b.png", true},         {"k007.png", "k7x.png", true},
        {"k99999999999999999999999.png", "k100000000000000000000000.png", true}};
    for (const auto &[left, right, less] : order)
        EXPECT_EQ(KXDeviceDisplayWidget::compareFileNames(QFileInfo(QString::fromLatin1(left)),
                                                          QFileInfo(QString::fromLatin1(right))),
                  less)
            << left << " " << right;
}

TEST_F(LorvaPad, TheStoredModeIsAnnouncedAfterConnecting)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    // With nothing stored the pad falls back to normal keys, mode 0xAA, which is sent as 0x33.
    Utilities::removeSettingsValue(QStringLiteral("Lorva/actionLocation"));
    view->instructModeAfterConnected(-1);
    QList<KXSimulatedRequest> sent = modePackets();
    ASSERT_EQ(sent.size(), 1);
    // The mode character is the eleventh byte, at index 10, after the tag and two zero bytes. The
    // record repeats it as its key index.
    EXPECT_EQ(sent.first().record.payload, QByteArray("CRT\0\0MOD\0\0\x33", 11));
    EXPECT_EQ(sent.first().record.keyIndex, 0x33);

    simulated->clearRequests();
    Utilities::setSettingsValue(QStringLiteral("Lorva/actionLocation"), 0xBB);
    // A mode given by the caller is announced in place of the stored one but does not overwrite
    // it: 0xCC goes out as 0x32 while 0xBB stays in the settings. The call with 0 below falls back
    // to the stored 0xBB and sends 0x31.
    view->instructModeAfterConnected(0xCC);
    sent = modePackets();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().record.payload.at(10), '\x32');
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Lorva/actionLocation")).toInt(), 0xBB);
    view->instructModeAfterConnected(0);
    EXPECT_EQ(modePackets().last().record.payload.at(10), '\x31');
}

TEST_F(LorvaPad, ABoardShowsItsPictureAndHidesTheKeysUntilNormalKeysReturn)
{
    openPad(QStringLiteral("QARNLorva"));
    QList<bool> inspector;
    // Collects every report in order, so the test sees repeated reports as well as changes.
    DeviceViewServices::instance().setInspectorBoardMode = [&inspector](bool board) { inspector.append(board); };
    view->show();
    panel->slotBox.setCurrentIndex(0);

    view->changeDisplayMode(0xBB, 0xFF);
    // The mode is stored under the group QARN, although the slots of the same model are stored
    // under QARNLorva.
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("QARN/actionLocation")).toInt(), 187);
    EXPECT_EQ(view->lorvaDisplayMode(), 0xBB);
    EXPECT_TRUE(view->keyCapPictureLabel()->isVisible());
    EXPECT_EQ(view->keyCapPictureLabel()->property("picturePath").toString(),
              QStringLiteral(":/images/Lorva_caclu-ca/caclu1.png"));
    for (QPushButton *page : view->pageBar()->findChildren<QPushButton *>())
        EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(view->pagesVisible());
    EXPECT_FALSE(view->getActionCanvasLabelListRef().first()->isVisible());
    EXPECT_FALSE(panel->panel.isHidden());
    EXPECT_FALSE(panel->slotBox.isHidden());
    EXPECT_EQ(inspector, QList<bool>{true});

    // Slot 3 holds an installed pack: its own calculator picture.
    const QString pack = QStringLiteral("pack-%1").arg(QCoreApplication::applicationPid());
    const QString folder = Utilities::getAppDataLocation() + QStringLiteral("/keycap/") + pack + QStringLiteral("/Keycap Skin");
    ASSERT_TRUE(QDir().mkpath(folder));
    panel->folders.insert(2, pack);
    panel->slotBox.setCurrentIndex(2);
    view->changeDisplayMode(0xCC, 0xFF);
    EXPECT_EQ(view->keyCapPictureLabel()->property("picturePath").toString(),
              QDir::toNativeSeparators(folder) + QDir::separator() + QStringLiteral("0_0.png"));
    // Built-in pictures are numbered one above the slot, so index 4 shows caclu5. Mode 0xCC takes
    // them from another set than 0xBB does.
    panel->slotBox.setCurrentIndex(4); // nothing installed there
    view->changeDisplayMode(0xCC, 0xFF);
    EXPECT_EQ(view->keyCapPictureLabel()->property("picturePath").toString(),
              QStringLiteral(":/images/Lorva_caclu-dig/caclu5.png"));
    QDir(Utilities::getAppDataLocation() + QStringLiteral("/keycap/") + pack).removeRecursively();

    view->changeDisplayMode(0xAA, 0xFF);
    EXPECT_FALSE(view->keyCapPictureLabel()->isVisible());
    EXPECT_TRUE(panel->panel.isHidden());
    EXPECT_TRUE(view->pagesVisible());
    EXPECT_TRUE(view->getActionCanvasLabelListRef().first()->isVisible());
    // The inspector is told on every mode change, even when 0xCC follows 0xCC: three board calls
    // and one return to normal keys.
    EXPECT_EQ(inspector, (QList<bool>{true, true, true, false}));
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("QARN/actionLocation")).toInt(), 0xAA);
}

TEST_F(LorvaPad, ASkinTransferDropsKeyPressesRecordsTheSlotAndSwitchesToIt)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    QSignalSpy keys(view.get(), &KXDeviceDisplayWidget::sigDeviceKeyEvent);
    QSignalSpy activated(&panel->slotBox, &QComboBox::activated);
    KXDevice *device = ControllerTest::deviceOf(view->currentController());
    // The press is emitted on the transfer thread while the transfer is under way.
    panel->transferHook = [&] {
        emit device->sigHandleKeyEvents(3, 1); // pressed on the device meanwhile
        return true;
    };
    // The dialog has no parent, and the transfer disposes of it after use. The QPointer turns null
    // at that moment, which the end of the test waits for.
    QPointer<QDialog> confirmation = new QDialog;
    bool confirmed = false;
    // The QDialog filter matches every kind of dialog, a visible progress dialog included, so the
    // pointer is compared to be sure that the confirmation itself was shown.
    auto accepter = acceptDialogs<QDialog>([&](QDialog *dialog) { confirmed = confirmed || dialog == confirmation; });

    view->startLorvaSkinTransfer(QStringLiteral("styleF"), 4, QStringLiteral("Neon"), confirmation);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return confirmed; }, 10000));
    EXPECT_EQ(panel->transferred, (QList<std::pair<QString, int>>{{QStringLiteral("styleF"), 4}}));
    EXPECT_EQ(panel->slotBox.itemText(4), QStringLiteral("Neon"));
    EXPECT_EQ(panel->folders.value(4), QStringLiteral("styleF"));
    // Folder map and settings key both use the zero-based slot, so the fifth slot is stored as
    // diyStyle_4.
    EXPECT_EQ(QSettings(panel->settingsFilePath(), QSettings::IniFormat).value(QStringLiteral("Lorva/diyStyle_4")).toString(),
              QStringLiteral("styleF"));
    // QComboBox does not emit activated when code sets its index, so this signal has to be sent on
    // purpose by the switch to the new slot.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 4);
    EXPECT_EQ(panel->slotBox.currentIndex(), 4);
    EXPECT_TRUE(panel->transfer.isEnabled());
    EXPECT_TRUE(panel->slotBox.isEnabled());
    // A press emitted on another thread reaches GUI objects through the event queue. Without this
    // call the count below could be 0 merely because nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.count(), 0); // the press during the transfer ran nothing

    emit device->sigHandleKeyEvents(3, 1);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return keys.count() == 1; }, 5000));
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return confirmation.isNull(); }, 5000));
}

// The pad outlives its view (a second interface's registry holds its controller): a view that
// goes while a pack is sent leaves the pad taking key presses once the transfer has ended.
TEST_F(LorvaPad, AViewThatGoesDuringATransferLeavesThePadTakingKeyPressesAgain)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    // This shared pointer keeps the controller, and with it the device, alive once the view is
    // gone. Key presses are therefore watched on the controller and not on the view.
    const QSharedPointer<DeviceController> controller = view->currentControllerShared();
    ASSERT_TRUE(controller);
    KXDevice *device = ControllerTest::deviceOf(controller.data());
    QSignalSpy keys(controller.data(), &DeviceController::keyEvent);
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    // Holds the transfer open until the test releases it, so the view is certain to be destroyed
    // in the middle. Both flags are atomic because the two threads share them.
    panel->transferHook = [&] {
        started = true;
        while (!release)
            QThread::msleep(2);
        return true;
    };
    QPointer<QDialog> confirmation = new QDialog;
    view->startLorvaSkinTransfer(QStringLiteral("styleF"), 1, QStringLiteral("Neon"), confirmation);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return started.load(); }, 10000));
    view.reset();
    emit device->sigHandleKeyEvents(3, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.count(), 0); // still dropped while the pictures go out

    release = true;
    // With the view gone, the disposal of the confirmation is the sign that the transfer has
    // ended. Only then may a press be expected to pass.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return confirmation.isNull(); }, 10000));
    emit device->sigHandleKeyEvents(3, 1);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return keys.count() > 0; }, 5000));
}

TEST_F(LorvaPad, AFailedTransferKeepsTheSlotButStillSwitchesToIt)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    panel->transferHook = [] { return false; };
    // Gives the progress dialog a visible, half-done state, so the checks below prove that a
    // failure hides it and sets it back to 0.
    panel->progress.setValue(40);
    panel->progress.show();
    QSignalSpy activated(&panel->slotBox, &QComboBox::activated);
    QPointer<QDialog> confirmation = new QDialog;
    view->startLorvaSkinTransfer(QStringLiteral("styleF"), 1, QStringLiteral("Neon"), confirmation);
    // The switch is the last visible effect of a failed transfer, so the test waits for it. The
    // label, the folder map and the settings must still be untouched by then.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return activated.count() == 1; }, 10000));
    EXPECT_EQ(panel->slotBox.itemText(1), QStringLiteral("Style_2"));
    EXPECT_TRUE(panel->folders.isEmpty());
    EXPECT_FALSE(QSettings(panel->settingsFilePath(), QSettings::IniFormat).contains(QStringLiteral("Lorva/diyStyle_1")));
    EXPECT_FALSE(panel->progress.isVisible());
    EXPECT_EQ(panel->progress.value(), 0);
    EXPECT_TRUE(confirmation.isNull() || !confirmation->isVisible()); // never shown
    EXPECT_TRUE(panel->transfer.isEnabled());
}

TEST_F(LorvaPad, InstallingAPackIntoTheShownSlotMovesTheDeviceAwayFirst)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    // With this value set the question before the installation is skipped, and the test has no
    // accepter for it.
    QSettings(panel->settingsFilePath(), QSettings::IniFormat).setValue(QStringLiteral("Lorva/checkbox"), true);
    panel->folders.insert(1, QStringLiteral("installed"));
    panel->slotBox.setCurrentIndex(4);
    QStringList offered;
    // The slot is chosen by its text, so the callback picks the entry at index 4 from the offered
    // names. Slot 1 has a folder and is offered under its manifest name, the others under their
    // combo box labels.
    auto accepter = acceptDialogs<QInputDialog>([&offered](QInputDialog *choice) {
        offered = choice->comboBoxItems();
        choice->setTextValue(choice->comboBoxItems().value(4)); // the fifth slot
    });
    QList<int> activations;
    QObject::connect(&panel->slotBox, &QComboBox::activated, [&activations](int slot) { activations.append(slot); });
    auto okAccepter = acceptDialogs<OkDialog>();

    // Slot 4 is both shown and chosen, so the view first activates the next one, (4 + 1) modulo 5
    // = 0. The second activation comes after the transfer and returns to slot 4.
    view->onAddKeyPadPack(QStringLiteral("packZ"), QStringLiteral("Zebra"));
    EXPECT_EQ(offered, (QStringList{"Style_1", "named:installed", "Style_3", "Style_4", "Style_5"}));
    EXPECT_EQ(view->lorvaDisplayMode(), 0xBB); // a pack is shown on the number pad
    ASSERT_FALSE(activations.isEmpty());
    EXPECT_EQ(activations.first(), 0); // slot 4 wraps to 0 before it is replaced
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return activations.size() == 2; }, 10000));
    EXPECT_EQ(activations.last(), 4);
    EXPECT_EQ(panel->transferred, (QList<std::pair<QString, int>>{{QStringLiteral("packZ"), 4}}));
    EXPECT_EQ(panel->slotBox.itemText(4), QStringLiteral("Zebra"));
}

TEST_F(LorvaPad, APackForAnotherDeviceIsRefusedWithAnErrorBox)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    // Only the saved current device changes while the open view stays a Lorva pad, so the refusal
    // must come from that setting.
    Utilities::saveCurrentDevice(QStringLiteral("VelkorV3"));
    const int modeBefore = view->lorvaDisplayMode();
    QString shownText;
    auto accepter = acceptDialogs<QMessageBox>([&shownText](QMessageBox *box) { shownText = box->text(); });
    view->onAddKeyPadPack(QStringLiteral("packZ"), QStringLiteral("Zebra"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !shownText.isEmpty(); }, 10000));
    // An accepted pack switches to the number pad, so an unchanged mode shows that the refusal
    // came before the switch.
    EXPECT_EQ(view->lorvaDisplayMode(), modeBefore);
    EXPECT_TRUE(panel->transferred.isEmpty());
}

// The question before a pack is installed, and the slot choice after it, open centred on the
// screen's free area and inside it.
TEST_F(LorvaPad, ThePackQuestionsOpenCentredOnTheScreen)
{
    openPad(QStringLiteral("Orvo-Lorva"));
    // The value false makes the view ask before it installs.
    QSettings(panel->settingsFilePath(), QSettings::IniFormat).setValue(QStringLiteral("Lorva/checkbox"), false);
    QRect question;
    auto questionAccepter = acceptDialogs<LorvaCustomMessageBox>([&question](LorvaCustomMessageBox *box) {
        // The geometry has to be read here, before accept closes the box.
        question = box->frameGeometry();
    });
    QRect choiceFrame;
    auto choiceAccepter = acceptDialogs<QInputDialog>([&choiceFrame](QInputDialog *choice) {
        choiceFrame = choice->frameGeometry();
        choice->setTextValue(choice->comboBoxItems().value(2));
    });
    auto okAccepter = acceptDialogs<OkDialog>();
    // The questions are answered inside this call, so both frames are known when it returns. The
    // transfer may still be running then, and TearDown waits for it.
    view->onAddKeyPadPack(QStringLiteral("packZ"), QStringLiteral("Zebra"));
    ASSERT_TRUE(question.isValid()) << "the question was asked";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(question));
    // The box settles its size as it is shown: a few pixels off the centre at most.
    EXPECT_NEAR(question.center().x(), available.center().x(), 4);
    EXPECT_NEAR(question.center().y(), available.center().y(), 4);
    ASSERT_TRUE(choiceFrame.isValid());
    EXPECT_TRUE(available.contains(choiceFrame.topLeft()));
}
