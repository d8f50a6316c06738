// The icon radio button: where a click counts, how a long caption wraps around a centred
// indicator, when the icon shows, and what the style sheet forces.
#include "controls/kxradiobutton.h"
#include "testenvironment.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QIcon filledIcon(const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A button inside a shown window of a fixed width, laid out as the scene bar does.
struct ShownButton
{
    explicit ShownButton(int width, int height = 120)
    {
        window.resize(width, height);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        button = new KXRadioButton(&window);
        layout->addWidget(button);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        layout->activate();
    }

    QWidget window;
    KXRadioButton *button = nullptr;
};

// The rows of the button's picture in which its left strip (where the indicator sits)
// differs from the picture's top-left pixel.
std::pair<int, int> indicatorRows(const QImage &image, int stripWidth)
{
    const QRgb background = image.pixel(0, 0);
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < stripWidth && x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

TEST(RadioButton, ClicksAnywhereOnTheButtonCheckItCaptionIncluded)
{
    ShownButton shown(300);
    KXRadioButton *button = shown.button;
    button->setText(QStringLiteral("Scene one"));
    button->setIcon(filledIcon(Qt::red));
    shown.window.layout()->activate();
    ASSERT_FALSE(button->isChecked());

    // Through the window, as a user's click arrives: the labels let it through to the button.
    const QPoint onCaption = button->captionLabel()->geometry().center();
    ASSERT_EQ(shown.window.childAt(button->mapTo(&shown.window, onCaption)), button);
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(&shown.window, onCaption));
    EXPECT_TRUE(button->isChecked());

    // The icon and the empty space right of it count too; a second radio button in the same
    // parent takes the check over from a click on its own right edge.
    auto *other = new KXRadioButton(&shown.window);
    other->setText(QStringLiteral("Scene two"));
    shown.window.layout()->addWidget(other);
    other->show();
    shown.window.layout()->activate();
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      other->mapTo(&shown.window, QPoint(other->width() - 3, other->height() / 2)));
    EXPECT_TRUE(other->isChecked());
    EXPECT_FALSE(button->isChecked());

    const QPoint onIcon = button->pictureLabel()->geometry().center();
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(&shown.window, onIcon));
    EXPECT_TRUE(button->isChecked());
}

// The hit test in reach.
struct ProbeButton : KXRadioButton
{
    using KXRadioButton::hitButton;
};

TEST(RadioButton, EveryPointOfTheButtonIsAHit)
{
    ProbeButton button;
    button.setText(QStringLiteral("Hi"));
    button.resize(400, 50);
    // Without the own style sheet too, where the style's click area is indicator and text only.
    button.setNoneStyle();
    for (const QPoint &point : {QPoint(0, 0), QPoint(399, 49), QPoint(200, 25), QPoint(399, 0), QPoint(0, 49)})
        EXPECT_TRUE(button.hitButton(point)) << point.x() << "," << point.y();
    for (const QPoint &point : {QPoint(-1, 0), QPoint(400, 25), QPoint(10, 50), QPoint(10, -1)})
        EXPECT_FALSE(button.hitButton(point)) << point.x() << "," << point.y();
}

TEST(RadioButton, ALongCaptionWrapsAndTheIndicatorStaysCentred)
{
    ShownButton shown(140, 20);
    KXRadioButton *button = shown.button;
    const QString caption = QStringLiteral("A scene with a name far longer than the bar is wide, over lines");
    button->setText(caption);
    // A layout gives the button the height its wrapped caption needs at its width.
    ASSERT_TRUE(shown.window.layout()->hasHeightForWidth());
    shown.window.resize(140, shown.window.layout()->totalHeightForWidth(140));
    shown.window.layout()->activate();

    EXPECT_EQ(button->text(), caption);
    EXPECT_EQ(button->captionLabel()->text(), caption);
    const int lineHeight = button->captionLabel()->fontMetrics().height();
    EXPECT_GE(button->captionLabel()->height(), 3 * lineHeight);
    EXPECT_LE(button->captionLabel()->geometry().right(), button->width());
    EXPECT_GE(button->height(), 3 * lineHeight);

    // The caption begins right of the indicator.
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    EXPECT_GE(button->captionLabel()->x(), indicator.right());

    // Paint the button alone (captions hidden) and find the indicator's rows.
    button->captionLabel()->hide();
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        button->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
    const auto [top, bottom] = indicatorRows(image, button->captionLabel()->x());
    ASSERT_GE(top, 0) << "no indicator painted";
    const int middle = (top + bottom) / 2;
    EXPECT_NEAR(middle, button->height() / 2, 2);
    EXPECT_GT(top, lineHeight) << "the indicator sits at the top instead of the middle";
}

TEST(RadioButton, TheIconShowsOnlyWhenThereIsOneRightOfTheCaption)
{
    ShownButton shown(300);
    KXRadioButton *button = shown.button;
    button->setText(QStringLiteral("Scene"));
    QLabel *icon = button->pictureLabel();

    // At first: no icon, the label hidden and of no size.
    EXPECT_FALSE(icon->isVisibleTo(button));
    EXPECT_EQ(icon->size(), QSize(0, 0));
    EXPECT_EQ(button->iconSize(), QSize(16, 16));

    button->setIcon(filledIcon(Qt::green));
    shown.window.layout()->activate();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->size(), QSize(16, 16));
    EXPECT_EQ(icon->pixmap().toImage().pixelColor(8, 8), QColor(Qt::green));
    EXPECT_GT(icon->x(), button->captionLabel()->geometry().right());

    button->setIconSize(QSize(24, 20));
    shown.window.layout()->activate();
    EXPECT_EQ(icon->size(), QSize(24, 20));

    button->setIcon(QIcon());
    EXPECT_FALSE(icon->isVisibleTo(button));
    EXPECT_EQ(icon->size(), QSize(0, 0));
    EXPECT_TRUE(icon->pixmap().isNull());
}

TEST(RadioButton, OwnStyleForcesWhiteUntilCleared)
{
    ShownButton shown(300);
    KXRadioButton *button = shown.button;
    button->setText(QStringLiteral("Scene"));
    QLabel *caption = button->captionLabel();
    caption->ensurePolished();
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 255, 255));

    button->setNoneStyle();
    EXPECT_TRUE(button->styleSheet().isEmpty());
    ASSERT_NE(QApplication::palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
}

TEST(RadioButton, HoldsTheOwnersDeviceAndCallbackWithoutUsingThem)
{
    KXRadioButton button;
    EXPECT_TRUE(button.deviceUUID().isEmpty());
    EXPECT_FALSE(static_cast<bool>(button.callback()));
    EXPECT_EQ(button.sizeHint(), QSize(-1, -1));

    int calls = 0;
    button.setDeviceUUID(QStringLiteral("dev-1"));
    button.setCallbackFunc([&calls] { ++calls; return true; });
    button.setDeviceUUID(QStringLiteral("dev-2"));
    button.click();
    EXPECT_EQ(button.deviceUUID(), QStringLiteral("dev-2"));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(static_cast<bool>(button.callback()));
    EXPECT_TRUE(button.callback()());
    EXPECT_EQ(calls, 1);
}

// Right to left (Arabic) the indicator is on the right: the caption keeps clear of it, on the
// left, and a long one wraps there.
TEST(RadioButton, RightToLeftTheCaptionStaysLeftOfTheIndicator)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const auto leftToRight = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    ShownButton shown(140, 20);
    KXRadioButton *button = shown.button;
    ASSERT_TRUE(button->isRightToLeft());
    button->setText(QStringLiteral("A scene with a name far longer than the bar is wide, over lines"));
    shown.window.resize(140, shown.window.layout()->totalHeightForWidth(140));
    shown.window.layout()->activate();

    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    ASSERT_GT(indicator.left(), button->width() / 2) << "the style puts the indicator on the right";
    EXPECT_LE(button->captionLabel()->geometry().right(), indicator.left());
    EXPECT_GE(button->captionLabel()->x(), 0);
    EXPECT_GE(button->captionLabel()->height(), 3 * button->captionLabel()->fontMetrics().height());
}
