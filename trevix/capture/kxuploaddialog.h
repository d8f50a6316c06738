#pragma once

#include "kxlibrary/kxdevice.h"

#include <QDialog>
#include <QPointer>

class QProgressBar;

// The progress dialog of a batch of settings or pictures going to a device (top-level).
// Its upload handling per device comes with the capture component; this holds the device it
// is bound to, the progress run and the keyboard-logo follow-up flag the main window sets.
class KXUploadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KXUploadDialog(QWidget *parent = nullptr);

    QPointer<KXDevice> currentDevice() const { return m_device; }
    int maxProgressSize() const;
    int uploadProgress() const;
    bool isMollunUpLoad() const { return m_mollunUpload; }
    bool isSoftwareRelease() const { return m_softwareRelease; }

public slots:
    void setCurrentDevice(KXDevice *device);
    void setMaxProgressSize(int maximum);
    void updateUploadProgress(int value);
    void setIsMollunUpLoad(bool followUp) { m_mollunUpload = followUp; }
    void setSoftwareRelease(bool release) { m_softwareRelease = release; }
    void setWindowStyleByProcess(bool closeButtonVisible);

private:
    QPointer<KXDevice> m_device;
    QProgressBar *m_progress = nullptr;
    bool m_mollunUpload = false;
    bool m_softwareRelease = false;
};
