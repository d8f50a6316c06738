#pragma once

#include <QWidget>

class QHBoxLayout;

// The action search panel over the action list: the controller tab row (25 high) and,
// with the search component, the search field. The main window tells it the current
// device and forwards the canvas's controller changes.
class KXSearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXSearchWidget(QWidget *parent = nullptr, bool showControllerTabs = true);
    QString currentDevice() const { return m_device; }
    QString currentController() const { return m_controller; }

public slots:
    void onCurrentDeviceChanged(const QString &modelKey) { m_device = modelKey; }
    void onControllerChanged(const QString &controller);

signals:
    void sigOnclickController(const QString &controller);
    void sigControllerChanged(const QString &controller);
    void sigCancelSearch();
    void sigSearchContentChanged(const QString &text);

private:
    QString m_device;
    QString m_controller = QStringLiteral("Keypad");
};
