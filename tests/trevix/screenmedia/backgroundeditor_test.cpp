// The placement dialog and the background editor's canvas offscreen: cover fit and zoom,
// the fit adjustment per target, slider ranges, snapping, OK's crop, the family geometry,
// the exact Apply crops, the sliders and the range bar.
#include "editorsupport.h"

#include "screenmedia/editor/backgroundeditorfamily.h"
#include "screenmedia/editor/customprogressbar.h"
#include "screenmedia/editor/customslidert.h"
#include "screenmedia/editor/kxbackgroundstyle.h"
#include "screenmedia/editor/tolbrinslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace BackgroundEditorFamily;

namespace {

// Sends one mouse event straight to the widget, so its handler has finished by the time the call
// returns and no visible window or real pointer is needed. The last argument is the set of held
// buttons: the default keeps the left button down, which makes a move count as a drag.
void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // Qt reports no causing button for a move, only the held ones, so a handler that tells presses
    // from moves sees the same event shape as in real use.
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void wheel(QWidget *widget, int delta)
{
    // Only the vertical angle delta is filled in; the pixel delta stays null. The pointer stands
    // at a fixed (400, 320), so a widget that reads the position gets the same point on each call.
    QWheelEvent event(QPointF(400, 320), QPointF(400, 320), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Follows one dialog through two pictures: one wider in shape than it may be shown, and one of
// exactly the target's shape, since the fitted dimension decides the step size, the slider range
// and the edges that can snap.
TEST(PlacementDialog, CoverFitZoomAndRangeFollowTheFitDimension)
{
    KXBackGroundStyle dialog;
    dialog.setImageSize(475, 180);
    dialog.InitImage(QImage(1000, 500, QImage::Format_RGB32));
    // Cover fit takes the larger of the two ratios: 475 / 1000 is 0.475 and 180 / 500 is 0.36, so
    // the width is fitted and the height is 500 * 0.475 = 237.5, cut to 237. The smaller ratio
    // would leave part of the target bare.
    EXPECT_EQ(dialog.shownImage().size(), QSize(475, 237));
    EXPECT_EQ(dialog.fitMode(), 1);
    // The lower limit keeps the picture from vanishing. The value 60 below shows 17 columns a
    // step, so the 26 steps from 50 down to 24 take 442 of the 475 columns and leave 33.
    EXPECT_EQ(dialog.zoomSlider()->minimum(), 24);
    EXPECT_EQ(dialog.zoomSlider()->maximum(), 161);
    EXPECT_EQ(dialog.zoomSlider()->value(), 50);
    // The width equals the target's, so the left and right edges coincide with it. The 237 rows
    // overhang the 180 of the target, so top and bottom do not.
    EXPECT_EQ(dialog.snapFlags(), PlacementCanvas::SnapLeft | PlacementCanvas::SnapRight);
    dialog.zoomSlider()->setValue(60);
    // Ten steps up from 50 add 170 columns: 475 + 170 = 645. The height follows the picture
    // already fitted, 237 * 645 / 475 = 321.8, cut to 321; the source's own 2:1 shape would have
    // given 322.
    EXPECT_EQ(dialog.shownImage().size(), QSize(645, 321));
    EXPECT_EQ(dialog.snapFlags(), 0);

    // Same aspect as the target: exact, stepped by 24 rows.
    dialog.InitImage(QImage(950, 360, QImage::Format_RGB32));
    // 950 x 360 is twice the target both ways, so neither dimension overhangs and the fit mode is
    // -1 instead of a fitted side.
    EXPECT_EQ(dialog.shownImage().size(), QSize(475, 180));
    EXPECT_EQ(dialog.fitMode(), -1);
    // With 24 rows a step, the 7 steps down to 43 leave 180 - 168 = 12 rows, and an eighth would
    // go below zero. The 30 steps up to 80 add 720 rows, which makes 900, five times the fitted
    // height.
    EXPECT_EQ(dialog.zoomSlider()->minimum(), 43);
    EXPECT_EQ(dialog.zoomSlider()->maximum(), 80);

    // Wheel: up stops at the maximum, a zero delta zooms out.
    dialog.zoomSlider()->setValue(80);
    wheel(&dialog, 120);
    EXPECT_EQ(dialog.zoomSlider()->value(), 80);
    wheel(&dialog, 0);
    EXPECT_EQ(dialog.zoomSlider()->value(), 79);
}

TEST(PlacementDialog, AnEmptyPictureKeepsTheSliderRange)
{
    KXBackGroundStyle dialog;
    dialog.setImageSize(475, 180);
    dialog.InitImage(QImage(1000, 500, QImage::Format_RGB32));
    // A null picture clears what is shown, but there is no size to compute a new range from, so
    // the limits of the 1000 x 500 picture must stay.
    dialog.InitImage(QImage());
    EXPECT_TRUE(dialog.shownImage().isNull());
    EXPECT_EQ(dialog.zoomSlider()->minimum(), 24);
    EXPECT_EQ(dialog.zoomSlider()->maximum(), 161);
    dialog.onWidthAlignClicked(); // nothing to align
    QSignalSpy results(&dialog, &KXBackGroundStyle::sigGetImage);
    // OK still answers without a picture: the result has the target's size and is filled with
    // black, so a receiver gets one valid image per click.
    dialog.onSetFileClicked();
    ASSERT_EQ(results.size(), 1);
    const QImage black = results.at(0).at(0).value<QImage>();
    EXPECT_EQ(black.size(), QSize(475, 180));
    EXPECT_EQ(black.pixelColor(10, 10), QColor(Qt::black));
}

TEST(PlacementDialog, EdgesSnapCloserThanTenAndReleaseAtTwelve)
{
    KXBackGroundStyle dialog;
    dialog.setImageSize(400, 200);
    dialog.InitImage(QImage(400, 200, QImage::Format_RGB32)); // exactly the target, all edges snapped
    // Centring gives the drag a known start. (200, 220) is the top left corner of a 400 x 200
    // picture centred in an 800 x 640 area, and the press at (300, 300) below falls inside that
    // picture.
    dialog.onCenterShow();
    dialog.repaint();
    const QPointF start = dialog.position(); // (200, 220)
    ASSERT_EQ(start, QPointF(200, 220));
    // Move 5 right: released? No: the free position is 5 away, below 12, the left edge holds.
    mouse(&dialog, QEvent::MouseButtonPress, {300, 300});
    mouse(&dialog, QEvent::MouseMove, {305, 300});
    EXPECT_EQ(dialog.position().x(), 200);
    // 11 is still below the release distance. The distance has to be counted from the press and
    // not from the last shown position: the moves are only 5, 6, 2 and 1 pixels long, so counted
    // one by one none of them would ever reach 12.
    mouse(&dialog, QEvent::MouseMove, {311, 300});
    EXPECT_EQ(dialog.position().x(), 200);
    // Twelve or more away: the edge lets go and the picture jumps to the free position.
    mouse(&dialog, QEvent::MouseMove, {313, 300});
    mouse(&dialog, QEvent::MouseMove, {314, 300});
    // The free position is 214 by now. The check asks only for 212 or more, so it accepts any
    // position past the release distance.
    EXPECT_GE(dialog.position().x(), 212);
    // Back within ten: it snaps onto the edge again.
    mouse(&dialog, QEvent::MouseMove, {308, 300});
    // The pointer is 7 from where it was pressed, below the catching distance of ten. Catching at
    // ten and releasing at twelve leaves a gap, so a pointer resting near the limit does not make
    // the picture flicker between two positions.
    mouse(&dialog, QEvent::MouseMove, {307, 300});
    EXPECT_EQ(dialog.position().x(), 200);
    mouse(&dialog, QEvent::MouseButtonRelease, {307, 300});

    // Without snapping nothing holds.
    dialog.snapCheckBox()->setChecked(false);
    mouse(&dialog, QEvent::MouseButtonPress, {300, 300});
    mouse(&dialog, QEvent::MouseMove, {303, 300});
    EXPECT_EQ(dialog.snapFlags(), 0);
    // The same 3 pixels would have been held by the edge with snapping on; here the picture
    // follows at once, from 200 to 203.
    EXPECT_EQ(dialog.position().x(), 203);
}

TEST(PlacementDialog, OkTakesTheWholeTargetBlackWhereThePictureDoesNotReach)
{
    KXBackGroundStyle dialog;
    dialog.setImageSize(400, 200);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    dialog.InitImage(picture);
    dialog.repaint();
    // The spy has to exist before the click, since it records only signals sent after it was made.
    // Each result is taken out with takeFirst, so the second click is read from the front of the
    // list again.
    QSignalSpy results(&dialog, &KXBackGroundStyle::sigGetImage);
    dialog.onSetFileClicked();
    QImage placed = results.takeFirst().at(0).value<QImage>();
    ASSERT_EQ(placed.size(), QSize(400, 200));
    // Every column and row of the target is the picture's: no border is left out.
    EXPECT_EQ(placed.pixelColor(399, 199), QColor(Qt::white));
    EXPECT_EQ(placed.pixelColor(0, 0), QColor(Qt::white));

    // Snapping is switched off so that the drag moves the picture by exactly 200 columns. It then
    // covers target columns 200 to 399, which makes column 100 black and column 300 white.
    dialog.snapCheckBox()->setChecked(false);
    mouse(&dialog, QEvent::MouseButtonPress, {300, 300});
    mouse(&dialog, QEvent::MouseMove, {500, 300});
    mouse(&dialog, QEvent::MouseButtonRelease, {500, 300});
    dialog.onSetFileClicked();
    placed = results.takeFirst().at(0).value<QImage>();
    EXPECT_EQ(placed.pixelColor(100, 100), QColor(Qt::black));
    EXPECT_EQ(placed.pixelColor(300, 100), QColor(Qt::white));
}

// Checks two sizes for each area: the frame drawn in the editor and the pixels sent to the device.
// They need not have the same shape: for the PirrelPro key area 400 becomes 800, a factor of 2,
// while 144 becomes 300, a factor of 2.08.
TEST(EditorFamilies, TargetAndDeviceSizesPerFamilyAndArea)
{
    struct Row
    {
        const char *model;
        bool keyArea, fullScreen;
        QSizeF target;
        QSize device;
    };
    // Grelp and PirrelPro share the 532 x 320 frame although their device sizes are 854 x 480 and
    // 800 x 480, so a frame size cannot be derived from the device size. The Jorsk frame, in
    // contrast, is exactly a third: 1920 x 408 gives 640 x 136.
    const Row rows[] = {
        {"PirrelPro", true, false, {400, 144}, {800, 300}},
        {"PirrelPro", false, false, {400, 65}, {800, 150}},
        {"PirrelPro", true, true, {532, 320}, {800, 480}},
        {"Grelp", true, true, {532, 320}, {854, 480}},
        {"Tazmer", true, true, {532, 312}, {1024, 600}},
        {"Gaddon", true, true, {532, 312}, {1024, 600}},
        {"Tolvane", true, true, {560, 59}, {1680, 176}},
        {"Jorsk", true, true, {640, 136}, {1920, 408}},
        {"Zebrun", true, true, {640, 154}, {1920, 462}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(targetSize(row.model, row.keyArea, row.fullScreen), row.target);
        EXPECT_EQ(deviceAreaSize(row.model, row.keyArea, row.fullScreen), row.device);
    }
    // This is a property of the model, apart from the full screen flag in the table: PirrelPro has
    // a full screen area and still is no full screen model. An empty name counts as none.
    EXPECT_TRUE(isFullScreenModel("Tazmer"));
    EXPECT_TRUE(isFullScreenModel("QARNElbrin"));
    EXPECT_FALSE(isFullScreenModel("PirrelPro"));
    EXPECT_FALSE(isFullScreenModel(QString()));
}

TEST(EditorCanvas, FitAdjustmentMakesTheOverhangWholeZoomSteps)
{
    // The picture overhangs the frame by 22 columns, less than one zoom step, so the overhang is
    // dropped and the width becomes the frame's 532. The picture is squeezed slightly instead of
    // cropped.
    EXPECT_EQ(KXTolbrinBackGroundStyle::adjustImageResolutionByHeight({554, 312}, {532, 312}), QSize(532, 312));
    // The result fits steps of 17 columns: 8 of them leave 264 of 400 columns, and 218 * 264 / 400
    // is 143.9, the frame's 144 rows. With the original 225 rows no whole number of steps would
    // land there.
    EXPECT_EQ(KXTolbrinBackGroundStyle::adjustImageResolutionByWidth({400, 225}, {400, 144}), QSize(400, 218));
    EXPECT_EQ(KXTolbrinBackGroundStyle::adjustImageResolutionByWidth({400, 200}, {400, 65}), QSize(400, 179));
    // Here the 633 rows of overhang are kept as they are, so a fit that needs no adjustment passes
    // through unchanged.
    EXPECT_EQ(KXTolbrinBackGroundStyle::adjustImageResolutionByWidth({532, 945}, {532, 312}), QSize(532, 945));
}

// GoogleTest builds a new fixture for each test, so each one has its own temporary folder, which
// QTemporaryDir deletes with its contents at the end.
class EditorOnDevice : public ::testing::Test
{
protected:
    // Writes a test picture to disk and returns what savedPicture gives for it, because the editor
    // loads from a file name. The size is part of the name, so pictures of different sizes in one
    // test do not overwrite each other.
    QString picture(int width, int height)
    {
        return savedPicture(folder.path(), QStringLiteral("p%1x%2.png").arg(width).arg(height), halves(width, height));
    }
    QTemporaryDir folder;
};

TEST_F(EditorOnDevice, LoadingFitsAndRangesPerTarget)
{
    struct Row
    {
        const char *model;
        int area;
        QSize image, shown;
        // -1 in both marks a row whose slider range is not checked.
        int minimum, maximum;
    };
    const Row rows[] = {
        {"Tazmer", 0, {1920, 1080}, {532, 312}, 38, 101},
        {"Tazmer", 2, {1080, 1920}, {532, 945}, -1, -1},
        {"PirrelPro", 0, {1920, 1080}, {400, 218}, 28, 144},
        {"PirrelPro", 1, {1000, 500}, {400, 179}, -1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.model) + " area " + std::to_string(row.area));
        EditorDevice device(row.model);
        auto editor = device.editor(row.area);
        editor->InitImage(picture(row.image.width(), row.image.height()));
        // Cover fit comes first, then the adjustment. On the PirrelPro key area 1920 x 1080
        // becomes 400 x 225 and then 400 x 218; on the Tazmer it becomes 554 x 312 and then 532 x
        // 312.
        EXPECT_EQ(editor->shownImage().size(), row.shown);
        EXPECT_EQ(editor->zoomSlider()->value(), 50);
        if (row.minimum >= 0) {
            EXPECT_EQ(editor->zoomSlider()->minimum(), row.minimum);
            EXPECT_EQ(editor->zoomSlider()->maximum(), row.maximum);
        }
        EXPECT_TRUE(editor->applyButton()->isEnabled());
    }
}

TEST_F(EditorOnDevice, AreasOfTheSelectorAndTheirFlags)
{
    EditorDevice tazmer("Tazmer");
    auto whole = tazmer.editor(0);
    EXPECT_EQ(whole->areaSelector()->count(), 1);
    EXPECT_TRUE(whole->fullScreen());
    // The Tazmer offers a single area, so index 2 does not exist there and the selection falls
    // back to 0, which still means the whole screen.
    whole->setSelectArea(2);
    EXPECT_EQ(whole->areaSelector()->currentIndex(), 0);
    EXPECT_TRUE(whole->fullScreen());

    // Built with a null argument, the editor offers all three areas: 0 is the key area, 1 the one
    // without keys, 2 the full screen.
    KXTolbrinBackGroundStyle loose{nullptr};
    EXPECT_EQ(loose.areaSelector()->count(), 3);
    loose.InitImage(picture(1000, 500));
    EXPECT_FALSE(loose.fullScreen());
    loose.setSelectArea(1);
    EXPECT_FALSE(loose.keyArea());
    EXPECT_FALSE(loose.previewButton()->isEnabled());
    EXPECT_EQ(loose.targetSize(), QSizeF(400, 65));
    loose.setSelectArea(3); // out of range: the key area
    EXPECT_TRUE(loose.keyArea());
    EXPECT_FALSE(loose.fullScreen());
    loose.setSelectArea(2);
    EXPECT_TRUE(loose.fullScreen());
    EXPECT_EQ(loose.targetSize(), QSizeF(532, 320));

    // An unreadable file keeps the previous file, which a later area change reloads.
    const QString bad = folder.path() + "/bad.png";
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    loose.InitImage(bad);
    EXPECT_TRUE(loose.shownImage().isNull());
    EXPECT_FALSE(loose.applyButton()->isEnabled());
    // The failed load emptied the canvas but left the remembered file name alone, so changing the
    // area loads the 1000 x 500 picture again.
    loose.setSelectArea(0);
    EXPECT_FALSE(loose.shownImage().isNull());
}

TEST_F(EditorOnDevice, TolvaneAndJorskStartWithoutTheVeilingCellPreview)
{
    for (const char *model : {"Tolvane", "Jorsk"}) {
        SCOPED_TRACE(model);
        EditorDevice device(model);
        auto editor = device.editor(0);
        editor->InitImage(picture(1920, 1080));
        // Asked after loading, since the state that counts is the one the user sees with a picture
        // on the canvas.
        EXPECT_FALSE(editor->cellPreview());
    }
    // The counterpart: without a model that does start with the preview, a flag that is always off
    // would pass the loop above.
    EditorDevice tazmer("Tazmer");
    auto editor = tazmer.editor(0);
    editor->InitImage(picture(1920, 1080));
    EXPECT_TRUE(editor->cellPreview());
}

TEST_F(EditorOnDevice, ApplyCropsTakeTheExactTargetPerFamily)
{
    struct Row
    {
        const char *model;
        int area;
        QSize device;
        // Only the PirrelPro key area is offset. The other two PirrelPro areas expect 0, so the
        // offset depends on the area as well as on the model.
        int offset;
    };
    const Row rows[] = {
        {"Tazmer", 0, {1024, 600}, 0},  {"PirrelPro", 0, {800, 300}, 185}, {"PirrelPro", 1, {800, 150}, 0},
        {"PirrelPro", 2, {800, 480}, 0}, {"Grelp", 0, {854, 480}, 0},        {"Tolvane", 0, {1680, 176}, 0},
        {"Jorsk", 0, {1920, 408}, 0},   {"Zebrun", 0, {1920, 462}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.model) + " area " + std::to_string(row.area));
        EditorDevice device(row.model);
        auto editor = device.editor(row.area);
        editor->InitImage(picture(1920, 1080));
        editor->onDefaultAlign();
        const KXTolbrinBackGroundStyle::ApplyGeometry geometry = editor->applyGeometry();
        // The crop is measured in canvas pixels and the device image in device pixels. For the
        // Tazmer a 532 x 312 crop is scaled to 1024 x 600, and the placement must name that same
        // size.
        EXPECT_EQ(geometry.previewCrop.size(), editor->targetSize().toSize());
        EXPECT_EQ(geometry.deviceImage.size(), row.device);
        EXPECT_EQ(geometry.areaOffset, row.offset);
        EXPECT_EQ(geometry.placement.scaleW, row.device.width());
        EXPECT_EQ(geometry.placement.scaleH, row.device.height());
        EXPECT_EQ(geometry.placement.decoderValue, -1);
    }
}

TEST_F(EditorOnDevice, StillApplyOnATazmerSendsOneWholeScreenPicture)
{
    EditorDevice device("Tazmer");
    auto editor = device.editor(0);
    editor->InitImage(picture(1920, 1080));
    editor->show();
    editor->onSetFileClicked();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !device.pictures().isEmpty(); }, 10000));
    // Waiting stops at the first picture. Settling afterwards gives a second, unwanted one the
    // time to arrive, so the count of one means something.
    device.settle();
    const QList<EditorDevice::Picture> pictures = device.pictures();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].width, 1024);
    EXPECT_EQ(pictures[0].height, 600);
    EXPECT_EQ(pictures[0].x, 0);
    EXPECT_EQ(pictures[0].y, 0);
    EXPECT_EQ(pictures[0].layer, 1);
}

TEST_F(EditorOnDevice, ApplyWithoutASourceDoesNothing)
{
    EditorDevice device("PirrelPro");
    auto editor = device.editor(0);
    EXPECT_FALSE(editor->applyButton()->isEnabled());
    editor->show();
    // Calls the slot directly, past the disabled button, so the slot's own check is what keeps the
    // window open and the device without requests.
    editor->onSetFileClicked();
    EXPECT_TRUE(editor->isVisible());
    device.settle();
    EXPECT_TRUE(device.simulated->requests().isEmpty());
}

TEST(FlatSliders, PressJumpsToThePointerAndTicksNeverDivideByZero)
{
    CustomSliderT slider;
    slider.resize(175, 24);
    slider.setRange(0, 6);
    EXPECT_EQ(slider.width(), 175);
    // These two points fix where the value 1 begins. Over the 155 pixels that the tick checks
    // below also use, 26 * 6 / 155 is 1.006 and 25 * 6 / 155 is 0.97, both rounded down.
    EXPECT_EQ(slider.valueAt(26), 1);
    EXPECT_EQ(slider.valueAt(25), 0);
    mouse(&slider, QEvent::MouseButtonPress, {26, 12});
    EXPECT_EQ(slider.value(), 1);
    mouse(&slider, QEvent::MouseMove, {155, 12});
    EXPECT_EQ(slider.value(), 6);
    mouse(&slider, QEvent::MouseMove, {400, 12});
    EXPECT_EQ(slider.value(), 6);
    mouse(&slider, QEvent::MouseButtonRelease, {400, 12});
    mouse(&slider, QEvent::MouseMove, {0, 12}, Qt::NoButton);
    EXPECT_EQ(slider.value(), 6); // no drag after the release
    // A press left of the slider is clamped to the minimum, just as the drag to 400 stopped at the
    // maximum.
    mouse(&slider, QEvent::MouseButtonPress, {-30, 12});
    EXPECT_EQ(slider.value(), 0);

    // A range of 0 to 6 has seven ticks, both ends included, and the last one lies exactly on the
    // full width. Equal limits give one tick at 0, and reversed limits give none.
    EXPECT_EQ(TolbrinSlider::tickOffsets(0, 6, 155).size(), 7);
    EXPECT_EQ(TolbrinSlider::tickOffsets(0, 6, 155).last(), 155);
    EXPECT_EQ(TolbrinSlider::tickOffsets(3, 3, 155), QList<int>{0});
    EXPECT_TRUE(TolbrinSlider::tickOffsets(4, 3, 155).isEmpty());
    slider.setRange(2, 2);
    slider.setShowTicks(true);
    slider.repaint(); // paints one dot, no division
}

TEST(RangeBar, PreviewPositionsHandlesAndDragLimits)
{
    // At 100 percent the position steps back one frame, since no picture starts at the very end:
    // 10000 / 250 is 40 ms, which gives 9960. With a count of 1 that would be 0, and a count of 0
    // cannot be divided by, so both use the last millisecond.
    EXPECT_EQ(CustomProgressBar::previewPositionMs(10000, 250, 100), 9960);
    EXPECT_EQ(CustomProgressBar::previewPositionMs(10000, 1, 100), 9999);
    EXPECT_EQ(CustomProgressBar::previewPositionMs(10000, 0, 100), 9999);
    EXPECT_EQ(CustomProgressBar::previewPositionMs(10000, 250, 50), 5000);

    CustomProgressBar bar(nullptr, nullptr);
    EXPECT_EQ(bar.getLeftValue(), 0);
    EXPECT_EQ(bar.getRightValue(), 100);
    EXPECT_EQ(bar.size(), QSize(778, 45));
    // A QRect made from two points includes both, so the handle is 14 x 14 pixels. The press at
    // (7, 23) below hits its middle.
    EXPECT_EQ(bar.handleBox(0), QRect(QPoint(0, 16), QPoint(13, 29)));
    // Left handle to 389: 50; then far right: stops at the right handle.
    mouse(&bar, QEvent::MouseButtonPress, {7, 23});
    // 389 is half of the bar's 778 pixels, hence 50.
    mouse(&bar, QEvent::MouseMove, {389, 23});
    EXPECT_EQ(bar.getLeftValue(), 50);
    mouse(&bar, QEvent::MouseMove, {900, 23});
    EXPECT_EQ(bar.getLeftValue(), 100);
    mouse(&bar, QEvent::MouseButtonRelease, {900, 23});
    // Both at 100: the left handle wins the press; drag it back to 0 or less.
    mouse(&bar, QEvent::MouseButtonPress, QPointF(bar.handleX(100), 23));
    mouse(&bar, QEvent::MouseMove, {0, 23});
    mouse(&bar, QEvent::MouseButtonRelease, {0, 23});
    EXPECT_EQ(bar.getLeftValue(), 0);
    EXPECT_EQ(bar.getRightValue(), 100);
    // The right handle cannot pass the left one.
    mouse(&bar, QEvent::MouseButtonPress, QPointF(bar.handleX(0), 23)); // left again
    mouse(&bar, QEvent::MouseMove, {389, 23});
    mouse(&bar, QEvent::MouseButtonRelease, {389, 23});
    mouse(&bar, QEvent::MouseButtonPress, QPointF(bar.handleX(100), 23));
    // The left handle stands at 50 now, so the right one, dragged from 100 towards 0, stops there.
    mouse(&bar, QEvent::MouseMove, {0, 23});
    mouse(&bar, QEvent::MouseButtonRelease, {0, 23});
    EXPECT_EQ(bar.getRightValue(), 50);
    // A press on no handle changes nothing.
    mouse(&bar, QEvent::MouseButtonPress, {700, 40});
    // The button is held during this move, so only the missed press keeps it from dragging: y = 40
    // lies below the handles, which span rows 16 to 29.
    mouse(&bar, QEvent::MouseMove, {100, 40});
    EXPECT_EQ(bar.getLeftValue(), 50);
    EXPECT_EQ(bar.getRightValue(), 50);
}
