// KXDeviceDisplayWidget: the display modes of Lorva key pads (normal keys, number pad,
// calculator), the "MOD" command, key-style pack installation and the skin transfer task.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "common/languageutilities.h"
#include "common/settingsstore.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/lorvadialogs.h"
#include "deviceview/lorvakeystylepanel.h"
#include "deviceview/lorvaskintransfers.h"
#include "kxlibrary/digitruns.h"
#include "os/screenfit.h"
#include "sceneeditor/kxpages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>

namespace {

// Switches a Lorva key pad between normal keys, number pad and calculator, and installs key-style
// packs into its slots. changeDisplayMode() rearranges the view and stores the mode, while
// instructModeAfterConnected() sends a mode to the device, so a full switch needs both.
// onAddKeyPadPack() asks its questions on the GUI thread and hands over to
// startLorvaSkinTransfer(), whose job reports back to that thread. The count of running transfers,
// shared through m_packTransfers, settles who deletes the panel when the view goes first.
bool isLorvaFamily(const QString &modelKey) { return DeviceViewFamilies::isLorvaModel(modelKey); }

// The folder of an installed pack's key-cap pictures.
QString packPictureFolder(const QString &packFolder)
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/keycap/") + packFolder
                                    + QStringLiteral("/Keycap Skin"));
}

// Runs on the GUI thread after what was posted before it.
template <typename F>
void onGuiThread(QObject *context, F &&run)
{
    // The functor runs in the thread that context lives in, so context must be an object of the
    // GUI thread. If context is deleted first, the call is dropped, which is why the transfer
    // passes qApp and not the view.
    QMetaObject::invokeMethod(context, std::forward<F>(run), Qt::QueuedConnection);
}

} // namespace

char KXDeviceDisplayWidget::lorvaModeCharacter(int mode)
{
    switch (mode) {
    case kLorvaNormalKeys: return 0x33;
    case kLorvaNumberPad: return 0x31;
    case kLorvaCalculator: return 0x32;
    // Other modes keep just their low byte, so 0x141 is sent as 0x41.
    default: return char(mode & 0xFF);
    }
}

// Returns a pattern, not a finished key: startLorvaSkinTransfer() fills in the slot number with
// arg(). If the finished key is empty, the chosen style is not written to the settings.
QString KXDeviceDisplayWidget::lorvaStyleKey(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).keyStyleSettingsPattern();
}

QComboBox *KXDeviceDisplayWidget::getTtcomboBox() const
{
    return d->m_keyStylePanel ? d->m_keyStylePanel->slotComboBox() : nullptr;
}

void KXDeviceDisplayWidget::instructModeAfterConnected(int mode)
{
    const QString key = DeviceViewFamilies::lorvaDisplayModeKey(d->m_modelKey);
    if (key.isEmpty())
        return;
    // A mode of 0 or less asks for the stored one; a positive mode is sent as given, without a
    // look at the settings.
    if (mode <= 0) {
        bool stored = false;
        mode = Utilities::settingsValue(key, kLorvaNormalKeys).toInt(&stored);
        if (!stored)
            mode = kLorvaNormalKeys; // an unreadable value counts as never set
    }
    const char character = lorvaModeCharacter(mode);
    if (d->m_controller)
        d->m_controller->setDisplayMode(quint8(character));
}

// Normal keys bring back the grid and the pages; the other two modes hide both behind a single
// board picture. The device is not told here.
void KXDeviceDisplayWidget::changeDisplayMode(int mode, int)
{
    d->m_lorvaDisplayMode = mode;
    const QString key = DeviceViewFamilies::lorvaDisplayModeKey(d->m_modelKey);
    if (!key.isEmpty())
        Utilities::setSettingsValue(key, mode);
    // The inspector follows the device selected in the program, which need not be the one this
    // view shows. Its board mode is therefore touched just when the selected device is a Lorva
    // model too.
    const bool selectedIsLorva = isLorvaFamily(Utilities::getCurrentDevice());
    DeviceViewServices &services = DeviceViewServices::instance();

    if (mode == kLorvaNormalKeys) {
        refreshDisplay();
        if (d->m_modePictureLabel)
            d->m_modePictureLabel->hide();
        if (d->m_keyStylePanel) {
            if (QAbstractButton *apply = d->m_keyStylePanel->applyButton())
                apply->hide();
            if (QComboBox *slotBox = d->m_keyStylePanel->slotComboBox())
                slotBox->hide();
            if (QWidget *panel = d->m_keyStylePanel->panelWidget())
                panel->hide();
        }
        if (d->m_mainRow)
            showAllWidgetsForLayout(d->m_mainRow);
        if (d->m_pages)
            showAllWidgetsForWidget(d->m_pages);
        d->m_pagesVisible = true;
        initPageWidget();
        if (selectedIsLorva && services.setInspectorBoardMode)
            services.setInspectorBoardMode(false);
        // Starts the movies that were stopped when a board picture covered the keys. The list can
        // hold null entries, hence the test.
        for (DeviceViewSceneKey *label : DeviceViewKeys::of(std::as_const(d->m_labels))) {
            if (label)
                label->tryToStartMotionGraphMovie();
        }
        return;
    }
    if (mode != kLorvaNumberPad && mode != kLorvaCalculator)
        return;

    showLorvaBoardPicture(mode);
    if (d->m_mainRow)
        hideAllWidgetsForLayout(d->m_mainRow);
    if (d->m_pages)
        hideAllWidgetsForWidget(d->m_pages);
    d->m_pagesVisible = false;
    if (selectedIsLorva && services.setInspectorBoardMode)
        services.setInspectorBoardMode(true);
    // The keys are hidden now, so their movies stop until normal mode starts them again.
    for (DeviceViewSceneKey *label : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (label)
            label->tryToStopMotionGraphMovie();
    }
}

void KXDeviceDisplayWidget::showLorvaBoardPicture(int mode)
{
    if (!d->m_keyStylePanel || !d->m_keyStylePanel->slotComboBox())
        return;
    QComboBox *slotBox = d->m_keyStylePanel->slotComboBox();
    const int current = slotBox->currentIndex();
    // With nothing selected, current is -1 and slot becomes 0. The folder test below uses current,
    // so -1 finds no pack folder and the built-in picture of the first slot is shown.
    const int slot = qMax(0, current);
    const QString packFolder = d->m_keyStylePanel->slotFolders().value(slot, QStringLiteral("Unkown"));
    const QString folder = packPictureFolder(packFolder);
    QString picture;
    if (!d->m_keyStylePanel->slotFolders().value(current).isEmpty() && QFileInfo(folder).isDir()) {
        picture = folder + QDir::separator()
                  + (mode == kLorvaNumberPad ? QStringLiteral("0.png") : QStringLiteral("0_0.png"));
    } else {
        // Slots count from 0 and the built-in pictures from 1: slot 2 in number pad mode gives
        // caclu3.png.
        picture = (mode == kLorvaNumberPad ? QStringLiteral(":/images/Lorva_caclu-ca/caclu%1.png")
                                           : QStringLiteral(":/images/Lorva_caclu-dig/caclu%1.png"))
                      .arg(slot + 1);
    }
    if (d->m_modePictureLabel) {
        d->m_modePictureLabel->setPixmap(QPixmap(picture));
        // A label's pixmap does not tell which file it came from, so the path is kept beside it.
        d->m_modePictureLabel->setProperty("picturePath", picture);
        d->m_modePictureLabel->show();
    }
    slotBox->setCurrentIndex(current);
    if (QAbstractButton *apply = d->m_keyStylePanel->applyButton())
        apply->show();
    slotBox->show();
    if (QWidget *panel = d->m_keyStylePanel->panelWidget())
        panel->show();
}

bool KXDeviceDisplayWidget::compareFileNames(const QFileInfo &left, const QFileInfo &right)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const QString leftName = left.fileName();
    const QString rightName = right.fileName();
    QRegularExpressionMatchIterator leftRuns = digits.globalMatch(leftName);
    QRegularExpressionMatchIterator rightRuns = digits.globalMatch(rightName);
    // Digit runs are compared in pairs before any other text, so z1.png is placed by its 1 before
    // its z is looked at. When the paired runs are equal, or a name has none left, the plain names
    // decide: a5.png comes before b5.png.
    while (leftRuns.hasNext() && rightRuns.hasNext()) {
        const int order = compareDigitRuns(leftRuns.next().captured(1), rightRuns.next().captured(1));
        if (order != 0)
            return order < 0;
    }
    return leftName < rightName;
}

// Leads through the device check, the number pad mode, a confirmation and the choice of a slot,
// then starts the transfer. Refusing either dialog ends it without a transfer, but the view and
// the device stay in number pad mode.
void KXDeviceDisplayWidget::onAddKeyPadPack(const QString &keypad, const QString &name)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    if (!isLorvaFamily(Utilities::getCurrentDevice())) {
        tickMessageError(texts->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                         texts->getTranslation(QStringLiteral("TransferNotConnTips"),
                                               QStringLiteral("当前设备不是Lorva系列或者未连接")));
        return;
    }
    // Both calls are needed: the first turns the view and stores the mode, the second tells the
    // device.
    if (d->m_lorvaDisplayMode != kLorvaNumberPad) {
        changeDisplayMode(kLorvaNumberPad, 0xFF);
        instructModeAfterConnected(kLorvaNumberPad);
    }
    if (!d->m_keyStylePanel)
        return;
    SettingsStore panelSettings(d->m_keyStylePanel->settingsFilePath());
    const QString askKey = LorvaCustomMessageBox::dontAskAgainKey(d->m_modelKey);
    const bool dontAsk = !askKey.isEmpty() && panelSettings.value(askKey, false).toBool();

    // The box is made even when the user has opted out of it, because its frame size also gives
    // the position of the slot dialog.
    auto *question = new LorvaCustomMessageBox(d->m_keyStylePanel->settingsFilePath(), this);
    // The box is deleted by hand below; deleting itself on closing as well would free it twice.
    question->setAttribute(Qt::WA_DeleteOnClose, false);
    // Both boxes open centred on the screen's free area, inside it.
    QPoint position;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        position = ScreenFit::centredPosition(area, question->frameGeometry().size(), area);
    }
    if (!dontAsk) {
        question->move(position);
        const int answer = question->exec();
        delete question;
        if (answer != QDialog::Accepted)
            return;
    } else {
        delete question;
    }

    QStringList names;
    // A slot without a pack is offered under a running name, so empty slot 0 reads Style_1. A
    // filled slot shows the name found for its pack folder.
    for (int slot = 0; slot < LorvaKeyStylePanel::kSlots; ++slot) {
        const QString folder = d->m_keyStylePanel->slotFolders().value(slot);
        names.append(folder.isEmpty() ? QStringLiteral("Style_%1").arg(slot + 1)
                                      : d->m_keyStylePanel->nameByManifestFile(QDir::toNativeSeparators(
                                            d->m_keyStylePanel->keycapFolder() + QLatin1Char('/') + folder)));
    }
    QInputDialog *choice = d->m_keyStylePanel->slotChoiceDialog();
    if (!choice)
        return;
    // The dialog comes from the panel and is not deleted here; its entries are set anew on each
    // call because the slots may have changed.
    choice->setComboBoxItems(names);
    choice->move(position);
    if (choice->exec() != QDialog::Accepted)
        return;
    auto *choiceBox = choice->findChild<QComboBox *>();
    const int slot = choiceBox ? choiceBox->currentIndex() : -1;
    if (slot < 0 || slot >= LorvaKeyStylePanel::kSlots)
        return; // no slot chosen: nothing to replace
    QComboBox *slotBox = d->m_keyStylePanel->slotComboBox();
    if (slotBox && slot == slotBox->currentIndex()) {
        // The device leaves the slot that is about to be replaced.
        const int next = (slot + 1) % LorvaKeyStylePanel::kSlots;
        slotBox->setCurrentIndex(next);
        // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so
        // whatever listens to it has to be told by hand. The index wraps round: after the last
        // slot comes slot 0.
        emit slotBox->activated(next);
    }
    startLorvaSkinTransfer(keypad, slot, name, new OkDialog(this));
}

// Takes over okDialog. It is deleted at once when the panel or the device is missing, otherwise
// after the transfer has reported back, and it is shown just after a success.
void KXDeviceDisplayWidget::startLorvaSkinTransfer(const QString &styleFolder, int slot, const QString &name,
                                                   QDialog *okDialog)
{
    LorvaKeyStylePanel *panel = d->m_keyStylePanel;
    const QPointer<DeviceController> device = d->m_controller;
    if (!panel || !device) {
        delete okDialog;
        return;
    }
    if (!d->m_packTransfers)
        d->m_packTransfers = std::make_shared<LorvaPackTransfers>();
    const std::shared_ptr<LorvaPackTransfers> transfers = d->m_packTransfers;
    // Raised here and lowered in the queued call, both on the GUI thread, so a transfer counts as
    // running until its result has been dealt with. The job holds its own shared pointer to the
    // count, which therefore outlives the view.
    ++transfers->running;
    // Key presses on the device are dropped, not queued, while its skin is written.
    device->setDroppingKeyReports(true);
    // The slot controls are the GUI's: they are disabled here, before the work starts, which
    // touches no widget and not this view (it may go meanwhile). The panel stays until the
    // work has ended: when the view goes first, it leaves the panel to its transfers.
    if (QComboBox *slotBox = panel->slotComboBox())
        slotBox->setEnabled(false);
    if (QAbstractButton *transfer = panel->transferButton())
        transfer->setEnabled(false);
    const QPointer<KXDeviceDisplayWidget> view(this);
    const QPointer<QDialog> confirmation(okDialog);
    // Built now, because the job must not read the view's private data later.
    const QString styleKey = lorvaStyleKey(d->m_modelKey).arg(slot);
    LorvaSkinTransfers::start([=](const std::atomic<bool> &stopping) {
        const bool transferred = panel->transferLorva(styleFolder, slot, stopping);
        onGuiThread(qApp, [=] {
            --transfers->running;
            if (!view) {
                // The view went meanwhile: the device takes key presses again all the same.
                if (device)
                    device->setDroppingKeyReports(false);
                // The last transfer to end deletes the orphaned panel. With two running, the first
                // lowers the count to 1 and leaves the panel to the second.
                if (transfers->running == 0)
                    delete transfers->orphanedPanel.data();
                if (confirmation)
                    confirmation->deleteLater();
                return;
            }
            QComboBox *slotBox = panel->slotComboBox();
            // Name, folder and setting change together and after a success only, so a failed
            // transfer leaves the slot's old entries in place.
            if (transferred) {
                if (slotBox)
                    slotBox->setItemText(slot, name);
                panel->slotFolders()[slot] = styleFolder;
                if (!styleKey.isEmpty()) {
                    SettingsStore skin(panel->settingsFilePath()); // checked write when it goes
                    skin.setValue(styleKey, styleFolder);
                }
            } else if (QProgressDialog *progress = panel->progressDialog()) {
                progress->close();
                progress->setValue(0);
            }
            // The slot is selected after a failure too, and activated() is again emitted by hand.
            if (slotBox) {
                slotBox->setCurrentIndex(slot);
                emit slotBox->activated(slot);
            }
            if (device)
                device->setDroppingKeyReports(false);
            if (slotBox)
                slotBox->setEnabled(true);
            if (QAbstractButton *transfer = panel->transferButton())
                transfer->setEnabled(true);
            // No confirmation to answer while the program ends.
            if (transferred && confirmation && !LorvaSkinTransfers::isStopping())
                confirmation->exec();
            // exec() ran an event loop in which the dialog may have been deleted, so the guarded
            // pointer is tested again.
            if (confirmation)
                confirmation->deleteLater();
        });
    });
}

// Called by the destructor. With no transfer running, the panel is left as it is; otherwise it
// must outlive the view, because the job still works with it.
void KXDeviceDisplayWidget::leaveKeyStylePanelToTransfers()
{
    if (!d->m_packTransfers || d->m_packTransfers->running == 0 || !d->m_keyStylePanel)
        return;
    QWidget *panel = d->m_keyStylePanel->panelWidget();
    // A child of the view would be deleted with it, so the panel is taken out of the tree and
    // remembered for the last transfer to delete. A panel with another parent stays there, and
    // orphanedPanel is not set.
    if (panel && panel->parent() == this) {
        panel->setParent(nullptr);
        d->m_packTransfers->orphanedPanel = panel;
    }
    d->m_keyStylePanel = nullptr;
}
