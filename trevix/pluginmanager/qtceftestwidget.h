#pragma once

#include <QObject>
#include <QVariantList>
#include <QWidget>

class QtCefViewWidget;

// The object a page reaches as "CallBridge" over the web channel.
class CallBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void invokeMethod(const QString &method, const QVariantList &arguments) { emit sigInvokeMethod(method, arguments); }
    // A query the native side answers; the answer comes back through sigQueryResponse.
    void query(int queryId, const QString &request) { emit sigQuery(queryId, request); }
    void reportJavascriptResult(const QString &context, const QVariant &result) { emit sigJavascriptResult(context, result); }

signals:
    void sigInvokeMethod(const QString &method, const QVariantList &arguments);
    void sigQuery(int queryId, const QString &request);
    void sigQueryResponse(int queryId, bool success, const QString &response, int errorCode);
    void sigJavascriptResult(const QString &context, const QVariant &result);
};

// A debug page: hosts one view and shows what the page sends to the native side.
class QtCefTestWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QtCefTestWidget(QWidget *parent = nullptr);

    void createCefViewWidget(const QString &url);
    QtCefViewWidget *view() const { return m_view; }
    CallBridge *bridge() const { return m_bridge; }

    // The texts the slots show (also used by tests).
    static QString invokeMethodText(qint64 frameId, const QString &method, const QVariantList &arguments);

public slots:
    void onInvokeMethod(int browserId, qint64 frameId, const QString &method, const QVariantList &arguments);
    void onQCefQueryRequest(int browserId, qint64 frameId, int queryId, const QString &request);
    void onJavascriptResult(int browserId, qint64 frameId, const QString &context, const QVariant &result);
    void onLoadingStateChanged() {}
    void onLoadStart() {}
    void onLoadEnd() {}
    void onLoadError() {}

private:
    QtCefViewWidget *m_view = nullptr;
    CallBridge *m_bridge = nullptr;
};
