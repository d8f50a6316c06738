#pragma once

#include <QRadioButton>
#include <QString>

#include <functional>

class QLabel;

// A radio button whose caption is a word-wrapping label and which may show an icon right of
// the caption. The style draws the indicator, vertically centred however many lines the
// caption takes; the two child labels show caption and icon and let every click through, so
// a click anywhere on the button checks it. The scene bar keeps a device UUID and a callback
// on each button; the button only holds them for its owner.
class KXRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    // Own: the button's white-on-nothing style; Inherited: none of its own, as after
    // setNoneStyle, without setting and dropping a style sheet (each one restyles the button
    // and its labels, which a bar of many scene buttons pays per button).
    enum class Look { Own, Inherited };
    explicit KXRadioButton(QWidget *parent = nullptr, Look look = Look::Own);

    void setText(const QString &text);
    // Hide the base versions, which would leave the icon label as it was.
    void setIcon(const QIcon &icon);
    void setIconSize(const QSize &size);
    void updateIconLabel();

    // Drops the button's own white-on-nothing style, so it takes the application's styling.
    void setNoneStyle();

    void setDeviceUUID(const QString &uuid) { boundDeviceUUID = uuid; }
    QString deviceUUID() const { return boundDeviceUUID; }
    void setCallbackFunc(std::function<bool()> callback) { callbackFunc = std::move(callback); }
    const std::function<bool()> &callback() const { return callbackFunc; }

    QLabel *captionLabel() const { return textLabel; }
    // Made when first asked for or with the first icon: most buttons show none.
    QLabel *pictureLabel() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QLabel *textLabel = nullptr;
    QLabel *iconLabel = nullptr;
    QLabel *makeIconLabel();
    QString boundDeviceUUID;
    std::function<bool()> callbackFunc;
};
