#pragma once

#include <QWidget>

class QPropertyAnimation;

// An animated on/off switch: a rounded track, green when on, and a white knob that slides.
class ToggleSwitch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset NOTIFY offsetChanged)

public:
    explicit ToggleSwitch(unsigned size, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    int offset() const { return m_offset; }
    void setOffset(int offset);
    QPropertyAnimation *animation() const { return m_animation; }

public slots:
    void setChecked(bool checked);

signals:
    void toggled(bool checked);
    void offsetChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_checked = false;
    int m_offset = 0;
    QPropertyAnimation *m_animation = nullptr;
};
