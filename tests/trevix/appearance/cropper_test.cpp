// The image cropper: placing the frame, zoom limits, the cut-out, drags and the dialog's
// choices, driven with real mouse events on the view.
#include "appearance/imagecropperdialog.h"
#include "appearance/imagecropperlabel.h"
#include "common/languageutilities.h"
#include "kxlibrary/custommessagebox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each pixel carries its own position: red is x % 256 and green is y % 256. A cut that is shifted,
// scaled or mirrored therefore differs from the source when the images are compared. Beyond 256
// pixels the colours repeat, so column 300 has the red of column 44.
QPixmap picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, 128));
    return QPixmap::fromImage(image);
}

// sendEvent delivers at once, so the widget has handled the event when this returns, and an event
// on the stack is enough; a posted event would have to live on the heap.
void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Qt names no button as the cause of a move; the button held during a drag is passed in
    // `buttons` instead. On release `buttons` is already empty, because it gives the state after
    // the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void drag(QWidget *target, QPoint from, QPoint to)
{
    // The pointer arrives before it presses, as a real one does.
    mouse(target, QEvent::MouseMove, from, Qt::NoButton);
    mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The first move with the button down takes the grip where the drag began.
    mouse(target, QEvent::MouseMove, from, Qt::LeftButton);
    mouse(target, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Narrows a free frame to `frame` by dragging its top-left and bottom-right corners.
void narrowFrame(ImageCropperLabel *label, const QRect &frame)
{
    // The frame must be free: a square or fixed frame would not take two independent corners.
    drag(label, label->cropperRect().topLeft(), frame.topLeft());
    // The frame is read again because the first drag changed it. bottomRight() is the last pixel
    // inside, so QRect(140, 60, 120, 120) ends at (259, 179), not (260, 180).
    drag(label, label->cropperRect().bottomRight(), frame.bottomRight());
    EXPECT_EQ(label->cropperRect(), frame);
}

class Cropper : public ::testing::Test
{
protected:
    // Both hooks are static and outlive the test. Lambdas that capture a test's locals by
    // reference would dangle in the next test if they stayed set.
    void TearDown() override
    {
        ImageCropperDialog::setRunner({});
        CustomMessageBox::setAnswerer({});
    }

    // Runs the dialog on the picture, lets `act` press its buttons, returns the result.
    QPixmap run(const QPixmap &source, const std::function<void(ImageCropperDialogPrivate *)> &act)
    {
        // The runner is called with the dialog while getCroppedImage is running, so `act` has to
        // end the dialog itself by a button or close(). The picture's own size is passed as the
        // view, so view and picture coordinates agree.
        ImageCropperDialog::setRunner(act);
        return ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), source, source.width(),
                                                   source.height(), CropperShape::Rect, QSize(-1, -1));
    }
};

} // namespace

TEST_F(Cropper, TheFrameStartsOnTheWholePictureAndOkKeepsIt)
{
    // The view is the picture's size, or smaller (a large picture is shown scaled down): OK
    // without a drag keeps the whole picture at its own size, and the read-out says so.
    struct Case
    {
        QSize picture;
        QSize view;
        QRect frame;
        const char *readOut;
    };
    // The frame is in view coordinates and the read-out in picture pixels. In the last row the
    // view is half the picture, so a frame 400 wide stands for 400 * 2 = 800 pixels.
    const Case cases[] = {
        {{400, 240}, {400, 240}, {0, 0, 400, 240}, "400 \u00d7 240"},
        {{144, 144}, {144, 144}, {0, 0, 144, 144}, "144 \u00d7 144"},
        {{800, 480}, {400, 240}, {0, 0, 400, 240}, "800 \u00d7 480"},
    };
    for (const Case &c : cases) {
        const QPixmap source = picture(c.picture.width(), c.picture.height());
        QString readOut;
        ImageCropperDialog::setRunner([&](ImageCropperDialogPrivate *dialog) {
            EXPECT_EQ(dialog->cropperLabel()->cropperRect(), c.frame) << c.readOut;
            // The text is copied out while the dialog is open, since the click on OK ends it.
            readOut = dialog->sizeLabel()->text();
            dialog->okButton()->click();
        });
        const QPixmap result = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), source, c.view.width(),
                                                                   c.view.height(), CropperShape::Rect, QSize(-1, -1));
        EXPECT_EQ(readOut, QString::fromUtf8(c.readOut));
        // A wrong size stops the test here, before the pixels are compared.
        ASSERT_EQ(result.size(), c.picture);
        EXPECT_EQ(result.toImage(), source.toImage()) << c.readOut;
    }
    // The square shapes start on the largest centred square.
    ImageCropperLabel label(400, 240);
    // The side is the shorter edge, 240, and the rest of the width is split evenly: (400 - 240) /
    // 2 = 80 on the left.
    label.setCropper(CropperShape::Square, QSize(-1, -1));
    label.setOriginalImage(picture(400, 240));
    EXPECT_EQ(label.cropperRect(), QRect(80, 0, 240, 240));
}

TEST_F(Cropper, CancelCloseAndOriginalGiveWhatTheyName)
{
    const QPixmap source = picture(300, 200);
    // A null pixmap is how the caller learns that nothing was chosen; closing the window counts as
    // Cancel, while Original returns a picture.
    EXPECT_TRUE(run(source, [](ImageCropperDialogPrivate *d) { d->cancelButton()->click(); }).isNull());
    EXPECT_TRUE(run(source, [](ImageCropperDialogPrivate *d) { d->close(); }).isNull());
    const QPixmap original = run(source, [](ImageCropperDialogPrivate *d) { d->originalButton()->click(); });
    EXPECT_EQ(original.toImage(), source.toImage());
}

TEST_F(Cropper, ZoomStepsStopAtSeventyPixelsAndAtTwentyOne)
{
    struct Case
    {
        int side;
        int outSteps;
        int inSteps;
        int expectedOut;
        int expectedIn;
    };
    // More steps are asked for than allowed, so the loops run into the limits. The 100 pixel
    // picture takes six of ten steps out; the 66 pixel one is already under seventy and moves in
    // neither direction.
    const Case cases[] = {
        {100, 10, 30, -6, 21},
        {66, 3, 3, 0, 0},
    };
    for (const Case &c : cases) {
        ImageCropperLabel label(c.side, c.side);
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(picture(c.side, c.side));
        for (int i = 0; i < c.outSteps; ++i)
            label.zoomOutTheImage();
        EXPECT_EQ(label.zoomStep(), c.expectedOut) << c.side;
        label.setOriginalImage(picture(c.side, c.side));
        // Thirty steps reach the upper stop even if counting went on from -6, as 21 is only 27
        // steps away.
        for (int i = 0; i < c.inSteps; ++i)
            label.enlargeTheImage();
        EXPECT_EQ(label.zoomStep(), c.expectedIn) << c.side;
    }
    // After enlarging, the same frame cuts from the larger picture.
    ImageCropperLabel label(100, 100);
    label.setCropper(CropperShape::Rect, QSize(-1, -1));
    label.setOriginalImage(picture(100, 100));
    const QSize before = label.getCroppedImage().size();
    label.enlargeTheImage();
    label.enlargeTheImage();
    // Two steps in take a side of 100 to 110; the original picture is not what gets cut after a
    // zoom.
    EXPECT_EQ(label.workingImage().size(), QSize(110, 110));
    EXPECT_GE(label.getCroppedImage().width(), before.width());
}

TEST_F(Cropper, GripZonesFollowTheFrame)
{
    ImageCropperLabel label(400, 240);
    label.setCropper(CropperShape::Rect, QSize(-1, -1));
    label.setOriginalImage(picture(400, 240));
    // The narrowed frame leaves picture around it, so that (5, 5) can be a point outside.
    narrowFrame(&label, QRect(140, 60, 120, 120));
    const QRect r = label.cropperRect();
    // right() and bottom() are the last pixels inside, 259 and 179, which gives the middle (199,
    // 119).
    const int midX = (r.left() + r.right()) / 2;
    const int midY = (r.top() + r.bottom()) / 2;
    // Zone 0 is outside and 1 the inside, which moves the frame. The grips run clockwise from the
    // top-left corner, 2 to 9. The last two points fix the grip's width: 4 pixels in from the
    // corner still grips, 5 pixels in from the left edge does not.
    const std::pair<QPoint, int> cases[] = {
        {QPoint(r.right(), midY), 5}, {r.bottomRight(), 6}, {QPoint(midX, r.bottom()), 7}, {r.bottomLeft(), 8},
        {QPoint(r.left(), midY), 9}, {r.topLeft(), 2}, {QPoint(midX, r.top()), 3}, {r.topRight(), 4},
        {r.center(), 1}, {QPoint(5, 5), 0}, {QPoint(r.left() + 4, r.top() + 4), 2}, {QPoint(r.left() + 5, r.top() + 20), 1},
    };
    for (const auto &[point, zone] : cases)
        EXPECT_EQ(label.getPosInCropperRect(point), zone) << point.x() << "," << point.y();
}

TEST_F(Cropper, DragsMoveResizeAndKeepSquaresSquare)
{
    {
        ImageCropperLabel label(400, 240);
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(picture(400, 240));
        int changes = 0;
        QObject::connect(&label, &ImageCropperLabel::croppedImageChanged, [&] { ++changes; });
        narrowFrame(&label, QRect(140, 60, 120, 120));
        // One announcement per drag, although each drag sends several moves.
        EXPECT_EQ(changes, 2);
        changes = 0;
        drag(&label, label.cropperRect().center(), label.cropperRect().center() + QPoint(30, 10));
        // The whole frame shifts by (30, 10), from (140, 60) to (170, 70), and keeps its size.
        EXPECT_EQ(label.cropperRect(), QRect(170, 70, 120, 120));
        drag(&label, label.cropperRect().bottomRight(), QPoint(330, 200));
        EXPECT_EQ(label.cropperRect().bottomRight(), QPoint(330, 200));
        EXPECT_EQ(changes, 2);
        // Below the 16 px minimum a corner does not follow, and nothing is announced.
        const QRect before = label.cropperRect();
        // Following this drag would leave a frame of 6 by 6 pixels.
        drag(&label, before.bottomRight(), before.topLeft() + QPoint(5, 5));
        EXPECT_EQ(label.cropperRect(), before);
        EXPECT_EQ(changes, 2);
    }
    {
        ImageCropperLabel label(400, 240);
        label.setCropper(CropperShape::Square, QSize(-1, -1));
        label.setOriginalImage(picture(400, 240));
        // The corner starts at (319, 239), so the drag asks for 19 less across and 49 less down.
        // The unequal amounts would break the square if each axis followed the pointer alone.
        drag(&label, label.cropperRect().bottomRight(), QPoint(300, 190));
        const QRect r = label.cropperRect();
        EXPECT_EQ(r.width(), r.height());
        EXPECT_EQ(r.topLeft(), QPoint(80, 0));
        // A side that would leave the picture is refused.
        drag(&label, r.bottomRight(), QPoint(395, 200));
        // The frame stays as it was; it is not clamped to the largest side that would fit.
        EXPECT_EQ(label.cropperRect(), r);
    }
    {
        ImageCropperLabel label(400, 240);
        label.setCropper(CropperShape::FixedRect, QSize(50, 40));
        label.setOriginalImage(picture(400, 240));
        const QRect r = label.cropperRect();
        EXPECT_EQ(r.size(), QSize(50, 40));
        // A fixed frame has no resizing: pulling its corner changes neither size nor position.
        drag(&label, r.bottomRight(), r.bottomRight() + QPoint(40, 20));
        EXPECT_EQ(label.cropperRect(), r);
        EXPECT_EQ(label.getCroppedImage().size(), QSize(50, 40));
    }
}

TEST_F(Cropper, AnEllipseOutputLeavesTheCornersTransparent)
{
    ImageCropperLabel label(300, 200);
    label.setCropper(CropperShape::FixedRect, QSize(150, 100));
    label.setOriginalImage(picture(300, 200));
    // Converting to a format with plain alpha makes the pixel checks independent of the pixmap's
    // own format.
    const QImage cut = label.getCroppedImage(OutputShape::Ellipse).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(cut.size(), QSize(150, 100));
    // The first and last pixels lie outside the ellipse and the middle one inside it; a
    // rectangular cut would be opaque in all three.
    EXPECT_EQ(qAlpha(cut.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(149, 99)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(75, 50)), 255);
}

TEST_F(Cropper, AnUnreadableFileShowsTheErrorAndOpensNothing)
{
    int boxes = 0;
    bool opened = false;
    // The answerer replies in place of a user, so the error box cannot block the test.
    CustomMessageBox::setAnswerer([&](const CustomMessageBox::Request &request) {
        ++boxes;
        EXPECT_EQ(request.kind, CustomMessageBox::Kind::Critical);
        return QMessageBox::Ok;
    });
    ImageCropperDialog::setRunner([&](ImageCropperDialogPrivate *) { opened = true; });
    EXPECT_TRUE(ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), QStringLiteral("/nonexistent.png"), 10,
                                                    10, CropperShape::Rect, QSize(-1, -1))
                    .isNull());
    // A null pixmap takes the same way out as a file that cannot be read: one error box, a null
    // result and no dialog.
    EXPECT_TRUE(ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), QPixmap(), 10, 10,
                                                    CropperShape::Rect, QSize(-1, -1))
                    .isNull());
    EXPECT_EQ(boxes, 2);
    EXPECT_FALSE(opened);
}
