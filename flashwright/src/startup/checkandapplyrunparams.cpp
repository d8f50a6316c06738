#include "checkandapplyrunparams.h"

namespace {

bool isHideWord(const QByteArray &argument)
{
    return QString::fromUtf8(argument).compare(QLatin1String("hide"), Qt::CaseInsensitive) == 0;
}

bool isModeWord(const QByteArray &argument, const char *word)
{
    return QString::fromLatin1(argument).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

checkAndApplyRunParams::checkAndApplyRunParams(const QList<QByteArray> &arguments)
{
    parse(arguments);
}

const QStringList &checkAndApplyRunParams::supportedLanguages()
{
    static const QStringList codes{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                   QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("it"),
                                   QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("pl"),
                                   QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("tr"),
                                   QStringLiteral("zh_CN"), QStringLiteral("zh_HK")};
    return codes;
}

QString checkAndApplyRunParams::normaliseLanguage(const QByteArray &argument)
{
    const QString text = QString::fromLatin1(argument).trimmed();
    for (const QString &code : supportedLanguages()) {
        if (code.compare(text, Qt::CaseInsensitive) == 0)
            return code;
    }
    return QString();
}

bool checkAndApplyRunParams::parseId(const QByteArray &argument, qint32 *value)
{
    const QString text = QString::fromLatin1(argument).trimmed();
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok, 10);
    if (!ok || number > 0xffff)
        return false;
    *value = static_cast<qint32>(number);
    return true;
}

bool checkAndApplyRunParams::isHiddenRequest(const QList<QByteArray> &arguments)
{
    return arguments.size() >= 2 && isHideWord(arguments.last());
}

void checkAndApplyRunParams::reject(const char *code, const char *message)
{
    errorCode = QString::fromLatin1(code);
    errorMessage = QString::fromLatin1(message);
}

void checkAndApplyRunParams::parse(const QList<QByteArray> &arguments)
{
    const qsizetype n = arguments.size();
    hidden = isHiddenRequest(arguments);
    bool hideMisplaced = false;
    for (qsizetype i = 1; i < n - 1; ++i)
        hideMisplaced = hideMisplaced || isHideWord(arguments.at(i));

    if (n == 0)
        return;
    const QByteArray &mode = arguments.first();
    if (isModeWord(mode, "LubrecUpDate")) {
        lubrecMode = true;
    } else if (isModeWord(mode, "TrevixUpDate")) {
        trevixMode = true;
        parseTrevix(arguments, hideMisplaced);
    } else if (isModeWord(mode, "DovrinUpDate")) {
        dovrinMode = true;
        parseDovrin(arguments, hideMisplaced);
    }
}

void checkAndApplyRunParams::parseTrevix(const QList<QByteArray> &arguments, bool hideMisplaced)
{
    const qsizetype n = arguments.size();
    if (n >= 2) {
        device = QString::fromUtf8(arguments.at(1));
        if (device.isEmpty())
            device = QString::fromLocal8Bit(arguments.at(1));
    }
    if (n < 2 || device.isEmpty())
        return reject("INVALID_ARGUMENT", "TrevixUpDate requires a device name.");
    if (hideMisplaced)
        return reject("INVALID_ARGUMENT", "hide must be the last TrevixUpDate argument.");
    if (n == 2)
        return;
    if (n == 3) {
        if (hidden)
            return;
        language = normaliseLanguage(arguments.at(2));
        if (!language.isEmpty())
            return;
        serial = QString::fromUtf8(arguments.at(2)).trimmed();
        if (serial.isEmpty())
            reject("INVALID_LANGUAGE", "TrevixUpDate trailing argument cannot be empty.");
        return;
    }
    if (n == 4) {
        serial = QString::fromUtf8(arguments.at(2)).trimmed();
        if (serial.isEmpty())
            return reject("INVALID_ARGUMENT", "TrevixUpDate serial number cannot be empty.");
        if (hidden)
            return;
        language = normaliseLanguage(arguments.at(3));
        if (language.isEmpty())
            reject("INVALID_LANGUAGE", "The last TrevixUpDate argument must be hide or a supported language code.");
        return;
    }
    reject("INVALID_ARGUMENT", "TrevixUpDate format is: device [serial] [hide|language].");
}

void checkAndApplyRunParams::parseDovrin(const QList<QByteArray> &arguments, bool hideMisplaced)
{
    const qsizetype n = arguments.size();
    if (n < 3 || !parseId(arguments.at(1), &pid) || !parseId(arguments.at(2), &vid))
        return reject("INVALID_VPID", "DovrinUpDate requires decimal PID and VID arguments.");
    if (hideMisplaced)
        return reject("INVALID_ARGUMENT", "hide must be the last DovrinUpDate argument.");
    if (n != 4 && n != 5)
        return reject("INVALID_ARGUMENT", "DovrinUpDate format is: PID VID serial [hide|language].");
    serial = QString::fromUtf8(arguments.at(3)).trimmed();
    if (serial.isEmpty() || isHideWord(arguments.at(3)))
        return reject("INVALID_ARGUMENT", "DovrinUpDate requires a device serial number.");
    if (n == 5 && !hidden) {
        language = normaliseLanguage(arguments.at(4));
        if (language.isEmpty())
            reject("INVALID_LANGUAGE", "The last DovrinUpDate argument must be hide or a supported language code.");
    }
}

QList<QByteArray> commandLineArguments(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}
