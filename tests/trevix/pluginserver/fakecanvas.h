#pragma once

#include <QList>
#include <QStringList>

#include "pluginserver/kxpluginserver.h"
#include "keys/pluginkeyview.h"

// A key that holds one action and sends its events through the real server, as the key
// label does; it also records which of its operations the loops called.
class FakeKey : public PluginEventKey
{
public:
    FakeKey(QString action, QString context, QString model, QString serial, int column, int row)
        : action(std::move(action)), context(std::move(context)), model(std::move(model)),
          serial(std::move(serial)), column(column), row(row)
    {
    }

    bool haveAction() const override { return !action.isEmpty(); }
    QString getActionUUID() const override { return action; }
    QString getContext() const override { return context; }
    QString getPropertyInspectorContext() const override { return inspectorContext; }
    QString getCurrentDeviceUUID() const override { return model; }
    QString getThisSerialNumber() const override { return serial; }
    QJsonObject getSettings(int) const override { return settings; }
    int getState(int) const override { return state; }
    int getColumn() const override { return column; }
    int getRow() const override { return row; }
    bool isInMultiAction() const override { return false; }
    QString getController() const override { return QStringLiteral("Keypad"); }
    int getTouchbarWidth() const override { return 0; }
    int getTouchbarHeight() const override { return 0; }

    void willAppear() override
    {
        calls << QStringLiteral("willAppear");
        KXPluginServer::instance()->willAppear(pluginEventContext());
    }
    void titleParametersDidChange() override
    {
        calls << QStringLiteral("titleParametersDidChange");
        PluginTitleParameters title;
        title.title = QStringLiteral("T");
        title.fontFamily = QStringLiteral("DejaVu Sans");
        title.fontSize = 9;
        title.alignment = QStringLiteral("bottom");
        title.color = QStringLiteral("#ffffff");
        KXPluginServer::instance()->titleParametersDidChange(pluginEventContext(), title);
    }
    void willAppearMultiActionItems(const QStringList &list) override { calls << "items " + list.join(','); }
    void titleParametersDidChangeMultiActionItems(const QStringList &list) override { calls << "titles " + list.join(','); }
    void propertyInspectorDidAppear() override { calls << QStringLiteral("inspectorAppeared"); }
    void propertyInspectorDidDisappear() override { calls << QStringLiteral("inspectorDisappeared"); }
    void announceWillAppearForPrivatePluginAction(const QString &, const QString &, const QJsonObject &) override
    {
        calls << QStringLiteral("announced");
    }

    void press()
    {
        KXPluginServer::instance()->keyDown(pluginEventContext());
    }
    void release()
    {
        KXPluginServer::instance()->keyUp(pluginEventContext());
    }

    QString action;
    QString context;
    QString model;
    QString serial;
    int column;
    int row;
    int state = 0;
    QString inspectorContext;
    QJsonObject settings;
    QStringList calls;
};

class FakeView : public PluginEventView
{
public:
    FakeView(QString model, QString serial) : model(std::move(model)), serial(std::move(serial)) {}
    QString getCurrentDeviceUUID() const override { return model; }
    QString getCurrentDeviceSerialNumber() const override { return serial; }
    bool isDeviceOpen() const override { return open; }
    QList<PluginEventKey *> getActionCanvasLabelList() const override { return keys; }

    QString model;
    QString serial;
    bool open = true;
    QList<PluginEventKey *> keys;
};

class FakeCanvas : public PluginCanvasViews
{
public:
    QList<PluginEventView *> deviceViews() const override { return views; }
    PluginEventView *currentDeviceView() const override { return current; }
    QList<PluginLampDevice> lampDevices() const override { return lamps; }

    QList<PluginEventView *> views;
    PluginEventView *current = nullptr;
    QList<PluginLampDevice> lamps;
};
