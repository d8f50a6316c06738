// The Tolvane card strip: items on pages, page steps, the frames on the simulated keyboard's
// transcript, and the strip in the scene.
#include "tolvanestrip_fixture.h"

#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/simulateddevicestartup.h"
#include "screendevices/tolvaneconstants.h"

#include <QPainter>
#include <QtEndian>

namespace {

// Each test writes a scene, loads it into a strip and checks the layout, the records the simulated
// keyboard received, or the manifest written back. Time is under the tests' control: frames go out
// when a test ticks or sends them, and delayed steps wait until runPending(). Three scales recur:
// a page is 560 wide on the device and 191 in the strip's offset, and items are drawn at a third
// of their device size. A frame is six records, a header and a JPEG for each of three parts, so
// record counts are divided or indexed by that.
QList<int> pagesOf(TolvaneShowWidget *strip)
{
    QList<int> pages;
    for (KXActionCanvasLabel *item : strip->getListLable()) {
        // Stays -1 for an item whose parent is none of the pages, so a misplaced item shows up in
        // the comparison.
        int found = -1;
        for (int p = 0; p < TolvaneShowWidget::kPageCount; ++p)
            if (item->parentWidget() == strip->pageWidget(p))
                found = p;
        pages.append(found);
    }
    return pages;
}

} // namespace

TEST_F(TolvaneStripTest, ANewStripHasItsEmptyPagesAndNoScene)
{
    openKeyboard();
    TolvaneShowWidget fresh(view->currentController());
    EXPECT_EQ(fresh.stripContent()->x(), 0);
    // Page indexes run from 0 to 35; the one after gives nullptr.
    EXPECT_NE(fresh.pageWidget(35), nullptr);
    EXPECT_EQ(fresh.pageWidget(36), nullptr);
    EXPECT_TRUE(fresh.getListLable().isEmpty());
    // With no scene set there is nowhere to store the position, and the call reports that.
    EXPECT_FALSE(fresh.saveWidgetCurrXToProfile());
}

TEST_F(TolvaneStripTest, CardsAndKeysFindTheirPages)
{
    // A card fills a page: the second card for page 2 moves on to 3, and 40 is held to the last
    // page, 35. Keys share a page while they fit in 560: 108 + 477 is too wide, so is 477 + 231,
    // but 231 + 108 fits. The last key would also fit on page 0, yet keys keep their order and do
    // not go back. The page count is the last used page plus one.
    const struct
    {
        const char *name;
        QJsonArray items;
        QList<int> pages;
        int pageCount;
    } cases[] = {
        {"cards on pages 2, 2 and 40", {cardRecord(2), cardRecord(2), cardRecord(40)}, {2, 3, 35}, 36},
        {"keys 108, 477, 231, 108", {keyRecord(108), keyRecord(477), keyRecord(231), keyRecord(108)}, {0, 1, 2, 2}, 3},
        {"a card on page 0 and a key", {cardRecord(0), keyRecord(108)}, {0, 1}, 2},
    };
    for (const auto &c : cases) {
        TolvaneShowWidget *widget = makeStrip(c.items);
        EXPECT_EQ(pagesOf(widget), c.pages) << c.name;
        EXPECT_EQ(widget->usedPageCount(), c.pageCount) << c.name;
    }
    // The cards moved by the search keep their new page.
    TolvaneShowWidget *widget = makeStrip({cardRecord(2), cardRecord(2), cardRecord(40)});
    // Read from the cards' own page setting, not from their parent widgets, so this covers what a
    // later save would store.
    QList<int> stored;
    for (KXActionCanvasLabel *card : widget->getListLable())
        stored.append(TolvaneShowWidget::getCardPageIndex(card));
    EXPECT_EQ(stored, (QList<int>{2, 3, 35}));
}

TEST_F(TolvaneStripTest, KeysTakeTheWidthTableAndCardsThePage)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(200), keyRecord(0), cardRecord(1)});
    const QList<KXActionCanvasLabel *> items = widget->getListLable();
    // 200 lies nearer to 231 than to 108, and the label is a third of that, 77.
    EXPECT_EQ(static_cast<const PluginEventKey &>(*items.at(0)).getTouchbarWidth(), 231);
    EXPECT_EQ(items.at(0)->width(), 77);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*items.at(1)).getTouchbarWidth(), 108); // 72, the default, is nearest 108
    EXPECT_EQ(items.at(1)->size(), QSize(36, 36));
    // A third of 560 x 176, with the fractions cut off.
    EXPECT_EQ(items.at(2)->size(), QSize(186, 58));
    EXPECT_EQ(static_cast<const PluginEventKey &>(*items.at(2)).getTouchbarWidth(), 560);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*items.at(2)).getTouchbarHeight(), 176);
    EXPECT_EQ(TolvaneConstants::widthClass(200), 1);
    // A width beyond the table takes its last class; classes count from 0.
    EXPECT_EQ(TolvaneConstants::widthClass(999), 3);
}

TEST_F(TolvaneStripTest, PageStepsStopWithTheLastUsedPageInTheMiddle)
{
    // Two keys of 477 do not fit on one page, so n keys use n pages. The middle page is the
    // current one plus one, which makes the last stop n - 2: five keys use pages 0 to 4 and stop
    // at 3.
    const struct
    {
        int keysOf4Units;
        int lastPage;
    } cases[] = {{2, 0}, {3, 1}, {5, 3}};
    for (const auto &c : cases) {
        QJsonArray items;
        for (int i = 0; i < c.keysOf4Units; ++i)
            items.append(keyRecord(477));
        TolvaneShowWidget *widget = makeStrip(items);
        widget->showPrev();
        EXPECT_EQ(widget->currentPageIndex(), 0);
        // Ten steps are more than any case needs; the surplus ones must leave the strip where it
        // is.
        for (int i = 0; i < 10; ++i)
            widget->showNext();
        EXPECT_EQ(widget->currentPageIndex(), c.lastPage) << c.keysOf4Units;
        EXPECT_EQ(widget->stripContent()->x(), -191 * c.lastPage);
        // The steps themselves write the position to the scene; no save is called here.
        EXPECT_EQ(storedActions().value("widgetCurrX").toInt(), -191 * c.lastPage);
    }
}

TEST_F(TolvaneStripTest, ThemeItemsSitAtTheirOwnPlaces)
{
    QJsonObject card = cardRecord(0);
    // Positions are in device pixels and shown at a third: 600.7 gives 200 and 10 gives 3. The
    // width comes as a string, and 353.5 / 3 = 117.8 is rounded to 118. No height is given, and
    // the item gets 36 instead of a paged card's 58.
    card.insert("Settings", QJsonObject{{"x", 600.7}, {"y", 10}, {"ActionGeometry", QJsonObject{{"width", "353.5"}}}});
    TolvaneShowWidget *widget = makeStrip({card}, QJsonObject{{"isTheme", true}});
    ASSERT_TRUE(widget->themeMode());
    KXActionCanvasLabel *item = widget->getListLable().first();
    EXPECT_EQ(item->pos(), QPoint(200, 3));
    EXPECT_EQ(item->size(), QSize(118, 36));
    // In theme mode items hang directly on the strip area and no pages exist, so there is nothing
    // to scroll either.
    EXPECT_EQ(item->parentWidget(), static_cast<QWidget *>(widget->stripArea()));
    EXPECT_EQ(widget->pageWidget(0), nullptr);
    EXPECT_EQ(widget->getWidgetCurrx(), 0);
}

TEST_F(TolvaneStripTest, TheVisibleCardsAreThoseOfTheThreeShownPages)
{
    // Pages 3 and 7 lie just outside the shown 4 to 6, which tests both edges of the range.
    TolvaneShowWidget *widget = makeStrip({cardRecord(3), cardRecord(4), cardRecord(6), cardRecord(7)});
    for (int i = 0; i < 4; ++i)
        widget->showNext();
    ASSERT_EQ(widget->currentPageIndex(), 4);
    const auto screens = widget->getVisibleCardActionLabelScreens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(TolvaneShowWidget::getCardPageIndex(screens.at(0).first), 4);
    EXPECT_EQ(screens.at(0).second, 0);
    EXPECT_EQ(TolvaneShowWidget::getCardPageIndex(screens.at(1).first), 6);
    EXPECT_EQ(screens.at(1).second, 2);
}

// ---- Frames ----

TEST_F(TolvaneStripTest, EachFrameIsThreeTurnedJpegPartsThatGiveTheCompositionBack)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(108), keyRecord(477), keyRecord(231), keyRecord(108)});
    QImage background(1680, 176, QImage::Format_RGB32);
    QPainter painter(&background);
    painter.fillRect(0, 0, 560, 176, QColor(200, 40, 40));
    painter.fillRect(560, 0, 560, 176, QColor(40, 200, 40));
    painter.fillRect(1120, 0, 560, 176, QColor(40, 40, 200));
    painter.end();
    widget->setBackgroundImage(background);
    simulated->clearRequests();

    // Composed before the tick with no change in between, so it is the picture the tick sends.
    const QImage composed = widget->getSendDeviceImage();
    widget->sendFrameTick();
    const QList<QByteArray> sent = payloads();
    ASSERT_EQ(sent.size(), 6);
    const quint8 counter = TolvaneShowWidget::lastFrameCounter();
    for (int part = 0; part < 3; ++part) {
        const QByteArray header = sent.at(2 * part);
        const QByteArray jpeg = sent.at(2 * part + 1);
        ASSERT_EQ(header.size(), 18);
        // The length is given because the text holds zero bytes, at which a plain C string would
        // end.
        EXPECT_EQ(header.left(8), QByteArray("CRT\0\0BAT", 8));
        EXPECT_EQ(quint8(header.at(8)), part);
        EXPECT_EQ(quint8(header.at(9)), counter);
        // The 18 header bytes are the 8 just checked, the part, the counter, a four-byte
        // big-endian JPEG length and four bytes for the part's size.
        EXPECT_EQ(qFromBigEndian<quint32>(header.constData() + 10), quint32(jpeg.size()));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(jpeg, "JPG"));
        ASSERT_EQ(decoded.size(), QSize(176, 560));
        // Turned back a quarter turn clockwise, the part is the composition's third.
        const QImage back = decoded.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32);
        const QImage want = composed.copy(560 * part, 0, 560, 176).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), want.size());
        // JPEG is lossy, so equality would fail. Every fourth pixel both ways gives 44 x 140
        // samples of three channels, and their mean difference must stay below 12.
        qint64 difference = 0;
        for (int y = 0; y < 176; y += 4)
            for (int x = 0; x < 560; x += 4) {
                const QRgb a = back.pixel(x, y), b = want.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(difference / (44 * 140 * 3), 12) << "part " << part;
    }
    // The keys on page 0 and 1 are drawn over the background.
    EXPECT_NE(composed.pixelColor(36 + 54, 88), QColor(200, 40, 40));
}

TEST_F(TolvaneStripTest, TheCounterRunsOverEveryFrameAndWraps)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(108)});
    // Bring the counter to 6, so the next frame is the seventh of a cycle.
    QImage frame(1680, 176, QImage::Format_RGB888);
    frame.fill(Qt::gray);
    // The counter is shared by all strips and may stand anywhere after other tests, so it is run
    // forward, through the wrap if need be, instead of being assumed.
    while (TolvaneShowWidget::lastFrameCounter() != 6)
        widget->sendDeviceImage(frame);
    // Frames still on their way must arrive before the list is cleared, or they would be counted
    // with the next one.
    settle();
    simulated->clearRequests();
    widget->sendDeviceImage(frame);
    const QList<QByteArray> sent = payloads();
    ASSERT_EQ(sent.size(), 6);
    // Record 2 is the header of the middle part, hence part 01 below. The closing 00b0 and 0230
    // are 176 and 560, the size of the turned part.
    const QByteArray header = sent.at(2);
    QByteArray want = QByteArray::fromHex("4352540000424154" "01" "07");
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(sent.at(3).size()), length.data());
    want += length + QByteArray::fromHex("00b00230");
    EXPECT_EQ(header.toHex(), want.toHex());
    // The 256th frame after a zero carries 0, the next 1.
    while (TolvaneShowWidget::lastFrameCounter() != 255)
        widget->sendDeviceImage(frame);
    widget->sendDeviceImage(frame);
    EXPECT_EQ(TolvaneShowWidget::lastFrameCounter(), 0);
    widget->sendDeviceImage(frame);
    EXPECT_EQ(TolvaneShowWidget::lastFrameCounter(), 1);
}

TEST_F(TolvaneStripTest, AnEmptyStripGetsOneBlackSecondThenNothing)
{
    writeScene({});
    openKeyboard();
    qint64 now = 0;
    strip = std::make_unique<TolvaneShowWidget>(view->currentController());
    tame(strip.get());
    // The clock is set before loading, so no time the strip reads from then on is real time.
    strip->setClock([&now] { return now; });
    load(strip.get());
    simulated->clearRequests();

    // Returns the total since the last clear, not the frames of this tick; an unchanged number
    // means the tick sent nothing.
    const auto framesAt = [&](qint64 at) {
        now = at;
        strip->sendFrameTick();
        return int(payloads().size() / 6);
    };
    // The black period starts with the first tick and excludes its end: 999 still sends, 1000 does
    // not.
    EXPECT_EQ(framesAt(0), 1);
    EXPECT_EQ(framesAt(999), 2);
    EXPECT_EQ(framesAt(1000), 2);
    // The black frame.
    QImage part;
    ASSERT_TRUE(part.loadFromData(payloads().at(1), "JPG"));
    EXPECT_LT(qGray(part.pixel(88, 280)), 8);

    // A background ends the black period; without it again, a new black second begins.
    QImage red(840, 88, QImage::Format_RGB32);
    red.fill(Qt::red);
    strip->setWidgetBackgroundImage(red);
    EXPECT_EQ(framesAt(1100), 3);
    QImage stretched;
    // Records 12 to 17 are the third frame, and 13 is the JPEG of its first part.
    ASSERT_TRUE(stretched.loadFromData(payloads().at(13), "JPG"));
    EXPECT_GT(qRed(stretched.pixel(170, 550)), 200);
    strip->setWidgetBackgroundImage(QImage());
    // The new second counts from this tick at 5000, not from the removal of the background, so
    // 5999 is the last time that sends.
    EXPECT_EQ(framesAt(5000), 4);
    EXPECT_EQ(framesAt(5999), 5);
    EXPECT_EQ(framesAt(6000), 5);
}

TEST_F(TolvaneStripTest, NoFrameDuringAReloadAndFiftyMillisecondsAfter)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(108)});
    simulated->clearRequests();
    // Loading in makeStrip already ran its delayed steps. This reload is done by hand without
    // running them, so the pause can be seen.
    widget->setCurrentMainProfileName(sceneName);
    widget->updateData();
    EXPECT_TRUE(widget->isSendPaused());
    widget->sendFrameTick();
    EXPECT_TRUE(payloads().isEmpty());
    // The single waiting step is what ends the pause; until it runs, a tick is dropped and not
    // made up for later.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().first, 50);
    runPending();
    widget->sendFrameTick();
    EXPECT_EQ(payloads().size(), 6);
}

TEST_F(TolvaneStripTest, TheFrameShowsTheVisiblePagesAndFollowsADrag)
{
    QJsonArray items;
    for (int i = 0; i < 7; ++i)
        items.append(keyRecord(477)); // pages 0 to 6
    TolvaneShowWidget *widget = makeStrip(items);
    for (int i = 0; i < 5; ++i)
        widget->showNext();
    // Seven used pages make 5 the last stop, so the five steps just reach it.
    ASSERT_EQ(widget->currentPageIndex(), 5); // the editor shows pages 5, 6 and an empty 7
    // The keyboard shows the page before instead of the empty right third: pages 4, 5, 6.
    const QImage at4 = widget->getSendDeviceImage();
    const QImage page4 = widget->getWidgetImage(widget->pageWidget(4));
    const QImage page6 = widget->getWidgetImage(widget->pageWidget(6));
    ASSERT_FALSE(page4.isNull());
    // A page without items gives a null image, which is why the frame keeps its ground colour
    // there.
    EXPECT_TRUE(widget->getWidgetImage(widget->pageWidget(7)).isNull());
    QImage expected(1680, 176, QImage::Format_RGB888);
    expected.fill(QColor(7, 7, 7));
    QPainter painter(&expected);
    painter.drawImage(0, 0, page4);
    painter.drawImage(560, 0, widget->getWidgetImage(widget->pageWidget(5)));
    painter.drawImage(1120, 0, page6);
    painter.end();
    EXPECT_EQ(at4, expected);

    // A drag moves the strip by fractional pages (pos 5.497, shifted to start at page 4):
    // parts of the pages at x -278, 282, 842 (and the empty page 7 at 1402).
    widget->stripContent()->move(-1050, 0);
    const QImage dragged = widget->getSendDeviceImage();
    QImage draggedWant(1680, 176, QImage::Format_RGB888);
    draggedWant.fill(QColor(7, 7, 7));
    QPainter second(&draggedWant);
    // An offset between pages can touch four of them. -1050 / 191 is 5.497, one page back is
    // 4.497, and 0.497 x 560 puts the first page 278 to the left. The fourth starts at 1402, still
    // inside 1680, but is empty.
    for (int i = 0; i < 4; ++i) {
        const QImage page = widget->getWidgetImage(widget->pageWidget(4 + i));
        if (!page.isNull())
            second.drawImage(-278 + 560 * i, 0, page);
    }
    second.end();
    EXPECT_EQ(dragged, draggedWant);
}

// ---- Scene ----

TEST_F(TolvaneStripTest, TheStripGoesIntoTheSceneAndComesBack)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(108), cardRecord(2), keyRecord(354)});
    widget->showNext();
    // Noted before the save, so that a renumbering by the save would show.
    QList<QPoint> appeared;
    for (KXActionCanvasLabel *item : widget->getListLable())
        appeared << QPoint(static_cast<const PluginEventKey &>(*item).getColumn(), static_cast<const PluginEventKey &>(*item).getRow());
    widget->saveAllProfile();
    const QJsonObject actions = storedActions();
    const QJsonObject touchbar = actions.value("touchbar").toObject();
    const QJsonArray stored = touchbar.value("Actions").toArray();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(1).toObject().value("Controller").toString(), QStringLiteral("Card"));
    EXPECT_EQ(stored.at(2).toObject().value("Width").toInt(), 354);
    EXPECT_EQ(touchbar.value("UUID").toString(), QStringLiteral("touchbar"));
    // The position is stored twice, in the strip's own settings and beside it among the actions;
    // both must agree.
    EXPECT_EQ(touchbar.value("Settings").toObject().value("widgetCurrX").toInt(), -191);
    EXPECT_EQ(actions.value("widgetCurrX").toInt(), -191);
    // Saving keeps each item where it appeared (a plug-in knows its action by its coordinates);
    // the order is the item's own.
    for (int i = 0; i < 3; ++i) {
        const auto &item = static_cast<const PluginEventKey &>(*widget->getListLable().at(i));
        EXPECT_EQ(QPoint(item.getColumn(), item.getRow()), appeared.at(i)) << i;
        EXPECT_EQ(widget->getListLable().at(i)->touchbarItemOrder(), i);
    }

    // A new strip on the same scene shows the same items at the same place.
    TolvaneShowWidget again(view->currentController());
    tame(&again);
    load(&again);
    EXPECT_EQ(again.getListLable().size(), 3);
    EXPECT_EQ(again.currentPageIndex(), 1);
    EXPECT_EQ(pagesOf(&again), pagesOf(widget));
    // The same ActionID shows that the stored item was restored and not replaced by a new one.
    EXPECT_EQ(again.getListLable().at(0)->getActionData().ActionID,
              widget->getListLable().at(0)->getActionData().ActionID);
}

// The view's main scene is the strip's: at the view's start (what the user placed earlier is
// there) and after a scene switch, with no reload of its own.
TEST_F(TolvaneStripTest, TheViewHandsItsStripTheMainSceneAtItsStartAndAtASceneSwitch)
{
    auto *widget = openViewsStrip({keyRecord(108), cardRecord(1)});
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getCurrentMainProfilePath(), sceneFolder);
    ASSERT_EQ(widget->getListLable().size(), 2);

    const QString otherName = SceneTest::sceneName(2);
    QString otherFolder;
    // A failed ASSERT in a helper only leaves the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(writeNamedScene(otherName, &otherFolder, {keyRecord(231)}));
    Utilities::saveDeviceConfig(QStringLiteral("Tolvane"), otherName, otherFolder,
                                SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Tolvane"))->serialNumber, QString());
    // The pointer from the start is used again below, so the view must give its existing strip the
    // new scene.
    view->initPageWidget();
    EXPECT_EQ(widget->getCurrentMainProfilePath(), otherFolder);
    ASSERT_EQ(widget->getListLable().size(), 1);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*widget->getListLable().at(0)).getTouchbarWidth(), 231);
}

TEST_F(TolvaneStripTest, TheStoredPositionIsSnappedToAPage)
{
    QJsonArray items;
    for (int i = 0; i < 6; ++i)
        items.append(keyRecord(477));
    // The strip is built by hand because makeStrip() cannot pass extra entries for "Actions",
    // where the position lies.
    writeScene(items, {}, QJsonObject{{"widgetCurrX", -400}});
    openKeyboard();
    strip = std::make_unique<TolvaneShowWidget>(view->currentController());
    tame(strip.get());
    load(strip.get());
    // -400 / 191 is 2.09, so page 2 is nearest and the offset becomes -382. Loading alone writes
    // it back.
    EXPECT_EQ(strip->currentPageIndex(), 2);
    EXPECT_EQ(strip->getWidgetCurrx(), -382);
    EXPECT_EQ(storedActions().value("widgetCurrX").toInt(), -382);
}

TEST_F(TolvaneStripTest, WithoutADeviceTheStripSavesAndRemovesNothingElse)
{
    writeScene({keyRecord(108)}, {}, QJsonObject{{"0,0", keyRecord(108)}});
    // No view is opened, so the save has to manage with the scene alone.
    TolvaneShowWidget widget(nullptr);
    tame(&widget);
    load(&widget);
    widget.saveAllProfile();
    const QJsonObject actions = storedActions();
    // The key at the model's strip position stays: there is no model to find it with.
    EXPECT_TRUE(actions.contains("0,0"));
    EXPECT_EQ(actions.value("touchbar").toObject().value("Actions").toArray().size(), 1);
}

TEST_F(TolvaneStripTest, ACardsPluginHearsOfItsSettingsOnlyWhenPlacedOrMoved)
{
    writeScene({cardRecord(1), keyRecord(108)});
    openKeyboard();
    strip = std::make_unique<TolvaneShowWidget>(view->currentController());
    tame(strip.get());
    QList<QPair<QString, int>> told;
    // Set before loading, because the first layout is what places the card and tells its plug-in.
    // The key in the same scene must not appear in the list.
    strip->setSettingsNotifier([&told](KXActionCanvasLabel *card) {
        told.append({card->getActionData().UUID, TolvaneShowWidget::getCardPageIndex(card)});
    });
    load(strip.get());
    EXPECT_EQ(told, (QList<QPair<QString, int>>{{"com.example.tolvane.card", 1}}));
    // Layouts, also the two an item's update asks for, tell it nothing new.
    KXActionCanvasLabel *card = strip->getListLable().first();
    strip->updateDisplay();
    // Emitted directly to stand for an item's own update, which asks for a layout without moving
    // anything.
    emit card->sigUpdateTouchbarWidget();
    EXPECT_EQ(told.size(), 1);
    // A move to another page does.
    ASSERT_TRUE(strip->moveCardToPage(card, 4));
    // The move and this layout together must add one entry, not two.
    strip->updateDisplay();
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(told.last().second, 4);
}

