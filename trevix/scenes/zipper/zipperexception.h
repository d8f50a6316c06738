#pragma once

#include <QString>

#include <exception>
#include <string>

// The one failure of the zip helpers: an English message, returned by what().
class ZipperException : public std::exception
{
public:
    explicit ZipperException(const QString &message) : m_message(message.toStdString()) {}
    ~ZipperException() override = default;
    const char *what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};
