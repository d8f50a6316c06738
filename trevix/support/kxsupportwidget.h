#pragma once

#include <QWidget>

// The support strip under the action list (260 x 50). Its links come with the support
// component; the main window tells it the current device.
class KXSupportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXSupportWidget(QWidget *parent = nullptr);
    QString modelKey() const { return m_model; }

public slots:
    void updateSupportWidget(const QString &modelKey) { m_model = modelKey; }

private:
    QString m_model;
};
