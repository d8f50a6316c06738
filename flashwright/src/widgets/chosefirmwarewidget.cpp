#include "chosefirmwarewidget.h"

#include "os/answerlimit.h"

#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

QString ChosefirmwareWidget::defaultListAddress()
{
    return QStringLiteral("https://download.trevix.example/Trevix/firmware/firmware-version-check-test.json");
}

QString ChosefirmwareWidget::listAddressSetting()
{
    return QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"))
        .value(QStringLiteral("firmwareChooserUrl"), defaultListAddress())
        .toString();
}

ChosefirmwareWidget::ChosefirmwareWidget(QWidget *parent, const QString &listAddress, int listTimeoutMs)
    : QWidget(parent)
{
    connect(this, &ChosefirmwareWidget::sigSetHide, this, &ChosefirmwareWidget::onSetHide);
    setWindowTitle(QStringLiteral("Choose your device"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    setFixedSize(200, 270);

    const QMap<QString, QString> list = GetFirmwareJson(listAddress, listTimeoutMs);
    auto *buttons = new QVBoxLayout;
    for (auto it = list.constBegin(); it != list.constEnd(); ++it) {
        const QString name = it.key();
        names.append(name);
        auto *button = new QPushButton(name);
        connect(button, &QPushButton::clicked, this, [this, name] { choose(name); });
        buttons->addWidget(button);
    }
    auto *content = new QWidget;
    content->setLayout(buttons);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
}

QMap<QString, QString> ChosefirmwareWidget::GetFirmwareJson(const QString &address, int timeoutMs)
{
    QMap<QString, QString> result;
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    AnswerLimit::watch(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out covers a server that stays silent; this one a slow trickle.
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec();

    if (AnswerLimit::exceeded(reply)) {
        qWarning().noquote() << AnswerLimit::refusal(AnswerLimit::kDocumentBytes);
        reply->deleteLater();
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Request error:" << reply->errorString();
        reply->deleteLater();
        return result;
    }
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull() || !document.isObject()) {
        qDebug() << "Parsing the JSON failed";
        return result;
    }
    const QJsonObject current = document.object().value(QStringLiteral("CurrentVersion")).toObject();
    for (auto it = current.begin(); it != current.end(); ++it) {
        const QJsonObject node = it.value().toObject();
        if (node.contains(QStringLiteral("variants")))
            continue;
        result.insert(it.key(), node.value(QStringLiteral("downloadURL")).toString());
    }
    qDebug() << "Device names and their download addresses:";
    for (auto it = result.constBegin(); it != result.constEnd(); ++it)
        qDebug() << "Device name:" << it.key() << " -> download address:" << it.value();
    return result;
}

void ChosefirmwareWidget::onSetHide(bool hide)
{
    if (hide)
        QWidget::hide();
    else
        show();
}

void ChosefirmwareWidget::choose(const QString &name)
{
    chosen = name;
    qDebug() << "Firmware chosen:" << chosen;
    hide();
    emit close();
}

void ChosefirmwareWidget::closeEvent(QCloseEvent *event)
{
    emit close();
    QWidget::closeEvent(event);
}
