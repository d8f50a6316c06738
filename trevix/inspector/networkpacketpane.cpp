#include "inspector/networkpacketpane.h"

#include "inspector/kxpropertyinspectorwidget.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "inspector/kxtextedit.h"
#include "inspector/panerows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

NetworkPacketPane::NetworkPacketPane(KXPropertyInspectorWidget *panel, QWidget *place)
    : QObject(panel), m_panel(panel), m_place(place)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    QWidget *pane = m_place;
    QVBoxLayout *column = PaneRows::column(pane);

    m_address = new QLineEdit(pane);
    m_address->setPlaceholderText(texts->getTranslation(QStringLiteral("IPPlaceholderText"), QStringLiteral("请输入IP")));
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                                          "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b")),
        m_address));
    m_port = new QLineEdit(pane);
    m_port->setPlaceholderText(
        texts->getTranslation(QStringLiteral("PortPlaceholderText"), QStringLiteral("请输入端口号")));
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_port));
    for (QLineEdit *edit : {m_address, m_port}) {
        edit->setFixedHeight(24);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    m_packet = new KXTextEdit(pane);
    m_packet->setPlaceholderText(
        texts->getTranslation(QStringLiteral("DataPlaceholderText"), QStringLiteral("请输入需要发送的数据")));
    m_packet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_packet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_packet->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_counter = new QLabel(QStringLiteral("0 / %1").arg(kPacketMaxLength), pane);
    m_counter->setFixedSize(80, 15);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counter->setFocusPolicy(Qt::NoFocus);

    QHBoxLayout *address = PaneRows::row(column);
    address->addWidget(PaneRows::caption(pane, texts->getTranslation(QStringLiteral("IPAddress_"), QStringLiteral("IP地址："))));
    address->addWidget(m_address, 1);
    QHBoxLayout *port = PaneRows::row(column);
    port->addWidget(PaneRows::caption(pane, texts->getTranslation(QStringLiteral("Port_"), QStringLiteral("端口号："))));
    port->addWidget(m_port, 1);
    QHBoxLayout *data = PaneRows::row(column);
    data->addWidget(PaneRows::caption(pane, texts->getTranslation(QStringLiteral("Data_"), QStringLiteral("数据："))));
    data->addWidget(m_packet, 1);
    QHBoxLayout *counter = PaneRows::row(column);
    counter->addStretch();
    counter->addWidget(m_counter);

}

void NetworkPacketPane::wire()
{
    connect(m_address, &QLineEdit::textEdited, this, &NetworkPacketPane::onAddressEdited);
    connect(m_port, &QLineEdit::textEdited, this, &NetworkPacketPane::onPortEdited);
    connect(m_packet, &QTextEdit::textChanged, this, [this] {
        if (!m_filling)
            onPacketChanged();
    });
}

void NetworkPacketPane::showCount(int length)
{
    m_counter->setText(QStringLiteral("%1 / %2").arg(length).arg(kPacketMaxLength));
}

void NetworkPacketPane::fill(KXActionCanvasLabel *key)
{
    m_filling = true;
    m_address->setText(key->getNetworkIPAddress());
    m_port->setText(key->getNetworkPort());
    m_packet->setPlainText(key->getNetworkPacket());
    showCount(int(m_packet->toPlainText().size()));
    m_filling = false;
    m_place->show();
}

void NetworkPacketPane::onAddressEdited(const QString &text)
{
    KXActionCanvasLabel *key = m_panel->shownActionCanvasLabel();
    if (key && text != key->getNetworkIPAddress())
        m_panel->writeSetting(QStringLiteral("networkIP"), text);
}

void NetworkPacketPane::onPortEdited(const QString &text)
{
    KXActionCanvasLabel *key = m_panel->shownActionCanvasLabel();
    if (key && text != key->getNetworkPort())
        m_panel->writeSetting(QStringLiteral("networkPort"), text);
}

void NetworkPacketPane::onPacketChanged()
{
    KXActionCanvasLabel *key = m_panel->shownActionCanvasLabel();
    if (!key)
        return;
    const QString packet = m_packet->toPlainText().left(kPacketMaxLength);
    showCount(int(packet.size()));
    if (packet != key->getNetworkPacket())
        m_panel->writeSetting(QStringLiteral("networkPacket"), packet);
}
