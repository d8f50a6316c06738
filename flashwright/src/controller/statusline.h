#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

// One hidden-mode status line: the payload with "protocol" 1 and "type" added last (they
// replace keys of the same name), compact JSON with sorted keys, and a line feed. An empty
// "serial" is left out.
namespace StatusLine {

QByteArray format(const QString &type, const QJsonObject &payload);

// Writes the bytes to standard output and flushes it. A reader that went away loses the
// line and nothing else: SIGPIPE is ignored from start-up on.
void writeToStandardOutput(const QByteArray &line);

using Sink = std::function<void(const QByteArray &)>;

} // namespace StatusLine
