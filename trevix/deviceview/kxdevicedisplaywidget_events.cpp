// KXDeviceDisplayWidget: widget events, key look resets and the keyboard OS picture.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"


#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

bool KXDeviceDisplayWidget::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press || event->type() == QEvent::Drop) {
        const bool leftPress = press && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        if ((watched == this && press) || (watched != this && (event->type() == QEvent::Drop || leftPress)))
            resetActionCanvasLabelClickState();
    }
    if (d->m_replacePopup && d->m_replacePopup->isVisible()) {
        bool close = false;
        if (event->type() == QEvent::KeyPress)
            close = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        else if (press) {
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            close = !d->m_replacePopup->rect().contains(d->m_replacePopup->mapFromGlobal(global));
        }
        if (close) {
            d->m_replacePopup->hide();
            if (d->m_sendReplacement)
                d->m_sendReplacement();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXDeviceDisplayWidget::setKeyReplacementPopup(QWidget *popup, std::function<void()> sendReplacement)
{
    if (d->m_replacePopup)
        d->m_replacePopup->removeEventFilter(this);
    d->m_replacePopup = popup;
    d->m_sendReplacement = std::move(sendReplacement);
    if (popup) {
        popup->hide();
        popup->installEventFilter(this);
    }
}

void KXDeviceDisplayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (d->m_helpButton)
        d->m_helpButton->move((width() - d->m_helpButton->width()) / 2, (height() - d->m_helpButton->height()) / 2 + 130);
    emit sizeChanged(size());
}

void KXDeviceDisplayWidget::showEvent(QShowEvent *event)
{
    if (d->m_deviceCheckTimer)
        d->m_deviceCheckTimer->start(5000);
    if (d->m_helpButton)
        d->m_helpButton->hide();
    QWidget::showEvent(event);
}

void KXDeviceDisplayWidget::hideEvent(QHideEvent *event)
{
    restoreSourceControllers(DeviceViewKeys::of(d->m_labels));
    if (d->m_deviceCheckTimer && d->m_deviceCheckTimer->isActive())
        d->m_deviceCheckTimer->stop();
    if (d->m_helpButton)
        d->m_helpButton->hide();
    QWidget::hideEvent(event);
}

void KXDeviceDisplayWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    {
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QWidget::paintEvent(event);
}

void KXDeviceDisplayWidget::ClearActionCanvasLabelClickState()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (key && key->isOnClickStyles()) {
            key->changeToReleaseStyles();
            DeviceViewKeys::showSelectActionTips(key);
        }
    }
}

void KXDeviceDisplayWidget::restoreActionCanvasLabelKeydownState()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (key)
            key->onKeyDown(false);
    }
}

void KXDeviceDisplayWidget::updateLabelShow()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (key)
            key->updateThisPixmap();
    }
}

QString KXDeviceDisplayWidget::keyboardPicturePath(unsigned layoutIndex, int osIndex)
{
    static const char *const pictures[3][2] = {
        {":/images/Varnokpro/Varnok22win.png", ":/images/Varnokpro/Varnok22mac.png"},
        {":/images/varnok_jap_win.png", ":/images/varnok_jap_mac.png"},
        {":/images/varnok_eur_win.png", ":/images/varnok_eur_mac.png"},
    };
    if (layoutIndex > 2)
        return QString();
    return QString::fromLatin1(pictures[layoutIndex][osIndex == 0 ? 0 : 1]);
}

void KXDeviceDisplayWidget::onOSComboxIndexChanged(int index, bool)
{
    d->m_osIndex = index;
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(allKeyLabels())) {
        if (!key || key->getThisActionUUID() != QLatin1String("com.quenby.trevix.device.varnokproWinqMac"))
            continue;
        key->setState(index);
        key->updateThisPixmap();
        key->sendThisPixmap();
    }
    if (d->m_keyboardPicture && d->m_layoutIndex <= 2)
        d->m_keyboardPicture->setPixmap(QPixmap(keyboardPicturePath(d->m_layoutIndex, index)));
    // The keyboard itself takes the new layout.
    UpDateWincMac(false);
}

void KXDeviceDisplayWidget::restoreSourceControllers(const QList<DeviceViewSceneKey *> &keys)
{
    for (DeviceViewSceneKey *key : keys) {
        if (!key)
            continue;
        if (!key->getSrcController().isEmpty())
            key->setController(key->getSrcController());
        if (key->getThisActionUUID() == QLatin1String("com.quenby.trevix.multiactions.ActionTrigger"))
            key->setSelectedItemIndex(-1);
    }
}
