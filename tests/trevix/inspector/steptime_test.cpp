// The carousel's step time field: what a stored value shows, what typing stores, and the
// debounce that restarts a running carousel with the new interval.
#include "inspectortestsupport.h"

#include <QLineEdit>
#include <QTimer>

namespace {
const QString kCarousel = QStringLiteral("com.quenby.trevix.multiactions.LunBo");
}

class StepTime : public InspectorTest
{
protected:
    KXActionCanvasLabel *showCarousel(const QJsonObject &settings)
    {
        KXActionCanvasLabel *key = makeKey(kCarousel, settings);
        panel->showActionPropertyInspectorWidget(key);
        return key;
    }
    static QJsonValue stored(KXActionCanvasLabel *key) { return key->getActionData().Settings.value("StepTime"); }
};

TEST_F(StepTime, FieldShowsTheStoredIntervalAndWritesNothing)
{
    struct Case
    {
        const char *name;
        QJsonObject settings;
        QString shown;
        int interval;
    };
    const QList<Case> cases{
        {"missing", {}, "1500", 1500},
        {"zero", {{"StepTime", 0}}, "1500", 1500},
        {"negative", {{"StepTime", -5}}, "1500", 1500},
        {"stored", {{"StepTime", 2500}}, "2500", 2500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = showCarousel(c.settings);
        EXPECT_EQ(panel->intervalLineEdit()->text(), c.shown);
        EXPECT_EQ(key->getActionData().Settings, c.settings);
        EXPECT_FALSE(panel->stepTimeDebounceTimer()->isActive());
        // The carousel itself reads a value below 1 as the default too.
        static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
        EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->interval(), c.interval);
    }
}

TEST_F(StepTime, TypingStoresAtOnceAndRestartsTheCarouselAfterTheDebounce)
{
    KXActionCanvasLabel *key = showCarousel({{"StepTime", 1500}});
    static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
    static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->start();
    QLineEdit *field = panel->intervalLineEdit();
    QTimer *debounce = panel->stepTimeDebounceTimer();
    EXPECT_EQ(debounce->interval(), 1000);
    for (const QString &text : {"2", "25", "250", "2500"}) {
        field->setText(text);
        EXPECT_EQ(stored(key).toInt(), text.toInt());
        EXPECT_TRUE(debounce->isActive());
    }
    // Until the debounce fires, the carousel keeps its interval.
    EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->interval(), 1500);
    panel->onStepTimeDebounceElapsed();
    EXPECT_FALSE(debounce->isActive());
    ASSERT_NE(static_cast<DeviceViewSceneKey &>(*key).carouselTimer(), nullptr);
    EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->interval(), 2500);
    EXPECT_TRUE(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->isActive());
}

TEST_F(StepTime, TextThatIsNoIntervalKeepsTheLastValidValue)
{
    KXActionCanvasLabel *key = showCarousel({{"StepTime", 2000}});
    for (const QString &text : {QString(), QStringLiteral("0"), QStringLiteral("99999999999")}) {
        SCOPED_TRACE(text.toStdString());
        panel->intervalLineEdit()->setText(text);
        EXPECT_EQ(stored(key).toInt(), 2000);
    }
}

TEST_F(StepTime, DebounceLeavesAStoppedCarouselAlone)
{
    KXActionCanvasLabel *key = showCarousel({});
    panel->intervalLineEdit()->setText("3000");
    EXPECT_EQ(stored(key).toInt(), 3000);
    panel->onStepTimeDebounceElapsed();
    EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*key).carouselTimer(), nullptr);
}

// In the window's inspector width the interval field is whole: inside the panel, below the
// summary, as wide as a number needs, not squeezed against the panel's right edge.
TEST_F(StepTime, TheIntervalRowFitsThePanel)
{
    panel->resize(730, 420);
    panel->show();
    showCarousel({{"StepTime", 1500}});
    // What the main window's carousel opener does.
    panel->intervalLabel()->show();
    panel->intervalLineEdit()->show();
    QCoreApplication::processEvents();
    QLineEdit *field = panel->intervalLineEdit();
    ASSERT_TRUE(field->isVisibleTo(panel.get()));
    const QRect inPanel(field->mapTo(panel.get(), QPoint(0, 0)), field->size());
    EXPECT_TRUE(panel->rect().contains(inPanel)) << inPanel.x() << "," << inPanel.y() << " " << inPanel.width();
    EXPECT_GE(field->width(), 120);
    const QRect summary(panel->summaryBlock()->mapTo(panel.get(), QPoint(0, 0)), panel->summaryBlock()->size());
    EXPECT_GE(inPanel.top(), summary.bottom()) << "below the summary row";
}
