#pragma once

#include "support/kxautovisible.h"

#include <QString>

#include <optional>

class KXContactPopup;
class KXQRCodePopup;

// The support strip's caption: the word for "support"; a picture that links to the driver
// page in Lochvale, the web address in BARSKO.
class KXSupportTextLabel : public KXAutoVisibleLabel
{
    Q_OBJECT
public:
    explicit KXSupportTextLabel(QWidget *parent = nullptr);
    bool shouldShow() const override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_pointSize = 0; // the caption's own size; 0 where it is a picture or keeps its size
};

// Shows the support e-mail address in a popup while the pointer is on it; in Quenby the
// address follows the selected device.
class KXSupportVennetButton : public KXAutoVisibleButton
{
public:
    explicit KXSupportVennetButton(QWidget *parent = nullptr);
    bool shouldShow() const override;

    void refreshEmail(const QString &modelKey);
    void setShowText(const QString &text);
    void setShowPixmap(const QString &path);
    void showImage();
    void hideImage();
    KXContactPopup *contactPopup() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    mutable KXContactPopup *popup = nullptr;
    std::optional<QString> m_text; // given before the popup was made
    QString m_pixmap;
};

// A QR code with a caption above the button while the pointer is on it; gone at once when
// it leaves.
class KXSupportQRCodeButton : public KXAutoVisibleButton
{
public:
    KXQRCodePopup *qrCodePopup() const;
    void showImage();
    void hideImage();

protected:
    explicit KXSupportQRCodeButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent) {}
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // The popup's background, picture and caption; the popup is made on first use.
    void setPopup(const QString &background, const QString &image, const QString &caption);

private:
    mutable KXQRCodePopup *popup = nullptr;
    QString m_background;
    QString m_image;
    QString m_caption;
};

class KXSupportQQButton : public KXSupportQRCodeButton
{
public:
    explicit KXSupportQQButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};

class KXSupportWeChatButton : public KXSupportQRCodeButton
{
public:
    explicit KXSupportWeChatButton(QWidget *parent = nullptr);
    bool shouldShow() const override;
};
