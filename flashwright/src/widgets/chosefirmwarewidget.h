#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

// The small window in which the user picks the model whose firmware is burned into a device
// that waits in its boot loader and cannot say which model it is.
class ChosefirmwareWidget : public QWidget
{
    Q_OBJECT
public:
    // The chooser's list document on the second content server.
    static QString defaultListAddress();
    // The list address: a setting ("firmwareChooserUrl") with that default.
    static QString listAddressSetting();
    // How long the list request may take before the chooser shows an empty list.
    static constexpr int DefaultListTimeoutMs = 20000;

    explicit ChosefirmwareWidget(QWidget *parent = nullptr, const QString &listAddress = defaultListAddress(),
                                 int listTimeoutMs = DefaultListTimeoutMs);

    QString chosenName() const { return chosen; }
    QStringList deviceNames() const { return names; }

    // Device names of the list document mapped to their download addresses; empty on a
    // network error, a time-out or a document that is not an object.
    static QMap<QString, QString> GetFirmwareJson(const QString &address, int timeoutMs = DefaultListTimeoutMs);

signals:
    void sigSetHide(bool hide);
    void close();

public slots:
    void onSetHide(bool hide);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void choose(const QString &name);

    QString chosen;
    QStringList names;
};
