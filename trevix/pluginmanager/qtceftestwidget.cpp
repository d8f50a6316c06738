/*
 * Shows in message boxes what a page sends through the bridge object. The constructor makes the
 * bridge and connects its signals to the slots; createCefViewWidget() then registers that same
 * bridge with each view it makes. Queries are also answered, through the bridge's
 * sigQueryResponse.
 */
#include "qtceftestwidget.h"

#include "pluginmanager/qtcefviewwidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QVBoxLayout>

QtCefTestWidget::QtCefTestWidget(QWidget *parent) : QWidget(parent)
{
    new QVBoxLayout(this);
    resize(800, 600);
    m_bridge = new CallBridge(this);
    // The bridge's signals carry no browser or frame id, so the lambdas pass 0 for both and a
    // page's call is shown as "Frame: 0".
    connect(m_bridge, &CallBridge::sigInvokeMethod, this,
            [this](const QString &method, const QVariantList &arguments) { onInvokeMethod(0, 0, method, arguments); });
    connect(m_bridge, &CallBridge::sigQuery, this,
            [this](int queryId, const QString &request) { onQCefQueryRequest(0, 0, queryId, request); });
    connect(m_bridge, &CallBridge::sigJavascriptResult, this,
            [this](const QString &context, const QVariant &result) { onJavascriptResult(0, 0, context, result); });
}

void QtCefTestWidget::createCefViewWidget(const QString &url)
{
    // The old view is deleted only when control returns to the event loop. The bridge belongs to
    // this widget, so it outlives the view and serves the next one.
    if (m_view)
        m_view->deleteLater();
    m_view = new QtCefViewWidget(url, nullptr, this);
    m_view->setBridgeObject(QStringLiteral("CallBridge"), m_bridge);
    layout()->addWidget(m_view);
}

QString QtCefTestWidget::invokeMethodText(qint64 frameId, const QString &method, const QVariantList &arguments)
{
    QString text = QStringLiteral("================== Current Thread: QT_UI ==================\r\n"
                                  "Frame: %1\r\nMethod: %2\r\nArguments:\r\n")
                       .arg(frameId)
                       .arg(method);
    // The index is filled in first, then both strings in one pass, so a "%3" inside a value is
    // left alone. A bool true at index 0 gives "0 Type:bool, Value:true". A nested list or map has
    // an empty toString(); its content appears only in the JSON below.
    for (int i = 0; i < arguments.size(); ++i)
        text += QStringLiteral("%1 Type:%2, Value:%3\r\n")
                    .arg(i)
                    .arg(QString::fromLatin1(arguments.at(i).typeName()), arguments.at(i).toString());
    text += QStringLiteral("\r\nArguments List in JSON format:\r\n%1")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Indented)));
    return text;
}

void QtCefTestWidget::onInvokeMethod(int, qint64 frameId, const QString &method, const QVariantList &arguments)
{
    if (method != QLatin1String("TestMethod"))
        return;
    QMessageBox::information(window(), QStringLiteral("QCef InvokeMethod Notify"),
                             invokeMethodText(frameId, method, arguments), QMessageBox::Ok);
}

void QtCefTestWidget::onQCefQueryRequest(int, qint64, int queryId, const QString &request)
{
    QMessageBox::information(window(), QStringLiteral("QCef Query Request"),
                             QStringLiteral("Current Thread: QT_UI\r\nQuery: %1").arg(request), QMessageBox::Ok);
    // Sent only after the modal box above is closed, so the page waits for the user. A request
    // "abc" is answered with "ABC".
    emit m_bridge->sigQueryResponse(queryId, true, request.toUpper(), 0);
}

void QtCefTestWidget::onJavascriptResult(int, qint64, const QString &context, const QVariant &result)
{
    const QJsonDocument document = QJsonDocument::fromVariant(result);
    QMessageBox::information(window(), QStringLiteral("Javascript result notification"),
                             QStringLiteral("Context: %1\r\nResult in JSON format:\r\n%2")
                                 .arg(context, QString::fromUtf8(document.toJson(QJsonDocument::Indented))));
}
