// Which view the canvas shows, the refresh wrappers, the send-image switch, the selection
// look of keys and Control, the virtual device's window, the shutdown before exit, and the
// device border widget.
#include "canvastestsupport.h"
#include "keytestsupport.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"

#include "canvas/kxactioncanvasdeviceborderwidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "actions/multiactioncancellation.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class ViewSelectionTest : public CanvasFixture
{
};

TEST_F(ViewSelectionTest, SelectingADeviceShowsOnlyItsViewAndMakesOneWhenMissing)
{
    KXDeviceDisplayWidget *first = canvas->createDeviceWidget("Tazmer", "A");
    ASSERT_TRUE(first);
    canvas->updateCurrentWidgetDisplay("Tazmer", "A");
    EXPECT_EQ(canvas->getCurrentDisplayWidget(), first);

    QSignalSpy pages(canvas.get(), &KXActionCanvasWidget::sigInitPageWidget);
    canvas->updateCurrentWidgetDisplay("Tazmer", "B", true);
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 2);
    KXDeviceDisplayWidget *second = canvas->getCurrentDisplayWidget();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getCurrentDeviceSerialNumber(), "B");
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).value<KXDeviceDisplayWidget *>(), second);

    // Selected again: reused, the other hidden.
    canvas->updateCurrentWidgetDisplay("Tazmer", "A");
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 2);
    EXPECT_EQ(canvas->getCurrentDisplayWidget(), first);
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(first->isHidden());
    // The right model with another serial number has no keys.
    EXPECT_TRUE(canvas->getDeviceActionCanvasLabel("Tazmer", "C").isEmpty());
    EXPECT_EQ(canvas->getCurrentDisplayActionCanvasLabel(), first->getActionCanvasLabelListRef());
    // The page bar of a view that is not shown can be rebuilt too; an unknown one is ignored.
    canvas->updateDisplayWidgetData("Tazmer", "B");
    canvas->updateDisplayWidgetData("Tazmer", "Z");
    EXPECT_EQ(pages.count(), 2);
}

// A model whose family lays out no keys of its own gets the plain key grid inside its view's
// main row: each key in a place of its own, and no layout refused (which would leave the keys
// piled up in the corner and the grid lost).
namespace {
QStringList *g_warnings = nullptr;
}

TEST_F(ViewSelectionTest, AModelWithoutAFamilyLayoutGetsItsKeysInTheGrid)
{
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg && g_warnings)
            g_warnings->append(text);
    });
    int gridViews = 0;
    for (const QString &model : SimulatedDeviceStartup::offeredModels()) {
        SCOPED_TRACE(model.toStdString());
        warnings.clear();
        KXDeviceDisplayWidget *made = canvas->createDeviceWidget(model, "A");
        if (!made)
            continue;
        for (const QString &warning : std::as_const(warnings))
            EXPECT_FALSE(warning.contains(QLatin1String("already has a layout"))) << warning.toStdString();
        // The grid's keys, by the names it gives them.
        const QList<KXActionCanvasLabel *> keys = made->findChildren<KXActionCanvasLabel *>(
            QRegularExpression(QStringLiteral("^ActionCanvasLabel_\\d+$")), Qt::FindDirectChildrenOnly);
        if (keys.size() > 1) {
            ++gridViews;
            made->resize(1200, 800);
            made->show();
            QApplication::processEvents();
            QSet<QPair<int, int>> places;
            for (KXActionCanvasLabel *key : keys) {
                EXPECT_TRUE(made->rect().contains(key->geometry())) << key->objectName().toStdString();
                places.insert({key->x(), key->y()});
            }
            EXPECT_EQ(places.size(), keys.size());
        }
        made->hide();
    }
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    EXPECT_GT(gridViews, 0) << "no model shows the plain grid";
}

// A device that arrives while another is chosen gets its view hidden, whether the window's
// connection path or the canvas's own arrival makes it; the chosen device's view is shown and
// is the canvas's current one.
TEST_F(ViewSelectionTest, ADeviceThatArrivesUnchosenWaitsHidden)
{
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER0001"));
    const KXSimulatedDeviceModel pirrel = modelFor(QStringLiteral("PirrelProE"));
    const KXSimulatedDeviceModel tazmer = modelFor(QStringLiteral("Tazmer"));
    const KXSimulatedDeviceModel grelp = modelFor(QStringLiteral("Grelp"));
    const auto attached = {KXSimulatedDeviceHub::instance().attach(pirrel), KXSimulatedDeviceHub::instance().attach(tazmer),
                           KXSimulatedDeviceHub::instance().attach(grelp)};

    canvas->onDeviceConnected(pirrel.vendorId, pirrel.productId, pirrel.serialNumber, pirrel.usagePage, pirrel.usage, 0);
    KXDeviceDisplayWidget *unchosen = canvas->getDeviceWidget(pirrel.modelKey, pirrel.serialNumber);
    canvas->onDeviceConnected(tazmer.vendorId, tazmer.productId, tazmer.serialNumber, tazmer.usagePage, tazmer.usage, 0);
    KXDeviceDisplayWidget *chosen = canvas->getDeviceWidget(tazmer.modelKey, tazmer.serialNumber);
    canvas->onDeviceConnected(grelp.vendorId, grelp.productId, grelp.serialNumber, grelp.usagePage, grelp.usage, 0);
    KXDeviceDisplayWidget *arrived = canvas->getDeviceWidget(grelp.modelKey, grelp.serialNumber);
    ASSERT_TRUE(unchosen && chosen && arrived);
    EXPECT_FALSE(unchosen->isVisibleTo(canvas.get()));
    EXPECT_FALSE(arrived->isVisibleTo(canvas.get()));
    EXPECT_TRUE(chosen->isVisibleTo(canvas.get()));
    EXPECT_EQ(canvas->getCurrentDisplayWidget(), chosen);

    // Chosen later, the waiting view is shown alone.
    canvas->updateCurrentWidgetDisplay(pirrel.modelKey, pirrel.serialNumber);
    EXPECT_TRUE(unchosen->isVisibleTo(canvas.get()));
    EXPECT_FALSE(chosen->isVisibleTo(canvas.get()));
    EXPECT_FALSE(arrived->isVisibleTo(canvas.get()));
}

TEST_F(ViewSelectionTest, TheSendImageSwitchReachesEveryKeyOfEveryView)
{
    ASSERT_TRUE(canvas->createDeviceWidget("Tazmer", "A"));
    ASSERT_TRUE(canvas->createDeviceWidget("Grelp", "B"));
    const QList<KXActionCanvasLabel *> keys = canvas->getAllActionCanvasLabel();
    ASSERT_GT(keys.size(), 2);
    canvas->disableSendImage();
    for (KXActionCanvasLabel *key : keys)
        EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);
    canvas->enableSendImage();
    for (KXActionCanvasLabel *key : keys)
        EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::SendImage);
}

TEST_F(ViewSelectionTest, ClicksClearTheSelectionUnlessControlIsHeld)
{
    KXDeviceDisplayWidget *shown = canvas->createDeviceWidget("Tazmer", "A");
    ASSERT_TRUE(shown);
    canvas->updateCurrentWidgetDisplay("Tazmer", "A");
    const QList<KXActionCanvasLabel *> keys = shown->getActionCanvasLabelListRef();
    ASSERT_GE(keys.size(), 2);
    KXActionCanvasLabel *selected = keys[0];
    QSignalSpy tips(selected, &KXActionCanvasLabel::sigShowSelectActionTipsWidget);
    bool control = true;
    canvas->setControlHeldQuery([&] { return control; });

    selected->changeToClickStyles();
    canvas->resetActionCanvasLabelClickState();
    EXPECT_TRUE(selected->isOnClickStyles());
    EXPECT_EQ(tips.count(), 1);

    control = false;
    // Another watched widget: a right press keeps it, the right release clears it.
    QWidget other;
    other.installEventFilter(canvas.get());
    QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                           Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &rightPress);
    EXPECT_TRUE(selected->isOnClickStyles());
    QMouseEvent rightRelease(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                             Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &rightRelease);
    EXPECT_FALSE(selected->isOnClickStyles());
    EXPECT_EQ(tips.count(), 2);

    // A press of any button on the canvas itself clears it.
    selected->changeToClickStyles();
    QMouseEvent middle(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::MiddleButton, Qt::MiddleButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.get(), &middle);
    EXPECT_FALSE(selected->isOnClickStyles());
}

namespace {

// Counts the message boxes shown and closes each as soon as it shows.
class MessageBoxCloser : public QObject
{
public:
    MessageBoxCloser() { qApp->installEventFilter(this); }
    ~MessageBoxCloser() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show && !seen.contains(box)) {
            seen.insert(box);
            parents.append(box->parentWidget());
            QMetaObject::invokeMethod(box, [box] { box->done(0); }, Qt::QueuedConnection);
        }
        return false;
    }

    QSet<QObject *> seen;
    QList<QWidget *> parents;
};

} // namespace

// A key-pad pack goes to the view shown at the time, once, however many views were made.
TEST_F(ViewSelectionTest, APackReachesTheShownViewOnce)
{
    ASSERT_TRUE(canvas->createDeviceWidget("Tazmer", "A"));
    canvas->updateCurrentWidgetDisplay("Tazmer", "B", true);
    canvas->updateCurrentWidgetDisplay("Tazmer", "C", true);
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 3);
    KXDeviceDisplayWidget *shown = canvas->getCurrentDisplayWidget();
    ASSERT_TRUE(shown);
    // The current device is no Lorva pad, so the shown view answers with one error box.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    MessageBoxCloser boxes;

    emit canvas->sigAddKeyPadPack(QStringLiteral("packZ"), QStringLiteral("Zebra"));
    // Every answer was queued before this marker, so each box has shown once it has run.
    bool marker = false;
    QMetaObject::invokeMethod(qApp, [&marker] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(processUntil([&] { return marker && !boxes.parents.isEmpty() && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(boxes.parents.size(), 1);
    EXPECT_EQ(boxes.parents.first(), shown);
}

TEST_F(ViewSelectionTest, APackWithNoShownViewGoesNowhere)
{
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    MessageBoxCloser boxes;
    emit canvas->sigAddKeyPadPack(QStringLiteral("packZ"), QStringLiteral("Zebra"));
    bool marker = false;
    QMetaObject::invokeMethod(qApp, [&marker] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(processUntil([&] { return marker; }));
    EXPECT_TRUE(boxes.parents.isEmpty());
}

TEST_F(ViewSelectionTest, TouchSettingsAreKeptAndStored)
{
    canvas->setEnableTouchSlide(true);
    canvas->setEnableTouchClick(false);
    EXPECT_TRUE(canvas->isTouchSlideEnabled());
    EXPECT_TRUE(Utilities::isTouchSlide());
    EXPECT_FALSE(canvas->isTouchClickEnabled());
    EXPECT_FALSE(Utilities::isTouchClick());
    canvas->setEnableTouchClick(true);
    EXPECT_TRUE(Utilities::isTouchClick());
}

namespace {

// Holds the run of each of two keys in its delay (kFirstMs, kSecondMs) until it is stopped;
// a stopped run then waits a while for the other key's run to be stopped too. It sees that
// only when every key was stopped before the first run was waited for.
class StopOrderWaiter : public MultiActionWaiter
{
public:
    static constexpr qint64 kFirstMs = 7001;
    static constexpr qint64 kSecondMs = 7002;

    StopOrderWaiter() { MultiActionWaiter::setInstance(this); }
    ~StopOrderWaiter() override { MultiActionWaiter::setInstance(nullptr); }

    void wait(MultiActionCancellation &token, qint64 ms) override
    {
        if (ms != kFirstMs && ms != kSecondMs)
            return;
        const int run = ms == kFirstMs ? 0 : 1;
        ++held;
        token.waitFor(-1);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stopped[run] = true;
        m_changed.notify_all();
        sawOtherStopped[run] = m_changed.wait_for(lock, std::chrono::seconds(2), [this, run] { return m_stopped[1 - run]; });
    }

    std::atomic<int> held{0};
    bool sawOtherStopped[2] = {false, false};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped[2] = {false, false};
};

} // namespace

TEST_F(ViewSelectionTest, AViewThatGoesStopsEveryKeysRoutinesBeforeItWaitsForTheFirst)
{
    StopOrderWaiter waiter;
    QPointer<KXDeviceDisplayWidget> shown = canvas->createDeviceWidget("Tazmer", "A");
    ASSERT_TRUE(shown);
    const QList<KXActionCanvasLabel *> viewKeys = shown->getActionCanvasLabelListRef();
    ASSERT_GE(viewKeys.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject delay{{"UUID", "com.quenby.trevix.multiactions.delay"},
                                {"Settings", QJsonObject{{"delay", i == 0 ? StopOrderWaiter::kFirstMs : StopOrderWaiter::kSecondMs}}}};
        viewKeys.at(i)->setActionData(KeyTest::multiActionRecord("routine", QJsonArray{delay}));
        viewKeys.at(i)->startPerformMultiAction(-1);
    }
    ASSERT_TRUE(processUntil([&] { return waiter.held.load() == 2; }));
    delete shown.data();
    EXPECT_TRUE(waiter.sawOtherStopped[0]);
    EXPECT_TRUE(waiter.sawOtherStopped[1]);
}

TEST_F(ViewSelectionTest, BeforeExitStopsEveryKeysMultiActionsAndTheViewsWorkers)
{
    // With no views only the multi-actions stop.
    canvas->beforeExitApps();
    ASSERT_TRUE(show("Grelp"));
    ASSERT_TRUE(canvas->createDeviceWidget("Tazmer", "A"));
    canvas->beforeExitApps();
    // The views and keys stay usable until they are destroyed.
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 2);
    EXPECT_TRUE(view->isDeviceOpen());
}

namespace {

void useEditionId(const QString &edition)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/edition-%1.json").arg(edition);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"SoftwareUUID", edition}}).toJson());
    file.close();
    KXCoreConfiguration::setCoreConfigurationFilePath(path);
}

} // namespace

TEST(DeviceBorderWidget, TheFrameIsCentredOnTheMinimumSize)
{
    struct Case
    {
        int width;
        QSize minimum;
        QRect frame;
    };
    const QList<Case> cases = {
        {400, {400, 300}, {0, 2, 400, 296}}, // as wide as its minimum: from the left edge
        {501, {400, 300}, {50, 2, 400, 296}},
        {300, {401, 200}, {-50, 2, 401, 196}}, // narrower: truncated toward zero
    };
    for (const Case &c : cases)
        EXPECT_EQ(KXActionCanvasDeviceBorderWidget::frameRect(c.width, c.minimum), c.frame) << c.width;
}

TEST(DeviceBorderWidget, OnlyTheOndavisEditionDrawsTheFrame)
{
    TestEnvironment::beginIsolatedTest("DeviceBorderWidget");
    const QString previous = KXCoreConfiguration::getCoreConfigurationFilePath();
    for (const QString &edition : {QStringLiteral("Ondavis"), QStringLiteral("Quenby")}) {
        SCOPED_TRACE(edition.toStdString());
        useEditionId(edition);
        KXActionCanvasDeviceBorderWidget widget;
        widget.setMinimumSize(200, 150);
        widget.resize(300, 150);
        widget.setStyleSheet("background: black");
        widget.setAttribute(Qt::WA_StyledBackground);
        const QImage image = widget.grab().toImage();
        // The left side of the frame, half-way down.
        const QColor side = image.pixelColor(50, 75);
        EXPECT_EQ(side.lightness() > 200, edition == "Ondavis") << side.name().toStdString();
        EXPECT_LT(image.pixelColor(150, 75).lightness(), 50);
    }
    KXCoreConfiguration::setCoreConfigurationFilePath(previous);
}
