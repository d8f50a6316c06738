#pragma once

#include <QWidget>

class KXSupportTextLabel;
class KXSupportVennetButton;

// The support strip under the action list (260 x 50): the caption, then the edition's link
// and contact buttons in one row. The main window tells it the current device, which the
// e-mail popup follows.
class KXSupportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXSupportWidget(QWidget *parent = nullptr);
    KXSupportTextLabel *textLabel() const { return m_label; }
    KXSupportVennetButton *vennetButton() const { return m_vennet; }

public slots:
    void updateSupportWidget(const QString &modelKey);

private:
    KXSupportTextLabel *m_label = nullptr;
    KXSupportVennetButton *m_vennet = nullptr;
};
