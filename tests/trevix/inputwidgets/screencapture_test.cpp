// The screenshot tool's launcher against stand-in tools (shell scripts that exit 0, 1, 2,
// crash or write a picture), and the preview's capture flow on a real key.
#include "iconpreviewfixture.h"

#include "logcapture.h"
#include "settings/kxsetting.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace IconPreviewTest;

namespace {

// Counts how often each callback ran. A total of exactly 1 means that one ending was reported, and
// only once. The error keeps its initial value unless the failure callback sets it.
struct Outcome
{
    int succeeded = 0;
    int failed = 0;
    int cancelled = 0;
    QProcess::ProcessError error = QProcess::UnknownError;
    int total() const { return succeeded + failed + cancelled; }
};

// Runs small shell scripts in place of the screenshot tool, either straight through the launcher
// with run() or through the preview's own capture flow.
class ScreenCapture : public IconPreview
{
protected:
    void TearDown() override
    {
        // The program and the delay are static and would carry over into the next test, so both
        // are put back here, before the base fixture is taken down.
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(QString());
        KXActionPropertyInspectorLabel::setScreenCaptureDelay(250);
        settings.reset();
        IconPreview::TearDown();
    }

    QString script(const QString &name, const QByteArray &body)
    {
        // Without the execute permission set below, the script could not be started and every case
        // would end as a failed start.
        const QString path = writeFile(name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    Outcome run(const QString &program, QObject *context)
    {
        // The callbacks write into this local by reference, and the event loop is run right here
        // until one of them has reported. If none does within ten seconds, the total stays 0 and
        // the caller's checks fail.
        Outcome outcome;
        startScreenCaptureProcess(
            context, program, {}, [&] { ++outcome.succeeded; },
            [&](QProcess::ProcessError error) {
                ++outcome.failed;
                outcome.error = error;
            },
            [&] { ++outcome.cancelled; });
        TestEnvironment::processEventsUntil([&] { return outcome.total() > 0; }, 10000);
        // Anything reported twice would arrive in these events.
        QCoreApplication::processEvents();
        return outcome;
    }

    std::unique_ptr<KXSetting> settings;
};

} // namespace

TEST_F(ScreenCapture, OnlyExitCodeZeroIsSuccessAndTwoIsCancel)
{
    QObject context;
    struct Case
    {
        QByteArray body;
        int succeeded, failed, cancelled;
        QProcess::ProcessError error;
    };
    // A tool that ends by itself with code 1 has no process error, so the error stays
    // UnknownError. In the last case $$ is the shell's own process id: the script kills itself
    // with a signal, and that has to arrive as Crashed.
    const Case cases[] = {
        {"exit 0", 1, 0, 0, QProcess::UnknownError},
        {"exit 1", 0, 1, 0, QProcess::UnknownError},
        {"exit 2", 0, 0, 1, QProcess::UnknownError},
        {"kill -SEGV $$", 0, 1, 0, QProcess::Crashed},
    };
    int index = 0;
    for (const Case &c : cases) {
        LogCapture logs;
        // The running index gives each case a script file of its own.
        const Outcome outcome = run(script(QStringLiteral("tool%1.sh").arg(index++), c.body), &context);
        EXPECT_EQ(outcome.succeeded, c.succeeded) << c.body.constData();
        EXPECT_EQ(outcome.failed, c.failed) << c.body.constData();
        EXPECT_EQ(outcome.cancelled, c.cancelled) << c.body.constData();
        if (c.failed) {
            EXPECT_EQ(outcome.error, c.error) << c.body.constData();
        }
    }
    // A program that doesn't exist ends in the same failure callback, told apart by FailedToStart.
    const Outcome missing = run(dataFolder() + QStringLiteral("/no-such-tool"), &context);
    EXPECT_EQ(missing.failed, 1);
    EXPECT_EQ(missing.error, QProcess::FailedToStart);
    // Without a context nothing is started, and the caller gets a null pointer.
    EXPECT_EQ(startScreenCaptureProcess(nullptr, QStringLiteral("/bin/true"), {}, {}, {}, {}), nullptr);
}

TEST_F(ScreenCapture, AContextGoneFirstHearsNothing)
{
    Outcome outcome;
    auto context = std::make_unique<QObject>();
    // The QPointer turns null when the process object is destroyed, which shows below that the
    // object goes away together with its context.
    QPointer<QObject> process = startScreenCaptureProcess(
        context.get(), script(QStringLiteral("slow.sh"), "sleep 0.3; exit 0"), {}, [&] { ++outcome.succeeded; },
        [&](QProcess::ProcessError) { ++outcome.failed; }, [&] { ++outcome.cancelled; });
    ASSERT_TRUE(process);
    auto *tool = qobject_cast<QProcess *>(process.data());
    ASSERT_NE(tool, nullptr);
    // The process id has to be read now, because the object that knows it is gone after the reset.
    const pid_t pid = pid_t(tool->processId());
    ASSERT_GT(pid, 0);
    context.reset();
    EXPECT_FALSE(process);
    // The tool has ended (and nobody waits for it any more) before anything is looked at.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([pid] { return ::kill(pid, 0) != 0; }, 10000));
    // Signal 0 sends nothing and only asks whether the process still exists, so the tool is gone
    // by now. A report still queued would be delivered in these events and counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.total(), 0);
}

TEST_F(ScreenCapture, TheToolsPictureFileBecomesTheIconAndTheClipboard)
{
    showKeys();
    openSimulated();
    settings = std::make_unique<KXSetting>();
    // The shape boxes of the settings window end up in the tool's arguments; with rounded corners
    // ticked, -isRoundRect must be true further down.
    settings->roundedCornersCheckBox()->setChecked(true);
    const QString picture = writePicture(QStringLiteral("grab.png"), 32, Qt::magenta);
    const QString argsFile = dataFolder() + QStringLiteral("/args.txt");
    // The stand-in writes its arguments and copies a picture to the -output file.
    const QString tool = script(QStringLiteral("grab.sh"),
                                "printf '%s\\n' \"$@\" > '" + argsFile.toUtf8() + "'\n"
                                "while [ $# -gt 0 ]; do [ \"$1\" = -output ] && cp '" + picture.toUtf8()
                                    + "' \"$2\"; shift; done\nexit 0");
    KXActionPropertyInspectorLabel::setScreenCaptureProgram(tool);
    // Without the delay the tool starts as soon as the event loop runs.
    KXActionPropertyInspectorLabel::setScreenCaptureDelay(0);
    QWidget window;
    window.show();
    preview()->setTrevixWidget(&window);
    // The spy is created before the capture starts so that the signal can't be missed.
    QSignalSpy completed(preview(), &KXActionPropertyInspectorLabel::sigScreenshotCompleted);
    preview()->startScreenCapture();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return completed.size() == 1; }, 10000));

    QFile argsRead(argsFile);
    ASSERT_TRUE(argsRead.open(QIODevice::ReadOnly));
    // The script prints one argument per line. Empty lines are skipped, so an empty argument would
    // lower the count.
    const QStringList args = QString::fromUtf8(argsRead.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    KXActionCanvasLabel *key = keyAt(first);
    // Fourteen arguments are seven pairs of a name and its value: names sit at even positions,
    // values at odd ones. The count is asserted because the fixed positions below would otherwise
    // run past the end.
    ASSERT_EQ(args.size(), 14) << args.join(' ').toStdString();
    EXPECT_EQ(args.at(0), QStringLiteral("-language"));
    EXPECT_EQ(args.at(4), QStringLiteral("-targetQSize"));
    // The wanted size is that of the key shown in the preview, written as width,height.
    EXPECT_EQ(args.at(5), QStringLiteral("%1,%2").arg(key->width()).arg(key->height()));
    EXPECT_EQ(args.mid(6, 6), (QStringList{"-isRoundRect", "true", "-isKXScale", "false", "-isEllipse", "false"}));
    EXPECT_EQ(args.at(12), QStringLiteral("-output"));
    const QString output = args.at(13);
    EXPECT_TRUE(output.startsWith(KXActionPropertyInspectorLabel::screenCaptureFolder()));
    // The tool's file is only a go-between: once the picture has been taken over, it has to be
    // deleted.
    EXPECT_FALSE(QFile::exists(output));
    // In Qt's permission flags the last two hex digits stand for the group and all others. The
    // mask 0x0077 must give 0, so only the owner can get at the folder with the screenshots.
    EXPECT_EQ(QFileInfo(KXActionPropertyInspectorLabel::screenCaptureFolder()).permissions() & 0x0077, 0);

    const QStringList images = imageFiles();
    // One capture makes exactly one image file, and the key's state has to point to it.
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(stateImage(key), images.first());
    settle();
    // The key may be redrawn more than once, so only a lower limit is checked.
    EXPECT_GE(keyImageWrites(key), 1);
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasImage());
    // The clipboard gets the picture alone, with no text beside it.
    EXPECT_TRUE(clip->text().isEmpty());
}

TEST_F(ScreenCapture, NoPictureFileOrAnotherKeyLeavesTheKeysAlone)
{
    showKeys();
    settings = std::make_unique<KXSetting>();
    KXActionPropertyInspectorLabel::setScreenCaptureDelay(0);
    // A marker on the clipboard is no picture: only the tool's own file counts.
    auto *planted = new QMimeData;
    // The clipboard holds text and data of its own before any tool runs; neither may end up as an
    // icon.
    planted->setText(QStringLiteral("trevix_screenshot"));
    planted->setData(QStringLiteral("imageByteArrayData"), QByteArray::fromHex("89504e47"));
    QGuiApplication::clipboard()->setMimeData(planted);
    // The first tool reports success but writes no file, the second writes a file but exits with
    // 1. A picture counts only with both a file and exit code 0.
    const QString tools[] = {script(QStringLiteral("nothing.sh"), "exit 0"),
                             script(QStringLiteral("failing.sh"),
                                    "while [ $# -gt 0 ]; do [ \"$1\" = -output ] && echo junk > \"$2\"; shift; done\nexit 1")};
    for (const QString &tool : tools) {
        KXActionPropertyInspectorLabel::setScreenCaptureProgram(tool);
        QSignalSpy completed(preview(), &KXActionPropertyInspectorLabel::sigScreenshotCompleted);
        LogCapture logs;
        preview()->startScreenCapture();
        // The wait ends in either of two ways: the completed signal, or a log line about the
        // capture process. A tool that fails is not required to send the signal.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return completed.size() == 1 || !LogCapture::linesWith("Screen capture process").isEmpty(); }, 10000));
        EXPECT_TRUE(imageFiles().isEmpty()) << tool.toStdString();
    }
    // The file the failing tool left behind has to be removed as well.
    EXPECT_TRUE(QDir(KXActionPropertyInspectorLabel::screenCaptureFolder()).isEmpty());

    // Another key selected while the tool runs: the picture goes to neither.
    const QString picture = writePicture(QStringLiteral("grab.png"), 32, Qt::magenta);
    // The sleep keeps the tool running long enough for the selection to change before the picture
    // is written.
    KXActionPropertyInspectorLabel::setScreenCaptureProgram(script(
        QStringLiteral("late.sh"), "sleep 0.3\nwhile [ $# -gt 0 ]; do [ \"$1\" = -output ] && cp '" + picture.toUtf8()
                                       + "' \"$2\"; shift; done\nexit 0"));
    QSignalSpy completed(preview(), &KXActionPropertyInspectorLabel::sigScreenshotCompleted);
    preview()->startScreenCapture();
    // Lets the zero delay run out, so the tool is started for the first key before the second one
    // is selected.
    QCoreApplication::processEvents();
    preview()->setActionCanvasLabel(keyAt(second));
    // The signal still comes for a capture whose picture is dropped, so the wait can end on it
    // before the absence of images is checked.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return completed.size() == 1; }, 10000));
    EXPECT_TRUE(imageFiles().isEmpty());
    EXPECT_TRUE(QDir(KXActionPropertyInspectorLabel::screenCaptureFolder()).isEmpty());
}

// The screenshot menu's boxes, clicked in the menu a right click on the preview opens: the
// settings window keeps what they say (the tool is started with it) and the next menu shows
// it; rounded corners and a circle exclude each other, proportional scaling goes with either.
TEST_F(ScreenCapture, TheMenusShapeBoxesKeepProportionsApartFromTheShape)
{
    showKeys();
    settings = std::make_unique<KXSetting>();
    // The clicks are the object names of the boxes in click order; the three flags are the state
    // expected after the last click.
    struct Case
    {
        QStringList clicks;
        bool scaled, rounded, circle;
    };
    // The order matters for the two shapes: rounded then circle leaves the circle, circle then
    // rounded leaves the corners. Scaling survives next to either one, and a second click on the
    // circle clears it without bringing another shape back.
    const Case cases[] = {
        {{"Proportional_scaling", "Circular_screenshots"}, true, false, true},
        {{"Circular_screenshots", "Proportional_scaling"}, true, false, true},
        {{"Rounded_corners_screenshot", "Circular_screenshots"}, false, false, true},
        {{"Circular_screenshots", "Rounded_corners_screenshot"}, false, true, false},
        {{"Proportional_scaling", "Rounded_corners_screenshot"}, true, true, false},
        {{"Circular_screenshots", "Circular_screenshots"}, false, false, false},
    };
    const QStringList names = {"Proportional_scaling", "Rounded_corners_screenshot", "Circular_screenshots"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicks.join(", ").toStdString());
        // The settings window lives through all the cases, so the boxes are cleared to give each
        // case the same start.
        for (QCheckBox *box : {settings->proportionalScalingCheckBox(), settings->roundedCornersCheckBox(),
                               settings->circularScreenshotCheckBox()})
            box->setChecked(false);
        QList<bool> shown;
        // There is one round more than there are clicks. With two clicks, rounds 0 and 1 each
        // click one box in a newly opened menu, and round 2 only reads what the next menu shows.
        for (int step = 0; step <= c.clicks.size(); ++step) {
            // The runner takes the place of the modal menu, which would otherwise block the test,
            // and works on the menu's boxes while the preview waits for an answer.
            KXActionPropertyInspectorLabel::setMenuRunner([&](QMenu *menu) -> QAction * {
                auto *options = menu->findChild<QMenu *>(QStringLiteral("screenshotOptionsMenu"));
                EXPECT_NE(options, nullptr);
                // An ASSERT can't be used in a lambda that returns a value, so a missing menu is
                // noted and the lambda returns before using it.
                if (!options)
                    return nullptr;
                if (step < c.clicks.size()) {
                    // The sub-menu opens as it does under the pointer, its boxes laid out.
                    options->popup(QPoint(0, 0));
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(options));
                    auto *box = options->findChild<QCheckBox *>(c.clicks.at(step));
                    EXPECT_NE(box, nullptr);
                    if (box)
                        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
                    options->close();
                } else {
                    // The boxes are read in the order scaling, rounded, circle, the same order as
                    // in the expected list below.
                    for (const QString &name : names)
                        shown << options->findChild<QCheckBox *>(name)->isChecked();
                }
                // Null means that no menu entry was picked; the boxes take effect through the
                // clicks alone.
                return nullptr;
            });
            // The press and release of the right button make the preview open its menu, which runs
            // the lambda above.
            QTest::mousePress(preview(), Qt::RightButton);
            QTest::mouseRelease(preview(), Qt::RightButton);
        }
        // The runner refers to locals of this loop, so it is removed before they go out of scope.
        KXActionPropertyInspectorLabel::setMenuRunner({});
        const QList<bool> expected{c.scaled, c.rounded, c.circle};
        EXPECT_EQ(shown, expected);
        // The settings window has to agree with the menu, because the tool's arguments are taken
        // from it.
        EXPECT_EQ((QList<bool>{settings->proportionalScalingCheckBox()->isChecked(),
                               settings->roundedCornersCheckBox()->isChecked(),
                               settings->circularScreenshotCheckBox()->isChecked()}),
                  expected);
    }
}
