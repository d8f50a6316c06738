#pragma once

#include <QWidget>

class KXSpinBox;

// The two delays of one sub-action, which the property inspector shows while a sub-action is
// selected: "Delay1" from the key press to the key release, "Delay2" until the next
// sub-action, both 1 to 5000 ms.
class KXMultiActionDelaysConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXMultiActionDelaysConfigWidget(QWidget *parent = nullptr);

    // Shows the two values (held to 1 .. 5000); reports the pair once when either changed.
    void setMultiActionDelays(int delay1, int delay2);
    KXSpinBox *firstSpinBox() const { return m_first; }
    KXSpinBox *secondSpinBox() const { return m_second; }

public slots:
    void onDelaysChanged(int unused);

signals:
    void sigDelaysChanged(int delay1, int delay2);

private:
    KXSpinBox *m_first = nullptr;
    KXSpinBox *m_second = nullptr;
    bool m_setting = false;
};
