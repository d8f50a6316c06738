#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

// The places of the two live-streaming panes the property inspector hosts. The streaming
// integration brings the real panes as subclasses; until then these hold the place, keep
// the inspector's relays connected and do nothing.
class KXObsPaneHost : public QWidget
{
    Q_OBJECT

public:
    explicit KXObsPaneHost(QWidget *parent = nullptr);

    virtual void updatePropertyInspectorDisplay(const QString &actionUUID, const QString &context,
                                                const QJsonObject &settings);
    // Whether OBS server information was saved; without it showing an OBS action opens
    // the connection window.
    virtual bool alreadySetServerInfo() const { return true; }
    virtual void showConnectInformation() {}

    // Made by the inspector at construction; a factory set before that replaces the place.
    static std::function<KXObsPaneHost *(QWidget *parent)> &factory();

public slots:
    virtual void keyDown(const QString &actionUUID, const QJsonObject &settings, bool isInMultiAction);
    virtual void keyUp(const QString &actionUUID, const QJsonObject &settings, bool isInMultiAction);
    virtual void willAppear(const QString &actionUUID, const QString &context, const QJsonObject &settings);
    virtual void willDisappear(const QString &actionUUID, const QString &context);

signals:
    void sigSetSettings(const QString &context, const QJsonObject &settings);
    void sigSetState(const QString &context, int state);
    // The key of that context shows its warning mark: what it asked for cannot be done.
    void sigShowAlert(const QString &context);
};

class KXYouTubePaneHost : public QWidget
{
    Q_OBJECT

public:
    explicit KXYouTubePaneHost(QWidget *parent = nullptr);

    virtual void doOAuth() {}
    virtual void setChatMessage(const QString &message, int length);
    virtual void showChatMessageWidget() {}
    virtual void showViewersCountsWidget() {}
    virtual void sendChatMessage(const QString &message);
    virtual void showViewersCounts() {}

    static std::function<KXYouTubePaneHost *(QWidget *parent)> &factory();

signals:
    void chatMessageChanged(const QString &message);
    void viewersCountsChanged(const QString &count);
};
