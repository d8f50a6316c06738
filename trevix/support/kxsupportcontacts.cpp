/*
 * Builds the support strip's caption and its e-mail and QR code buttons, with texts, pictures and
 * visibility chosen by edition, interface language and, in places, the current device. The buttons
 * keep only the data for their popup until the pointer first enters, then create it and reuse it.
 * The e-mail popup closes after a delay so that the pointer can move into it, while a QR code
 * popup closes at once. Placement and the choice of host widget are shared with KXContactButton.
 */
#include "support/kxsupportcontacts.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "support/kxcontactpopup.h"
#include "support/supportpages.h"

#include <QMouseEvent>
#include <QSet>
#include <QUrl>

using SupportPages::decide;
using SupportPages::edition;
using SupportPages::is;

namespace {

// The host of an address, as a label shows it ("https://www.x.example/" -> "www.x.example").
QString hostOf(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.host().isEmpty() ? address : url.host();
}

} // namespace

KXSupportTextLabel::KXSupportTextLabel(QWidget *parent) : KXAutoVisibleLabel(VisibilityMode::Once, parent)
{
    setText(LanguageUtilities::text("SUPPORT", QStringLiteral("技术支持")));
    int pointSize = 12;
    if (is("Tandrell_Gryndel"))
        setText(LanguageUtilities::text("SUPPORT_Urmask", QStringLiteral("技术支持")));
    if (is("PELTRIN_TM_GRID")) {
        setText(QStringLiteral("SUPPORT"));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pointSize = 20;
    }
    if (is("Lochvale")) {
        // A child not laid out yet is 30 pixels high, which is what the picture is scaled to.
        const QPixmap picture(QStringLiteral(":/images/KROV_support.png"));
        // If the picture cannot be loaded, the label keeps the text set above.
        if (!picture.isNull())
            setPixmap(picture.scaledToHeight(height(), Qt::SmoothTransformation));
        QFont font;
        font.setPointSize(12);
        font.setWeight(QFont::Bold);
        setFont(font);
        setStyleSheet(QStringLiteral("QLabel{background-color: rgb(45, 45, 45); color: rgb(111, 111, 111);}"));
        setCursor(Qt::PointingHandCursor);
        connect(this, &KXSupportTextLabel::clicked, this,
                [] { SupportPages::openEditionPage(QStringLiteral("DriverPage"), QString()); });
        // Leaves m_pointSize at 0, which tells resizeEvent not to touch this label's font.
        return;
    }
    QFont own = font();
    // Gives 10 points in Keldrun, 20 in PELTRIN_TM_GRID and 12 elsewhere.
    own.setPointSize(is("Keldrun") ? 10 : pointSize);
    own.setWeight(QFont::Bold);
    setFont(own);
    // Remembered as the upper limit for resizeEvent, which changes the label's font and so could
    // not read the intended size back from it.
    m_pointSize = own.pointSize();
    // The caption takes the room the strip's buttons leave it, 24 px high or more: a longer
    // translation wraps, and a word still wider than that room is set smaller (resizeEvent),
    // so that no button covers any of it.
    setMinimumSize(0, 24);
    setMaximumHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel {  background-color: rgb(45, 45, 45);  color : rgb(111, 111, 111) ;}"));
    // Swaps the caption for a host name and lifts the size limits set above. m_pointSize stays
    // set, so the host name, which has no spaces and counts as a single word, is still shrunk to
    // fit.
    if (is("BARSKO")) {
        setText(hostOf(KXCoreConfiguration::getSupportValue(QStringLiteral("WebsiteHost"))));
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

bool KXSupportTextLabel::shouldShow() const { return !is("sovane"); }

void KXSupportTextLabel::resizeEvent(QResizeEvent *event)
{
    KXAutoVisibleLabel::resizeEvent(event);
    if (m_pointSize <= 0 || !pixmap().isNull() || width() <= 0)
        return;
    // The caption's own size, a point smaller at a time while a word is wider than the label.
    constexpr int kSmallestPointSize = 7;
    QFont fitting = font();
    // Each pass starts from the full size, not the current one, so a caption that was shrunk grows
    // again when the label widens.
    fitting.setPointSize(m_pointSize);
    // Only single words matter, because wrapping takes care of a line with several. A text without
    // spaces is measured whole.
    const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto widest = [&words](const QFont &font) {
        int most = 0;
        for (const QString &word : words)
            most = std::max(most, QFontMetrics(font).horizontalAdvance(word));
        return most;
    };
    // If the widest word fits at 9 points but not at 10, a 12 point caption goes 12, 11, 10, 9 and
    // stops. At 7 points the loop ends even if the word is still too wide.
    while (fitting.pointSize() > kSmallestPointSize && widest(fitting) > contentsRect().width())
        fitting.setPointSize(fitting.pointSize() - 1);
    // Setting a font can lead to a new layout and another resize, so it is done only when the size
    // really changes.
    if (fitting.pointSize() != font().pointSize())
        setFont(fitting);
}

void KXSupportTextLabel::mousePressEvent(QMouseEvent *event) { QLabel::mousePressEvent(event); }

void KXSupportTextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button counts, and the signal goes out before the base class handles the
    // release.
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

KXSupportVennetButton::KXSupportVennetButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setFixedSize(24, 24);
    setLookWhenShown(is("Keldrun") ? SupportPages::buttonStyle(QStringLiteral(":/images/Official Support 1.png"),
                                                               QStringLiteral(":/images/Official Support 2.png"))
                                   : SupportPages::buttonStyle(QStringLiteral(":/images/vennet.png"),
                                                               QStringLiteral(":/images/vennet_hover.png")));
    refreshEmail(Utilities::getCurrentDevice());
}

// The edition sets and a default taken from the interface language go to decide. The default here
// is the reverse of the one the two QR code buttons pass, which is true for a Simplified Chinese
// interface.
bool KXSupportVennetButton::shouldShow() const
{
    static const QSet<QString> hidden{"Tandrell_Gryndel", "IBRECDeck",       "KAVESTO", "sovane",
                                      "Hestrand-Heddro",  "PELTRIN_TM_GRID", "BARSKO",  "Lochvale"};
    static const QSet<QString> shown{"QARNDovrin", "Keldrun", "MarrowenHub", "Kilvaro", "Scorvane", "Vosterra"};
    return decide(hidden, shown, !SupportPages::isSimplifiedChineseInterface());
}

// Does nothing outside Quenby, where m_text then stays unset and the popup keeps the text it got
// from contactText(). Call it again when the selected device changes, as the address is looked up
// only here.
void KXSupportVennetButton::refreshEmail(const QString &modelKey)
{
    if (!is("Quenby"))
        return;
    setShowText(KXCoreConfiguration::getSupportValue(
        DeviceModelRecords::of(modelKey).hasQarnSupport() ? QStringLiteral("QuenbyQarnSupportEmail") : QStringLiteral("QuenbySupportEmail")));
}

// Made when first shown (or asked for), with the text and picture given until then.
KXContactPopup *KXSupportVennetButton::contactPopup() const
{
    if (!popup) {
        // popup is mutable and the cast is needed because popupHost takes a non-const widget.
        // Creating it this late also means the host is found among the ancestors the button has at
        // first use.
        popup = new KXContactPopup(KXContactButton::popupHost(const_cast<KXSupportVennetButton *>(this)));
        // The optional tells "no text given" from "an empty text given": only the latter replaces
        // the popup's own contact text.
        if (m_text)
            popup->setShowText(*m_text);
        if (!m_pixmap.isEmpty())
            popup->setShowPixmap(m_pixmap);
    }
    return popup;
}

void KXSupportVennetButton::setShowText(const QString &text)
{
    // Stored even when the popup exists, and passed on to it, so the order of setShowText and the
    // first show does not matter.
    m_text = text;
    if (popup)
        popup->setShowText(text);
}

void KXSupportVennetButton::setShowPixmap(const QString &path)
{
    // An empty path keeps the picture set earlier.
    if (path.isEmpty())
        return;
    m_pixmap = path;
    if (popup)
        popup->setShowPixmap(path);
}

void KXSupportVennetButton::showImage()
{
    // The popup must exist before the position is computed, since its size, widened by a long
    // address, is part of the sum. The overlap of 2 leaves no gap between button and popup for the
    // pointer to cross.
    KXContactPopup *shown = contactPopup();
    const QPoint at = KXContactButton::popupPosition(this, shown, 2);
    shown->showQRcode(at.x(), at.y());
}

void KXSupportVennetButton::hideImage()
{
    // Nothing to hide before the first show, and no popup is created just for that.
    if (popup)
        popup->hiedQRcode();
}

void KXSupportVennetButton::enterEvent(QEnterEvent *event)
{
    KXAutoVisibleButton::enterEvent(event);
    showImage();
}

void KXSupportVennetButton::leaveEvent(QEvent *event)
{
    KXAutoVisibleButton::leaveEvent(event);
    hideImage();
}

// Only stores the values. They are read once, when qrCodePopup creates the popup, so a call after
// that does not alter it.
void KXSupportQRCodeButton::setPopup(const QString &background, const QString &image, const QString &caption)
{
    m_background = background;
    m_image = image;
    m_caption = caption;
}

// Made when first shown (or asked for): most never are, and each loads its pictures.
KXQRCodePopup *KXSupportQRCodeButton::qrCodePopup() const
{
    if (!popup)
        popup = new KXQRCodePopup(KXContactButton::popupHost(const_cast<KXSupportQRCodeButton *>(this)), m_background,
                                  m_image, m_caption);
    return popup;
}

void KXSupportQRCodeButton::showImage()
{
    KXQRCodePopup *shown = qrCodePopup();
    // The negative overlap leaves a gap: for a button top at y 200 and a popup 144 high, the popup
    // starts at 54 and ends at 198, clear of the button.
    const QPoint at = KXContactButton::popupPosition(this, shown, -2);
    shown->showQRcode(at.x(), at.y());
    shown->show();
}

void KXSupportQRCodeButton::hideImage()
{
    // Hidden without a delay, as the popup holds nothing to click.
    if (popup)
        popup->hide();
}

void KXSupportQRCodeButton::enterEvent(QEnterEvent *event)
{
    KXAutoVisibleButton::enterEvent(event);
    showImage();
}

void KXSupportQRCodeButton::leaveEvent(QEvent *event)
{
    KXAutoVisibleButton::leaveEvent(event);
    hideImage();
}

KXSupportQQButton::KXSupportQQButton(QWidget *parent) : KXSupportQRCodeButton(parent)
{
    const QString background = QStringLiteral(":/images/background_wechat_QR.png");
    setFixedSize(24, 24);
    if (is("Hestrand-Heddro")) {
        setPopup(background, QStringLiteral(":/images/Vellaro/whatsApp_QR.png"), QStringLiteral("WhatsApp"));
        setLookWhenShown(SupportPages::buttonStyle(QStringLiteral(":/images/Vellaro/whatsApp_24.png")));
        // Returns before the QQ picture, caption and icon below would replace these.
        return;
    }
    const QString code = is("Parnox") ? QStringLiteral(":/images/qq_QR_code_parnox.jpg")
                                      : QStringLiteral(":/images/qq_QR1_20260606.png");
    setPopup(background, code, LanguageUtilities::text("QQAssistant", QStringLiteral("QQ小助手")));
    setLookWhenShown(SupportPages::buttonStyle(QStringLiteral(":/images/QQ.png"), QStringLiteral(":/images/QQ_hover.png")));
}

// KAVESTO and Hestrand-Heddro are listed as shown; an edition in neither set depends on the
// interface language.
bool KXSupportQQButton::shouldShow() const
{
    static const QSet<QString> hidden{"QARNDovrin", "Tandrell_Gryndel", "Keldrun",         "IBRECDeck",
                                      "MarrowenHub", "Kilvaro",         "sovane",          "Scorvane",
                                      "Vosterra",    "PELTRIN_TM_GRID", "BARSKO",          "Lochvale"};
    static const QSet<QString> shown{"KAVESTO", "Hestrand-Heddro"};
    return decide(hidden, shown, SupportPages::isSimplifiedChineseInterface());
}

KXSupportWeChatButton::KXSupportWeChatButton(QWidget *parent) : KXSupportQRCodeButton(parent)
{
    // The device is read here only: a later device change keeps caption, image and icon.
    const bool chinese = SupportPages::isSimplifiedChineseInterface();
    const bool urmask = DeviceModelRecords::of(Utilities::getCurrentDevice()).hasPartnerWeChat();
    QString code;
    // Without a partner device the code depends on the edition alone; with one, it depends on the
    // interface language alone.
    if (!urmask)
        code = is("Parnox") ? QStringLiteral(":/images/WeChat_QR_code_parnox.png") : QStringLiteral(":/images/WeChat_QR_code.png");
    else
        code = chinese ? QStringLiteral(":/images/TandrellUrmask.png") : QStringLiteral(":/images/TandrellUrmaskE.png");
    setPopup(QStringLiteral(":/images/background_wechat_QR.png"), code,
             chinese ? QStringLiteral("微信小助手") : QStringLiteral("WhatsApp"));
    setFixedSize(24, 24);
    // The second icon pair is used only for a partner device under an interface that is not
    // Simplified Chinese.
    if (!urmask || chinese)
        setLookWhenShown(SupportPages::buttonStyle(QStringLiteral(":/images/WeChat.png"), QStringLiteral(":/images/WeChat_hover.png")));
    else
        setLookWhenShown(QStringLiteral("QPushButton { border: none; background: transparent; border-image: url(:/images/WeChatE.png); }"
                                        "QPushButton:hover { border-image: url(:/images/WeChatE_hover.png); }"));
}

// Tandrell_Gryndel is in the shown set here but in the hidden set of the other two buttons; for
// Hestrand-Heddro it is the QQ button that lists it as shown.
bool KXSupportWeChatButton::shouldShow() const
{
    static const QSet<QString> hidden{"QARNDovrin", "Keldrun",  "IBRECDeck", "MarrowenHub",     "Kilvaro", "sovane",
                                      "Hestrand-Heddro", "Scorvane", "Vosterra", "PELTRIN_TM_GRID", "BARSKO",
                                      "Lochvale"};
    static const QSet<QString> shown{"Tandrell_Gryndel", "KAVESTO"};
    return decide(hidden, shown, SupportPages::isSimplifiedChineseInterface());
}
