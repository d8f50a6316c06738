#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QWebSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "pluginserver/plugincontextlookup.h"
#include "testenvironment.h"

// Runs the event loop until the condition holds or five seconds have passed.
inline bool waitUntil(const std::function<bool()> &condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Copies the files of a fixture folder (not its sub-folders) into a new folder.
inline bool copyFolderFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files);
    if (files.isEmpty())
        return false;
    for (const QFileInfo &entry : files) {
        if (!QFile::copy(entry.absoluteFilePath(), to + QLatin1Char('/') + entry.fileName()))
            return false;
    }
    return true;
}

// A key as the server's events take it, built member by member so that a case shows what it
// sets: EventKey(action, context).on(model, serial).at(2, 1).withController("Knob").
struct EventKey : PluginEventContext
{
    EventKey(const QString &action, const QString &placedContext)
    {
        actionUUID = action;
        context = placedContext;
    }
    EventKey &on(const QString &model, const QString &serial)
    {
        modelKey = model;
        serialNumber = serial;
        return *this;
    }
    EventKey &withController(const QString &name)
    {
        controller = name;
        return *this;
    }
    EventKey &at(int keyColumn, int keyRow)
    {
        column = keyColumn;
        row = keyRow;
        return *this;
    }
    EventKey &withSettings(const QJsonObject &values)
    {
        settings = values;
        return *this;
    }
    EventKey &withState(int value)
    {
        state = value;
        return *this;
    }
    EventKey &inMultiAction(bool value = true)
    {
        isInMultiAction = value;
        return *this;
    }
    EventKey &sized(int itemWidth, int itemHeight)
    {
        width = itemWidth;
        height = itemHeight;
        return *this;
    }
};

// A real WebSocket client on the loopback interface that keeps every frame it receives.
class TestClient
{
public:
    TestClient()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) { frames << text; });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray &bytes) { frames << QString::fromUtf8(bytes); });
        QObject::connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), [this] { failed = true; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { failed = true; });
    }

    bool connectTo(quint16 port, const QString &origin = QString())
    {
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        if (!origin.isEmpty())
            request.setRawHeader("Origin", origin.toUtf8());
        failed = false;
        socket.open(request);
        waitUntil([this] { return failed || socket.state() == QAbstractSocket::ConnectedState; });
        return socket.state() == QAbstractSocket::ConnectedState;
    }

    void send(const QJsonObject &frame)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    bool waitForFrames(int count) { return waitUntil([this, count] { return frames.size() >= count; }); }

    QJsonObject frameAt(int index) const { return QJsonDocument::fromJson(frames.at(index).toUtf8()).object(); }

    QWebSocket socket;
    QStringList frames;
    bool failed = false;
};

// The frames of one event a client received, in order.
inline QList<QJsonObject> framesOf(const TestClient &client, const QString &event)
{
    QList<QJsonObject> found;
    for (int index = 0; index < client.frames.size(); ++index) {
        const QJsonObject frame = client.frameAt(index);
        if (frame.value(QStringLiteral("event")) == event)
            found << frame;
    }
    return found;
}

// Answers the sender check from a table of placed actions and the inspector pane's state.
class FakeContextLookup : public PluginContextLookup
{
public:
    QString actionUUIDOfContext(const QString &context) const override { return actions.value(context); }
    QString shownInspectorRegistrationId() const override { return shownId; }
    QString shownInspectorContext() const override { return shownContext; }

    QHash<QString, QString> actions;
    QString shownId;
    QString shownContext;
};

// A fresh plug-in manager and server (on a free loopback port) for every test.
class PluginServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        KXPluginManager::allowNewInstance();
        manager = KXPluginManager::instance();
        KXPluginServer::setInstancePort(0);
        server = KXPluginServer::instance();
        ASSERT_TRUE(server->isListening());
        server->setContextLookup(&lookup);
        server->setUrlOpener([this](const QString &url) { openedUrls << url; });
    }

    void TearDown() override
    {
        KXPluginServer::release();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
        QCoreApplication::processEvents();
    }

    // Writes a plug-in folder into the installed plug-ins folder and makes its manifest known.
    QString installPlugin(const QString &folderName, const QJsonObject &manifest)
    {
        const QString folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + folderName;
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        TestEnvironment::writeFile(folder + QStringLiteral("/plugin.js"), "// started by the tests themselves\n");
        manager->registerManifest(folder, manifest);
        return QDir(folder).absolutePath();
    }

    // A process standing in for a plug-in's code: the server admits a registration only
    // while the process started under the id runs. The manager's stop sequence ends it.
    static QProcess *startStandInProcess()
    {
        auto *process = new QProcess;
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QStringLiteral("sleep"), {QStringLiteral("600")});
        process->waitForStarted();
        return process;
    }

    // The record a launch would make for the plug-in folder; returns its registration id.
    QString recordRunningPlugin(const QString &folder)
    {
        PluginCode record;
        record.process = startStandInProcess();
        record.pluginUUID = manager->getPluginUUID();
        record.pluginName = QDir(folder).dirName();
        record.pluginPath = folder;
        record.codePath = folder + QStringLiteral("/plugin.js");
        manager->setPluginCode(record.pluginUUID, record);
        return record.pluginUUID;
    }

    // A connected client registered under the id (as plug-in or inspector page).
    std::unique_ptr<TestClient> registeredClient(const QString &id, bool inspector = false)
    {
        auto client = std::make_unique<TestClient>();
        EXPECT_TRUE(client->connectTo(server->getServerPort()));
        client->send({{QStringLiteral("event"),
                       inspector ? QStringLiteral("registerPropertyInspector") : QStringLiteral("registerPlugin")},
                      {QStringLiteral("uuid"), id}});
        EXPECT_TRUE(waitUntil([&] { return manager->getPluginCode(id).webSocket != nullptr; }));
        return client;
    }

    static QJsonObject manifestWithActions(const QStringList &actionUUIDs, const QJsonObject &extra = {})
    {
        QJsonArray actions;
        for (const QString &uuid : actionUUIDs)
            actions.append(QJsonObject{{QStringLiteral("UUID"), uuid}, {QStringLiteral("Name"), uuid}});
        QJsonObject manifest{{QStringLiteral("Actions"), actions},
                             {QStringLiteral("CodePath"), QStringLiteral("plugin.js")},
                             {QStringLiteral("Name"), QStringLiteral("Test plug-in")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            manifest.insert(it.key(), it.value());
        return manifest;
    }

    KXPluginManager *manager = nullptr;
    KXPluginServer *server = nullptr;
    FakeContextLookup lookup;
    QStringList openedUrls;
};
