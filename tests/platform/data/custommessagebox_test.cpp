#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/boxowner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class CustomMessageBoxTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CustomMessageBox::setAnswerer({});
        CustomMessageBox::setButtonTextProvider({});
    }
};

TEST_F(CustomMessageBoxTest, AnswererSeesEveryRequestAndAnswersIt)
{
    QList<CustomMessageBox::Request> seen;
    CustomMessageBox::setAnswerer([&](const CustomMessageBox::Request &request) {
        seen << request;
        return request.kind == CustomMessageBox::Kind::Question ? QMessageBox::Yes : QMessageBox::Ok;
    });
    EXPECT_EQ(CustomMessageBox::showError(nullptr, nullptr, QStringLiteral("Tips"), QStringLiteral("e")), QMessageBox::Ok);
    EXPECT_EQ(CustomMessageBox::showInformation(nullptr, nullptr, QStringLiteral("Tips"), QStringLiteral("i")), 1024);
    EXPECT_EQ(CustomMessageBox::showWarning(nullptr, nullptr, QStringLiteral("Warning"), QStringLiteral("w"), QMessageBox::Ok,
                                            QMessageBox::NoButton), QMessageBox::Ok);
    EXPECT_EQ(CustomMessageBox::showQuestion(nullptr, nullptr, QStringLiteral("Tips"), QStringLiteral("FindTheSamePlugin"),
                                             QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
    EXPECT_EQ(CustomMessageBox::showCritical(nullptr, nullptr, QStringLiteral("c"), QStringLiteral("c")), QMessageBox::Ok);
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen.at(3).kind, CustomMessageBox::Kind::Question);
    EXPECT_EQ(seen.at(3).text, QStringLiteral("FindTheSamePlugin"));
    EXPECT_EQ(seen.at(3).buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.at(2).title, QStringLiteral("Warning"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0) << "no box was created";
}

TEST_F(CustomMessageBoxTest, BoxCarriesKindButtonsAndTexts)
{
    CustomMessageBox::setButtonTextProvider([](LanguageUtilities *, QMessageBox::StandardButton button) {
        return button == QMessageBox::Yes ? QStringLiteral("是") : QString();
    });
    const CustomMessageBox::Request request{CustomMessageBox::Kind::Question, nullptr, nullptr, QStringLiteral("Tips"),
                                            QStringLiteral("Replace?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    std::unique_ptr<QMessageBox> box(CustomMessageBox::createBox(request));
    EXPECT_EQ(box->objectName(), QStringLiteral("CustomMessageBox"));
    EXPECT_EQ(box->property("kind").toString(), QStringLiteral("question"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tips"));
    EXPECT_EQ(box->text(), QStringLiteral("Replace?"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("是"));

    for (const auto kind : {CustomMessageBox::Kind::Error, CustomMessageBox::Kind::Critical}) {
        std::unique_ptr<QMessageBox> red(CustomMessageBox::createBox({kind, nullptr, nullptr, {}, {}, QMessageBox::Ok, QMessageBox::NoButton}));
        EXPECT_EQ(red->icon(), QMessageBox::Critical);
    }
}

TEST_F(CustomMessageBoxTest, RealBoxReturnsTheClickedButton)
{
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(CustomMessageBox::showQuestion(nullptr, nullptr, QStringLiteral("Tips"), QStringLiteral("Really?")), QMessageBox::No);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Qt makes the first button of a box without a default button the default, and gives it the
// focus, so that Return answers Yes. Left without one, Return answers nothing wherever it is
// pressed, the focus rests on the answer that changes nothing, and Escape still answers.
TEST_F(CustomMessageBoxTest, ABoxLeftWithoutDefaultButtonIsNotAnsweredByReturn)
{
    const struct
    {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton keeps;
    } cases[] = {
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.buttons));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Scene"), QStringLiteral("Delete?"), c.buttons);
        CustomMessageBox::leaveWithoutDefaultButton(box);
        bool stayedOpen = false;
        QWidget *focused = nullptr;
        QTimer::singleShot(0, [&] {
            focused = box.focusWidget();
            QTest::keyClick(focused ? focused : &box, Qt::Key_Return);
            QTest::keyClick(&box, Qt::Key_Enter);
            QApplication::processEvents();
            stayedOpen = box.isVisible();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        EXPECT_EQ(box.exec(), c.keeps);
        EXPECT_TRUE(stayedOpen) << "Return and Enter answered the box";
        EXPECT_EQ(focused, box.button(c.keeps));
        EXPECT_EQ(box.defaultButton(), nullptr);
    }
}

// A box speaks for the window the user works in, whichever widget asks for it: it is
// transient for that window while shown, and that window is the active one again after it.
TEST_F(CustomMessageBoxTest, ABoxStandsAboveTheActiveWindowAndGivesItBackWhenAnswered)
{
    QWidget main;
    QWidget settings;
    for (QWidget *window : {&main, &settings}) {
        window->resize(300, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    settings.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));

    const struct
    {
        const char *what;
        QWidget *parent;
    } cases[] = {{"no parent", nullptr}, {"the main window as parent", &main}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWindow *transient = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            transient = box->windowHandle()->transientParent();
            // The window the box speaks for is still the one a box opened now speaks for.
            EXPECT_EQ(BoxOwner::windowFor(&main), &settings);
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
        });
        CustomMessageBox::showQuestion(nullptr, c.parent, QStringLiteral("Scene"), QStringLiteral("Delete?"));
        EXPECT_EQ(transient, settings.windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &settings; }, 5000))
            << "the window the box covered is active again";
    }
}

} // namespace
