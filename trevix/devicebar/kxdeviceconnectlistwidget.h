#pragma once

#include <QStringList>
#include <QWidget>

// The connected-device chooser of the top bar: one entry per connected device, labelled
// "<display name>_<last four characters of the serial number>". Choosing one asks the scene
// bar to show that device. The chooser's own look and menu come with the device bar; this
// holds the list and the signals the main window wires.
class KXDeviceConnectListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXDeviceConnectListWidget(QWidget *parent = nullptr);

    QStringList &getDeviceconnectlist() { return m_labels; }
    QString currentDeviceName() const { return m_current; }

public slots:
    void appendDevice(const QString &label, const QString &serialNumber);
    void removeDevice(const QString &label, const QString &serialNumber);
    void updateCurrentDeviceStyle(const QString &deviceName);
    void refreshDeviceDisplayName(const QString &oldName, const QString &newName);
    // What a click on an entry does.
    void chooseDevice(const QString &label, const QString &serialNumber);

signals:
    void sigSetCurrentDevice(QString label, QString serialNumber);

private:
    QStringList m_labels;
    QStringList m_serialNumbers;
    QString m_current;
};
