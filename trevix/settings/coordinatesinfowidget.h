#pragma once

#include <QPoint>
#include <QWidget>

class QLineEdit;

// The fixed screen point of the dial pads' action ring: two fields, X and Y (0 to 10000).
// Every change of a field tells the point now shown; a field that does not parse counts as 0.
class CoordinatesInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CoordinatesInfoWidget(QWidget *parent = nullptr);

    // Shows the point in the two fields (each field that changes tells the point).
    void SetPoint(const QPoint &point);
    QPoint point() const;
    QLineEdit *xEdit() const { return m_xEdit; }
    QLineEdit *yEdit() const { return m_yEdit; }

signals:
    void sigPoint(QPoint point);

private:
    QLineEdit *m_xEdit = nullptr;
    QLineEdit *m_yEdit = nullptr;
};
