// The two recording toolbars on the X server (no compositor, so a translucent overlay is
// opaque there): a test-pattern window beneath the overlays changes colour while a
// recording runs, and the recording must show the change, which only the overlay's shape
// lets through. Records 2 s of a region (48 pictures) and checks it with ffprobe; Reset, Escape, Finish
// without Record, a failed file, the circle mask, a user's "CAP.mov" in the working
// directory, Auto size, and a recording that is slow to stop (no GUI-thread wait without end).
#include "capture/captureimagebutton.h"
#include "capture/selectionwindow.h"
#include "keyimages/backgroundtoolservices.h"
#include "kxlibrary/custommessagebox.h"
#include "logcapture.h"
#include "mediatools.h"
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/editor/kxtolbrincaptool.h"
#include "screenmedia/editor/regionrecording.h"
#include "screenmedia/editor/toolbarwindow.h"
#include "screenmedia/editor/toolbarwindow_dovrin.h"
#include "screenmedia/engine/kxvideodecoder.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace {

// The whole screen in one colour, changed on request.
class PatternWindow : public QWidget
{
public:
    // Covers the whole primary screen without a frame, so a region dragged anywhere on it has the
    // pattern beneath.
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint) { setGeometry(QGuiApplication::primaryScreen()->geometry()); }
    void setColour(const QColor &colour)
    {
        // repaint() paints before it returns, whereas update() would leave the old colour until
        // the event loop next runs.
        m_colour = colour;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }

private:
    QColor m_colour = Qt::red;
};

// The picture of a recording at the given time, or a null image when none can be decoded; callers
// check for that before they read pixels.
QImage frameAt(const QString &path, int64_t ms)
{
    KxFramePtr frame = KxVideoDecoder::decodeOneFrame(path.toStdString(), KxVideoOutputFormat::Rgb24, std::string(), ms);
    if (!frame || frame->isEmpty())
        return QImage();
    // A QImage built on foreign memory does not own it. The deep copy is needed because the frame,
    // and its buffer with it, goes when this function returns.
    return QImage(frame->data(), frame->width(), frame->height(), frame->stride(), QImage::Format_RGB888).copy();
}

// Compares channel by channel with some room, because video coding shifts colours. Pure red (255,
// 0, 0) matches (230, 12, 9), with differences of 25, 12 and 9, but not blue, where two channels
// differ by 255.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Until the recording has written this many pictures (1 s is 24).
bool waitForFrames(RegionRecordingToolbar *toolbar, qint64 frames)
{
    return TestEnvironment::processEventsUntil(
        [&] {
            // The recorder is looked up on each poll and may be null, which counts as not there
            // yet. The count runs from the start of the recording, not from this call: waiting for
            // 24 and then 48 means 24 more. After 20 s the wait gives up and returns false.
            grabProgram *recorder = toolbar->recording()->current();
            return recorder && recorder->framesWritten() >= frames;
        },
        20000);
}

// The overlay's shape each time it is shown: what the X server maps, and what a grab of the
// region can catch at that moment.
class ShapeAtShow : public QObject
{
public:
    // One entry for each Show event, in order. An empty region stands for a window without a
    // shape.
    QList<QRegion> shapes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends Show before the window is mapped, so the mask read here is the one it appears
        // with. The cast holds as long as the filter is installed on widgets and nothing else.
        if (event->type() == QEvent::Show)
            shapes << static_cast<QWidget *>(watched)->mask();
        // The event is noted and passed on; returning true would keep it from the overlay.
        return false;
    }
};

// Fixture for the tests that really record: the pattern window lies beneath, message boxes are
// answered and collected, and the overlay or tool under test is tracked so that it can be removed
// even after a test ended early.
class RecordingToolbarTest : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        // A message box would otherwise wait for a user and stop the test. Its text is kept, so
        // tests can also prove that none appeared.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes << request.title + ": " + request.text;
            return QMessageBox::Ok;
        });
        // The pattern is shown before a test opens its overlay, so the overlay comes to lie above
        // it.
        pattern.show();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pattern.isVisible(); }, 5000));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The answerer holds this fixture's address and must go before the fixture does.
        CustomMessageBox::setAnswerer({});
        // Most tests end with the window closing and deleting itself, which leaves the pointer
        // null; this catches the ones that stopped earlier.
        if (overlay)
            delete overlay.data();
        if (tool)
            delete tool.data();
        // Objects given to deleteLater() go just when such events are delivered. They are flushed
        // here, before the base class takes its own parts down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SimulatedViewTest<>::TearDown();
    }

    // The recording overlay a key's command opens for the view (or none), its region dragged
    // with the mouse.
    ToolbarWindow *selectRegion(QWidget *view, const QPoint &from, const QPoint &to)
    {
        // The same service a key's command uses opens the overlay, so the test goes through the
        // real entry point. It is a function object and may be unset.
        const auto &open = BackgroundToolServices::instance().openSelectionWindow;
        EXPECT_TRUE(bool(open));
        if (!open)
            return nullptr;
        open(view, 1, true);
        // The new overlay is looked for among the top-level windows. With several open the last
        // one found would win, so an earlier overlay must be deleted before this is called again.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *selection = qobject_cast<SelectionWindow *>(window))
                overlay = selection;
        }
        EXPECT_TRUE(overlay && overlay->isRecordMode());
        if (!overlay)
            return nullptr;
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay->isVisible(); }, 5000));
        // The points are in the overlay's own coordinates. Letting the button go completes the
        // selection, after which the overlay has its toolbar.
        QTest::mousePress(overlay.data(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(overlay.data(), to);
        QTest::mouseRelease(overlay.data(), Qt::LeftButton, Qt::NoModifier, to);
        // Null when the overlay has no toolbar or one of another type, so callers assert on the
        // result.
        return qobject_cast<ToolbarWindow *>(overlay->toolbar());
    }

    // A PirrelPro view's overlay with a 200 x 150 region, its toolbar recording (half a
    // second written); null when any step failed.
    ToolbarWindow *recordingToolbar()
    {
        openView(QStringLiteral("PirrelPro"));
        ToolbarWindow *toolbar = selectRegion(view.get(), QPoint(300, 300), QPoint(500, 450));
        if (!toolbar)
            return nullptr;
        // The slot is called directly, so this does not depend on which window has the mouse or
        // the keyboard.
        toolbar->onRecordBtn();
        // Twelve pictures at 24 a second are half a second, enough for the file checks that ask
        // for more than 0.4 s.
        if (!waitForFrames(toolbar, 12)) {
            ADD_FAILURE() << "the recording wrote no half second";
            return nullptr;
        }
        return toolbar;
    }

    PatternWindow pattern;
    // These guarded pointers turn null when the window deletes itself, and that is what the tests
    // wait for after Finish or Escape.
    QPointer<SelectionWindow> overlay;
    QPointer<kxtolbrinCapTool> tool;
    QStringList boxes;
};

} // namespace

TEST_F(RecordingToolbarTest, TwoSecondsOfTheRegionGoToTheDeviceViewsEditor)
{
    openView(QStringLiteral("PirrelPro"));
    // A 400 x 144 drag: a region, a label and a recording of 400 x 144.
    QPointer<ToolbarWindow> toolbar = selectRegion(view.get(), QPoint(100, 100), QPoint(500, 244));
    ASSERT_TRUE(toolbar);
    // The toolbar is centred under the region: the middle of 100 to 499 is 299, less half of 475
    // (237) gives 62. Its top of 254 lies 10 below the region's end at 244.
    EXPECT_EQ(toolbar->geometry(), QRect(62, 254, 475, 80));
    EXPECT_EQ(toolbar->GetWlabel()->text(), "W:  400PX");
    EXPECT_EQ(toolbar->GetHlabel()->text(), "H:  144PX");
    EXPECT_TRUE(toolbar->isTop());
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/CAP.mov";
    EXPECT_EQ(toolbar->videoPath(), path);

    ShapeAtShow shown;
    // The filter is in place just while Record is handled, so the show that first opened the
    // overlay is not counted and exactly one entry is expected.
    overlay->installEventFilter(&shown);
    toolbar->onRecordBtn();
    overlay->removeEventFilter(&shown);
    // Shown again already shaped: an unshaped overlay over the region, even for a moment,
    // was the recording's first picture (black without a compositor).
    ASSERT_EQ(shown.shapes.size(), 1);
    EXPECT_EQ(shown.shapes.first(), SelectionWindow::recordingShape(overlay->selectionRect()));
    EXPECT_FALSE(toolbar->recordButton()->isEnabled());
    EXPECT_TRUE(toolbar->finishButton()->isEnabled());
    // While recording, the overlay is fixed in place and lets the mouse through, so the
    // applications beneath can be used.
    EXPECT_FALSE(overlay->canMove());
    EXPECT_TRUE(overlay->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_EQ(overlay->mask(), SelectionWindow::recordingShape(overlay->selectionRect()));
    // The shape leaves the region out completely. If any of it were covered, the recording would
    // show the overlay instead of the pattern.
    EXPECT_FALSE(overlay->mask().intersects(overlay->selectionRect())) << "the region is the applications beneath";

    // A second of red, then a second of blue (24 pictures each, however long the machine takes
    // for them): only a live region shows the change.
    ASSERT_TRUE(waitForFrames(toolbar, 24));
    // The colour changes after 24 pictures are written, so the first second is certain to be red,
    // whatever the speed of the machine.
    pattern.setColour(Qt::blue);
    ASSERT_TRUE(waitForFrames(toolbar, 48));
    toolbar->onFinishBtn();
    // Finish returns at once while the recorder is still closing the file. The editor comes later
    // through the event loop, hence the wait that follows.
    EXPECT_TRUE(toolbar->isFinishing()) << "Finish goes on when the file is closed";
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->backgroundEditor() != nullptr; }, 10000));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    EXPECT_TRUE(view->backgroundEditor()->isVisible());
    EXPECT_EQ(view->backgroundEditor()->windowModality(), Qt::ApplicationModal);
    auto *editor = qobject_cast<KXTolbrinBackGroundStyle *>(view->backgroundEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->videoMode()) << "the recording loaded as a video";
    // The overlay and its toolbar delete themselves once the editor has the recording; both
    // pointers turning null shows that neither is left behind.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay.isNull() && toolbar.isNull(); }, 5000));

    const QJsonObject probe = MediaTools::probe(path);
    // ffprobe writes width and height as numbers but the duration and frame count as strings. The
    // strings are converted by way of toString(), because toInt() on a JSON string gives 0.
    const QJsonObject stream = probe["streams"].toArray().first().toObject();
    EXPECT_EQ(stream["width"].toInt(), 400);
    EXPECT_EQ(stream["height"].toInt(), 144);
    EXPECT_EQ(stream["r_frame_rate"].toString(), "24/1");
    const double duration = probe["format"].toObject()["duration"].toString().toDouble();
    // Forty-eight pictures at 24 a second make 2.0 s; the bound leaves a tenth of a second for how
    // the container rounds.
    EXPECT_GE(duration, 1.9);
    // Never more pictures than the timeline has frames. How close the file's length comes to
    // the time it was recorded for, and how few pictures a busy machine leaves out, are speed
    // goals: bench/capture_recording.cpp measures them.
    const int frames = stream["nb_frames"].toString().toInt();
    EXPECT_GE(frames, 48);
    // With a duration of 2.0 s, 49 pictures are the most allowed: 48 for the time and one for the
    // rounding at the end.
    EXPECT_LE(frames, int(duration * 24) + 1);

    // The first picture is the region as well: the overlay, reshaped as Record starts, is never in it.
    const QImage first = frameAt(path, 0);
    ASSERT_FALSE(first.isNull());
    // The point (200, 72) is the middle of the 400 x 144 picture, far from an edge where colours
    // might blend.
    EXPECT_TRUE(near(first.pixelColor(200, 72), Qt::red)) << first.pixelColor(200, 72).name().toStdString();
    const QImage early = frameAt(path, 300);
    // The sample is taken 150 ms before the end, between three and four pictures back, so it is
    // well inside the blue part without asking for a time past the last picture.
    const QImage late = frameAt(path, int64_t(duration * 1000) - 150);
    ASSERT_FALSE(early.isNull());
    ASSERT_FALSE(late.isNull());
    EXPECT_TRUE(near(early.pixelColor(200, 72), Qt::red)) << early.pixelColor(200, 72).name().toStdString();
    EXPECT_TRUE(near(late.pixelColor(200, 72), Qt::blue)) << late.pixelColor(200, 72).name().toStdString();
    // The corner pixel would show the overlay's border if the border were drawn inside the
    // recorded region.
    EXPECT_TRUE(near(late.pixelColor(0, 0), Qt::blue)) << "the frame lies outside the region";
}

TEST_F(RecordingToolbarTest, ResetKeepsTheVideoAndFinishAfterItClosesSilently)
{
    QPointer<ToolbarWindow> toolbar = recordingToolbar();
    ASSERT_TRUE(toolbar);
    // The clock is moved by hand instead of waiting for it: two calls take the display to 00:02.
    toolbar->updateTime();
    toolbar->updateTime();
    EXPECT_EQ(toolbar->timeDisplay()->text(), "00:02");

    // Reset has to undo everything Record did: the clock, both buttons, the mouse handling and the
    // shape. An empty mask means that the overlay is whole again.
    toolbar->onResetBtn();
    EXPECT_EQ(toolbar->timeDisplay()->text(), "00:00");
    EXPECT_EQ(toolbar->elapsed(), 0);
    EXPECT_TRUE(toolbar->recordButton()->isEnabled());
    EXPECT_FALSE(toolbar->finishButton()->isEnabled());
    EXPECT_TRUE(overlay->canMove()) << "green, takes the mouse";
    EXPECT_FALSE(overlay->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(overlay->mask().isEmpty());
    EXPECT_TRUE(overlay->isVisible());
    // Stopping goes on in the background. The file can be probed once no recorder is alive,
    // because a MOV file gets its index when it is closed.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return toolbar->recording()->aliveCount() == 0; }, 5000));
    const QJsonObject probe = MediaTools::probe(toolbar->videoPath());
    EXPECT_GT(probe["format"].toObject()["duration"].toString().toDouble(), 0.4) << "stays on disk";
    EXPECT_EQ(view->backgroundEditor(), nullptr);

    // The Finish button is disabled at this point, so the slot is called directly. With no
    // recording to hand over, it must close both windows without an editor or a message box.
    toolbar->onFinishBtn();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay.isNull() && toolbar.isNull(); }, 5000));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    EXPECT_EQ(view->backgroundEditor(), nullptr);
}

TEST_F(RecordingToolbarTest, EscapeStopsTheRecordingAndClosesOverlayAndToolbar)
{
    QPointer<ToolbarWindow> toolbar = recordingToolbar();
    ASSERT_TRUE(toolbar);
    // The recorder and the path are fetched now, because the toolbar they are read from is gone
    // after Escape.
    QPointer<grabProgram> recorder = toolbar->recording()->current();
    const QString path = toolbar->videoPath();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event is sent straight to the overlay, whichever window has the keyboard. The last test
    // of the file covers the way a real key press takes.
    QCoreApplication::sendEvent(overlay.data(), &escape);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay.isNull() && toolbar.isNull(); }, 5000));
    // The windows may go before the recorder has ended. The file is complete when the recorder is
    // gone, so the probe has to wait for that as well.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.isNull(); }, 5000));
    EXPECT_GT(MediaTools::probe(path)["format"].toObject()["duration"].toString().toDouble(), 0.4);
    EXPECT_EQ(view->backgroundEditor(), nullptr);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RecordingToolbarTest, AFileThatCannotBeWrittenIsReportedAtFinish)
{
    openView(QStringLiteral("PirrelPro"));
    QPointer<ToolbarWindow> toolbar = selectRegion(view.get(), QPoint(300, 300), QPoint(500, 450));
    ASSERT_TRUE(toolbar);
    // A directory cannot be opened as a file for writing, not even by root, so the failure is the
    // same for whatever user runs the tests.
    ASSERT_TRUE(QDir().mkpath(toolbar->videoPath())); // a folder where the file goes
    toolbar->onRecordBtn();
    // The recorder ends by itself when it cannot write. The failure is held back until Finish, so
    // one message box is expected for the whole test.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return toolbar->recording()->aliveCount() == 0; }, 5000));
    toolbar->onFinishBtn();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay.isNull(); }, 5000));
    EXPECT_EQ(boxes, QStringList{"Screen recording failed: The screen recording failed to save; please check the disk "
                                 "space and save location, then try again."});
    EXPECT_EQ(view->backgroundEditor(), nullptr);
}

TEST_F(RecordingToolbarTest, TheCaptureToolRecordsTheCircleIntoTheDataFolderKeepingTheWorkingDirectorysFile)
{
    QTemporaryDir working;
    // Puts the working directory back even when an assertion leaves the test early. It is declared
    // after the temporary folder and so is destroyed first, which moves the process out of that
    // folder before it is deleted.
    struct WorkingDirectory
    {
        QString previous = QDir::currentPath();
        ~WorkingDirectory() { QDir::setCurrent(previous); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    // A recording written under the bare name "CAP.mov" would land here and replace this text.
    TestEnvironment::writeFile(working.filePath("CAP.mov"), "the user's own file");

    tool = new kxtolbrinCapTool(nullptr); // no view: Finish reports it
    tool->setRectMode(false);
    QObject::connect(tool.data(), &kxtolbrinCapTool::selectionCompleted, tool.data(),
                     &kxtolbrinCapTool::onSelectionCompleted);
    ToolbarWindow_Dovrin::attachTo(tool);
    tool->show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return tool->isVisible(); }, 5000));
    // QRect's corners are both part of it: 200 to 439 is 240 pixels, an even square for the
    // circle.
    const QRect region(QPoint(200, 200), QPoint(439, 439));
    // Setting the selection and then completing it stands in for a mouse drag; the toolbar exists
    // after the second call.
    tool->setCurrentSelection(region);
    tool->onSelectionCompleted(region);
    QPointer<ToolbarWindow_Dovrin> toolbar = qobject_cast<ToolbarWindow_Dovrin *>(tool->toolbar());
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->parent(), tool.data()) << "a child inside the tool";
    EXPECT_EQ(toolbar->size(), QSize(360, 48));
    EXPECT_EQ(toolbar->GetWlabel()->text(), "W:  240PX");

    toolbar->onRecordBtn();
    grabProgram *recorder = toolbar->recording()->current();
    ASSERT_NE(recorder, nullptr);
    // The circle follows from setRectMode(false); the recorder must learn it, since it blackens
    // the corners in the file.
    EXPECT_TRUE(recorder->circle());
    EXPECT_FALSE(toolbar->autoSizeControl()->isEnabled());
    EXPECT_FALSE(tool->canMove());
    EXPECT_FALSE(tool->isIdle()) << "red, no centre mark";
    // The region is cut out of the tool's shape as it is for the overlay. The toolbar is a child
    // of the tool, so its own area has to stay in the shape or it could be neither seen nor
    // clicked.
    EXPECT_FALSE(tool->mask().contains(region.center()));
    EXPECT_TRUE(tool->mask().contains(toolbar->geometry().center())) << "the toolbar stays";
    ASSERT_TRUE(waitForFrames(toolbar, 12));
    pattern.setColour(Qt::green);
    ASSERT_TRUE(waitForFrames(toolbar, 36));
    // Read before Finish, because the toolbar goes together with the tool.
    const QString path = toolbar->videoPath();
    toolbar->onFinishBtn();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return tool.isNull(); }, 5000));
    // Without a view there is no editor to open, so Finish ends with this message box, and the
    // tool still closes.
    EXPECT_EQ(boxes, QStringList{"ERROR: Cant not Create CapWindow"});

    EXPECT_EQ(TestEnvironment::readFile(working.filePath("CAP.mov")), "the user's own file");
    EXPECT_EQ(path, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/CAP.mov");
    // The file's last frame, wherever the timeline put it: a busy machine leaves frames out.
    const double duration = MediaTools::probe(path)["format"].toObject()["duration"].toString().toDouble();
    // Fifty milliseconds before the end is a little more than one picture of 1/24 s (about 42 ms),
    // by which time the pattern has long been green.
    const QImage last = frameAt(path, int64_t(duration * 1000) - 50);
    ASSERT_EQ(last.size(), QSize(240, 240));
    // A corner lies about 170 pixels from the centre of a circle with radius 120, so it is outside
    // the mask. The three channels together must stay below 40, which allows for coding noise on
    // black.
    for (QPoint corner : {QPoint(0, 0), QPoint(239, 0), QPoint(0, 239), QPoint(239, 239)}) {
        const QColor colour = last.pixelColor(corner);
        EXPECT_LT(colour.red() + colour.green() + colour.blue(), 40) << corner.x() << "," << corner.y();
    }
    EXPECT_TRUE(near(last.pixelColor(120, 120), Qt::green)) << last.pixelColor(120, 120).name().toStdString();
}

TEST_F(RecordingToolbarTest, TheCaptureToolRecordsA400By144DragAs400By144)
{
    tool = new kxtolbrinCapTool(nullptr);
    tool->setRectMode(true);
    // The drag below reaches onSelectionCompleted() through this connection, so the toolbar
    // depends on it; the other tests of this tool call the slot themselves.
    QObject::connect(tool.data(), &kxtolbrinCapTool::selectionCompleted, tool.data(),
                     &kxtolbrinCapTool::onSelectionCompleted);
    ToolbarWindow_Dovrin::attachTo(tool);
    tool->show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return tool->isVisible(); }, 5000));
    // The end point is not counted: 300 to 700 gives 400 pixels and 300 to 444 gives 144. One
    // pixel more would make both sizes odd, and the labels and the file would no longer agree with
    // the drag.
    QTest::mousePress(tool.data(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseMove(tool.data(), QPoint(500, 372));
    QTest::mouseMove(tool.data(), QPoint(700, 444));
    QTest::mouseRelease(tool.data(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 444));
    QPointer<ToolbarWindow_Dovrin> toolbar = qobject_cast<ToolbarWindow_Dovrin *>(tool->toolbar());
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->GetWlabel()->text(), "W:  400PX");
    EXPECT_EQ(toolbar->GetHlabel()->text(), "H:  144PX");

    toolbar->onRecordBtn();
    ASSERT_TRUE(waitForFrames(toolbar, 12));
    const QString path = toolbar->videoPath();
    toolbar->onFinishBtn();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return tool.isNull(); }, 5000));
    // The pictures are counted by reading the file, so the number does not rest on what the
    // container's header claims.
    const QJsonObject stream = MediaTools::probeCountedVideo(path);
    EXPECT_EQ(stream["width"].toInt(), 400);
    EXPECT_EQ(stream["height"].toInt(), 144);
    EXPECT_GE(stream["nb_read_frames"].toString().toInt(), 12);
    const QImage first = frameAt(path, 100);
    EXPECT_EQ(first.size(), QSize(400, 144));
}

TEST_F(RecordingToolbarTest, AutoSizeGivesTheDeviceAreasAndASecondClickOnlyUnlocks)
{
    // The selection overlay: key area 400 x 144, knob area 400 x 65 raised to the 100 minimum.
    for (bool top : {true, false}) {
        ToolbarWindow *toolbar = selectRegion(nullptr, QPoint(50, 60), QPoint(300, 300));
        ASSERT_TRUE(toolbar);
        // Which area Auto size uses depends on this flag, so it must be set before the click.
        toolbar->SetIsTop(top);
        toolbar->onAutoSizeBtn();
        // The top left corner stays where the drag put it. From 50 to 449 is 400 wide; from 60 to
        // 203 is 144 high for the key area, and from 60 to 159 is 100 for the knob area.
        EXPECT_EQ(overlay->selectionRect(), QRect(QPoint(50, 60), QPoint(449, top ? 203 : 159)));
        auto *fresh = qobject_cast<ToolbarWindow *>(overlay->toolbar());
        ASSERT_NE(fresh, toolbar) << "a new toolbar under the new region";
        EXPECT_FALSE(fresh->autoSizeControl()->isLocked);
        EXPECT_EQ(fresh->GetWlabel()->text(), "W:  400PX");
        // The overlay is deleted and pending deletions are run before the next round, because
        // selectRegion() searches the open windows and must not find this one again.
        delete overlay.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The capture tool: a circle 480 x 480, a rectangle 400 x 144; locked, a click unlocks.
    for (bool rectangle : {false, true}) {
        tool = new kxtolbrinCapTool(nullptr);
        tool->setRectMode(rectangle);
        ToolbarWindow_Dovrin::attachTo(tool);
        const QRect region(QPoint(10, 20), QPoint(109, 119));
        // No drag and no connection here: the selection is set and completed by hand, starting
        // from 100 x 100 pixels.
        tool->setCurrentSelection(region);
        tool->onSelectionCompleted(region);
        auto *toolbar = qobject_cast<ToolbarWindow_Dovrin *>(tool->toolbar());
        ASSERT_TRUE(toolbar);
        toolbar->onAutoSizeBtn();
        // The top left corner (10, 20) is kept. The circle runs to 10 + 479 = 489 and 20 + 479 =
        // 499, the rectangle to 10 + 399 = 409 and 20 + 143 = 163.
        EXPECT_EQ(tool->currentSelection(), QRect(QPoint(10, 20), rectangle ? QPoint(409, 163) : QPoint(489, 499)));
        EXPECT_TRUE(tool->autoSize());
        // Changing the size builds a new toolbar, so the control has to be fetched again; the
        // second click must go to the new one.
        auto *fresh = qobject_cast<ToolbarWindow_Dovrin *>(tool->toolbar());
        ASSERT_TRUE(fresh);
        EXPECT_EQ(static_cast<CaptureImageButton *>(fresh->autoSizeControl())->imagePath(), ":/images/DovrinLock2.png");
        // The second click turns the mode off and leaves both the region and the toolbar as they
        // are, which the remembered rectangle proves.
        const QRect sized = tool->currentSelection();
        fresh->onAutoSizeBtn();
        EXPECT_FALSE(tool->autoSize());
        EXPECT_EQ(tool->currentSelection(), sized);
        EXPECT_EQ(tool->toolbar(), fresh) << "nothing else";
        delete tool.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(RecordingToolbarTime, MinutesAndSecondsWithoutWrapping)
{
    // Minutes do not roll over into hours: 3725 s is 62 * 60 + 5 and reads 62:05, and 6000 s takes
    // three digits as 100:00.
    const std::pair<int, const char *> cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3725, "62:05"},
                                                  {6000, "100:00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(RegionRecordingToolbar::timeText(seconds), text) << seconds;
}

namespace {

// A recording that does not stop before it is let go: its thread ignores the stop flag.
class StuckRecorder : public grabProgram
{
public:
    StuckRecorder(const QRect &rect, const QString &path) : grabProgram(rect, path, false) {}
    // Static, because the recorder is made inside the factory and the tests steer it from outside;
    // atomic, because the test's thread writes it while the recorder's thread reads it.
    static std::atomic<bool> release;

protected:
    // Replaces the real recording completely: no picture is grabbed and no file is written. It
    // polls every 2 ms, so it ends soon after the flag is set.
    void run() override
    {
        while (!release.load())
            QThread::msleep(2);
    }
};
std::atomic<bool> StuckRecorder::release{false};

} // namespace

TEST(RegionRecording, DestructionWaitsABoundedTimeAndLeavesTheRecordingToEndAlone)
{
    LogCapture log;
    // The flag is shared by the tests that use this recorder. A value of true left by an earlier
    // one would let the thread end at once and the test prove nothing.
    StuckRecorder::release = false;
    // The factory must be in place before start(), which makes its recorder through it.
    RegionRecording::setFactory(
        [](const QRect &rect, const QString &path, bool) -> grabProgram * { return new StuckRecorder(rect, path); });
    RegionRecording::setDestructionWaitMs(50);
    QTemporaryDir folder;
    // Declared outside the block, since the recorder is looked at after the RegionRecording that
    // started it has been destroyed.
    QPointer<grabProgram> recorder;
    {
        RegionRecording recording;
        recording.start(QRect(0, 0, 64, 64), folder.filePath("CAP.mov"), false);
        recorder = recording.current();
        // The thread has to be running before stop() is called; otherwise the test might stop a
        // recording that had not begun.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder->isRunning(); }, 5000));
        bool stopped = false;
        QObject::connect(&recording, &RegionRecording::stopped, [&] { stopped = true; });
        recording.stop();
        // stop() returns at once and the recording counts as over, although its thread still runs.
        // The signal stopped() is held back until the thread has really ended.
        EXPECT_FALSE(recording.isRecording());
        // The GUI thread goes on while the recording closes.
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ticked; }, 5000));
        EXPECT_FALSE(stopped);
    }
    // The destructor waited its 50 ms, wrote this one line to the log and let go. The recorder
    // must still exist, because deleting a running QThread ends the program.
    EXPECT_EQ(LogCapture::linesWith("Screen recording still closing").size(), 1);
    ASSERT_FALSE(recorder.isNull());
    // The thread can end now. The recorder's deletion then comes through the event loop, so the
    // loop has to run until the pointer is null.
    StuckRecorder::release = true;
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.isNull(); }, 5000)) << "deleted when it ends";
    // Factory and waiting time are shared by the whole process; left as they are, later tests
    // would get stuck recorders too.
    RegionRecording::setFactory({});
    RegionRecording::setDestructionWaitMs(RegionRecording::kDefaultDestructionWaitMs);
}

TEST(RegionRecording, FinishWaitsForTheFileWithoutBlockingAndIgnoresRecordMeanwhile)
{
    // The previous test leaves the flag set, and with it the recorder would finish before the
    // checks below.
    StuckRecorder::release = false;
    RegionRecording::setFactory(
        [](const QRect &rect, const QString &path, bool) -> grabProgram * { return new StuckRecorder(rect, path); });
    QStringList boxes;
    CustomMessageBox::setAnswerer([&](const CustomMessageBox::Request &request) {
        boxes << request.title;
        return QMessageBox::Ok;
    });
    QPointer<SelectionWindow> overlay = new SelectionWindow(nullptr);
    ToolbarWindow::attachTo(overlay);
    // The region is handed over directly, without a drag or a view. Both corners count, so it is
    // 200 x 200.
    overlay->onSelectionCompleted(QRect(QPoint(0, 0), QPoint(199, 199)));
    QPointer<ToolbarWindow> toolbar = qobject_cast<ToolbarWindow *>(overlay->toolbar());
    ASSERT_TRUE(toolbar);
    toolbar->onRecordBtn();
    toolbar->onFinishBtn();
    EXPECT_TRUE(toolbar->isFinishing());
    // While Finish waits for the file, Record must not start a second recorder on the same path,
    // and Reset must not call the Finish off. One live recorder shows that both were ignored.
    toolbar->onRecordBtn();
    toolbar->onResetBtn();
    EXPECT_EQ(toolbar->recording()->aliveCount(), 1) << "no second recording";
    bool ticked = false;
    // A zero timer fires just when the event loop runs, so its tick proves that Finish did not
    // block the GUI thread.
    QTimer::singleShot(0, [&] { ticked = true; });
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ticked; }, 5000));
    EXPECT_FALSE(overlay.isNull()) << "open until the file is closed";
    StuckRecorder::release = true;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay.isNull() && toolbar.isNull(); }, 5000))
        << boxes.join("; ").toStdString() << " overlay " << overlay.isNull() << " toolbar " << toolbar.isNull();
    // No file came of the recording, so Finish reports a failure once, after the recorder has
    // ended.
    EXPECT_EQ(boxes, QStringList{"Screen recording failed"}) << "the stuck recorder wrote nothing";
    // The answerer refers to the local list of boxes, so it is removed before that list goes out
    // of scope.
    CustomMessageBox::setAnswerer({});
    RegionRecording::setFactory({});
}

// While recording the overlay takes no input, keys neither: the user's Escape goes to the
// window that holds the keyboard, and still ends it all.
TEST_F(RecordingToolbarTest, EscapeWhileRecordingStopsTheRecordingAndCloses)
{
    openView(QStringLiteral("PirrelPro"));
    QPointer<ToolbarWindow> toolbar = selectRegion(view.get(), QPoint(300, 300), QPoint(500, 450));
    ASSERT_TRUE(toolbar);
    // A click can reach the toolbar just when its window is really on the screen, so the test
    // waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toolbar.data()));
    // Record is clicked here and not called as a slot, so the windows change as they do under a
    // user's hand, which is what decides where the keyboard ends up.
    QTest::mouseClick(toolbar->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForFrames(toolbar, 12)) << "the click started the recording";
    QPointer<grabProgram> recorder = toolbar->recording()->current();
    const QString path = toolbar->videoPath();
    // The keyboard's window once the recording runs: a key press goes there, as a user's does.
    // The X server's keys never reach a window transparent for input (the test's own key
    // event would), so that window must not be the overlay.
    QPointer<QWindow> keyboard;
    // The focus may move while the overlay is hidden and shown again with new flags. The window is
    // therefore asked for anew on each poll, until it is visible and takes input.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            keyboard = QGuiApplication::focusWindow();
            return keyboard && keyboard->isExposed() && !(keyboard->flags() & Qt::WindowTransparentForInput);
        },
        5000))
        << "a window of the capture that takes keys holds the keyboard";
    // The key goes to the window found above and not to the overlay, so this passes just when that
    // window hands Escape on to the capture.
    QTest::keyClick(keyboard.data(), Qt::Key_Escape);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay.isNull() && toolbar.isNull(); }, 5000));
    // As in the other Escape test, the file is probed after the recorder is gone, when its length
    // can be read.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.isNull(); }, 5000));
    EXPECT_GT(MediaTools::probe(path)["format"].toObject()["duration"].toString().toDouble(), 0.4);
    EXPECT_EQ(view->backgroundEditor(), nullptr);
    EXPECT_TRUE(boxes.isEmpty());
}
