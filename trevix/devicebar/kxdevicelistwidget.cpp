/*
 * Shows a selectable label for each connected device and lets the user decide which ones the strip
 * shows. A click changes the label's mark and m_selectedCount together and then tells the owner,
 * which adds or removes its own label. The count has to equal the number of marked labels, since
 * it decides whether another one fits. While the widget is shown it filters the application's
 * events to find presses outside it. Code that hides it calls setConnectListStyle on the owner
 * afterwards, as the style depends on the hidden state.
 */
#include "devicebar/kxdevicelistwidget.h"

#include "devicebar/kxdeviceconnectlabel.h"
#include "devicebar/kxdeviceconnectlistwidget.h"

#include "devicecontrol/devicecontroller.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>

KXDeviceListWidget::KXDeviceListWidget(QWidget *parent, KXDeviceConnectListWidget *owner)
    : QWidget(parent), m_owner(owner)
{
    // It lies over the window's other content: its style sheet's background is painted.
    setAttribute(Qt::WA_StyledBackground);
    m_grid = new QGridLayout;
    setLayout(m_grid);
}

void KXDeviceListWidget::appendDevice(DeviceController *device)
{
    m_devices.append(device);
    auto *label = new KXDeviceConnectLabel(device, this);
    connect(label, &QPushButton::clicked, this, &KXDeviceListWidget::onclickedBtn);
    label->setFixedSize(140, 24);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(6);
    label->setFont(font);
    m_labels.append(label);
    label->refreshDisplayName();
    label->setSelected(false);
    if (m_selectedCount <= 2) {
        label->setSelected(true);
        ++m_selectedCount;
    }
    showDeviceListWidget();
}

void KXDeviceListWidget::removeDevice(DeviceController *device)
{
    m_devices.removeOne(device);
    for (int i = 0; i < m_labels.size(); ++i) {
        KXDeviceConnectLabel *label = m_labels.at(i);
        if (label->getCurrDevice() != device)
            continue;
        m_labels.removeAt(i);
        if (label->isSelected() && m_selectedCount > 0)
            --m_selectedCount;
        m_grid->removeWidget(label);
        label->deleteLater();
        break;
    }
    showDeviceListWidget();
}

void KXDeviceListWidget::setDeviceShown(DeviceController *device, bool shown)
{
    for (KXDeviceConnectLabel *label : std::as_const(m_labels)) {
        // A label already in the wanted state is passed over, so the count cannot change twice for
        // one device.
        if (label->getCurrDevice() != device || label->isSelected() == shown)
            continue;
        label->setSelected(shown);
        m_selectedCount += shown ? 1 : -1;
        return;
    }
}

void KXDeviceListWidget::showDeviceListWidget()
{
    // addWidget moves a label the grid already holds, so after a removal the later ones close the
    // gap; index 4 goes to row 1, column 1.
    const int count = int(m_labels.size());
    for (int i = 0; i < count; ++i)
        m_grid->addWidget(m_labels.at(i), i / m_columns, i % m_columns);
    if (count == 0)
        return;
    // Rounds up to full rows: three labels of height 24 make one row and 34 + 20 = 54 pixels, four
    // make two rows and 68 + 20 = 88.
    setFixedHeight(((count - 1) / m_columns + 1) * (m_labels.last()->height() + 10) + 20);
}

void KXDeviceListWidget::onclickedBtn()
{
    auto *label = qobject_cast<KXDeviceConnectLabel *>(sender());
    if (!label)
        return;
    if (label->isSelected()) {
        label->setSelected(false);
        if (m_selectedCount > 0)
            --m_selectedCount;
        m_owner->removedeviceLabelList(label);
    } else if (m_selectedCount <= 2) {
        label->setSelected(true);
        ++m_selectedCount;
        m_owner->appenddeviceLabelList(label);
    } else {
        m_owner->tellStripIsFull(label);
    }
}

void KXDeviceListWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    hide();
    m_owner->setConnectListStyle();
}

void KXDeviceListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
}

void KXDeviceListWidget::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool KXDeviceListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The filter also sees events of objects that are not widgets, such as the window object that
    // gets the press first.
    if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType()) {
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const auto over = [&global](const QWidget *widget) {
            return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
        };
        // The arrow toggles the drop-down itself.
        if (!over(this) && !over(m_owner->arrowButton())) {
            hide();
            m_owner->setConnectListStyle();
        }
    }
    // The base class returns false, so the press still reaches the control it was meant for.
    return QWidget::eventFilter(watched, event);
}
