/*
 * Keeps a list of screensaver slots, each holding the path of a file, and sends a slot's file to
 * the panel's device. The full path lives in the tooltip of the row's label and is mirrored in the
 * settings, from which the rows are filled at construction. One button fills an empty slot or
 * clears a used one, the other starts the upload. Pictures go out as a JPEG record, while GIF and
 * MP4 files are first converted to video.
 */
#include "screenmedia/kxgiforpicturelabel.h"

#include "capture/kxuploaddialog.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/dataformatconversion.h"
#include "devicecontrol/devicecontroller.h"
#include "screenmedia/screensaverconversion.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Slot 2 is stored under "screensaver/2".
QString slotKey(int slot)
{
    return QStringLiteral("screensaver/%1").arg(slot);
}

// Decides by the lower-case file ending alone; the content is not looked at. Both the choice of a
// file and the upload branch on it, so they must agree on this test.
bool isVideoSource(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mp4"));
}

QString screenText(const char *key, const char *fallback)
{
    return LanguageUtilities::text(key, fallback);
}

QProgressDialog *makeProgressDialog(QWidget *parent, const QString &label)
{
    auto *dialog = new QProgressDialog(label, LanguageUtilities::text("Cancel", QStringLiteral("取消")), 0, 100, parent);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(LanguageUtilities::text("ScalingTitle", QStringLiteral("scale..")));
    dialog->hide();
    // A QProgressDialog starts a timer on construction that would show it by itself; the reset
    // stops that timer, so the dialog stays hidden until a conversion uses it.
    dialog->reset();
    dialog->setCancelButtonText(LanguageUtilities::text("Cancel", QStringLiteral("Cancel")));
    return dialog;
}

} // namespace

// The list has to exist before initializeListView fills it. The two progress dialogs are children
// of the panel and are reused for each conversion.
KXGifOrPictureLabel::KXGifOrPictureLabel(QWidget *parent, DeviceController *device)
    : QLabel(parent), m_currentDevice(device), m_uploadDialog(std::make_unique<KXUploadDialog>())
{
    setFixedSize(360, 230);
    setAlignment(Qt::AlignCenter);
    m_slotList = new QListWidget(this);
    m_slotList->setFixedSize(360, 230);
    m_slotList->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_slotList);
    setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(255, 255, 255); border: 1px solid rgb(71, 71, 71); }QPushButton {   background-color: "
        "#232323;   border: 1px solid #dcdfe6;   border-radius: 5px;   color: white;}QPushButton:hover {   "
        "background-color: #ecf5ff;   color: #409eff;}QPushButton:pressed, QPushButton:checked {   border: 1px solid "
        "#3a8ee6;   color: #409eff;}QProgressBar {   background-color: #191B1C;   color: white;}"));
    initializeListView();
    m_transcodeProgressDialog = makeProgressDialog(this, LanguageUtilities::text("TranscodingData", QStringLiteral("正在转码数据...")));
    m_decodeProgressDialog = makeProgressDialog(this, LanguageUtilities::text("DecodingData", QStringLiteral("正在解码数据...")));
}

// The upload dialog is a window of its own; it goes with the panel.
KXGifOrPictureLabel::~KXGifOrPictureLabel() = default;

// Builds one row per slot, in slot order, so that a row's index in the list is also its slot
// number; the click handlers rely on this.
void KXGifOrPictureLabel::initializeListView()
{
    m_slotList->show();
    for (int slot = 0; slot < kSlots; ++slot) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        auto *file = new QLabel(row);
        // slotPath, setSlotPath and removeSlot find the label by this name, so it must match
        // theirs.
        file->setObjectName(QStringLiteral("file"));
        file->setFixedSize(230, 25);
        file->setWordWrap(false);
        file->setAlignment(Qt::AlignCenter);
        layout->addWidget(file);
        layout->addSpacerItem(new QSpacerItem(5, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto *load = new QPushButton(screenText("Load", "Load"), row);
        load->setFixedSize(45, 25);
        load->setToolTip(LanguageUtilities::text("ScreensaverSlotLoadTip", QStringLiteral("load a image or gif mp4")));
        layout->addWidget(load, 0, Qt::AlignRight);
        auto *upDel = new QPushButton(screenText("up/del", "Up/Del"), row);
        upDel->setFixedSize(45, 25);
        upDel->setToolTip(LanguageUtilities::text("ScreensaverSlotUploadDeleteTip", QStringLiteral("uplpad/delete the file")));
        layout->addWidget(upDel, 0, Qt::AlignRight);
        auto *item = new QListWidgetItem(m_slotList);
        // The list takes ownership of the row widget, which was therefore created without a
        // parent.
        m_slotList->setItemWidget(item, row);
        if (row->sizeHint().isValid())
            item->setSizeHint(row->sizeHint());
        const QString stored = Utilities::settingsValue(slotKey(slot)).toString();
        if (!stored.isEmpty()) {
            // The visible text may be cut with an ellipsis, so it can't serve as the path; the
            // tooltip holds it in full. Whether the file still exists is not checked here.
            file->setText(file->fontMetrics().elidedText(stored, Qt::ElideRight, file->width()));
            file->setToolTip(stored);
        }
        // The handler captures the item and looks up its row at the click, so no slot number is
        // fixed in the connection.
        connect(load, &QPushButton::clicked, this, [this, item] { onLoad(item); });
        connect(upDel, &QPushButton::clicked, this, [this, item] { onUpOrDelete(item); });
    }
}

// An empty string means an empty slot; a row or label that can't be found gives the same answer.
QString KXGifOrPictureLabel::slotPath(int slot) const
{
    QWidget *row = m_slotList->itemWidget(m_slotList->item(slot));
    auto *file = row ? row->findChild<QLabel *>(QStringLiteral("file")) : nullptr;
    return file ? file->toolTip() : QString();
}

// Updates the label and the settings together, so that the slot looks the same after a restart.
// Without a label nothing is stored.
void KXGifOrPictureLabel::setSlotPath(int slot, const QString &path)
{
    QWidget *row = m_slotList->itemWidget(m_slotList->item(slot));
    auto *file = row ? row->findChild<QLabel *>(QStringLiteral("file")) : nullptr;
    if (!file)
        return;
    file->setText(file->fontMetrics().elidedText(path, Qt::ElideRight, file->width()));
    file->setToolTip(path);
    Utilities::setSettingsValue(slotKey(slot), path);
}

void KXGifOrPictureLabel::removeSlot(int slot)
{
    const QString path = slotPath(slot);
    // Read before the label is cleared, as the path is still needed. A file that has since been
    // deleted counts as 0 bytes.
    const qint64 size = QFileInfo(path).exists() ? QFileInfo(path).size() : 0;
    QWidget *row = m_slotList->itemWidget(m_slotList->item(slot));
    if (auto *file = row ? row->findChild<QLabel *>(QStringLiteral("file")) : nullptr) {
        file->clear();
        file->setToolTip(QString());
    }
    // The total is kept in MiB: removing a file of 3145728 bytes takes 3.0 off it. The slot's key
    // and the new total go to the settings in one call.
    const QString sizeKey = QStringLiteral("screensaversize");
    Utilities::updateSettingsValues({slotKey(slot)},
                                    {{sizeKey, Utilities::settingsValue(sizeKey, 0.0).toDouble() - double(size) / 1048576.0}});
}

// Sends the slot's stored file to the device; it does not pick one. An empty slot gets a message
// instead.
void KXGifOrPictureLabel::onLoad(QListWidgetItem *item)
{
    m_slotList->setCurrentItem(item);
    const int slot = m_slotList->row(item);
    if (slot < 0)
        return;
    const QString path = slotPath(slot);
    if (path.isEmpty()) {
        QMessageBox::information(this, screenText("Tips", "提示"), screenText("FileTips", "无法选中空文件"));
        return;
    }
    startUpload(path, slot);
}

// What the click does depends on the slot: a used one is emptied after a question whose default is
// No, an empty one gets a file chosen. Choosing stores the path and uploads nothing.
void KXGifOrPictureLabel::onUpOrDelete(QListWidgetItem *item)
{
    m_slotList->setCurrentItem(item);
    const int slot = m_slotList->row(item);
    if (slot < 0)
        return;
    if (!slotPath(slot).isEmpty()) {
        if (QMessageBox::question(this, screenText("DeleteConfirm", "Delete Picture"), screenText("DeleteTips", "Remove the picture from this slot?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes)
            removeSlot(slot);
        return;
    }
    // Slot 0 takes animations and videos, the other slots still pictures.
    const QString filter = slot == 0 ? QStringLiteral("%1 (*.gif *.mp4)") : QStringLiteral("%1 (*.jpg *.jpeg *.png )");
    const QString path = QFileDialog::getOpenFileName(this, screenText("SelectScreensaver", "选择屏保"),
                                                      Utilities::getOpenFilePath(), filter.arg(screenText("Image", "图像")));
    if (path.isEmpty())
        return;
    // Stills must be exactly 320 x 480, since they are sent without being scaled to that size.
    // Animations and videos are exempt, because they go through a conversion before the upload.
    if (QPixmap(path).size() != QSize(320, 480) && !isVideoSource(path)) {
        CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr, screenText("Tips", "提示"),
                                          screenText("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！").arg(320).arg(480));
        return;
    }
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
    setSlotPath(slot, path);
}

// True means the data was handed to the device's queue, not that it has arrived. False covers a
// missing path or device, an unreadable file and a conversion that gave no data.
bool KXGifOrPictureLabel::startUpload(const QString &path, int slot)
{
    // Returns false so that a check can show its message and leave in one statement.
    const auto error = [](const QString &title, const QString &message) {
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, title, message);
        return false;
    };
    if (path.isEmpty())
        return error(screenText("Error", "错误"), screenText("ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"));
    DeviceController *device = m_currentDevice.data();
    // The panel's own device decides, not the one selected in the main window.
    if (!device || !device->isOpen() || DeviceDatasheet::getOriginType(device->modelKey()) != OriginObrech)
        return error(screenText("Tips", "提示"), screenText("MakeSureDeviceConnedted", "请确保设备已连接！"));

    // The still picture is read from disk at each upload, so changes to the file since it was
    // chosen are picked up.
    if (!isVideoSource(path)) {
        const QImage picture(path);
        const QByteArray jpeg = picture.isNull() ? QByteArray()
                                                 : DataFormatConversion::QImageToQByteArray(picture, "JPG", 100, false,
                                                                                            0.0, true, true);
        if (jpeg.isEmpty()) {
            // A slot whose file is gone or unreadable would send an empty picture.
            return error(screenText("Tips", "提示"), screenText("FileTips", "无法选中空文件"));
        }
        // The dialog gets its device and is shown before the record is queued, so it is in place
        // when the transfer begins.
        m_uploadDialog->setCurrentDevice(device);
        m_uploadDialog->show();
        ImageStruct still;
        still.command = ImageStructCommand::UploadStart;
        still.flag = true;
        // The slot number travels with a still picture. The video branch below sets no index, in
        // keeping with slot 0 being the one offered videos.
        still.keyIndex = slot;
        still.payload = jpeg;
        device->uploadMedia({still}, true);
        return true;
    }

    // True for a GIF and false for an MP4, the two endings that reach this point.
    const bool movForm = path.endsWith(QLatin1String(".gif"));
    // The conversion works with progress dialogs, and the panel or its device may be gone by the
    // time it returns. The guard is tested first below, because reading m_currentDevice needs a
    // living panel.
    QPointer<KXGifOrPictureLabel> self(this);
    const QByteArray video = ScreensaverConversion::convert(path, m_transcodeProgressDialog, m_decodeProgressDialog, movForm);
    if (!self || video.isEmpty() || !m_currentDevice)
        return false;
    // Fetched again, as the pointer taken before the conversion may no longer be valid.
    device = m_currentDevice.data();
    ImageStruct body;
    body.command = ImageStructCommand::UploadEnd;
    body.flag = true;
    body.sendParameters = {3000, 20000, 300000, 20000, 163840, 20000, 5000, 3000, 5000};
    body.payload = video;
    m_uploadDialog->setCurrentDevice(device);
    m_uploadDialog->show();
    // The video follows its start record two seconds later: gaps in the device's send queue,
    // queued in one call (the device's writer thread keeps them in order).
    device->uploadBootVideo(body, kVideoStartGapMs, false);
    return true;
}
