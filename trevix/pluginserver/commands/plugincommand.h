#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWebSocket>

// One frame received from a socket, with the members every command reads. Every member
// that is missing or of another type reads as empty.
struct PluginCommand
{
    QPointer<QWebSocket> sender;
    QString text;        // the frame as received
    QJsonObject frame;   // its object, empty when the text is not a JSON object
    QString action;
    QString event;
    QString context;
    QString device;
    QJsonObject payload;

    static PluginCommand parse(const QPointer<QWebSocket> &sender, const QString &text);
};
