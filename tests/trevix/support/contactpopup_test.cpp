/*
 * Checks the contact popup and the button that shows it: size and text, copying, delayed hiding,
 * choice of parent and position. The contact text comes from the edition's support values, so
 * tests that depend on it call useEdition() before they build a popup or ask for contactText().
 * The popup takes its width from the text at construction and keeps it. Showing and hiding go
 * through a timer, so tests of hiding run the event loop until the popup is gone.
 */
#include "support/kxcontactpopup.h"

#include "edition/kxcoreconfiguration.h"
#include "testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class ContactPopupTest : public ::testing::Test
{
protected:
    // Drops the path so that one test's edition does not carry over into the next.
    void TearDown() override { KXCoreConfiguration::setCoreConfigurationFilePath(QString()); }
    void useEdition(const QString &id, const QJsonObject &support)
    {
        const QJsonObject configuration{{"SoftwareUUID", id}, {"Support", support}};
        KXCoreConfiguration::setCoreConfigurationFilePath(TestEnvironment::writeFile(
            TestEnvironment::currentHome() + QStringLiteral("/edition.json"), QJsonDocument(configuration).toJson()));
    }
    // Measures with the label's own font, so the expected sizes follow the fonts of the machine
    // and need no fixed pixel counts.
    static int textWidth(const KXContactPopup &popup)
    {
        return QFontMetrics(popup.addressLabelWidget()->font()).horizontalAdvance(popup.addressLabelWidget()->text());
    }
};

// Texts over 120 pixels set the width to text + 30, even below the edition's base width.
TEST_F(ContactPopupTest, WidthFollowsTheHundredTwentyPixelRule)
{
    useEdition(QStringLiteral("Lochvale"), QJsonObject{{"SupportEmail", "a@b.example"}});
    KXContactPopup shortText;
    // The fixed size below holds only up to 120 pixels, so a font that draws this address wider
    // stops the test here.
    ASSERT_LE(textWidth(shortText), 120);
    EXPECT_EQ(shortText.size(), QSize(150, 60));
    EXPECT_EQ(shortText.copyButtonWidget()->pos(), QPoint(150 - 23, 2));

    useEdition(QStringLiteral("Lochvale"), QJsonObject{{"SupportEmail", "a-very-long-support-address@support.example"}});
    KXContactPopup longText;
    // A text 200 pixels wide, for example, gives a popup of 230 by 60, a copy button at x 207 and
    // a label 220 wide.
    const int width = textWidth(longText);
    ASSERT_GT(width, 120);
    EXPECT_EQ(longText.size(), QSize(width + 30, 60));
    EXPECT_EQ(longText.copyButtonWidget()->pos(), QPoint(width + 30 - 23, 2));
    EXPECT_EQ(longText.addressLabelWidget()->width(), width + 30 - 10);
    // A later text never resizes it.
    longText.setShowText(QStringLiteral("x"));
    EXPECT_EQ(longText.width(), width + 30);

    useEdition(QStringLiteral("PELTRIN_TM_GRID"), QJsonObject{{"SupportEmail", "help@peltrin.example"}});
    EXPECT_EQ(KXContactPopup::contactText(), QStringLiteral("mailto:help@peltrin.example"));
    useEdition(QStringLiteral("IBRECDeck"), QJsonObject{{"XProfile", "https://x.example/ibrec"}});
    EXPECT_EQ(KXContactPopup::contactText(), QStringLiteral("x.example/ibrec"));
}

TEST_F(ContactPopupTest, CopyButtonCopiesWhatTheLabelShows)
{
    // This edition's text has the "mailto:" prefix, so the test also shows that the copy is not
    // shortened to the bare address.
    useEdition(QStringLiteral("PELTRIN_TM_GRID"), QJsonObject{{"SupportEmail", "help@peltrin.example"}});
    KXContactPopup popup;
    popup.copyButtonWidget()->click();
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("mailto:help@peltrin.example"));
}

// The hide timer fires once per leave; it does not go on firing at a hidden popup.
TEST_F(ContactPopupTest, HideTimerIsSingleShot)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    // The host owns the popup and deletes it at the end of the test.
    auto *popup = new KXContactPopup(&host);
    popup->showQRcode(10, 20);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->pos(), QPoint(10, 20));
    popup->hiedQRcode();
    EXPECT_EQ(popup->hideTimerObject().interval(), 100);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !popup->isVisible(); }, 5000));
    // A repeating timer would still be active here, after the popup has gone.
    EXPECT_FALSE(popup->hideTimerObject().isActive());
    // Showing again within the time keeps it open.
    popup->hiedQRcode();
    // Showing has to stop the timer, or a leave just before would hide the popup that was just
    // opened.
    popup->showQRcode(0, 0);
    EXPECT_FALSE(popup->hideTimerObject().isActive());
    EXPECT_TRUE(popup->isVisible());
}

// The popup goes to the third ancestor, else the nearest one; a lone button gets a window.
TEST_F(ContactPopupTest, PopupHostIsTheNearestAncestorUpToThree)
{
    // The chain runs from d up to a. A button in d counts d, c, b and so gets b; one in c counts
    // c, b, a and gets a; one in a finds only a.
    QWidget a, b(&a), c(&b), d(&c);
    KXContactButton lone;
    EXPECT_EQ(lone.contactPopup()->parentWidget(), nullptr);
    KXContactButton inD(&d);
    EXPECT_EQ(inD.contactPopup()->parentWidget(), &b);
    KXContactButton inC(&c);
    EXPECT_EQ(inC.contactPopup()->parentWidget(), &a);
    KXContactButton inA(&a);
    EXPECT_EQ(inA.contactPopup()->parentWidget(), &a);
    // This popup has no parent that would delete it, so the test does.
    delete lone.contactPopup();
}

TEST_F(ContactPopupTest, PopupSitsOnTheButtonsTopRightCorner)
{
    QWidget window;
    window.resize(600, 400);
    // Two nested panels put the window exactly three steps above the button, and their offsets
    // show that the position is mapped through each level.
    auto *panel = new QWidget(&window);
    panel->setGeometry(50, 200, 300, 100);
    auto *strip = new QWidget(panel);
    strip->setGeometry(10, 20, 260, 50);
    auto *button = new KXContactButton(strip);
    button->setGeometry(100, 10, 30, 30);
    window.show();
    button->showImage();
    KXContactPopup *popup = button->contactPopup();
    // The expected point is in window coordinates, so it holds only with the window as parent. The
    // popup is 60 high and overlaps the button's top by 2, so its top is 230 - 60 + 2 = 172.
    // QRect::topRight() gives the last pixel inside the rectangle, hence the added 1 in x.
    ASSERT_EQ(popup->parentWidget(), &window);
    // Button's top-right in the window: (50 + 10 + 100 + 30, 200 + 20 + 10).
    EXPECT_EQ(popup->geometry().topRight() + QPoint(1, 0), QPoint(190, 230 - 60 + 2));
    button->setShowPixmap(QString());
    button->hideImage();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !popup->isVisible(); }, 5000));
}

} // namespace
