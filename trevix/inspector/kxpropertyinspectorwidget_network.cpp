// The network packet pane: address, port and the packet as hexadecimal pairs, each stored
// as typed. Sending is the key's own work.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "inspector/kxtextedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLabel *rowLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(80, 24);
    return label;
}

QHBoxLayout *row(QVBoxLayout *column)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(layout);
    return layout;
}

} // namespace

void KXPropertyInspectorWidget::createNetworkPane()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    QWidget *pane = createPanePlace(InspectorDispatch::Pane::Network, QStringLiteral("networkPane"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignTop);

    d->m_networkIP = new QLineEdit(pane);
    d->m_networkIP->setPlaceholderText(texts->getTranslation(QStringLiteral("IPPlaceholderText"), QStringLiteral("请输入IP")));
    d->m_networkIP->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                          "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b")),
        d->m_networkIP));
    d->m_networkPort = new QLineEdit(pane);
    d->m_networkPort->setPlaceholderText(
        texts->getTranslation(QStringLiteral("PortPlaceholderText"), QStringLiteral("请输入端口号")));
    d->m_networkPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), d->m_networkPort));
    for (QLineEdit *edit : {d->m_networkIP, d->m_networkPort}) {
        edit->setFixedHeight(24);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    d->m_networkPacket = new KXTextEdit(pane);
    d->m_networkPacket->setPlaceholderText(
        texts->getTranslation(QStringLiteral("DataPlaceholderText"), QStringLiteral("请输入需要发送的数据")));
    d->m_networkPacket->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->m_networkPacket->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->m_networkPacket->setAttribute(Qt::WA_InputMethodEnabled, false);
    d->m_networkCounter = new QLabel(QStringLiteral("0 / %1").arg(d->m_networkPacketMaxLength), pane);
    d->m_networkCounter->setFixedSize(80, 15);
    d->m_networkCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->m_networkCounter->setFocusPolicy(Qt::NoFocus);

    QHBoxLayout *address = row(column);
    address->addWidget(rowLabel(pane, texts->getTranslation(QStringLiteral("IPAddress_"), QStringLiteral("IP地址："))));
    address->addWidget(d->m_networkIP, 1);
    QHBoxLayout *port = row(column);
    port->addWidget(rowLabel(pane, texts->getTranslation(QStringLiteral("Port_"), QStringLiteral("端口号："))));
    port->addWidget(d->m_networkPort, 1);
    QHBoxLayout *data = row(column);
    data->addWidget(rowLabel(pane, texts->getTranslation(QStringLiteral("Data_"), QStringLiteral("数据："))));
    data->addWidget(d->m_networkPacket, 1);
    QHBoxLayout *counter = row(column);
    counter->addStretch();
    counter->addWidget(d->m_networkCounter);

    connect(d->m_networkIP, &QLineEdit::textEdited, this, &KXPropertyInspectorWidget::networkIPChanged);
    connect(d->m_networkPort, &QLineEdit::textEdited, this, &KXPropertyInspectorWidget::networkPortChanged);
    connect(d->m_networkPacket, &QTextEdit::textChanged, this, [this] {
        if (!d->m_filling)
            networkPacketChanged();
    });
}

void KXPropertyInspectorWidget::fillNetworkPane(KXActionCanvasLabel *key)
{
    d->m_filling = true;
    d->m_networkIP->setText(key->getNetworkIPAddress());
    d->m_networkPort->setText(key->getNetworkPort());
    d->m_networkPacket->setPlainText(key->getNetworkPacket());
    d->m_networkCounter->setText(QStringLiteral("%1 / %2").arg(d->m_networkPacket->toPlainText().size()).arg(d->m_networkPacketMaxLength));
    d->m_filling = false;
    d->m_panes.value(InspectorDispatch::Pane::Network)->show();
}

void KXPropertyInspectorWidget::networkIPChanged(const QString &text)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (key && text != key->getNetworkIPAddress())
        writeSetting(QStringLiteral("networkIP"), text);
}

void KXPropertyInspectorWidget::networkPortChanged(const QString &text)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (key && text != key->getNetworkPort())
        writeSetting(QStringLiteral("networkPort"), text);
}

void KXPropertyInspectorWidget::networkPacketChanged()
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    const QString packet = d->m_networkPacket->toPlainText().left(d->m_networkPacketMaxLength);
    d->m_networkCounter->setText(QStringLiteral("%1 / %2").arg(packet.size()).arg(d->m_networkPacketMaxLength));
    if (packet != key->getNetworkPacket())
        writeSetting(QStringLiteral("networkPacket"), packet);
}
