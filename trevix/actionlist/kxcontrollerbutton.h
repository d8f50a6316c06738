#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

class QLabel;

// One tab of the controller row: an icon and a caption side by side, painted as a push button
// with the active (selected) or the inactive style.
class KXControllerButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KXControllerButton(QWidget *parent = nullptr);

    void changeStyles(bool active);
    bool isOnClickStyles() const { return m_onClickStyles; }
    void setDisplayIcon(const QString &imagePath);
    QPixmap displayIcon() const;
    void setDisplayText(const QString &text);
    QString displayText() const;

    static QString activeStyleSheet();
    static QString inactiveStyleSheet(const QString &backgroundColor);

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QString m_backgroundColor;
    bool m_onClickStyles = false;
};
