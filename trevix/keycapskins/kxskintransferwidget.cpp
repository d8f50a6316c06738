/*
 * Offers a style chooser and a reload button for the device view and writes a slot's picture set
 * to the device. Choosing a slot runs on the GUI thread and updates the view, the device and the
 * stored choice; a reload copies the widget state into a Snapshot and hands it to a one-thread
 * pool. The job lists the slot's folder, checks the picture count and sends the pictures. What it
 * has to show is posted back to the GUI thread. m_transferring keeps the button and
 * transferLorva() from running at once, and stopRequested() tells a job to end early.
 */
#include "keycapskins/kxskintransferwidget.h"

#include "common/languageutilities.h"
#include "common/settingsstore.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keycapskins/skintransferprogressdialog.h"
#include "keycapskins/varnokskintransfer.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/custommessagebox.h"
#include "devicecontrol/devicecontroller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QBuffer>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace {

constexpr int kNumberPad = 0xBB;
constexpr int kCalculator = 0xCC;
// Pictures a style folder holds: two previews, 36 number-pad, 30 calculator pictures; the
// keyboard folder holds 22.
constexpr int kNumberPictures = 36;
constexpr int kCalculatorPictures = 30;
constexpr int kKeyboardPictures = 22;
// Positions in the list of the style folder: the previews are 0 and 1, the number pad 2 to 37 and
// the calculator 38 to 67, so a folder that serves both needs 68 pictures.
constexpr int kFirstNumberPicture = 2;
constexpr int kFirstCalculatorPicture = 38;

bool isVarnokModel(const QString &modelKey) { return DeviceDatasheet::getOriginType(modelKey) == OriginVarnok; }

const char *kChooserStyle =
    "QComboBox { padding: 2px; border-style: solid; border-width: 1px; border-color: #2D2D2D; border-radius: 6px; "
    "background-color: #3d3d3d; color: white; padding-left: 25px; }QComboBox QAbstractItemView { background-color: "
    "#2D2D2D; color: #FFFFFF; border-radius: 6px; font-size: 12px; outline:0px; padding-left: 23px; padding-right: "
    "2px; }QComboBox::drop-down { width: 15px; right: 0; }QScrollBar { width: 13px; background: #3D3D3D; "
    "}QScrollBar::handle { background: #888888; border-radius: 2px; min-height: 20px; }QScrollBar::add-line, "
    "QScrollBar::sub-line { height: 0px; background: none; }QScrollBar::add-page, QScrollBar::sub-page { "
    "background: none; }";
const char *kReloadStyle = "QPushButton { border-style: outset; border-radius: 3px; padding: 6px; }QPushButton:hover "
                           "{ background-color: #148CD2; }QPushButton:pressed { background-color: #005CA3; }";
const char *kChoiceStyle =
    "QDialog { background-color: #2D2D2D; color: white; border: 1px solid #555; border-radius: 8px; } \n"
    "QLabel { font-size: 14px; color: white; text-align: center; } \n"
    "QComboBox { background-color: #3C3C3C; color: white; border: 1px solid #555; border-radius: 4px; padding: 2px; "
    "text-align: center; } \n"
    "QComboBox QAbstractItemView { background-color: #3C3C3C; color: white; selection-background-color: #555; "
    "selection-color: white; border: none; } \n"
    "QPushButton { background-color: #3C3C3C; color: white; border: 1px solid #555; border-radius: 4px; padding: "
    "4px; min-width: 60px; text-align: center; } \n"
    "QPushButton:hover { background-color: #555; } \n"
    "QPushButton:pressed { background-color: #666; }";

// Decodes the picture and encodes it anew, so the device gets PNG whatever format the file has. A
// missing or unreadable file gives an empty array.
QByteArray pngOf(const QString &path)
{
    const QImage picture(path);
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The pattern's %1 takes the slot index counted from 0, so the first slot is stored under
// diyStyle_0 where the default form applies. Other models get an empty pattern, and the
// constructor then looks up no folder.
QString KXSKinTransferWidget::slotKeyPattern(const QString &modelKey)
{
    if (DeviceViewFamilies::isLorvaModel(modelKey)) {
        const QString lorva = KXDeviceDisplayWidget::lorvaStyleKey(modelKey);
        if (!lorva.isEmpty())
            return lorva;
        return modelKey + QStringLiteral("/diyStyle_%1");
    }
    if (isVarnokModel(modelKey))
        return modelKey + QStringLiteral("/diyStyle_%1");
    return {};
}

KXSKinTransferWidget::KXSKinTransferWidget(KXDeviceDisplayWidget *view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    // One thread, so reloads started here run one after another.
    m_pool.setMaxThreadCount(1);
    m_replaceDialog = new QInputDialog;
    m_skinSettingsPath = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist"));
    m_keycapFolder = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/keycap"));
    m_modelKey = view ? view->getCurrentDeviceUUID() : QString();

    // Asked before the settings are opened and used at the end, where a file that was absent is
    // created.
    const bool settingsExisted = QFileInfo::exists(m_skinSettingsPath);
    SettingsStore skin(m_skinSettingsPath);

    m_ttcomboBox = new QComboBox;
    m_ttcomboBox->setFixedSize(110, 30);
    m_ttcomboBox->setEditable(false);
    m_ttcomboBox->setFocusPolicy(Qt::NoFocus);
    m_ttcomboBox->setMaxVisibleItems(5);
    m_ttcomboBox->setStyleSheet(QString::fromLatin1(kChooserStyle));
    m_reloadButton = new QPushButton;
    m_progressDialog = new SkinTransferProgressDialog;

    m_slotKeyPattern = slotKeyPattern(m_modelKey);
    QStringList builtInNames;
    // Names count from 1 while the stored keys count from 0: Style_1 belongs to index 0. A model
    // of neither family gets no names and the chooser stays empty.
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (DeviceViewFamilies::isLorvaModel(m_modelKey))
            builtInNames.append(QStringLiteral("Style_%1").arg(slot));
        else if (isVarnokModel(m_modelKey))
            builtInNames.append(QStringLiteral("Style%1").arg(slot));
    }
    for (int i = 0; i < builtInNames.size(); ++i) {
        const QString stored =
            m_slotKeyPattern.isEmpty() ? QString() : skin.value(m_slotKeyPattern.arg(i), QString()).toString();
        const QString folder = QDir::toNativeSeparators(m_keycapFolder + QLatin1Char('/') + stored);
        // A stored folder that has since been deleted counts as no folder: the slot falls back to
        // its built-in name and an empty entry in m_slotFolders, which the transfers read as
        // built-in.
        if (!stored.isEmpty() && QFileInfo(folder).isDir()) {
            // A set whose manifest names nothing keeps the slot's own name, so every item
            // stays at its slot's index.
            const QString name = getNameByManifestFile(QFileInfo(folder).absoluteFilePath());
            m_ttcomboBox->addItem(name.isEmpty() ? builtInNames.at(i) : name);
            m_slotFolders[i] = stored;
        } else {
            m_ttcomboBox->addItem(builtInNames.at(i));
            m_slotFolders[i] = QString();
        }
    }

    connect(m_ttcomboBox, QOverload<int>::of(&QComboBox::activated), this, &KXSKinTransferWidget::onComboxCallback);
    const int chosen = skin.value(QStringLiteral("ttcomboBox"), 0).toInt();
    // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice. The
    // signal is emitted by hand so that the restored slot runs through onComboxCallback(); the
    // connection above has to exist by then.
    m_ttcomboBox->setCurrentIndex(chosen);
    emit m_ttcomboBox->activated(chosen);

    m_reloadButton->setFixedSize(28, 30);
    m_reloadButton->setIcon(QIcon(QStringLiteral(":/images/apply.png")));
    m_reloadButton->setIconSize(QSize(28, 28));
    m_reloadButton->setStyleSheet(QString::fromLatin1(kReloadStyle));
    m_reloadButton->setToolTip(LanguageUtilities::text("Reload", "重新上传"));
    connect(m_reloadButton, &QPushButton::clicked, this, &KXSKinTransferWidget::onTransButttonCallback);

    m_replaceDialog->setWindowTitle(QString(QChar(0x200B)));
    m_replaceDialog->setLabelText(LanguageUtilities::text("ReplaceTips", "选择您要替换的皮肤风格"));
    m_replaceDialog->setOkButtonText(LanguageUtilities::text("Ok", "确认"));
    m_replaceDialog->setCancelButtonText(LanguageUtilities::text("Cancel", "取消"));
    m_replaceDialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                    | Qt::WindowCloseButtonHint);
    m_replaceDialog->setModal(true);
    m_replaceDialog->setStyleSheet(QString::fromLatin1(kChoiceStyle));

    auto *row = new QHBoxLayout(this);
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(m_ttcomboBox);
    row->addWidget(m_reloadButton);
    row->addStretch();

    // The flush may leave the file missing. Opening an absent file for writing creates it, which
    // needs its folder first.
    if (!settingsExisted) {
        skin.flush();
        if (!QFileInfo::exists(m_skinSettingsPath)) {
            QDir().mkpath(QFileInfo(m_skinSettingsPath).absolutePath());
            QFile empty(m_skinSettingsPath);
            empty.open(QIODevice::WriteOnly);
        }
    }
}

KXSKinTransferWidget::~KXSKinTransferWidget()
{
    // A running reload uses the panel: it ends at its next picture once the device is gone.
    m_closing = true;
    // Blocks the GUI thread until the job is over. m_closing has to be set before, since a job
    // waiting for a posted call would otherwise wait for this very thread.
    m_pool.waitForDone();
    // Deleted after the wait, because a running job still posts to the progress dialog.
    delete m_progressDialog;
    delete m_replaceDialog;
}

QComboBox *KXSKinTransferWidget::slotComboBox() { return m_ttcomboBox; }
QComboBox *KXSKinTransferWidget::getTtcomboBox() const { return m_ttcomboBox; }
QAbstractButton *KXSKinTransferWidget::applyButton() { return m_reloadButton; }
QAbstractButton *KXSKinTransferWidget::transferButton() { return m_reloadButton; }

QString KXSKinTransferWidget::nameByManifestFile(const QString &styleFolderPath) const
{
    return getNameByManifestFile(styleFolderPath);
}

// Returns the first usable manifest's name for the program's language. A file that cannot be
// opened or has no lang object is passed over; if none is left the result is empty, which tells
// the constructor to use the slot's own name.
QString KXSKinTransferWidget::getNameByManifestFile(const QString &folderPath) const
{
    const QFileInfoList entries = QDir(folderPath).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(QLatin1String("manifest.json"), Qt::CaseInsensitive) != 0)
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        if (!manifest.value(QLatin1String("lang")).isObject())
            continue;
        const QJsonObject names = manifest.value(QLatin1String("lang")).toObject();
        const QString code = Utilities::getLanguageString(QStringLiteral("Quenby"));
        const QString key = code == QLatin1String("en") ? QStringLiteral("en_name") : QStringLiteral("zh_name");
        const QJsonValue name = names.value(key);
        return name.isString() ? name.toString() : QStringLiteral("undefined");
    }
    return {};
}

void KXSKinTransferWidget::onComboxCallback(int slotIndex)
{
    chooseSlot(slotIndex, true);
}

// With remember false the chooser's stored index stays as it is; selectSlotAndWait() uses that
// during a reload.
void KXSKinTransferWidget::chooseSlot(int slotIndex, bool remember)
{
    if (!m_view)
        return;
    const QString folderName = m_slotFolders[slotIndex];
    const QString styleFolder = downloadedStyleFolder(folderName);
    SettingsStore skin(m_skinSettingsPath); // checked write when it goes
    if (DeviceViewFamilies::isLorvaModel(m_modelKey)) {
        const int mode = m_view->lorvaDisplayMode();
        // The styles belong to these two modes. In any other the method ends before the device is
        // told and before the choice is stored.
        if (mode != kNumberPad && mode != kCalculator)
            return;
        // A downloaded style shows the preview of its folder, 0.png or 0_0.png by mode; a built-in
        // one a picture from the resources, numbered from 1. Slot index 2 in number-pad mode
        // without a folder gives caclu3.png from Lorva_caclu-ca.
        const QString picture =
            !folderName.isEmpty()
                ? QDir::toNativeSeparators(styleFolder + QLatin1Char('/')
                                           + (mode == kNumberPad ? QStringLiteral("0.png") : QStringLiteral("0_0.png")))
                : (mode == kNumberPad ? QStringLiteral(":/images/Lorva_caclu-ca/caclu%1.png")
                                      : QStringLiteral(":/images/Lorva_caclu-dig/caclu%1.png"))
                      .arg(slotIndex + 1);
        if (QLabel *preview = m_view->findChild<QLabel *>(QStringLiteral("keycapPreviewLabel"))) {
            preview->setPixmap(QPixmap(picture));
            preview->setProperty("picturePath", picture);
        }
        // Reads the chooser's current index and not slotIndex, so a caller has to move the chooser
        // first, as selectSlotAndWait() does.
        applySkinToDevice();
        if (remember)
            skin.setValue(QStringLiteral("ttcomboBox"), slotIndex);
    } else if (isVarnokModel(m_modelKey)) {
        Utilities::saveSkinCap(slotIndex);
        m_view->UpDateKeyBoardSkinLabel();
        m_view->UpDateSettingSkinCap();
        if (remember)
            skin.setValue(QStringLiteral("ttcomboBox"), slotIndex);
    }
}

void KXSKinTransferWidget::applySkinToDevice()
{
    if (!m_view)
        return;
    DeviceController *device = m_view->currentController();
    if (!device)
        return;
    // The device counts its styles from 1, the chooser from 0.
    device->selectKeyStyle(m_ttcomboBox->currentIndex() + 1);
}

// Takes the folder map as an argument so that a job can pass the one from its Snapshot. The disk
// is looked at on each call that gets past the first two tests: once pictures lie in the built-in
// folder, the slot can be sent like any other.
bool KXSKinTransferWidget::holdsUnshippedBuiltInStyle(const QMap<int, QString> &slotFolders, int slotIndex) const
{
    return DeviceViewFamilies::isLorvaModel(m_modelKey) && slotFolders.value(slotIndex).isEmpty()
           && listSkinPictures(builtInStyleFolder(slotIndex)).isEmpty();
}

QString KXSKinTransferWidget::unshippedBuiltInStyleText()
{
    return LanguageUtilities::text("BuiltInKeyStyleNotShipped",
                                   QStringLiteral("此槽位是设备内置的按键样式。内置样式是厂商的作品，未随 Trevix 提供，"
                                                  "因此无法重新上传。请先从商店为此槽位安装一个按键样式。"));
}

void KXSKinTransferWidget::onTransButttonCallback()
{
    // Read before the question opens, so the job writes the slot the user had chosen when pressing
    // the button.
    const int slot = m_ttcomboBox->currentIndex();
    // The built-in styles are the maker's artwork and do not come with the program: a slot
    // that still holds its built-in style has nothing to upload again, and says so.
    if (holdsUnshippedBuiltInStyle(m_slotFolders, slot)) {
        CustomMessageBox::showInformation(LanguageUtilities::instance(), this, LanguageUtilities::text("Tips", "提示"),
                                          unshippedBuiltInStyleText());
        return;
    }
    // Parented to the panel: the question opens centred on the window.
    const QMessageBox::StandardButton answer =
        CustomMessageBox::showQuestion(LanguageUtilities::instance(), this, LanguageUtilities::text("Tips", "提示"),
                                       LanguageUtilities::text("IsReload", "是否重新上传"), QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    // One transfer per panel: the wide-key state and the controls belong to it.
    bool idle = false;
    // Test and set happen in one step, so transferLorva() on another thread cannot take the flag
    // between them. The job clears it as its last act.
    if (!m_transferring.compare_exchange_strong(idle, true))
        return;
    // Taken here, on the GUI thread: the job reads no widget and no view member itself.
    const Snapshot snapshot = takeSnapshot();
    // The captured pointer stays valid because the destructor waits for the pool.
    m_pool.start([this, snapshot, slot] {
        runTransferJob(snapshot, slot);
        m_transferring = false;
    });
}

// Reads widgets and the view, so it belongs on the GUI thread; takeSnapshot() sees to that for
// callers on other threads.
KXSKinTransferWidget::Snapshot KXSKinTransferWidget::snapshotNow() const
{
    Snapshot snapshot;
    if (m_view) {
        snapshot.device = m_view->currentController() ? m_view->currentController()->transferHandle() : DeviceTransferHandle();
        snapshot.displayMode = m_view->lorvaDisplayMode();
    }
    snapshot.chooserIndex = m_ttcomboBox->currentIndex();
    snapshot.slotFolders = m_slotFolders;
    return snapshot;
}

KXSKinTransferWidget::Snapshot KXSKinTransferWidget::takeSnapshot()
{
    // A posted call would never run while this thread waited for it, so on the GUI thread the
    // snapshot is read directly.
    if (QThread::currentThread() == thread())
        return snapshotNow();
    // From a job, the GUI thread takes it. A panel going away, or the program ending, waits
    // for the job on the GUI thread, which then runs nothing posted: the job stops waiting.
    struct Taking
    {
        Snapshot snapshot;
        QSemaphore taken;
    };
    // Shared by the waiting job and the posted call. If the job gives up, the call may still run
    // later and then writes into memory it keeps alive itself.
    const auto taking = std::make_shared<Taking>();
    QMetaObject::invokeMethod(this, [this, taking] {
        taking->snapshot = snapshotNow();
        taking->taken.release();
    }, Qt::QueuedConnection);
    while (!taking->taken.tryAcquire(1, 20)) {
        if (stopRequested())
            return {}; // without a device: nothing is sent
    }
    return taking->snapshot;
}

// Two sources can end a job: the panel's own destruction and the flag lent by transferLorva() for
// the length of its call. Outside such a call m_jobStopping is null.
bool KXSKinTransferWidget::stopRequested() const
{
    return m_closing || (m_jobStopping && m_jobStopping->load());
}

void KXSKinTransferWidget::runTransferJob(const Snapshot &snapshot, int slotIndex)
{
    if (!snapshot.device.isOpen()) {
        postError(LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("ConnectNotTips", "当前设备未连接"));
        return;
    }
    if (DeviceViewFamilies::isLorvaModel(m_modelKey)) {
        // The device leaves the slot while its pictures are rewritten, then shows it again.
        const int current = snapshot.chooserIndex;
        // Moves to the next slot and wraps at the last: from index 1 to 2, from index 4 to 0.
        selectSlotAndWait(current == 4 ? 0 : current + 1);
        runLorvaLocal(snapshot, slotIndex);
        // Runs whatever the transfer returned, so a failed one also ends on the slot shown before.
        selectSlotAndWait(current);
    } else if (isVarnokModel(m_modelKey)) {
        runVarnok(snapshot, slotIndex);
    }
}

void KXSKinTransferWidget::lorvaLocalTransferBtnCallback(int slotIndex)
{
    runLorvaLocal(takeSnapshot(), slotIndex);
}

void KXSKinTransferWidget::varnokTransferBtnCallback(int slotIndex) { runVarnok(takeSnapshot(), slotIndex); }

bool KXSKinTransferWidget::transferLorva(const QString &styleFolder, int slot, const std::atomic<bool> &stopping)
{
    // A reload of this panel may still run: its wide-key state and device are the panel's.
    bool idle = false;
    if (!m_transferring.compare_exchange_strong(idle, true)) {
        fail(QStringLiteral("TransferTips"), QStringLiteral("下载内容出现错误，请稍后重试"));
        return false;
    }
    // Points at the caller's flag, so it is valid during this call and must be null again before
    // m_transferring lets another transfer in.
    m_jobStopping = &stopping;
    const bool sent = lorvaSpaceTransferBtnCallback(styleFolder, slot);
    m_jobStopping = nullptr;
    m_transferring = false;
    return sent;
}

// Lies beside the program and counts from 1: index 0 is skin/lorva-style1.
QString KXSKinTransferWidget::builtInStyleFolder(int slotIndex) const
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/skin/lorva-style%1").arg(slotIndex + 1));
}

// The pictures lie one level below the folder that the constructor searches for the manifest.
QString KXSKinTransferWidget::downloadedStyleFolder(const QString &folderName) const
{
    return QDir::toNativeSeparators(m_keycapFolder + QLatin1Char('/') + folderName + QStringLiteral("/Keycap Skin"));
}

void KXSKinTransferWidget::resetSendBytesToDeviceArgs() { m_placer.reset(); }

// m_sleep replaces the real wait when it is set, and runVarnok() passes the same function on.
void KXSKinTransferWidget::pause(int ms)
{
    if (m_sleep)
        m_sleep(ms);
    else
        QThread::msleep(ms);
}

bool KXSKinTransferWidget::sendBytesToDevice(const QString &path, int a, bool eighteenPerPage, int slotIndex,
                                             quint8 setCode)
{
    // Read and encoded before the lock is taken, so the lock covers just the placing, the write
    // and its short pause.
    const QByteArray png = pngOf(path);
    if (png.isEmpty()) {
        qCritical().noquote() << "+++++=========" << "sendBytesToDevice" << "pixmap is not exists." << ('"' + path + '"');
        return true; // the position stays empty; the transfer goes on
    }
    const int slotNumber = slotIndex + 1;
    {
        QMutexLocker locker(&keycapSkinWriteLock());
        // The placer keeps state from picture to picture, which is why the transfers reset it
        // before their first picture.
        const KeyStylePlacer::Placement placement = m_placer.place(path, a, eighteenPerPage, setCode);
        if (!m_jobDevice.sendKeyStylePicture(png, setCode, slotNumber, placement.page, placement.position))
            return false;
        pause(100);
    }
    // Outside the lock, so other writers get a turn between two pictures. Both pauses make 300 ms
    // a picture, at least 17.4 s for the 58 of the number-pad and keyboard sets.
    pause(200);
    return true;
}

// Sends count pictures beginning at first, in list order. The list must reach first + count, which
// the callers check before they call. It stops at the first failure, and the pictures sent until
// then are not taken back.
bool KXSKinTransferWidget::sendSet(const QFileInfoList &pictures, int first, int count, bool eighteenPerPage,
                                   int slotIndex, quint8 setCode, const std::function<int(int a)> &progressOf)
{
    for (int a = 0; a < count; ++a) {
        if (stopRequested()) {
            // The panel goes or the program ends: no error for that, the progress closes.
            postCloseProgress();
            return false;
        }
        // The device is looked at before every picture, as it can be unplugged in the middle.
        if (!m_jobDevice.isOpen() || !sendBytesToDevice(pictures.at(first + a).absoluteFilePath(), a, eighteenPerPage,
                                                        slotIndex, setCode)) {
            fail("TransferTips", "下载内容出现错误，请稍后重试");
            return false;
        }
        postProgress(progressOf(a));
    }
    return true;
}

bool KXSKinTransferWidget::runLorvaLocal(const Snapshot &snapshot, int slotIndex)
{
    postStopKeyAnimations();
    m_placer.reset();
    // sendSet() and sendBytesToDevice() take the device from here, so it is set before the first
    // of them runs.
    m_jobDevice = snapshot.device;
    const QString folderName = snapshot.slotFolders.value(slotIndex);
    const QString folder = folderName.isEmpty() ? builtInStyleFolder(slotIndex) : downloadedStyleFolder(folderName);
    const QFileInfoList pictures = listSkinPictures(folder);
    // The button has asked this already, but lorvaLocalTransferBtnCallback() arrives here without
    // it.
    if (holdsUnshippedBuiltInStyle(snapshot.slotFolders, slotIndex)) {
        postCloseProgress();
        postError(LanguageUtilities::text("TransferFailed", "传输失败"), unshippedBuiltInStyleText());
        return false;
    }
    if (snapshot.displayMode == kNumberPad) {
        const QString keyboardFolder = QDir::toNativeSeparators(folder + QStringLiteral("/keyboard"));
        const QFileInfoList keyboard = listSkinPictures(keyboardFolder);
        // Counted before anything is sent: a short folder is refused whole.
        if (pictures.size() < kFirstNumberPicture + kNumberPictures) {
            fail("TransferTips", "下载内容出现错误，请稍后重试");
            return false;
        }
        if (!QFileInfo(keyboardFolder).isDir()) {
            fail("DirNotExist", "文件夹不存在");
            return false;
        }
        if (keyboard.size() < kKeyboardPictures) {
            fail("TransferTips", "下载内容出现错误，请稍后重试");
            return false;
        }
        // 58 is 36 number-pad plus 22 keyboard pictures. The bar runs from 0 to 60 in the first
        // set and from 62 to 98 in the second. If the first fails, the second is not tried.
        if (!sendSet(pictures, kFirstNumberPicture, kNumberPictures, true, slotIndex, KeyStylePlacer::kNumberSet,
                     [](int a) { return int(a / 58.0 * 100); })
            || !sendSet(keyboard, 0, kKeyboardPictures, true, slotIndex, KeyStylePlacer::kKeyboardSet,
                        [](int a) { return int((36 + a) / 58.0 * 100); }))
            return false;
    } else {
        // All 68 pictures are needed though 30 are sent, because the calculator's come last in the
        // list.
        if (pictures.size() < kFirstCalculatorPicture + kCalculatorPictures) {
            fail("TransferTips", "下载内容出现错误，请稍后重试");
            return false;
        }
        if (!sendSet(pictures, kFirstCalculatorPicture, kCalculatorPictures, false, slotIndex,
                     KeyStylePlacer::kCalculatorSet, [](int a) { return int(a / 30.0 * 100); }))
            return false;
    }
    postCloseProgress();
    return true;
}

bool KXSKinTransferWidget::lorvaSpaceTransferBtnCallback(const QString &folderName, int slotIndex)
{
    postStopKeyAnimations();
    const Snapshot snapshot = takeSnapshot();
    // Checked before the folders, whose failures would show an error although the transfer was
    // just called off.
    if (stopRequested()) {
        postCloseProgress();
        return false;
    }
    m_jobDevice = snapshot.device;
    const QString folder = downloadedStyleFolder(folderName);
    if (!QFileInfo(folder).isDir()) {
        fail("DirNotExist", "文件夹不存在");
        return false;
    }
    const QFileInfoList pictures = listSkinPictures(folder);
    const QString keyboardFolder = QDir::toNativeSeparators(folder + QStringLiteral("/keyboard"));
    const QFileInfoList keyboard = listSkinPictures(keyboardFolder);
    // Both modes are written, so the folder must hold the full list and the keyboard folder its
    // own. The counts are checked ahead, so a short set is refused before any picture is sent.
    if (pictures.size() < kFirstCalculatorPicture + kCalculatorPictures) {
        fail("TransferTips", "下载内容出现错误，请稍后重试");
        return false;
    }
    if (!QFileInfo(keyboardFolder).isDir()) {
        fail("DirNotExist", "文件夹不存在");
        return false;
    }
    if (keyboard.size() < kKeyboardPictures) {
        fail("TransferTips", "下载内容出现错误，请稍后重试");
        return false;
    }
    m_placer.reset();
    // 90 counts two previews, which are not sent, with 36, 22 and 30 pictures. The three sets run
    // from 2 to 41, 42 to 65 and 66 to 98 percent.
    if (!sendSet(pictures, kFirstNumberPicture, kNumberPictures, true, slotIndex, KeyStylePlacer::kNumberSet,
                 [](int a) { return int((a + 2) / 90.0 * 100); })
        || !sendSet(keyboard, 0, kKeyboardPictures, true, slotIndex, KeyStylePlacer::kKeyboardSet,
                    [](int a) { return int((a + 38) / 90.0 * 100); }))
        return false;
    pause(1000);
    if (!sendSet(pictures, kFirstCalculatorPicture, kCalculatorPictures, false, slotIndex,
                 KeyStylePlacer::kCalculatorSet, [](int a) { return int((a + 60) / 90.0 * 100); }))
        return false;
    postCloseProgress();
    return true;
}

bool KXSKinTransferWidget::runVarnok(const Snapshot &snapshot, int slotIndex)
{
    postStopKeyAnimations();
    m_placer.reset();
    const QString folderName = snapshot.slotFolders.value(slotIndex);
    QString folder;
    if (folderName.isEmpty()) {
        // currentIndex() is -1 for an empty chooser; the bound keeps the number in the folder name
        // between 1 and kSlots.
        const int skin = qBound(0, snapshot.chooserIndex, kSlots - 1);
        Utilities::saveSkinCap(skin);
        folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                          + QStringLiteral("/skin/z-Style%1").arg(skin + 1));
    } else {
        folder = downloadedStyleFolder(folderName);
    }
    QStringList pictures;
    for (const QFileInfo &picture : listSkinPictures(folder))
        pictures.append(picture.absoluteFilePath());
    // Tested before the controls are disabled, so this way out need not enable them again.
    if (pictures.size() < VarnokSkinTransfer::kPictures) {
        fail("TransferTips", "下载内容出现错误，请稍后重试");
        return false;
    }
    postControlsEnabled(false);
    // The current device may be another one by the time this runs, so the keyboard picture is
    // redrawn for a Varnok device only.
    postToView([](KXDeviceDisplayWidget *view) {
        view->UpDateSettingSkinCap();
        if (DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()) == OriginVarnok)
            view->UpDateKeyBoardSkinLabel();
    });
    VarnokSkinTransfer transfer;
    transfer.device = snapshot.device;
    transfer.pictures = pictures;
    transfer.slotIndex = slotIndex;
    transfer.keyIndex = snapshot.chooserIndex;
    transfer.sleep = m_sleep;
    transfer.progress = [this](int percent) { postProgress(percent); };
    // Returns with the outcome of the whole transfer; the progress function it was given just
    // posts, so it can be called off the GUI thread.
    const VarnokSkinTransfer::Outcome outcome = transfer.run();
    // Comes before the outcome is judged, so a failed transfer also gives the controls back.
    postControlsEnabled(true);
    if (outcome != VarnokSkinTransfer::Outcome::Sent) {
        fail("TransferTips", "下载内容出现错误，请稍后重试");
        return false;
    }
    postCloseProgress();
    return true;
}

void KXSKinTransferWidget::postProgress(int value)
{
    if (QProgressDialog *dialog = m_progressDialog)
        QMetaObject::invokeMethod(dialog, [dialog, value] { dialog->setValue(value); }, Qt::QueuedConnection);
}

void KXSKinTransferWidget::postCloseProgress()
{
    if (QProgressDialog *dialog = m_progressDialog)
        QMetaObject::invokeMethod(dialog, [dialog] { dialog->close(); }, Qt::QueuedConnection);
}

void KXSKinTransferWidget::postControlsEnabled(bool enabled)
{
    QMetaObject::invokeMethod(this, [this, enabled] {
        m_ttcomboBox->setEnabled(enabled);
        m_reloadButton->setEnabled(enabled);
    }, Qt::QueuedConnection);
}

// Must not be called on the GUI thread: it would wait there for a call which that thread alone can
// run.
void KXSKinTransferWidget::selectSlotAndWait(int slot)
{
    const auto selected = std::make_shared<QSemaphore>(0);
    // The reload's own moves: the user's choice stays stored, so a program that quits in the
    // middle starts again on the user's slot (and puts the pad back on it).
    QMetaObject::invokeMethod(this, [this, slot, selected] {
        m_ttcomboBox->setCurrentIndex(slot);
        chooseSlot(slot, false);
        // Comes after chooseSlot(), so the job goes on once the new slot has been passed to the
        // device.
        selected->release();
    }, Qt::QueuedConnection);
    // A panel going away waits for this job on the GUI thread, which then runs nothing posted.
    while (!selected->tryAcquire(1, 20)) {
        if (stopRequested())
            return;
    }
}

void KXSKinTransferWidget::postStopKeyAnimations()
{
    postToView([](KXDeviceDisplayWidget *view) {
        for (KXActionCanvasLabel *label : view->getActionCanvasLabelListRef()) {
            if (label)
                emit label->sigTryToStopMotionGraphMovie();
        }
    });
}

void KXSKinTransferWidget::postToView(std::function<void(KXDeviceDisplayWidget *view)> run)
{
    // The panel outlives every job of its own, and the view's transfers hold it while they
    // run; the view may go at any time, so it is looked at on its thread only.
    QMetaObject::invokeMethod(this, [this, run = std::move(run)] {
        if (m_view)
            run(m_view.data());
    }, Qt::QueuedConnection);
}

void KXSKinTransferWidget::fail(const QString &textKey, const QString &defaultText)
{
    // The modal progress must not stay over the window after a failure.
    postCloseProgress();
    // Both calls are queued for the GUI thread, so the progress closes before the box opens.
    postError(LanguageUtilities::text("TransferFailed", "传输失败"),
              LanguageUtilities::instance()->getTranslation(textKey, defaultText));
}

void KXSKinTransferWidget::postError(const QString &title, const QString &text)
{
    // Any thread: the view shows the box on its own thread, if it is still there.
    postToView([title, text](KXDeviceDisplayWidget *view) { view->tickMessageError(title, text); });
}

