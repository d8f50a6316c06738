#pragma once

#include <QLabel>
#include <QString>

// A picture button of a function area: paints its picture scaled to its size (aspect ratio
// kept), then the label's own text on top.
class KXFunctionButton : public QLabel
{
    Q_OBJECT

public:
    explicit KXFunctionButton(const QString &imagePath, QWidget *parent = nullptr);
    QString imagePath() const { return m_imagePath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imagePath;
};
