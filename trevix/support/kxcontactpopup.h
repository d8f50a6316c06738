#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// A small dark popup with the edition's support contact and a button that copies it.
class KXContactPopup : public QWidget
{
public:
    explicit KXContactPopup(QWidget *parent = nullptr);

    void showQRcode(int x, int y);
    void hiedQRcode();
    void setShowText(const QString &text);
    void setShowPixmap(const QString &path);

    QLabel *addressLabelWidget() const { return addressLabel; }
    QPushButton *copyButtonWidget() const { return copyButton; }
    const QTimer &hideTimerObject() const { return hideTimer; }

    // The contact text the edition shows (its support address, or its X profile without the
    // scheme, or a "mailto:" address).
    static QString contactText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitText();

    QLabel *iconLabel = nullptr;
    QLabel *addressLabel = nullptr;
    QPushButton *copyButton = nullptr;
    QPixmap background;
    QPixmap icon;
    QTimer hideTimer;
};

// A picture (a QR code) with a caption; its owner shows and hides it.
class KXQRCodePopup : public QWidget
{
public:
    KXQRCodePopup(QWidget *parent, QString backgroundPath, QString imagePath, QString caption);
    void showQRcode(int x, int y);
    const QLabel &textLabelWidget() const { return textLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel imageLabel;
    QLabel textLabel;
    QPixmap background;
    QPixmap image;
};

// A button that shows a contact popup above its top-right corner while the pointer is on it.
class KXContactButton : public QPushButton
{
public:
    explicit KXContactButton(QWidget *parent = nullptr);
    void setShowText(const QString &text);
    void setShowPixmap(const QString &path);
    void showImage();
    void hideImage();
    KXContactPopup *contactPopup() const { return popup; }

    // Where the popup goes: the third ancestor, else the nearest one there is; nullptr (a
    // window of its own) for a button without a parent.
    static QWidget *popupHost(QWidget *button);
    // Where a popup goes above a button: right edges aligned, the popup's bottom `overlap`
    // pixels below the button's top (negative: above it), in the popup parent's coordinates.
    static QPoint popupPosition(const QWidget *button, const QWidget *popup, int overlap);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void placePopup();
    KXContactPopup *popup = nullptr;
};
