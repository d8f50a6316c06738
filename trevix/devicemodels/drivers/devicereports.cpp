#include "devicemodels/drivers/devicereports.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

namespace {

const QByteArray kStripCodeTag("ACK\0ARX", 7);
const QByteArray kStripTouchTag("ACK\0\0OK", 7);
const QByteArray kScreenTouchTag("ACK\0\0touch", 10);
const QByteArray kConnectedTag("ACK\0\0CONSUC", 11);
const QByteArray kTouchTag("TP");
// Kept as hexadecimal texts, as the program has always spelt them.
const QByteArray kConfigTag = QByteArray::fromHex("444556434647");        // "DEVCFG"
const QByteArray kReplyTag = QByteArray::fromHex("72633a");                // "rc:"
const QByteArray kSizeHeader = QByteArray::fromHex("7b0a092273697a6522"); // {\n\t"size"

// The first bytes in which a full-screen click carries its signature.
constexpr int kScreenClickSearch = 11;

int be16(const QByteArray &report, int offset)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(report.constData()) + offset);
}

quint32 be32(const QByteArray &report, int offset)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(report.constData()) + offset);
}

const QStringList &configKeys()
{
    static const QStringList keys{QStringLiteral("version"), QStringLiteral("os"),       QStringLiteral("scr"),
                                  QStringLiteral("style"),   QStringLiteral("led_info"), QStringLiteral("mode"),
                                  QStringLiteral("speed"),   QStringLiteral("brightness")};
    return keys;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('"')))
        value.remove(0, 1);
    if (value.endsWith(QLatin1Char('\'')) || value.endsWith(QLatin1Char('"')))
        value.chop(1);
    value.remove(QLatin1Char('\''));
    value.remove(QLatin1Char('"'));
    return value;
}

} // namespace

namespace DeviceReports {

std::optional<int> stripCode(const QByteArray &report)
{
    if (report.size() < 13 || !report.startsWith(kStripCodeTag))
        return std::nullopt;
    return be16(report, 10);
}

std::optional<StripTouchState> stripTouchState(const QByteArray &report)
{
    if (report.size() < 13 || !report.startsWith(kStripTouchTag))
        return std::nullopt;
    return StripTouchState{quint8(report.at(10)), be16(report, 11)};
}

std::optional<StripTouch> stripTouch(const QByteArray &report)
{
    if (report.size() < 14 || !report.startsWith(kTouchTag))
        return std::nullopt;
    const int kind = quint8(report.at(2));
    if (kind > 3)
        return std::nullopt;
    return StripTouch{kind, be16(report, 4), be16(report, 6), be32(report, 8), quint16(be16(report, 12))};
}

std::optional<ScreenTouch> screenTouch(const QByteArray &report)
{
    if (report.size() < 16 || !(report.startsWith(kScreenTouchTag) || report.startsWith(kStripTouchTag)))
        return std::nullopt;
    return ScreenTouch{quint8(report.at(11)), be16(report, 12), be16(report, 14)};
}

bool hasScreenClickSignature(const QByteArray &report, int maxBytes)
{
    const int searched = qMin(int(report.size()), maxBytes);
    return searched >= kStripCodeTag.size() && report.left(searched).contains(kStripCodeTag);
}

std::optional<QPoint> screenClick(const QByteArray &report)
{
    if (report.size() < 14 || !hasScreenClickSignature(report, kScreenClickSearch))
        return std::nullopt;
    return QPoint(be16(report, 10), be16(report, 12));
}

bool isConnectAcknowledgement(const QByteArray &report)
{
    return report.startsWith(kConnectedTag);
}

bool isConfigurationReport(const QByteArray &report, int maxBytes)
{
    if (report.startsWith(kConfigTag))
        return true;
    const int n = qMin(int(report.size()), maxBytes);
    if (n < 9)
        return false;
    for (int i = 0; i <= n - 9; ++i) {
        if (report.mid(i, kConfigTag.size()) != kConfigTag || i + 9 >= report.size())
            continue;
        const char mark = report.at(i + 9);
        if (mark == 'M' || mark == 'W')
            return true;
    }
    return false;
}

QJsonObject configuration(const QByteArray &report)
{
    QByteArray text = report.mid(7);
    text.replace('\0', QByteArray());
    const QJsonDocument json = QJsonDocument::fromJson(text.trimmed());
    if (json.isObject())
        return json.object();
    // The one-line form; a key it lacks stays out, so it reads as 0 or as no layout.
    const QMap<QString, QString> line = configurationLine(QString::fromUtf8(report).remove(QChar(0)));
    QJsonObject object;
    QJsonObject lights;
    const auto number = [&](const QString &key, QJsonObject &into) {
        bool ok = false;
        const int value = line.value(key).toInt(&ok);
        if (ok)
            into.insert(key, value);
    };
    number(QStringLiteral("brightness"), lights);
    number(QStringLiteral("mode"), lights);
    number(QStringLiteral("speed"), lights);
    if (!lights.isEmpty())
        object.insert(QStringLiteral("led_info"), lights);
    number(QStringLiteral("style"), object);
    if (!line.value(QStringLiteral("os")).isEmpty())
        object.insert(QStringLiteral("os"), line.value(QStringLiteral("os")));
    return object;
}

QMap<QString, QString> configurationLine(const QString &line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression lead(QStringLiteral("^\\.") + QString::fromLatin1(kConfigTag)
                                         + QStringLiteral("\\s*"));
    QString text = line;
    text.replace(blanks, QStringLiteral(" "));
    text.remove(lead);

    QStringList escaped;
    for (const QString &key : configKeys())
        escaped.append(QRegularExpression::escape(key));
    const QString alternatives = escaped.join(QLatin1Char('|'));
    QMap<QString, QString> values;
    for (const QString &key : configKeys()) {
        // The key as it stands (it holds no special characters), optional quotes around it,
        // an optional colon, then the shortest value up to the next "key:" or the end.
        const QRegularExpression pattern(
            QStringLiteral("(['\"]?)%1\\1\\s*:?\\s*(.*?)(?=\\s*(['\"]?)(%2)\\3\\s*:|$)").arg(key, alternatives),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(text);
        values.insert(key, match.hasMatch() ? unquoted(match.captured(2)) : QString());
    }
    return values;
}

std::optional<int> webReply(const QByteArray &report)
{
    if (report.startsWith(kSizeHeader)) {
        const int colon = report.indexOf(':', kSizeHeader.size());
        if (colon < 0 || colon + 1 >= report.size() || report.at(colon + 1) != '\t' || colon + 2 >= report.size())
            return std::nullopt;
        int end = colon + 2;
        while (end < report.size() && report.at(end) >= '0' && report.at(end) <= '9')
            ++end;
        if (end == colon + 2)
            return std::nullopt;
        bool fits = false;
        const qint64 announced = report.mid(colon + 2, end - colon - 2).toInt(&fits);
        const qint64 length = report.size();
        return int(((fits ? announced : 0) + length - 1) / length);
    }
    if (report.startsWith(kReplyTag) || report.startsWith(kConfigTag))
        return 0;
    return std::nullopt;
}

bool WebReplyCount::follows(const QByteArray &report)
{
    if (m_following > 0) {
        --m_following;
        return true;
    }
    const std::optional<int> reply = webReply(report);
    m_following = reply.value_or(0);
    return reply.has_value();
}

} // namespace DeviceReports
