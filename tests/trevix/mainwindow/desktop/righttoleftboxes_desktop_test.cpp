// A message box right to left (Arabic), in the program's look on the test's X server, where the
// desktop gives dialog buttons their icons: each button shows its whole text inside its frame.
#include "desktoptestsupport.h"
#include "kxlibrary/custommessagebox.h"
#include "readabletext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The button as the screen shows it.
QImage shown(QAbstractButton *button)
{
    QApplication::processEvents();
    const QPoint at = button->mapTo(button->window(), QPoint(0, 0));
    return button->screen()
        ->grabWindow(button->window()->winId(), at.x(), at.y(), button->width(), button->height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(RightToLeftBoxes, AMessageBoxsButtonsShowTheirWholeTexts)
{
    REQUIRE_X_DISPLAY();
    ReadableText::ProgramLook look;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const auto leftToRight = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    CustomMessageBox::Request request;
    request.kind = CustomMessageBox::Kind::Warning;
    request.title = QStringLiteral("تحذير");
    request.text = QStringLiteral("يحذف هذا كل بياناتك.");
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    std::unique_ptr<QMessageBox> box(CustomMessageBox::createBox(request));
    box->button(QMessageBox::Ok)->setText(QStringLiteral("حسنًا"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("ألغِ"));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    for (QAbstractButton *button : box->buttons()) {
        SCOPED_TRACE(button->text().toStdString());
        // Where the text is drawn: what changes when the button, of the same size, has none.
        button->setFixedSize(button->size());
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QImage withText = shown(button);
        const QString text = button->text();
        button->setText(QString());
        const QImage without = shown(button);
        button->setText(text);
        int left = withText.width();
        int right = -1;
        for (int y = 0; y < withText.height(); ++y) {
            for (int x = 0; x < withText.width(); ++x) {
                if (withText.pixel(x, y) != without.pixel(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "the text is drawn";
        EXPECT_GT(left, contents.left()) << "the text runs out of the button's left edge";
        EXPECT_LT(right, contents.right());
    }
}
