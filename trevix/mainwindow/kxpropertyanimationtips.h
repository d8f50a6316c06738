#pragma once

#include <QColor>
#include <QLabel>

class EdgeSlide;
class QPropertyAnimation;
class QTimer;

// The two-line tip that slides in at the top right of the main window for a while; a click
// on it opens the notification centre.
class KXPropertyAnimationTips : public QLabel
{
    Q_OBJECT

public:
    explicit KXPropertyAnimationTips(QWidget *parent);

    void showPropertyAnimationTips(const QString &first, const QString &second, const QPixmap &picture, int displayMs);
    void hidePropertyAnimationTips();
    void updateLocation(const QSize &windowSize);

    bool isShownFlag() const;
    int displayTime() const { return m_displayMs; }
    QTimer *dwellTimer() const { return m_dwell; }
    QPropertyAnimation *showAnimation() const;
    QPropertyAnimation *hideAnimation() const;
    // Its widgets are made the first time it is shown or asked for one of them: the window
    // keeps it hidden at start.
    bool isBuilt() const { return m_built; }
    QLabel *firstTextLabel() const;
    QLabel *secondTextLabel() const;
    void setVisible(bool visible) override;

    QString getFirstTextFamily() const { return m_firstFamily; }
    void setFirstTextFamily(const QString &family) { m_firstFamily = family; }
    QString getSecondTextFamily() const { return m_secondFamily; }
    void setSecondTextFamily(const QString &family) { m_secondFamily = family; }
    int getFirstTextSize() const { return m_firstSize; }
    void setFirstTextSize(int size) { m_firstSize = size; }
    int getSecondTextSize() const { return m_secondSize; }
    void setSecondTextSize(int size) { m_secondSize = size; }
    QColor getFirstTextColor() const { return m_firstColor; }
    void setFirstTextColor(const QColor &color) { m_firstColor = color; }
    QColor getSecondTextColor() const { return m_secondColor; }
    void setSecondTextColor(const QColor &color) { m_secondColor = color; }

signals:
    void sigShowNotificationWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void fitWidthToTexts();

    EdgeSlide *m_slide = nullptr;
    int m_displayMs = 1500;
    QTimer *m_dwell = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_first = nullptr;
    QLabel *m_second = nullptr;
    QLabel *m_picture = nullptr;
    QString m_firstFamily;
    int m_firstSize = 10;
    QColor m_firstColor{255, 255, 255};
    QString m_secondFamily;
    int m_secondSize = 8;
    QColor m_secondColor{230, 230, 230};
    bool m_built = false;
    int m_narrowest = -1; // the width the window gave it; a longer text widens it
};
