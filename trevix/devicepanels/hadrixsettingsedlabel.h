#pragma once

#include <QLabel>
#include <QPixmap>

// The small marker beside a dial-pod key that tells the key holds an action.
class HadrixSettingsedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HadrixSettingsedLabel(const QString &picturePath, QWidget *parent = nullptr);

private:
    QPixmap m_picture;
};
