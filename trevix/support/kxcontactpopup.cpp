/*
 * Draws the contact popups and the button that raises one. A popup is a frameless child of one of
 * the button's ancestors, so its place is worked out in that ancestor's coordinates each time it
 * is shown. The contact popup hides through a short timer that both the button and the popup start
 * and stop, which lets the pointer travel from one to the other. The picture popup has no timer
 * and stays until its owner hides it.
 */
#include "support/kxcontactpopup.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kPopupStyle = QStringLiteral("QLabel { background-color : rgb(61,61,61); }");

// Starting width by edition; fitText may widen the popup later but never narrows it.
int baseWidth(const QString &edition)
{
    if (edition == QLatin1String("Keldrun"))
        return 200;
    if (edition == QLatin1String("Kilvaro"))
        return 180;
    return 150;
}

} // namespace

QString KXContactPopup::contactText()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString email = KXCoreConfiguration::getSupportValue(QStringLiteral("SupportEmail"));
    if (edition == QLatin1String("IBRECDeck")) {
        const QUrl profile(KXCoreConfiguration::getSupportValue(QStringLiteral("XProfile")));
        return profile.toString(QUrl::RemoveScheme).mid(2);
    }
    // An empty address stays empty instead of turning into a bare "mailto:".
    if (edition == QLatin1String("PELTRIN_TM_GRID"))
        return email.isEmpty() ? QString() : QStringLiteral("mailto:") + email;
    return email;
}

KXContactPopup::KXContactPopup(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Has to come before fitText, which compares the text with the current width.
    setFixedSize(baseWidth(KXCoreConfiguration::getSoftwareUUID()), 60);
    background.load(QStringLiteral(":/images/Vennet_background/background_email.png"));
    icon.load(QStringLiteral(":/images/Vennet_background/E-mail.png"));

    iconLabel = new QLabel(this);
    if (!icon.isNull())
        iconLabel->setPixmap(icon.scaled(52, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    iconLabel->move(7, 0);

    copyButton = new QPushButton(this);
    copyButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color : rgb(61,61,61) ; border-image: url(:/images/Vennet_background/copy1.png); }"
        "QPushButton:hover { border-image: url(:/images/Vennet_background/copy2.png); }"));
    copyButton->setToolTip(LanguageUtilities::text("CopyEmail", QStringLiteral("copy Email")));
    copyButton->setFixedSize(18, 18);
    // The label is read at the moment of the click, so a text set later through setShowText is the
    // one copied.
    connect(copyButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(addressLabel->text(), QClipboard::Clipboard); });

    addressLabel = new QLabel(contactText(), this);
    addressLabel->setStyleSheet(QStringLiteral("color: white;"));
    QFont font = addressLabel->font();
    font.setPointSize(10);
    addressLabel->setFont(font);
    addressLabel->setAlignment(Qt::AlignCenter);
    addressLabel->move(5, 32);

    // Runs after the font is set, because the text is measured in the label's own font.
    fitText();

    setStyleSheet(kPopupStyle);
    hide();
    // One hide per leave: a repeating timer would keep firing until the next show.
    hideTimer.setInterval(100);
    hideTimer.setSingleShot(true);
    connect(&hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

// Stopping the timer cancels a hide still pending from an earlier leave; otherwise the popup would
// vanish up to 100 ms after being shown again.
void KXContactPopup::showQRcode(int x, int y)
{
    move(x, y);
    hideTimer.stop();
    show();
}

// Starts the 100 ms delay instead of hiding at once; entering the popup or showing it again within
// that time keeps it open.
void KXContactPopup::hiedQRcode() { hideTimer.start(); }

// A text over 120 pixels wide makes the popup text + 30 wide; the copy button sits in its
// top-right corner and the label spans it.
void KXContactPopup::fitText()
{
    const int textWidth = QFontMetrics(addressLabel->font()).horizontalAdvance(addressLabel->text());
    // A 160 pixel text in a 150 pixel popup gives 190, with the copy button at x 167 and a label
    // 180 wide. A 130 pixel text in a 200 pixel popup needs only 160, so nothing changes.
    if (textWidth > 120 && textWidth + 30 > width())
        setFixedSize(textWidth + 30, 60);
    copyButton->move(width() - 23, 2);
    addressLabel->setFixedWidth(width() - 10);
}

// A longer text than the popup was made for widens it, so the address shows whole; a shorter
// one leaves it as it is.
void KXContactPopup::setShowText(const QString &text)
{
    addressLabel->setText(text);
    fitText();
}

void KXContactPopup::setShowPixmap(const QString &path)
{
    icon.load(path);
    // Keeps the picture's proportions within 52 x 20, while the constructor stretches its default
    // icon to exactly that size.
    iconLabel->setPixmap(icon.scaled(52, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void KXContactPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), background);
}

// The pointer has arrived from the button or come back: the pending hide is dropped, so the copy
// button can be reached.
void KXContactPopup::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    show();
    hideTimer.stop();
}

void KXContactPopup::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hideTimer.start();
}

KXQRCodePopup::KXQRCodePopup(QWidget *parent, QString backgroundPath, QString imagePath, QString caption)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setFixedSize(120, 144);
    background.load(backgroundPath);
    image.load(imagePath);
    if (!image.isNull())
        imageLabel.setPixmap(image.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    textLabel.setFixedWidth(100);
    textLabel.setText(caption);
    textLabel.setStyleSheet(QStringLiteral("color: white;"));
    QFont font = textLabel.font();
    font.setPointSize(10);
    textLabel.setFont(font);
    textLabel.setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    // The labels are members, yet the layout makes them children of this popup. Members are
    // destroyed before the QWidget base deletes its children, so each has left the child list by
    // then and is not deleted twice.
    layout->addWidget(&imageLabel);
    layout->addWidget(&textLabel);
    setStyleSheet(kPopupStyle);
    hide();
}

void KXQRCodePopup::showQRcode(int x, int y)
{
    move(x, y);
    show();
}

void KXQRCodePopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), background);
}

QWidget *KXContactButton::popupHost(QWidget *button)
{
    QWidget *host = button ? button->parentWidget() : nullptr;
    // Climbs at most two levels above the parent and stops early at a widget without one. A child
    // widget is clipped to its parent, so a host higher up gives the popup room outside the
    // button's strip.
    for (int level = 1; level < 3 && host && host->parentWidget(); ++level)
        host = host->parentWidget();
    return host;
}

KXContactButton::KXContactButton(QWidget *parent) : QPushButton(parent)
{
    // The host is picked from the ancestors the button has now; moving the button to another
    // parent later does not move the popup.
    popup = new KXContactPopup(popupHost(this));
}

void KXContactButton::setShowText(const QString &text) { popup->setShowText(text); }

void KXContactButton::setShowPixmap(const QString &path)
{
    if (!path.isEmpty())
        popup->setShowPixmap(path);
}

QPoint KXContactButton::popupPosition(const QWidget *button, const QWidget *popup, int overlap)
{
    // The popup's right edge on the button's, its bottom `overlap` pixels below the button's
    // top, in the coordinates of whichever widget (or the screen) holds the popup.
    const QPoint topRight = button->mapToGlobal(QPoint(button->width(), 0));
    const QWidget *host = popup->parentWidget();
    const QPoint at = host ? host->mapFromGlobal(topRight) : topRight;
    // With the button's top right at (300, 100), a 150 x 60 popup and an overlap of 2, the result
    // is (150, 42): the right edge falls at 300 and the bottom at 102.
    return {at.x() - popup->width(), at.y() - popup->height() + overlap};
}

void KXContactButton::placePopup()
{
    // Worked out anew at each show, since the popup may have been widened or the button moved.
    const QPoint at = popupPosition(this, popup, 2);
    popup->showQRcode(at.x(), at.y());
}

void KXContactButton::showImage() { placePopup(); }

void KXContactButton::hideImage() { popup->hiedQRcode(); }

void KXContactButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    placePopup();
}

void KXContactButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    popup->hiedQRcode();
}
