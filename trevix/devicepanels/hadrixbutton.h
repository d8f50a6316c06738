#pragma once

#include <QLabel>
#include <QPixmap>

// A page selector of the dial-pad widget: a 50 x 50 picture with a selected and a normal
// image; a left press emits clicked().
class HadrixButton : public QLabel
{
    Q_OBJECT

public:
    HadrixButton(const QString &selectedPath, const QString &normalPath, QWidget *parent = nullptr);

    void setisShow(bool selected);
    bool isShowingSelected() const { return m_selected; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap m_selectedImage;
    QPixmap m_normalImage;
    bool m_selected = false;
};
