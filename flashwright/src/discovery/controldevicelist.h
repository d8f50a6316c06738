#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// ControlDevList.json: which models the default launch mode offers. Read afresh on every
// question; a missing or broken file switches every model off.
class ControlDeviceList
{
public:
    using Log = std::function<void(const QString &)>;

    ControlDeviceList(QString path, Log log);

    // FindDevForJson: the first entry whose "id" equals the model decides by its "is_on".
    bool isModelOn(const QString &model) const;
    bool parseDevices(const QByteArray &json, const QString &model) const;

private:
    QString m_path;
    Log m_log;
};
