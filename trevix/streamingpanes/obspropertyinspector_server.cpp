// The OBS server settings: the stored row, the connection window, the automatic connection
// and what the pane does as the connection comes and goes.
#include "streamingpanes/obspropertyinspector.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/qtaeshandler.h"
#include "kxlibrary/qtsqlite.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsactionids.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace OBSActionIds;

namespace {

const char *const kCreateTable = "CREATE TABLE IF NOT EXISTS OBSServerInfo(ServerHost TEXT, ServerPort INTEGER, "
                                 "ServerPassword TEXT, ConnectionAvailable INTEGER);";

// The port as the edits give it: 0 when it is not a number or does not fit 16 bits.
unsigned short portFromText(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok && value <= 65535 ? static_cast<unsigned short>(value) : 0;
}

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString OBSPropertyInspector::databasePath()
{
    // SQLite creates the file but not its folder, which a first start may not have yet.
    const QString folder = Utilities::getTrevixConfigPath();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/DataCache.db");
}

QJsonObject OBSPropertyInspector::getGlobalSettingsSQL()
{
    const QByteArray path = databasePath().toUtf8();
    QtSQLite sqlite;
    sqlite3_stmt *statement = sqlite.getSQLStmt(path.constData(), "SELECT * FROM OBSServerInfo");
    if (!statement)
        return {};
    QJsonObject row = sqlite.stmtToJson(statement);
    sqlite.releaseSQLStmt(statement);
    if (row.isEmpty())
        return {};
    // A value in the sealed form is opened; anything else is a password stored in clear by
    // an older version, used as it stands and sealed at the next save.
    const QString stored = row.value(QStringLiteral("ServerPassword")).toString();
    row.insert(QStringLiteral("ServerPassword"),
               QtAESHandler::isStoredForm(stored) ? QtAESHandler::openWithInstallationKey(stored) : stored);
    return row;
}

bool OBSPropertyInspector::setGlobalSettingsSQL(const QJsonObject &settings)
{
    const QString password = settings.value(QStringLiteral("ServerPassword")).toString();
    const QString sealed = password.isEmpty() ? QString() : QtAESHandler::sealWithInstallationKey(password);
    // A password that cannot be sealed (no key for it can be read or made) is neither stored
    // in clear nor stored empty: the row in force stays as it is.
    if (!password.isEmpty() && sealed.isEmpty())
        return false;
    const QVariantList values{settings.value(QStringLiteral("ServerHost")).toString(),
                              settings.value(QStringLiteral("ServerPort")).toInt(0), sealed,
                              settings.value(QStringLiteral("ConnectionAvailable")).toInt(0)};
    // One row, replaced as a whole: older rows (and the passwords they held) do not pile up.
    const QByteArray path = databasePath().toUtf8();
    QtSQLite sqlite;
    sqlite.executeSqlCmdBySetup(path.constData(), kCreateTable);
    sqlite.executeBoundStatementsInTransaction(
        path.constData(),
        {{QStringLiteral("DELETE FROM OBSServerInfo"), {}},
         {QStringLiteral("INSERT INTO OBSServerInfo(ServerHost, ServerPort, ServerPassword, ConnectionAvailable) "
                         "VALUES(?, ?, ?, ?)"),
          values}});
    return true;
}

bool OBSPropertyInspector::alreadySetServerInfo() const
{
    return m_serverSettings.value(QStringLiteral("ConnectionAvailable")).toInt(0) != 0;
}

void OBSPropertyInspector::startFromStoredSettings()
{
    {
        QtSQLite sqlite;
        sqlite.executeSqlCmdBySetup(databasePath().toUtf8().constData(), kCreateTable);
    }
    m_serverSettings = getGlobalSettingsSQL();
    m_client->setWebSocketServerHost(m_serverSettings.value(QStringLiteral("ServerHost")).toString());
    if (m_client->getWebSocketServerHost().isEmpty())
        m_client->setWebSocketServerHost(QStringLiteral("127.0.0.1"));
    m_client->setWebSocketServerPort(
        static_cast<unsigned short>(m_serverSettings.value(QStringLiteral("ServerPort")).toInt(0)));
    if (m_client->getWebSocketServerPort() == 0)
        m_client->setWebSocketServerPort(4455);
    m_client->setWebSocketServerPassword(m_serverSettings.value(QStringLiteral("ServerPassword")).toString());
    m_client->enableReconnect(alreadySetServerInfo());
    m_hostEdit->setText(m_client->getWebSocketServerHost());
    m_portEdit->setText(QString::number(m_client->getWebSocketServerPort()));
    m_passwordEdit->setText(m_client->getWebSocketServerPassword());
    QTimer::singleShot(0, this, [this] {
        if (alreadySetServerInfo())
            m_client->connectToOBSStudioWebSocketServer();
    });
}

void OBSPropertyInspector::buildConnectWindow()
{
    m_connectWindow = new QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint);
    m_connectWindow->setObjectName(QStringLiteral("obsConnectWindow"));
    m_connectWindow->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_connectWindow->setMinimumSize(400, 160);
    // As tall as its rows and the tip need: a tip of several lines (a failure and its reason, a
    // longer language) is never cut at the bottom.
    m_connectWindow->setMaximumWidth(400);
    m_connectWindow->setWindowTitle(LanguageUtilities::text("OBSStudioPluginTitle", QStringLiteral("OBS Studio Plugin")));
    m_connectWindow->setStyleSheet(QStringLiteral(
        "QWidget#obsConnectWindow { background-color: rgb(45, 45, 45); }"
        "QLineEdit { color: rgb(255, 255, 255); background-color: rgb(45, 45, 45); border: 1px solid rgb(122, 122, 122); }"
        "QPushButton { background-color: rgb(45, 45, 45); color: rgb(255, 255, 255); border: 1px solid rgb(122, 122, "
        "122); border-radius: 5px; padding: 5px; outline: none; }"
        "QPushButton:hover { background-color: rgb(60, 60, 60); }"
        "QLabel { color: rgb(255, 255, 255); }"));
    const QSize captionSize = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO") ? QSize(85, 24)
                                                                                               : QSize(80, 24);
    auto *layout = new QVBoxLayout(m_connectWindow);
    const auto addRow = [&](const char *key, const QString &defaultText, const QString &pattern,
                            const QString &name) {
        auto *row = new QHBoxLayout;
        auto *caption = new QLabel(LanguageUtilities::text(key, defaultText), m_connectWindow);
        // The width is fixed, the height is not: a caption that wraps in another language
        // ("Server Password") keeps its second line instead of losing it below the row.
        caption->setFixedWidth(captionSize.width());
        caption->setMinimumHeight(captionSize.height());
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setWordWrap(true);
        auto *edit = new QLineEdit(m_connectWindow);
        edit->setObjectName(name);
        edit->setFixedHeight(24);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        row->addWidget(caption);
        row->addWidget(edit);
        layout->addLayout(row);
        return edit;
    };
    m_hostEdit = addRow("ServerIP", QStringLiteral("服务器IP"),
                        QStringLiteral("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?["
                                       "0-9][0-9]?)\\b"),
                        QStringLiteral("obsHostEdit"));
    m_portEdit = addRow("ServerPort", QStringLiteral("服务器端口"),
                        QStringLiteral("^([1-9][0-9]|[1-9][0-9]{2}|[1-9][0-9]{3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{"
                                       "2}|655[0-2][0-9]|6553[0-5])$"),
                        QStringLiteral("obsPortEdit"));
    m_passwordEdit = addRow("ServerPassword", QStringLiteral("服务器密码"), QStringLiteral("[^\\x{4E00}-\\x{9FA5}]{32}"),
                            QStringLiteral("obsPasswordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    const auto centred = [&](QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(button);
        row->addStretch();
        button->setMinimumHeight(28);
        layout->addLayout(row);
    };
    m_connectButton = new QPushButton(LanguageUtilities::text("ConnectToOBS", QStringLiteral("连接")), m_connectWindow);
    m_connectButton->setObjectName(QStringLiteral("obsConnectButton"));
    m_connectButton->setToolTip(LanguageUtilities::text("ConnectWithOBSToolTips", QStringLiteral("与 OBS Studio 建立连接")));
    centred(m_connectButton);
    m_resetButton = new QPushButton(LanguageUtilities::text("ResetConnect", QStringLiteral("重置连接")), m_connectWindow);
    m_resetButton->setObjectName(QStringLiteral("obsResetButton"));
    m_resetButton->setToolTip(LanguageUtilities::text(
        "ResetConnectToolTips", QStringLiteral("插件将不再与 OBS Studio 通信，并将要求新的配置")));
    centred(m_resetButton);
    m_tipLabel = new QLabel(LanguageUtilities::text("ServerToolTips", QStringLiteral("请输入正确的服务器信息")),
                            m_connectWindow);
    m_tipLabel->setObjectName(QStringLiteral("obsTipLabel"));
    m_tipLabel->setMinimumHeight(24);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->hide();
    layout->addWidget(m_tipLabel);
    layout->addStretch();

    connect(m_hostEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_client->setWebSocketServerHost(text);
    });
    connect(m_portEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_client->setWebSocketServerPort(portFromText(text));
    });
    connect(m_passwordEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_client->setWebSocketServerPassword(text);
    });
    connect(m_connectButton, &QPushButton::clicked, this, &OBSPropertyInspector::onConnectClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &OBSPropertyInspector::onResetClicked);
}

void OBSPropertyInspector::showTip(const QString &text)
{
    m_tipLabel->setText(text);
    m_tipLabel->show();
    fitConnectWindow();
}

// adjustSize would wrap the tip for the window's wider size hint and then cut the window to
// its maximum width, where the tip needs more lines: the height is taken for the width the
// window really gets.
void OBSPropertyInspector::fitConnectWindow()
{
    QLayout *layout = m_connectWindow->layout();
    if (!layout)
        return;
    layout->activate();
    const int width = qBound(m_connectWindow->minimumWidth(), layout->totalSizeHint().width(),
                             m_connectWindow->maximumWidth());
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalSizeHint().height();
    m_connectWindow->resize(width, qMax(height, m_connectWindow->minimumHeight()));
}

void OBSPropertyInspector::onConnectClicked()
{
    if (m_hostEdit->text().isEmpty()) {
        showTip(LanguageUtilities::text("ServerIPToolTips", QStringLiteral("WebSocket服务器地址不能为空！")));
        return;
    }
    if (m_portEdit->text().isEmpty()) {
        showTip(LanguageUtilities::text("ServerPortToolTips", QStringLiteral("WebSocket服务器端口不能为空！")));
        return;
    }
    m_tipLabel->hide();
    m_client->setWebSocketServerHost(m_hostEdit->text());
    m_client->setWebSocketServerPort(portFromText(m_portEdit->text()));
    m_client->setWebSocketServerPassword(m_passwordEdit->text());
    if (m_client->isConnected()) {
        // The user's disconnection holds for this run: without this the reconnect flag would
        // connect again a few seconds later. The stored settings stay as they are.
        m_client->enableReconnect(false);
        m_client->disconnectFromOBSStudioWebSocketServer();
    } else {
        // obs-websocket speaks plain ws://: the password's proof and every request travel
        // unencrypted, which is only harmless on this machine.
        if (!isLoopbackHost(m_hostEdit->text()))
            showTip(LanguageUtilities::text(
                "OBSUnencryptedConnectionWarning",
                QStringLiteral("The connection to OBS Studio is not encrypted: use it only on a network you trust.")));
        m_client->connectToOBSStudioWebSocketServer();
    }
    fitConnectWindow();
}

void OBSPropertyInspector::onResetClicked()
{
    m_hostEdit->setText(QStringLiteral("127.0.0.1"));
    m_portEdit->setText(QStringLiteral("4455"));
    m_passwordEdit->clear();
    m_client->enableReconnect(false);
    if (m_client->isConnected())
        m_client->disconnectFromOBSStudioWebSocketServer();
    m_client->setWebSocketServerHost(m_hostEdit->text());
    m_client->setWebSocketServerPort(portFromText(m_portEdit->text()));
    m_client->setWebSocketServerPassword(m_passwordEdit->text());
    storeServerSettings(m_hostEdit->text(), portFromText(m_portEdit->text()), m_passwordEdit->text(), false);
}

void OBSPropertyInspector::storeServerSettings(const QString &host, unsigned short port, const QString &password,
                                               bool connectionAvailable)
{
    QJsonObject settings = m_serverSettings;
    settings.insert(QStringLiteral("ServerHost"), host);
    settings.insert(QStringLiteral("ServerPort"), port);
    settings.insert(QStringLiteral("ServerPassword"), password);
    settings.insert(QStringLiteral("ConnectionAvailable"), connectionAvailable ? 1 : 0);
    if (setGlobalSettingsSQL(settings)) {
        m_serverSettings = settings;
        m_tipLabel->hide();
    } else {
        // The field keeps what was typed; the next start uses the settings stored before.
        showTip(LanguageUtilities::text("OBSPasswordCannotBeSealed",
                                        "This password cannot be stored: the file that locks passwords on this "
                                        "computer cannot be read or made. The server settings stored before are "
                                        "kept."));
    }
    fitConnectWindow();
}

void OBSPropertyInspector::showConnectInformation()
{
    m_connectWindow->show();
    m_connectWindow->activateWindow();
    m_connectWindow->raise();
    QTimer::singleShot(100, this, [this] {
        m_connectWindow->activateWindow();
        m_connectWindow->raise();
    });
}

void OBSPropertyInspector::onHelloFinished()
{
    storeServerSettings(m_client->getWebSocketServerHost(), m_client->getWebSocketServerPort(),
                        m_client->getWebSocketServerPassword(), true);
    m_client->enableReconnect(true);
    const QString empty;
    m_client->getVersion(empty);
    m_client->getRecordDirectory(empty);
    m_client->getStreamStatus(empty);
    m_client->getRecordStatus(empty);
    m_client->getReplayBufferStatus(empty);
    m_client->getVirtualCamStatus(empty);
    m_client->getStudioModeEnabled(empty);
    m_client->getSceneCollectionList(empty);
    m_client->getSceneList(empty);
    m_client->getInputList(QString(), empty);
    m_client->getGroupList(empty);
    m_client->getInputKindList(false, empty);
    m_client->getTransitionKindList(empty);
    m_client->getSceneTransitionList(empty);
    m_client->getCurrentSceneTransition(empty);
}

void OBSPropertyInspector::onConnectStateChanged(bool isConnected)
{
    m_connected = isConnected;
    if (isConnected) {
        m_connectButton->setText(LanguageUtilities::text("DisconnectFromOBS", QStringLiteral("断开连接")));
        m_connectButton->setToolTip(
            LanguageUtilities::text("DisconnectFromOBSToolTips", QStringLiteral("断开与 OBS Studio 的连接")));
        m_connectStatusLabel->setText(LanguageUtilities::text("ConnectWithOBS", QStringLiteral("已与 OBS Studio 建立连接")));
        m_listsArea->show();
    } else {
        m_connectButton->setText(LanguageUtilities::text("ConnectToOBS", QStringLiteral("连接")));
        m_connectButton->setToolTip(
            LanguageUtilities::text("ConnectWithOBSToolTips", QStringLiteral("与 OBS Studio 建立连接")));
        m_connectStatusLabel->setText(
            LanguageUtilities::text("NotConnectWithOBS", QStringLiteral("未与 OBS Studio 建立连接")));
        m_listsArea->hide();
        // Answers to requests of the lost connection never come: forget what was asked.
        m_pendingRequests.clear();
        m_inputsListed = false;
        QStringList contexts;
        {
            QMutexLocker locker(&m_listMutex);
            for (const VisibleKey &key : std::as_const(m_visibleKeys)) {
                if (key.actionId == kRecord || key.actionId == kStream || key.actionId == kVirtualCamera
                    || key.actionId == kStudioMode)
                    contexts << key.context;
            }
        }
        for (const QString &context : std::as_const(contexts))
            emit sigSetState(context, 1);
    }
    markMissingPicks();
    emit sigConnectionStateChanges(isConnected);
}

void OBSPropertyInspector::onError(const QString &errorString)
{
    showTip(errorString);
    // The pane says why there is no connection, not only that there is none.
    if (!m_connected)
        m_connectStatusLabel->setText(errorString);
}

void OBSPropertyInspector::onRequestFailed(const QString &requestId, const QString &, int, const QString &)
{
    // A refused request gets no answer signal, so its pending entry would stay for ever.
    m_pendingRequests.remove(requestId);
}
