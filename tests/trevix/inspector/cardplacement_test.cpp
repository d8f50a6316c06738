// The card pane's own picture placement: the placement dialog of the screen media at twice
// the card's size, its result handed on and the dialog gone; the width slider with its dots.
#include "inspectortestsupport.h"

#include "screenmedia/editor/customslidert.h"
#include "screenmedia/editor/kxbackgroundstyle.h"

#include <QApplication>
#include <QPointer>

namespace {

class CardPlacement : public InspectorTest
{
};

KXBackGroundStyle *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<KXBackGroundStyle *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST_F(CardPlacement, ThePlacementDialogPlacesThePictureAndCloses)
{
    const auto &place = panel->actionPaneDialogs().placeCardImage;
    ASSERT_TRUE(place);
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QList<QImage> results;
    place(picture, QSize(142, 80), [&](const QImage &placed) { results.append(placed); });
    QPointer<KXBackGroundStyle> dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->targetSize(), QSizeF(142, 80));
    EXPECT_FALSE(dialog->shownImage().isNull());
    dialog->onSetFileClicked();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].size(), QSize(142, 80));
    EXPECT_EQ(results[0].pixelColor(70, 40), QColor(Qt::cyan));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.isNull(); }, 5000));
}

TEST_F(CardPlacement, TheWidthSliderIsTheDottedFlatSlider)
{
    auto *slider = qobject_cast<CustomSliderT *>(panel->actionPanes().cardWidth);
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->showTicks());
    EXPECT_EQ(slider->grooveHeight(), 6);
    EXPECT_EQ(slider->handleRadius(), 6);
    EXPECT_EQ(slider->maximum(), 6);
}
