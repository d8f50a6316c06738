#include "devicebar/kxdeviceaddress.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QRegularExpressionValidator>
#include "common/checkedsavefile.h"
#include <QVBoxLayout>
#include <QtDebug>

namespace {

const char kOkIcon[] = ":/images/check_ok_icon.png";
const char kErrorIcon[] = ":/images/check_error_icon.png";
const char kValidProperty[] = "addressValid";

QRegularExpression exact(const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

void showCheck(QLineEdit *edit, const char *actionName, bool valid)
{
    for (QAction *action : edit->actions()) {
        if (action->objectName() == QLatin1String(actionName)) {
            action->setIcon(QIcon(QLatin1String(valid ? kOkIcon : kErrorIcon)));
            action->setProperty(kValidProperty, valid);
        }
    }
}

} // namespace

KXDeviceAddress::KXDeviceAddress(QWidget *parent) : QWidget(parent)
{
    m_macColons = exact(QStringLiteral("([0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2})"));
    m_macHyphens = exact(QStringLiteral("([0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2})"));
    m_ipv4 = exact(QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)"));
    const QJsonObject stored = getDeviceAddress().object();
    const QRegularExpression macInput(QStringLiteral(
        "\\b(?:(?:[0-9A-F][0-9A-F]?)\\:){5}(?:(?:[0-9A-F][0-9A-F]?))|(?:(?:[0-9A-F][0-9A-F]?)\\-){5}(?:(?:[0-9A-F][0-9A-F]?))\\b"));
    const QRegularExpression ipInput(QStringLiteral(
        "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"));

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    m_mac = addRow(layout, LanguageUtilities::withColon(QStringLiteral("MAC")),
                   LanguageUtilities::text("MACPlaceholderText", QStringLiteral("请输入MAC，注意A-F为大写")), macInput,
                   "CheckMACAction", stored.value(QStringLiteral("MAC")).toString());
    m_ip = addRow(layout, LanguageUtilities::withColon(QStringLiteral("IP")), LanguageUtilities::text("IPPlaceholderText", QStringLiteral("请输入IP")),
                  ipInput, "CheckIPAction", stored.value(QStringLiteral("IP Address")).toString());
    m_mask = addRow(layout, LanguageUtilities::text("Mask_", QStringLiteral("掩码：")),
                    LanguageUtilities::text("MaskPlaceholderText", QStringLiteral("请输入掩码")), ipInput,
                    "CheckMaskAction", stored.value(QStringLiteral("Mask")).toString());
    m_gateway = addRow(layout, LanguageUtilities::text("Gateway_", QStringLiteral("网关：")),
                       LanguageUtilities::text("GatewayPlaceholderText", QStringLiteral("请输入网关")), ipInput,
                       "CheckGatewayAction", stored.value(QStringLiteral("Gateway")).toString());
    layout->addStretch();
    setLayout(layout);
    showCheck(m_mac, "CheckMACAction", isMac(m_mac->text()));
    showCheck(m_ip, "CheckIPAction", isIPv4(m_ip->text()));
    showCheck(m_mask, "CheckMaskAction", isIPv4(m_mask->text()));
    showCheck(m_gateway, "CheckGatewayAction", isIPv4(m_gateway->text()));
    connect(m_mac, &QLineEdit::textEdited, this, &KXDeviceAddress::macChanged);
    connect(m_ip, &QLineEdit::textEdited, this, &KXDeviceAddress::ipChanged);
    connect(m_mask, &QLineEdit::textEdited, this, &KXDeviceAddress::maskChanged);
    connect(m_gateway, &QLineEdit::textEdited, this, &KXDeviceAddress::gatewayChanged);
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(48, 48, 48); }QLabel { color: rgb(255, 255, 255); background-color: rgb(48, "
        "48, 48); border: none; }QLineEdit { color: rgb(255, 255, 255); background-color: rgb(48, 48, 48); border: 1px "
        "solid rgb(122, 122, 122);; }"));
}

QLineEdit *KXDeviceAddress::addRow(QVBoxLayout *layout, const QString &label, const QString &placeholder,
                                   const QRegularExpression &input, const char *actionName, const QString &value)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, this);
    caption->setFixedSize(80, 30);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *edit = new QLineEdit(this);
    edit->setFixedHeight(30);
    edit->setText(value);
    edit->setPlaceholderText(placeholder);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setValidator(new QRegularExpressionValidator(input, edit));
    auto *check = new QAction(this);
    check->setObjectName(QLatin1String(actionName));
    check->setVisible(true);
    check->setCheckable(false);
    edit->addAction(check, QLineEdit::TrailingPosition);
    row->addWidget(caption, 0);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    return edit;
}

QString KXDeviceAddress::addressFilePath()
{
    return Utilities::getTrevixConfigPath() + QStringLiteral("/TrevixDeviceAddress.json");
}

QJsonDocument KXDeviceAddress::getDeviceAddress()
{
    QFile file(addressFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}

bool KXDeviceAddress::saveDeviceAddress(QJsonDocument &document)
{
    // Written whole through a save file: a failed write keeps the old file as it was.
    CheckedSaveFile file(addressFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "The device address file cannot be written:" << file.errorString();
        return false;
    }
    file.write(document.toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qWarning().noquote() << "The device address file cannot be written:" << file.errorString();
        return false;
    }
    return true;
}

bool KXDeviceAddress::saveDeviceAddress(QJsonObject &object)
{
    QJsonDocument document(object);
    return saveDeviceAddress(document);
}

bool KXDeviceAddress::isMac(const QString &text) const
{
    return m_macColons.match(text).hasMatch() || m_macHyphens.match(text).hasMatch();
}

bool KXDeviceAddress::isIPv4(const QString &text) const
{
    return m_ipv4.match(text).hasMatch();
}

void KXDeviceAddress::edited(QLineEdit *edit, const char *key, const char *actionName, bool valid)
{
    QJsonObject object = getDeviceAddress().object();
    object.insert(QLatin1String(key), edit->text());
    const bool saved = saveDeviceAddress(object);
    // A text that was not stored is shown as not taken.
    showCheck(edit, actionName, valid && saved);
}

void KXDeviceAddress::macChanged(const QString &macString)
{
    edited(m_mac, "MAC", "CheckMACAction", isMac(macString));
}

void KXDeviceAddress::ipChanged(const QString &ipString)
{
    edited(m_ip, "IP Address", "CheckIPAction", isIPv4(ipString));
}

void KXDeviceAddress::maskChanged(const QString &maskString)
{
    edited(m_mask, "Mask", "CheckMaskAction", isIPv4(maskString));
}

void KXDeviceAddress::gatewayChanged(const QString &gatewayString)
{
    edited(m_gateway, "Gateway", "CheckGatewayAction", isIPv4(gatewayString));
}

bool KXDeviceAddress::showsSuccess(QLineEdit *edit)
{
    for (QAction *action : edit->actions()) {
        if (action->objectName().startsWith(QLatin1String("Check")))
            return action->property(kValidProperty).toBool();
    }
    return false;
}

QString KXDeviceAddress::getMAC()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (interface.isValid())
            return interface.hardwareAddress();
    }
    return QString();
}

QString KXDeviceAddress::getIP()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address != QHostAddress::LocalHost && address.toIPv4Address() != 0)
            return address.toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}
