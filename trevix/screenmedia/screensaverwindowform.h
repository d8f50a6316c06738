#pragma once

#include <QObject>
#include <QStringList>

class DeviceController;
class QComboBox;
class QSize;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// The form both screensaver upload windows share: path row with its choose button, the
// position box, the progress row with its status text and the upload button, the window's
// look, and how the controls follow a device's upload signals. The window owns the widgets
// (they are its children); the form only keeps their pointers.
class ScreensaverWindowForm
{
public:
    ScreensaverWindowForm(QWidget *window, const QStringList &positions);

    QLineEdit *pathEdit = nullptr;
    QPushButton *chooseButton = nullptr;
    QComboBox *positionBox = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *statusLabel = nullptr;
    QPushButton *uploadButton = nullptr;

    // The window as every show finds it: empty path, first position, bar at 0, no status.
    void resetForShow();
    // A new try begins with the progress row empty (bar at 0, no status): a refusal of it
    // never shows what the last upload reached.
    void clearProgress();
    void setInputsEnabled(bool enabled);

    // The device's upload signals.
    void setMaxProgressSize(int size);
    void updateUploadProgress(int progress);
    void uploadFinished();
    void uploadError(const QString &errorString);
    void exceededLogoSizeLimit();

    // An upload has started and not yet been reported finished.
    bool transferUnfinished() const;

    // The boxes both windows refuse an upload with: no path, no usable device, a picture of
    // another size than size.
    static void refuseEmptyPath();
    static void refuseDevice();
    static void refuseResolution(const QSize &size);

    // The file dialog of the choose button: on a choice its folder is remembered and the path
    // goes into the path field.
    void choosePath(QWidget *window, const QString &filter);

private:
    void showStatus(const QString &text);
};
