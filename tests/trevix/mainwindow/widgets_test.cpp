// The floating tip, the upload dialog, the spin box and the loading box.
#include "mainwindowfixture.h"

#include "common/languageutilities.h"

#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxpropertyanimationtips.h"
#include "appearance/kxspinbox.h"
#include "canvas/kxactioncanvaswidget.h"
#include "capture/kxuploaddialog.h"
#include "store/loadingbox.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

// Follows one tip through rest, slide-in, dwell and slide-out with a resize in between, then a
// second tip that is clicked.
TEST_F(MainWindowTest, TheAccountsTipSlidesInDwellsAndAClickOpensTheNotificationCentre)
{
    makeWindow();
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    KXPropertyAnimationTips *tip = window->animationTips();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->size(), QSize(420, 64));
    EXPECT_EQ(tip->pos(), QPoint(window->width(), 10)) << "resting beyond the right edge";
    // Its widgets wait for the first tip; the account's signal reaches it all the same.
    EXPECT_FALSE(tip->isBuilt());
    EXPECT_TRUE(tip->findChildren<QWidget *>().isEmpty());
    // With slides of no length, the dwell is the only time left to wait for.
    tip->showAnimation()->setDuration(0);
    tip->hideAnimation()->setDuration(0);

    // The last argument is the dwell in milliseconds, which comes back as displayTime() and as the
    // timer's interval.
    emit window->user()->sigCreateTmpNotification(QStringLiteral("Downloaded"), QStringLiteral("Scene pack"), QPixmap(), 20);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->isBuilt());
    EXPECT_EQ(tip->styleSheet(), QStringLiteral("QLabel { background-color: rgb(56, 56, 56); border-radius: 10px; }"));
    EXPECT_EQ(tip->firstTextLabel()->text(), QStringLiteral("Downloaded"));
    EXPECT_EQ(tip->secondTextLabel()->text(), QStringLiteral("Scene pack"));
    EXPECT_EQ(tip->firstTextLabel()->font().weight(), QFont::Bold);
    EXPECT_EQ(tip->displayTime(), 20);
    // In sight while shown, 10 pixels from the right edge; then it dwells and slides out.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return tip->dwellTimer()->isActive(); }, kWaitMs));
    EXPECT_EQ(tip->dwellTimer()->interval(), 20);
    // The tip is 420 wide and keeps a gap of 10: in a window 1200 wide its x is 1200 - 420 - 10 =
    // 770, and after the resize to 1300 it is 870.
    EXPECT_EQ(tip->pos(), QPoint(window->width() - 420 - 10, 10));
    window->resize(1300, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(tip->pos(), QPoint(1300 - 420 - 10, 10)) << "it follows the window";
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !tip->isVisible(); }, kWaitMs));
    EXPECT_FALSE(tip->isShownFlag());
    // The resting place follows the new width as well: x is 1300, the first pixel past the right
    // edge.
    EXPECT_EQ(tip->pos(), QPoint(1300, 10));

    // A click on the tip opens the notification centre.
    emit window->user()->sigCreateNotification(QStringLiteral("Installed"), QString(), QPixmap(), 60000);
    // Counted after the tip has come and before the click, so the difference of one is the click's
    // doing. The tip's dwell of 60000 ms keeps it in sight meanwhile.
    const int opened = window->notificationWidget()->shownCount();
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_EQ(window->notificationWidget()->shownCount(), opened + 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !tip->isVisible(); }, kWaitMs)) << "it goes half a second later";
}

TEST_F(MainWindowTest, TheUploadDialogIsMadeWithTheFirstUploadAndGoesWithTheWindow)
{
    // Searches the application's top-level widgets instead of asking the window for its dialog, so
    // a second dialog made by mistake would be found too.
    const auto uploadDialogs = [] {
        QList<KXUploadDialog *> dialogs;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<KXUploadDialog *>(top))
                dialogs << dialog;
        return dialogs;
    };
    // Dialogs left by an earlier test in this process would spoil the counts below.
    ASSERT_TRUE(uploadDialogs().isEmpty());
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(uploadDialogs().isEmpty()) << "made before any upload";

    // The canvas's upload request makes it and shows it, a second one finds the same dialog.
    emit window->canvas()->sigShowUploadProgressDialog(nullptr, 7);
    ASSERT_EQ(uploadDialogs().size(), 1);
    KXUploadDialog *dialog = uploadDialogs().first();
    EXPECT_EQ(window->uploadDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->maxProgressSize(), 7);
    dialog->close();
    emit window->canvas()->sigShowUploadProgressDialog(nullptr, 3);
    // Closing only hid the dialog. The pointers are compared before the old one is used again, so
    // a dialog made anew would show up here.
    EXPECT_EQ(uploadDialogs(), QList<KXUploadDialog *>{dialog});
    EXPECT_EQ(dialog->maxProgressSize(), 3);
    const QPointer<KXUploadDialog> guarded = dialog;
    // The dialog is a top-level widget, yet it has to be destroyed with the window; the guard
    // tells.
    window.reset();
    EXPECT_TRUE(guarded.isNull());
}

// The selection is tried with enableDeselect on and then off: the second half shows that the flag
// was what prevented it.
TEST(SmallWidgets, TheSpinBoxHasNoContextMenuAndCanRefuseSelection)
{
    KXSpinBox box;
    EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
    QIntValidator validator(1, 9);
    box.setValidator(&validator);
    EXPECT_EQ(box.validator(), &validator);
    // The field needs text for this test: in an empty one hasSelectedText() is false in both
    // modes.
    box.setValue(42);
    box.enableDeselect(true);
    box.textField()->selectAll();
    EXPECT_FALSE(box.textField()->hasSelectedText());
    box.enableDeselect(false);
    box.textField()->selectAll();
    EXPECT_TRUE(box.textField()->hasSelectedText());
}

TEST(SmallWidgets, TheLoadingBoxTurnsInStepsOfSixDegreesAndGoesWhenStopped)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    // Made with new because the box deletes itself on close; the QPointer shows when that has
    // happened.
    QPointer<LoadingBox> box = new LoadingBox(&parent);
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
    // The expected text goes through the same lookup with the same fallback, so the check does not
    // depend on the interface language.
    EXPECT_EQ(box->text(), LanguageUtilities::instance()->getTranslation(QStringLiteral("waitDevUpDateUI"),
                                                                          QStringLiteral("正在获取服务器版本号Loading...")));
    box->resize(120, 100);
    box->start();
    EXPECT_TRUE(box->timer()->isActive());
    EXPECT_EQ(box->timer()->interval(), 16);
    // An angle of 12 takes at least two steps of 6, so the timer has fired repeatedly. More steps
    // may have passed by the time the loop looks, hence the check for a multiple of 6 instead of
    // an exact angle.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return box->angle() >= 12; }, 10000));
    EXPECT_EQ(box->angle() % 6, 0);
    box->stop();
    // The box goes through the event loop and not within stop(), so its end is awaited.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return box.isNull(); }, 10000));
}

// The box opens centred on the window it belongs to, inside the screen, whichever widget of
// that window made it.
TEST(SmallWidgets, TheLoadingBoxOpensCentredOnItsWindow)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(available.left() + 100, available.top() + 80, 500, 300);
    auto *inner = new QWidget(&window);
    // The inner widget's centre is near (70, 45) in a window whose own centre is near (250, 150).
    // A box centred on its direct parent would miss the window's centre by far more than the one
    // pixel allowed.
    inner->setGeometry(20, 20, 100, 50);
    window.show();
    QPointer<LoadingBox> box = new LoadingBox(inner);
    box->start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return box->isVisible(); }, 10000));
    // One pixel of tolerance covers the rounding of centres when the two frames differ by an odd
    // number of pixels.
    EXPECT_NEAR(box->frameGeometry().center().x(), window.frameGeometry().center().x(), 1);
    EXPECT_NEAR(box->frameGeometry().center().y(), window.frameGeometry().center().y(), 1);
    EXPECT_TRUE(available.contains(box->frameGeometry()));
    // The box belongs to a widget inside a window on the stack, so it is stopped and its deletion
    // awaited while that window still exists.
    box->stop();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return box.isNull(); }, 10000));
}
