#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace BuiltinAic {

// The error of the built-in ArtInChip burn: one message text, kept in UTF-8. The public
// burn, reset and probe operations catch it and turn it into a result code.
class UpgradeError : public std::exception
{
public:
    explicit UpgradeError(const QString &message) : m_message(message.toUtf8()) {}
    const char *what() const noexcept override { return m_message.constData(); }
    QString text() const { return QString::fromUtf8(m_message); }

private:
    QByteArray m_message;
};

}
