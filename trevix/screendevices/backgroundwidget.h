#pragma once

#include <QPixmap>
#include <QWidget>

// The strip area of the Tolvane editor: its style sheet's colour and corners, and over them
// the background picture the view gives, stretched to the area.
class BackgroundWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BackgroundWidget(QWidget *parent = nullptr);
    ~BackgroundWidget() override;

    void setSourcePixmap(const QPixmap &pixmap);
    const QPixmap &sourcePixmap() const { return m_sourcePixmap; }
    const QPixmap &scaledPixmap() const { return m_scaledPixmap; }
    void updateScaledBackground();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_sourcePixmap;
    QPixmap m_scaledPixmap;
};
