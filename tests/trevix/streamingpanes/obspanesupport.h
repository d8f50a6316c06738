#pragma once

// Connects the OBS pane through its connection window as a user would: host, port and
// password typed, then the connect button; true once the client is identified.
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obspropertyinspector.h"
#include "testenvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

inline bool connectOBSPaneThroughWindow(OBSPropertyInspector &inspector, quint16 port, const QString &password)
{
    QWidget *window = inspector.connectionWindow();
    const struct
    {
        const char *name;
        QString text;
    } fields[] = {{"obsHostEdit", QStringLiteral("127.0.0.1")}, {"obsPortEdit", QString::number(port)}, {"obsPasswordEdit", password}};
    for (const auto &field : fields) {
        auto *edit = window->findChild<QLineEdit *>(field.name);
        edit->clear();
        QTest::keyClicks(edit, field.text);
    }
    QSignalSpy hello(inspector.client(), &OBSWebSocketClient::sigHelloFinished);
    QTest::mouseClick(window->findChild<QPushButton *>("obsConnectButton"), Qt::LeftButton);
    return TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 30000);
}
