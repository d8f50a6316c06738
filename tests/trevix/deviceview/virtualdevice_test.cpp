// The on-screen virtual device: its key grid in the view, the floating window's layout,
// cells and faces, the settings rows, clicks and drags, and the canvas's toggle.
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/virtualdevicebtn.h"
#include "deviceview/virtualdevicelabel.h"
#include "deviceview/virtualdevicewidget.h"
#include "deviceview/virtualtrevix.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "testenvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QList<int> locationsOf(const QList<KXActionCanvasLabel *> &keys)
{
    QList<int> locations;
    for (KXActionCanvasLabel *key : keys)
        locations.append(key->getLocation());
    return locations;
}

void giveAction(KXActionCanvasLabel *key, const QString &uuid = QStringLiteral("com.quenby.trevix.page.next"))
{
    ActionData action;
    action.UUID = uuid;
    action.ActionID = QStringLiteral("1a-2b");
    action.States = QJsonArray{QJsonObject{}};
    key->setActionData2(action);
}

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class VirtualDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<KXDeviceDisplayWidget>(QStringLiteral("VirtualTrevix"), QString());
        view->initWidget(QStringLiteral("VirtualTrevix"), 2);
        grid = view->virtualTrevix();
        ASSERT_TRUE(grid);
        window = grid->getVirtualDeviceWidget();
        ASSERT_TRUE(window);
    }

    void TearDown() override
    {
        DeviceViewServices::instance().settingsWindow = nullptr;
        view.reset();
    }

    QList<VirtualDeviceLabel *> cells() const { return window->getVirtualDeviceLabelsV(); }

    std::unique_ptr<KXDeviceDisplayWidget> view;
    VirtualTrevix *grid = nullptr;
    VirtualDeviceWidget *window = nullptr;
};

TEST_F(VirtualDeviceTest, TheViewStartsWithTheStoredLayoutAndLook)
{
    // Defaults: 2 x 2, key size 100, opacity 100, blue cells with red borders, hidden window.
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->getRCLayout(), qMakePair(2, 2));
    EXPECT_EQ(locationsOf(grid->keys()), (QList<int>{0, 1, 8, 9}));
    EXPECT_EQ(view->getActionCanvasLabelListRef(), grid->keys());
    EXPECT_EQ(view->allKeyLabels(), grid->keys());
    for (KXActionCanvasLabel *key : grid->keys()) {
        EXPECT_EQ(key->size(), QSize(90, 90));
        EXPECT_EQ(key->getController(), QStringLiteral("Keypad"));
    }
    ASSERT_EQ(cells().size(), 4);
    EXPECT_EQ(window->RLabelWidth(), 100);
    EXPECT_EQ(cells().first()->backgroundColor(), QColor(0, 0, 255));
    EXPECT_EQ(cells().first()->borderColor(), QColor(255, 0, 0));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(VirtualDeviceTest, StoredSettingsAreReadWithinTheirLimits)
{
    view.reset();
    Utilities::setSettingsValue("VirtualTrevix/Rows", 3);
    Utilities::setSettingsValue("VirtualTrevix/Columns", 0); // out of range: 1
    Utilities::setSettingsValue("VirtualTrevix/KeySize", 60);
    Utilities::setSettingsValue("VirtualTrevix/Opacity", 50);
    Utilities::setSettingsValue("VirtualTrevix/Movable", false);
    SetUp();
    EXPECT_EQ(grid->getRCLayout(), qMakePair(3, 1));
    EXPECT_EQ(window->RLabelWidth(), 60);
    for (VirtualDeviceLabel *cell : cells()) {
        EXPECT_EQ(cell->getCompleteLabelSize(), 60 + 2 * 15);
        EXPECT_NEAR(cell->backgroundColor().alphaF(), 0.5, 0.01);
        EXPECT_FALSE(cell->isMovable());
    }
}

TEST_F(VirtualDeviceTest, GridChangesKeepKeysAndPlaceNewOnesRowByRow)
{
    const QList<KXActionCanvasLabel *> before = grid->keys();
    QSignalSpy made(grid, &VirtualTrevix::sigConnectActionCanvasLabelSignal);

    ASSERT_TRUE(grid->setRCLayout(2, 3, false));
    EXPECT_EQ(locationsOf(grid->keys()), (QList<int>{0, 1, 2, 8, 9, 10}));
    EXPECT_EQ(grid->keys().at(0), before.at(0));
    EXPECT_EQ(grid->keys().at(1), before.at(1));
    EXPECT_EQ(grid->keys().at(3), before.at(2));
    EXPECT_EQ(grid->keys().at(4), before.at(3));
    ASSERT_EQ(made.count(), 1);
    EXPECT_EQ(locationsOf(made.at(0).at(0).value<QList<KXActionCanvasLabel *>>()), (QList<int>{2, 10}));
    EXPECT_EQ(cells().size(), 6);
    EXPECT_EQ(view->getActionCanvasLabelListRef(), grid->keys());

    ASSERT_TRUE(grid->setRCLayout(3, 3, false));
    const QList<QPointer<KXActionCanvasLabel>> lastRow{grid->keys().at(6), grid->keys().at(7), grid->keys().at(8)};
    const QList<QPointer<VirtualDeviceLabel>> lastCells{cells().at(6), cells().at(7), cells().at(8)};
    EXPECT_EQ(locationsOf(grid->keys()).mid(6), (QList<int>{16, 17, 18}));
    ASSERT_TRUE(grid->setRCLayout(2, 3, false));
    EXPECT_EQ(grid->keys().size(), 6);
    EXPECT_EQ(cells().size(), 6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(lastRow.at(i)) << i;
        EXPECT_FALSE(lastCells.at(i)) << i;
    }

    // Fewer columns and more rows at once.
    ASSERT_TRUE(grid->setRCLayout(4, 1, false));
    EXPECT_EQ(locationsOf(grid->keys()), (QList<int>{0, 8, 16, 24}));
    EXPECT_EQ(cells().size(), 4);
}

TEST_F(VirtualDeviceTest, KeySideFollowsTheGrid)
{
    struct Case
    {
        int rows, columns, side;
    };
    for (const Case &c : {Case{2, 2, 90}, Case{6, 8, 50}, Case{8, 8, 37}, Case{1, 8, 62}, Case{8, 1, 37}}) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        EXPECT_EQ(VirtualTrevix::keySide(c.rows, c.columns), c.side);
    }
    ASSERT_TRUE(grid->setRCLayout(6, 8, false));
    for (KXActionCanvasLabel *key : grid->keys())
        EXPECT_EQ(key->size(), QSize(50, 50));
}

TEST_F(VirtualDeviceTest, OutOfRangeOrUnchangedGridsAreRefused)
{
    QSignalSpy made(grid, &VirtualTrevix::sigConnectActionCanvasLabelSignal);
    const QList<KXActionCanvasLabel *> before = grid->keys();
    struct Case
    {
        int rows, columns;
    };
    for (const Case &c : {Case{0, 2}, Case{2, 0}, Case{-1, 3}, Case{0, 0}, Case{9, 2}, Case{2, 9}, Case{2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        EXPECT_FALSE(grid->setRCLayout(c.rows, c.columns, true));
    }
    EXPECT_EQ(grid->keys(), before);
    EXPECT_EQ(cells().size(), 4);
    EXPECT_EQ(made.count(), 0);
    EXPECT_EQ(grid->getRCLayout(), qMakePair(2, 2));
}

TEST_F(VirtualDeviceTest, TheSettingsWindowChangesRowsColumnsAndLook)
{
    view.reset();
    KXSetting settings;
    DeviceViewServices::instance().settingsWindow = [&settings] { return &settings; };
    SetUp();
    Utilities::setSettingsValue("VirtualTrevix/KeySize", 80);
    // The virtual device is the current device and has its main scene.
    Utilities::saveCurrentDevice(QStringLiteral("VirtualTrevix"));
    view->initPageWidget();

    emit settings.sigChangedVirtualTrevixRCLayout(true, 3);
    EXPECT_EQ(grid->getRCLayout(), qMakePair(3, 2));
    EXPECT_EQ(KXProfileManager::instance()->getJsonValue("RCLayout"), (QJsonObject{{"Column", 2}, {"Row", 3}}));
    // A successful change applies the stored look again.
    EXPECT_EQ(window->RLabelWidth(), 80);
    emit settings.sigChangedVirtualTrevixRCLayout(false, 4);
    EXPECT_EQ(grid->getRCLayout(), qMakePair(3, 4));
    EXPECT_EQ(KXProfileManager::instance()->getJsonValue("RCLayout"), (QJsonObject{{"Column", 4}, {"Row", 3}}));
    emit settings.sigChangedVirtualTrevixRCLayout(false, 0);
    EXPECT_EQ(grid->getRCLayout(), qMakePair(3, 4));
    EXPECT_EQ(KXProfileManager::instance()->getJsonValue("RCLayout"), (QJsonObject{{"Column", 4}, {"Row", 3}}));

    emit settings.sigChangedVirtualTrevixLabelSize(50);
    EXPECT_EQ(cells().first()->getCompleteLabelSize(), 74);
    emit settings.sigChangedVirtualTrevixLabelTransparency(30);
    EXPECT_NEAR(cells().last()->backgroundColor().alphaF(), 0.3, 0.01);
    emit settings.sigChangedVirtualTrevixLabelBackgroundColor(QColor(0, 255, 0));
    EXPECT_EQ(cells().last()->backgroundColor().rgb(), QColor(0, 255, 0).rgb());
    EXPECT_NEAR(cells().last()->backgroundColor().alphaF(), 0.3, 0.01);
    emit settings.sigChangedVirtualTrevixLabelBorderColor(QColor(255, 255, 0));
    EXPECT_EQ(cells().last()->borderColor(), QColor(255, 255, 0));
    EXPECT_EQ(cells().last()->face()->strokeColor().rgb(), QColor(255, 255, 0).rgb());
    emit settings.sigVirtualDeviceIsMove(false);
    EXPECT_FALSE(cells().first()->isMovable());
    emit settings.sigNullLabelisHide(false);
    EXPECT_FALSE(window->hidesEmptyKeys());
}

TEST_F(VirtualDeviceTest, WindowLayoutOverlapsCellsByOneBorder)
{
    window->setNullLabelisHide(false);
    ASSERT_TRUE(grid->setRCLayout(3, 3, false));
    EXPECT_EQ(window->size(), QSize(450, 450));
    EXPECT_EQ(cells().at(4)->pos(), QPoint(125, 125));
    EXPECT_EQ(cells().at(5)->pos(), QPoint(250, 125));
    ASSERT_TRUE(grid->setRCLayout(1, 4, false));
    EXPECT_EQ(window->size(), QSize(600, 150));
    EXPECT_EQ(cells().at(3)->pos(), QPoint(375, 0));
}

TEST_F(VirtualDeviceTest, EmptyCellsGetFilletsBetweenUsedNeighbours)
{
    giveAction(grid->keys().at(0));
    window->UpdateShow();
    EXPECT_FALSE(cells().at(0)->isTransparency());
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(cells().at(i)->isTransparency());
        EXPECT_EQ(cells().at(i)->arcs(), 0u) << i;
    }

    // Keys at (0,0) and (1,1) in use: (0,1) joins left and down, (1,0) up and right.
    giveAction(grid->keys().at(3));
    window->UpdateShow();
    EXPECT_EQ(cells().at(1)->arcs(), 0xFF000000u);
    EXPECT_EQ(cells().at(2)->arcs(), 0x0000FF00u);
    EXPECT_FALSE(cells().at(3)->isTransparency());

    window->setNullLabelisHide(false);
    for (VirtualDeviceLabel *cell : cells())
        EXPECT_FALSE(cell->isTransparency());

    struct Case
    {
        bool left, up, right, down;
        quint32 mask;
    };
    for (const Case &c : {Case{true, true, false, false, 0x000000FFu}, Case{false, true, true, false, 0x0000FF00u},
                          Case{false, false, true, true, 0x00FF0000u}, Case{true, false, false, true, 0xFF000000u},
                          Case{true, true, true, true, 0xFFFFFFFFu}, Case{true, false, true, false, 0u}})
        EXPECT_EQ(VirtualDeviceWidget::filletMask(c.left, c.up, c.right, c.down), c.mask);
}

TEST_F(VirtualDeviceTest, CellSizesAndColoursFollowTheirRules)
{
    VirtualDeviceLabel cell;
    EXPECT_EQ(cell.getCompleteLabelSize(), 150);
    EXPECT_EQ(cell.face()->size(), QSize(100, 100));
    EXPECT_EQ(cell.face()->borderWidth(), 4);
    ASSERT_TRUE(cell.changedLabelSize(50));
    EXPECT_EQ(cell.getCompleteLabelSize(), 74);
    EXPECT_EQ(cell.getLabelBorderWidth(), 12);
    EXPECT_EQ(cell.size(), QSize(74, 74));
    EXPECT_EQ(cell.face()->size(), QSize(50, 50));
    EXPECT_EQ(cell.face()->borderWidth(), 2);
    EXPECT_FALSE(cell.changedLabelSize(101));
    EXPECT_FALSE(cell.changedLabelSize(-1));
    EXPECT_EQ(cell.getCompleteLabelSize(), 74);

    EXPECT_FALSE(cell.setLabelTransparency(101));
    ASSERT_TRUE(cell.setLabelTransparency(40));
    EXPECT_NEAR(cell.backgroundColor().alphaF(), 0.4, 0.01);
    EXPECT_NEAR(cell.face()->opacity(), 0.4, 0.01);
    EXPECT_NEAR(cell.face()->fillColor().alphaF(), 0.4, 0.01);
    EXPECT_EQ(cell.face()->fillColor().rgb(), QColor(0, 0, 0).rgb());
    EXPECT_FALSE(cell.setBackgroundColor(QColor()));
    EXPECT_EQ(cell.backgroundColor().rgb(), QColor(0, 0, 255).rgb());
    EXPECT_FALSE(cell.setBorderColor(QColor()));
    EXPECT_EQ(cell.borderColor(), QColor(255, 0, 0));
    ASSERT_TRUE(cell.setBorderColor(QColor(0, 255, 255)));
    EXPECT_NEAR(cell.face()->strokeColor().alphaF(), 0.4, 0.01);

    EXPECT_EQ(VirtualDeviceBtn::darkenColor(QColor(200, 10, 10), 255), QColor(200, 10, 10));
    EXPECT_EQ(VirtualDeviceBtn::darkenColor(QColor(200, 10, 10), 10).toHsv().value(), 40);
}

TEST_F(VirtualDeviceTest, WindowSettersApplyToEveryCell)
{
    window->setLabelTransparency(40);
    window->setLabelTransparency(101); // hovering: opaque, saved value kept
    for (VirtualDeviceLabel *cell : cells())
        EXPECT_NEAR(cell->backgroundColor().alphaF(), 1.0, 0.01);
    EXPECT_EQ(window->savedTransparency(), 40);
    window->setLabelTransparency(-1);
    for (VirtualDeviceLabel *cell : cells())
        EXPECT_NEAR(cell->backgroundColor().alphaF(), 0.4, 0.01);

    window->setLabelBackgroundColor(QColor());
    EXPECT_EQ(cells().first()->backgroundColor().rgb(), QColor(0, 0, 255).rgb());

    // A size out of range resizes nothing but is kept.
    window->changedLabelSize(120);
    EXPECT_EQ(window->RLabelWidth(), 120);
    EXPECT_EQ(cells().first()->getCompleteLabelSize(), 150);

    // Hovering a cell makes all of them opaque; leaving restores the setting.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(cells().at(2), &enter);
    EXPECT_NEAR(cells().at(0)->backgroundColor().alphaF(), 1.0, 0.01);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cells().at(2), &leave);
    EXPECT_NEAR(cells().at(0)->backgroundColor().alphaF(), 0.4, 0.01);
}

TEST_F(VirtualDeviceTest, AClickOnAFaceRunsItsKeyOnceAndLeavingCancels)
{
    KXActionCanvasLabel *key = grid->keys().at(1);
    giveAction(key);
    QSignalSpy runs(key, &KXActionCanvasLabel::sigNextPage);
    VirtualDeviceBtn *face = cells().at(1)->face();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QSize full = face->size();

    QTest::mousePress(face, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(face->isPressed());
    EXPECT_EQ(face->size(), QSize(70, 70));
    EXPECT_EQ(runs.count(), 0);
    QTest::mouseRelease(face, Qt::LeftButton, Qt::NoModifier, QPoint(35, 35));
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(face->size(), full);

    QTest::mousePress(face, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(face, &leave);
    EXPECT_FALSE(face->isPressed());
    EXPECT_EQ(face->size(), full);
    QTest::mouseRelease(face, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(VirtualDeviceTest, DraggingACellMovesTheWindowUnlessMovingIsOff)
{
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    VirtualDeviceLabel *cell = cells().at(0);
    const QPoint start = window->pos();
    const QPoint grip = cell->mapToGlobal(QPoint(5, 5));
    sendMouse(cell, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    sendMouse(cell, QEvent::MouseMove, grip + QPoint(30, 12), Qt::LeftButton);
    sendMouse(cell, QEvent::MouseButtonRelease, grip + QPoint(30, 12), Qt::NoButton);
    EXPECT_EQ(window->pos(), start + QPoint(30, 12));

    window->setWidgetIsMove(false);
    const QPoint moved = window->pos();
    const QPoint grip2 = cell->mapToGlobal(QPoint(5, 5));
    sendMouse(cell, QEvent::MouseButtonPress, grip2, Qt::LeftButton);
    sendMouse(cell, QEvent::MouseMove, grip2 + QPoint(20, 20), Qt::LeftButton);
    sendMouse(cell, QEvent::MouseButtonRelease, grip2 + QPoint(20, 20), Qt::NoButton);
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(VirtualDeviceTest, KeyImagesReachTheirFacesAndTheWindowShowsThem)
{
    KXActionCanvasLabel *key = grid->keys().at(0);
    giveAction(key);
    view->refreshDisplay();
    EXPECT_FALSE(cells().at(0)->face()->keyPixmap().isNull());

    // A key image in one colour: the face paints it inside its border.
    QImage red(72, 72, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    emit key->sigIconChanged(red, key->getLocation());
    window->setNullLabelisHide(false);
    const QImage shot = cells().at(0)->face()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2).rgb(), QColor(255, 0, 0).rgb());
    const QImage empty = cells().at(3)->face()->grab().toImage();
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2).rgb(), QColor(0, 0, 0).rgb());
}

TEST(VirtualDeviceCanvas, ToggleMakesTheHiddenViewOnceAndShowsAndHidesTheWindow)
{
    KXActionCanvasWidget canvas;
    QSignalSpy wired(&canvas, &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
    canvas.toggleVirtualTrevix();
    KXDeviceDisplayWidget *view = canvas.getDeviceWidget(QStringLiteral("VirtualTrevix"), QString());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isHidden());
    VirtualTrevix *grid = view->virtualTrevix();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->getVirtualDeviceWidget()->isVisible());
    ASSERT_EQ(wired.count(), 1);
    // The grid's keys and, last, the view's hidden transfer key.
    EXPECT_EQ(wired.at(0).at(0).value<QList<KXActionCanvasLabel *>>(),
              grid->keys() + QList<KXActionCanvasLabel *>{DeviceViewKeys::labelOf(view->getTransferActionLabel())});
    EXPECT_EQ(canvas.getAllActionCanvasLabel(), grid->keys());

    canvas.toggleVirtualTrevix();
    EXPECT_EQ(canvas.getDeviceWidget(QStringLiteral("VirtualTrevix"), QString()), view);
    EXPECT_FALSE(grid->getVirtualDeviceWidget()->isVisible());

    // A grid change later hands the new keys to the canvas's wiring.
    ASSERT_TRUE(grid->setRCLayout(2, 3, false));
    ASSERT_EQ(wired.count(), 2);
    EXPECT_EQ(locationsOf(wired.at(1).at(0).value<QList<KXActionCanvasLabel *>>()), (QList<int>{2, 10}));
    EXPECT_EQ(canvas.getAllActionCanvasLabel().size(), 6);
}

