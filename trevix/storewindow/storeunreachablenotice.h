#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What the store window shows in place of its page when that page cannot be reached: the store
// and its tutorials are pages on the internet, the reason it gave, and a button to try again.
class StoreUnreachableNotice : public QWidget
{
    Q_OBJECT

public:
    explicit StoreUnreachableNotice(QWidget *parent = nullptr);

    // Shown with the reason the page gave (the browser's error text).
    void showReason(const QString &reason);

signals:
    void sigRetry();

private:
    QLabel *m_text = nullptr;
    QPushButton *m_retry = nullptr;
};
