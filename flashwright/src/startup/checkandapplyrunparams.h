#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The parsed command line of Flashwright: which launch mode, the device it names and the
// hidden (status-line) mode. A non-empty errorCode rejects the whole command line.
// Arguments are given without the program name, as raw bytes, the way the application
// object leaves them after taking out its own options.
class checkAndApplyRunParams
{
public:
    explicit checkAndApplyRunParams(const QList<QByteArray> &arguments);

    bool lubrecMode = false;
    bool trevixMode = false;
    bool dovrinMode = false;
    bool hidden = false;
    QString device;
    QString serial;
    QString language;
    qint32 pid = -1;
    qint32 vid = -1;
    QString errorCode;
    QString errorMessage;

    // The fourteen language codes the command line accepts, in their own spelling.
    static const QStringList &supportedLanguages();
    // The list's spelling of a language argument (letter case and blanks ignored), or empty.
    static QString normaliseLanguage(const QByteArray &argument);
    // A decimal id 0..0xffff: digits only, no sign, prefix or inner blank.
    static bool parseId(const QByteArray &argument, qint32 *value);
    // Whether the last of several arguments asks for hidden mode (ASCII case ignored).
    static bool isHiddenRequest(const QList<QByteArray> &arguments);

private:
    void parse(const QList<QByteArray> &arguments);
    void parseTrevix(const QList<QByteArray> &arguments, bool hideMisplaced);
    void parseDovrin(const QList<QByteArray> &arguments, bool hideMisplaced);
    void reject(const char *code, const char *message);
};

// Collects argv[1..argc-1] as the parser takes them.
QList<QByteArray> commandLineArguments(int argc, char **argv);
