// KXDeviceDisplayWidget: controls wired at set-up that open other windows: the error box,
// the upload windows of the screen pads and the keyboard web page's size.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewservices.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

const char kErrorBoxStyle[] = "QLabel { color: white; }";
const char kErrorOkStyle[] =
    "QPushButton { background-color: #2D2D2D; color: white; border: 2px solid white; border-radius: 5px; "
    "padding: 6px 12px; }QPushButton:hover { background-color: #333333; }QPushButton:pressed { "
    "background-color: black; color: black; }";

} // namespace

QMessageBox *KXDeviceDisplayWidget::createErrorMessageBox(const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, this,
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setStyleSheet(QString::fromLatin1(kErrorBoxStyle));
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->setStyleSheet(QString::fromLatin1(kErrorOkStyle));
    return box;
}

void KXDeviceDisplayWidget::tickMessageError(const QString &title, const QString &text)
{
    QMetaObject::invokeMethod(
        this, [this, title, text] { createErrorMessageBox(title, text)->exec(); }, Qt::QueuedConnection);
}

QWidget *KXDeviceDisplayWidget::openUploadWindow(int kind)
{
    QPointer<QWidget> &window = d->m_uploadWindows[kind];
    if (!window) {
        DeviceViewServices &services = DeviceViewServices::instance();
        if (!services.createUploadWindow)
            return nullptr;
        window = services.createUploadWindow(DeviceViewServices::UploadWindow(kind));
        if (!window)
            return nullptr;
        // Parentless so that it is a window of its own; it goes with the view.
        QWidget *made = window;
        connect(this, &QObject::destroyed, made, [made] { delete made; });
    }
    handOverCurrentDevice(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget *KXDeviceDisplayWidget::keyboardWebWidget() const
{
    return d->m_keyboardWebWidget;
}

void KXDeviceDisplayWidget::setKeyboardWebWidget(QWidget *widget)
{
    if (d->m_keyboardWebWidget)
        disconnect(this, &KXDeviceDisplayWidget::sizeChanged, d->m_keyboardWebWidget, nullptr);
    d->m_keyboardWebWidget = widget;
    if (widget)
        connect(this, &KXDeviceDisplayWidget::sizeChanged, widget, [widget](const QSize &size) { widget->resize(size); });
}

QWidget *KXDeviceDisplayWidget::hostWindow() const
{
    DeviceViewServices &services = DeviceViewServices::instance();
    if (services.mainWindow)
        return services.mainWindow();
    // Shown inside the canvas, the view's window is the main window.
    QWidget *top = window();
    return top != this ? top : nullptr;
}
