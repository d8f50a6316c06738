// KXDeviceDisplayWidget: recognising the reports a device sends besides key events
// (configuration reports, replies for the keyboard's web page, DunvelV3 touch reports).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Kept as hexadecimal texts, as the program has always spelt them.
const QByteArray kConfigTag = QByteArray::fromHex("444556434647");  // "DEVCFG"
const QByteArray kReplyTag = QByteArray::fromHex("72633a");         // "rc:"
const QByteArray kSizeHeader = QByteArray::fromHex("7b0a092273697a6522"); // {\n\t"size"
const QByteArray kDunvelSignature("ACK\0ARX", 7);

const QStringList &configKeys()
{
    static const QStringList keys{QStringLiteral("version"), QStringLiteral("os"),       QStringLiteral("scr"),
                                  QStringLiteral("style"),   QStringLiteral("led_info"), QStringLiteral("mode"),
                                  QStringLiteral("speed"),   QStringLiteral("brightness")};
    return keys;
}

quint16 bigEndianAt(const QByteArray &data, int offset)
{
    return quint16((quint8(data.at(offset)) << 8) | quint8(data.at(offset + 1)));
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

bool KXDeviceDisplayWidget::hasHeader(QByteArray data, int maxBytes)
{
    if (data.startsWith(kConfigTag))
        return true;
    const int n = qMin(int(data.size()), maxBytes);
    if (n < 9)
        return false;
    for (int i = 0; i <= n - 9; ++i) {
        if (data.mid(i, 6) != kConfigTag || i + 9 >= data.size())
            continue;
        const char mark = data.at(i + 9);
        if (mark == 'M' || mark == 'W')
            return true;
    }
    return false;
}

bool KXDeviceDisplayWidget::isSendWeb(const QByteArray &data)
{
    if (d->m_webContinuation > 0) {
        --d->m_webContinuation;
        return true;
    }
    d->m_webContinuation = 0;
    if (data.startsWith(kSizeHeader)) {
        const int colon = data.indexOf(':', kSizeHeader.size());
        if (colon < 0 || colon + 1 >= data.size() || data.at(colon + 1) != '\t' || colon + 2 >= data.size())
            return false;
        int end = colon + 2;
        while (end < data.size() && data.at(end) >= '0' && data.at(end) <= '9')
            ++end;
        if (end == colon + 2)
            return false;
        bool fits = false;
        const qint64 announced = data.mid(colon + 2, end - colon - 2).toInt(&fits);
        const qint64 length = data.size();
        d->m_webContinuation = int(((fits ? announced : 0) + length - 1) / length);
        return true;
    }
    return data.startsWith(kReplyTag) || data.startsWith(kConfigTag);
}

QMap<QString, QString> KXDeviceDisplayWidget::parseSingleLineDevCfg(const QString &line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression lead(QStringLiteral("^\\.DEVCFG\\s*"));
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

bool KXDeviceDisplayWidget::hasHeader_DunvelV3(QByteArray data, int maxBytes)
{
    const int n = qMin(int(data.size()), maxBytes);
    if (n < kDunvelSignature.size())
        return false;
    for (int i = 0; i <= n - kDunvelSignature.size(); ++i) {
        if (data.mid(i, kDunvelSignature.size()) == kDunvelSignature)
            return true;
    }
    return false;
}

bool KXDeviceDisplayWidget::isInside_DunvelV3(QByteArray data)
{
    if (data.size() < 16)
        return false;
    const int x = bigEndianAt(data, 12);
    const int y = bigEndianAt(data, 14);
    const QString key = QStringLiteral("Direction");
    const bool stored = Utilities::containsSettingsValue(key);
    const int direction = stored ? Utilities::settingsValue(key).toInt() : 0;
    if (stored && direction == 1)
        return x >= 173 && y <= 67;
    if (stored && direction != 0)
        return false;
    return x <= 67 && y >= 253;
}

bool KXDeviceDisplayWidget::isDunvelV3_left()
{
    const QString key = QStringLiteral("Direction");
    return !(Utilities::containsSettingsValue(key) && Utilities::settingsValue(key).toInt() == 1);
}
