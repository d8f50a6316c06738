// The capture toolbars' image buttons: the image each shows after hovering, enabling and locking.
#include "capture/captureimagebutton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Delivers the event straight to the button and returns once it is handled, so no window has to be
// shown and no real pointer moved.
void enter(QWidget &button)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&button, &event);
}

void leave(QWidget &button)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &event);
}

} // namespace

// Walks each kind through initial, entered and left. Record and FinishDovrin keep one picture
// throughout, which is why their rows repeat it.
TEST(CaptureImageButtons, SizesAndHoverImagesFollowTheTable)
{
    struct Case
    {
        CaptureImageButton::Kind kind;
        QSize size;
        const char *initial;
        const char *entered; // what it shows after entering (the initial one when nothing changes)
        const char *left;
    };
    using K = CaptureImageButton::Kind;
    const Case cases[] = {
        {K::Record, {33, 33}, ":/images/record_None.png", ":/images/record_None.png", ":/images/record_None.png"},
        {K::ReSet, {25, 25}, ":/images/reset_None.png", ":/images/reset_Enter.png", ":/images/reset_None.png"},
        {K::AutoSize, {12, 12}, ":/images/AutoSize_None.png", ":/images/AutoSize_Lock.png", ":/images/AutoSize_None.png"},
        {K::Close, {33, 33}, ":/images/Close_None.png", ":/images/Close_Enter.png", ":/images/Close_None.png"},
        {K::RecordDovrin, {24, 24}, ":/images/DovrinRecoved1.png", ":/images/DovrinRecoved2.png", ":/images/DovrinRecoved1.png"},
        {K::FinishDovrin, {25, 25}, ":/images/DovrinSave1.png", ":/images/DovrinSave1.png", ":/images/DovrinSave1.png"},
        {K::ReSetDovrin, {13, 13}, ":/images/DovrinReset1.png", ":/images/DovrinReset2.png", ":/images/DovrinReset1.png"},
        {K::CloseDovrin, {24, 24}, ":/images/DovrinDel1.png", ":/images/DovrinDel2.png", ":/images/DovrinDel1.png"},
        {K::ScreenshotRecord, {33, 33}, ":/images/Finish_Open.png", ":/images/Finish_Enter.png", ":/images/Finish_Open.png"},
        {K::ScreenshotClose, {33, 33}, ":/images/Close_None.png", ":/images/Close_Enter.png", ":/images/Close_None.png"},
    };
    for (const Case &c : cases) {
        // A new button for each row, so no hover state carries over. Close and ScreenshotClose
        // share their size and pictures, so a failure message naming Close_None.png may mean
        // either row.
        CaptureImageButton button(c.kind);
        EXPECT_EQ(button.size(), c.size) << c.initial;
        EXPECT_EQ(button.imagePath(), c.initial);
        enter(button);
        EXPECT_EQ(button.imagePath(), c.entered);
        leave(button);
        EXPECT_EQ(button.imagePath(), c.left);
    }
}

TEST(CaptureImageButtons, EnablingAndLockingChangeTheImage)
{
    FinishButton finish;
    // Disabled before the pointer enters: the hover events still arrive, but must not replace the
    // grey picture.
    finish.setButtonEnabled(false);
    enter(finish);
    EXPECT_EQ(finish.imagePath(), ":/images/Finish_None.png") << "a disabled finish button stays grey";
    leave(finish);
    EXPECT_EQ(finish.imagePath(), ":/images/Finish_None.png");
    // The picture changes at once, without waiting for another hover event.
    finish.setButtonEnabled(true);
    EXPECT_EQ(finish.imagePath(), ":/images/Finish_Open.png");
    enter(finish);
    EXPECT_EQ(finish.imagePath(), ":/images/Finish_Enter.png");
    leave(finish);
    EXPECT_EQ(finish.imagePath(), ":/images/Finish_Open.png");

    RecordButton_Dovrin record;
    // For this button, disabling marks the start of a recording: it sets isRecording, shows the
    // clicked picture and disables the widget, and hovering leaves that picture alone.
    record.setButtonEnabled(false);
    EXPECT_TRUE(record.isRecording);
    enter(record);
    leave(record);
    EXPECT_EQ(record.imagePath(), ":/images/record_Click.png") << "kept while recording";
    EXPECT_FALSE(record.isEnabled());

    QWidget tool;
    // Set before the button is made, because the button is expected to show the locked picture
    // straight after construction. The tool is also declared first so that it outlives its child
    // button.
    tool.setProperty("isSizeLocked", true);
    autoSizeButton_Dovrin lock(&tool);
    EXPECT_EQ(lock.size(), QSize(4, 6));
    EXPECT_EQ(lock.imagePath(), ":/images/DovrinLock2.png");
    enter(lock);
    EXPECT_EQ(lock.imagePath(), ":/images/DovrinLock2.png") << "a locked tool keeps the image";
    // No leave event was sent since the enter above, so unlocking alone has to swap the picture.
    lock.setLocked(false);
    EXPECT_EQ(lock.imagePath(), ":/images/DovrinLock1.png");
    EXPECT_FALSE(lock.isLocked);
}

TEST(CaptureImageButtons, EveryPictureTheTableNamesLoadsAndIsPainted)
{
    using K = CaptureImageButton::Kind;
    // The lock pair is added by hand, as the loop below gathers only pictures that belong to a
    // Kind.
    QStringList paths{QStringLiteral(":/images/DovrinLock1.png"), QStringLiteral(":/images/DovrinLock2.png")};
    // Relies on Record and ScreenshotClose being the first and last kinds with no gaps between. A
    // kind added after ScreenshotClose would go untested unless this bound moves.
    for (int k = int(K::Record); k <= int(K::ScreenshotClose); ++k) {
        const K kind = K(k);
        const CaptureImageButton::Look &look = CaptureImageButton::look(kind);
        // A look may leave some of these pictures null, so only those present are gathered.
        for (const char *path : {look.initial, look.enter, look.leave, look.enabledOn, look.enabledOff})
            if (path)
                paths << QLatin1String(path);
        // What the button paints: its picture, stretched over it, not an empty square.
        CaptureImageButton button(kind);
        ASSERT_FALSE(button.image().isNull()) << look.initial;
        // The picture is held already scaled to the button's size, not at the size of its file.
        EXPECT_EQ(button.image().size(), look.size) << look.initial;
        QImage painted(button.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so without this fill the opaque count below could
        // pass on leftover memory.
        painted.fill(Qt::transparent);
        // The default flags would also paint the window background, and its opaque pixels would be
        // counted even if no picture were drawn.
        button.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags()); // no window background
        // Counts pixels that are more than half opaque, so faint edges alone do not pass for a
        // picture.
        int opaque = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                opaque += qAlpha(painted.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(opaque, 0) << look.initial;
    }
    // Kinds share pictures, and one kind may name the same picture for several states; each file
    // should be loaded and counted once.
    paths.removeDuplicates();
    for (const QString &path : paths) {
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << path.toStdString() << " is drawn on a transparent ground";
    }
    // The hover test's rows name 16 different pictures and the lock pair makes 18; the other three
    // come from the looks alone. Adding or dropping a picture means changing this number.
    EXPECT_EQ(paths.size(), 21);
}
