#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "keys/screendevicewidget.h"

class CallBridge;
class KXDeviceDisplayWidget;
class QLabel;
class QTimer;
class QVBoxLayout;
class QtCefViewWidget;
class VarnokWebUpdateJob;

// The configuration page of a Varnokpro keyboard: a local copy of the keyboard's web page
// (in the data folder's "keyboardWeb/page") shown in the embedded browser with the device's
// serial number and model key in its query, served under the program's own page address
// (HostedPages), whose origin the plug-in server lets bind to the keyboard. It seeds that copy from the one installed with
// the program, keeps it current from the edition's update information in the background,
// and releases its browser 10 s after it was hidden.
class VarnokproWebWidget : public QWidget, public ScreenDeviceWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstLoadMs = 5000;
    static constexpr int kReleaseAfterHiddenMs = 10000;

    VarnokproWebWidget(const QString &deviceUUID, const QString &serialNumber, QWidget *parent = nullptr);
    ~VarnokproWebWidget() override;
    // The page of a keyboard's device view (DeviceViewServices::createKeyboardWebWidget).
    static QWidget *createForView(KXDeviceDisplayWidget *view, const QString &modelKey, const QString &serialNumber);

    // The keyboard web folder (data location + "/keyboardWeb").
    static QString webRoot();
    static QString pageFolder() { return webRoot() + QStringLiteral("/page"); }
    // The update information's address; empty: the edition's own. Tests point it elsewhere.
    static void setUpdateInformationAddress(const QString &address);
    // The copy installed with the program; empty: the installed data's "keyboardWeb".
    static void setShippedCopyFolder(const QString &folder);

    void prepareLocalWebFiles();
    void updateWebFile();
    void init(const QString &deviceUUID, const QString &serialNumber);
    QUrl pageAddress() const;

    QtCefViewWidget *webView() const;
    VarnokWebUpdateJob *updateJob() const;
    QTimer *idleTimer() const { return m_idleTimer; }
    // Shown in place of the browser while no page can be loaded (none installed, or the
    // engine failed to load it): the engine's own error page never shows.
    QLabel *unavailableMessage() const { return m_unavailable; }
    // How long a hidden page keeps its browser (10 s); tests shorten it.
    void setReleaseDelay(int ms) { m_releaseDelayMs = ms; }

    // Showing the page (QWidget::show, as the device view does for a keyboard scene) stops the
    // idle timer and loads the page again when its browser was released while it was hidden.
    void setVisible(bool visible) override;

public slots:
    void hideWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void releaseWebView();
    void showUnavailable();

    QPointer<VarnokWebUpdateJob> m_updateJob;
    QPointer<QtCefViewWidget> m_webView;
    QVBoxLayout *m_layout = nullptr;
    QString m_deviceUUID;
    QString m_serialNumber;
    QTimer *m_idleTimer = nullptr;
    bool m_hidden = false;
    int m_releaseDelayMs = kReleaseAfterHiddenMs;
    CallBridge *m_bridge = nullptr;
    QLabel *m_unavailable = nullptr;
};
