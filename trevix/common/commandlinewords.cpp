#include "commandlinewords.h"

namespace CommandLineWords {

QStringList split(const QString &commandLine, Rule rule)
{
    const bool escapesInQuotes = rule == Rule::DesktopEntry;
    const auto separates = [rule](QChar c) {
        return rule == Rule::DesktopEntry ? c.isSpace() : c == QLatin1Char(' ') || c == QLatin1Char('\t');
    };
    QStringList words;
    QString current;
    bool quoted = false;
    // Whether a word has begun, so that "" counts as a word of its own.
    bool started = false;
    for (int i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (quoted && escapesInQuotes && c == QLatin1Char('\\') && i + 1 < commandLine.size()) {
            current += commandLine.at(++i);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (!quoted && separates(c)) {
            if (started)
                words << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        words << current;
    return words;
}

} // namespace CommandLineWords
