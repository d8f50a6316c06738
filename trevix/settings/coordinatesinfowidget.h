#pragma once

#include <QPoint>
#include <QWidget>

class GetScreenCoordinatesWidget;
class QLineEdit;
class QPushButton;

// The fixed screen point of the dial pads' action ring: two fields, X and Y (0 to 10000).
// Every change of a field tells the point now shown; a field that does not parse counts as 0.
// "Get Coordinates" opens a full-screen picker whose double-click fills both fields.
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
    GetScreenCoordinatesWidget *picker() const { return m_picker; }
    QPushButton *pickButton() const { return m_pickButton; }

public slots:
    void GetScreenCoordinatesWidgetBtnClicked();

signals:
    void sigPoint(QPoint point);

private:
    QLineEdit *m_xEdit = nullptr;
    QLineEdit *m_yEdit = nullptr;
    GetScreenCoordinatesWidget *m_picker = nullptr;
    QPushButton *m_pickButton = nullptr;
};
