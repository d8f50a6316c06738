#pragma once

#include <QLabel>
#include <QPointer>

#include <memory>

class DeviceController;
class KXUploadDialog;
class QListWidget;
class QListWidgetItem;
class QProgressDialog;

// The screensaver panel of an Obrech-family device: four slots (0 a GIF or MP4, 1 to 3 still
// pictures of 320 x 480) whose files are remembered in the settings store ("screensaver/%1"),
// each chosen or removed with "Up/Del" and sent to the device with "Load". A still picture is
// one JPEG record; a video is converted (ScreensaverConversion), announced with the "M_V"
// start record and sent two seconds later through a gap in the device's send queue, in one
// locked batch, while the upload dialog follows the device's signals.
class KXGifOrPictureLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kSlots = 4;
    static constexpr int kVideoStartGapMs = 2000;

    KXGifOrPictureLabel(QWidget *parent, DeviceController *device);
    ~KXGifOrPictureLabel() override;

    void initializeListView();
    // Sends one file to the panel's device; true when records were handed to it.
    bool startUpload(const QString &path, int slot);
    QString slotPath(int slot) const;
    void setSlotPath(int slot, const QString &path);
    // Empties a slot: its key goes, "screensaversize" is lowered by the file's size.
    void removeSlot(int slot);
    QListWidget *slotList() const { return m_slotList; }
    KXUploadDialog *uploadDialog() const { return m_uploadDialog.get(); }

private:
    void onLoad(QListWidgetItem *item);
    void onUpOrDelete(QListWidgetItem *item);

    QListWidget *m_slotList = nullptr;
    QPointer<DeviceController> m_currentDevice;
    std::unique_ptr<KXUploadDialog> m_uploadDialog;
    QProgressDialog *m_transcodeProgressDialog = nullptr;
    QProgressDialog *m_decodeProgressDialog = nullptr;
};
