// Where dialogs and child windows open: centred on their window, inside the screen, and the
// windows that place themselves (frameless overlays, pop-ups) left alone.
#include "mainwindow/windowplacement.h"

#include "account/kxuserinfoanddeviceinfoupload.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(WindowPlacement, CentresOnTheAnchorAndStaysInsideTheArea)
{
    const QRect area(0, 0, 1280, 720);
    const struct
    {
        QRect anchor;
        QSize frame;
        QPoint corner;
    } cases[] = {
        {{100, 50, 1000, 600}, {400, 300}, {399, 199}},   // centred
        {{0, 0, 300, 200}, {700, 570}, {0, 0}},           // would start left of and above the area
        {{900, 500, 380, 220}, {700, 570}, {580, 150}},   // would end right of and below it
        {{0, 0, 1280, 720}, {1400, 900}, {0, 0}},         // larger than the area: its top-left corner
        {{1280, 0, 1280, 720}, {480, 500}, {800, 109}},   // an anchor on another screen part
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowPlacement::centredPosition(c.anchor, c.frame, area), c.corner)
            << c.anchor.x() << "," << c.anchor.y() << " " << c.frame.width() << "x" << c.frame.height();
}

TEST(WindowPlacement, DialogsOpenCentredOnTheMainWindowAndFitTheScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    auto main = std::make_unique<QWidget>();
    main->setGeometry(available.left() + 20, available.top() + 10, available.width() / 2, available.height() / 2);
    new WindowPlacement(main.get());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));

    // A dialog without a parent (the message boxes of several areas) and a child window.
    QDialog orphan;
    orphan.resize(200, 100);
    orphan.show();
    EXPECT_NEAR(orphan.frameGeometry().center().x(), main->frameGeometry().center().x(), 1) << "centred across";
    EXPECT_NEAR(orphan.frameGeometry().center().y(), main->frameGeometry().center().y(), 1);
    EXPECT_TRUE(available.contains(orphan.frameGeometry()));

    // Taller than the screen: shrunk to it, as far as its minimum allows, and inside it.
    QWidget tall(main.get(), Qt::Window);
    tall.setMinimumSize(100, 100);
    tall.resize(300, available.height() + 400);
    tall.show();
    EXPECT_LE(tall.frameGeometry().height(), available.height());
    EXPECT_TRUE(available.contains(tall.frameGeometry()));

    // Frameless windows and pop-ups keep the place they chose.
    QWidget overlay(nullptr, Qt::FramelessWindowHint | Qt::Window);
    overlay.setGeometry(available.left() + 3, available.top() + 4, 50, 40);
    overlay.show();
    EXPECT_EQ(overlay.pos(), QPoint(available.left() + 3, available.top() + 4));
    EXPECT_FALSE(WindowPlacement::placesWindow(&overlay));
    QWidget popup(nullptr, Qt::Popup);
    EXPECT_FALSE(WindowPlacement::placesWindow(&popup));
    EXPECT_FALSE(WindowPlacement::placesWindow(main.get()));
    EXPECT_TRUE(WindowPlacement::placesWindow(&orphan));
}

TEST(WindowPlacement, APopupPastTheScreenEdgeIsMovedBackInside)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    QWidget main;
    new WindowPlacement(&main);
    QWidget popup(nullptr, Qt::Popup);
    popup.setGeometry(available.right() - 100, available.bottom() - 50, 300, 150);
    popup.show();
    EXPECT_TRUE(available.contains(popup.frameGeometry()))
        << popup.frameGeometry().x() << "," << popup.frameGeometry().y();
    popup.hide();
}

// The first-start question fits its text only in its own show handling: it still opens
// centred on the main window, as every other message box.
TEST(WindowPlacement, TheFirstStartQuestionOpensCentredOnTheMainWindow)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    QWidget main;
    main.setGeometry(available.left() + 400, available.top() + 140, 1206, 800);
    new WindowPlacement(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    KXUserInfoAndDeviceInfoUpload::askConsentIfUnanswered(&main);
    QMessageBox *question = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            question = box;
    ASSERT_TRUE(question);
    EXPECT_NEAR(question->frameGeometry().center().x(), main.frameGeometry().center().x(), 1);
    EXPECT_NEAR(question->frameGeometry().center().y(), main.frameGeometry().center().y(), 1);
    question->close(); // unanswered: asked again at the next start
}
