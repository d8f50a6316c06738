// The canvas look of a key by controller kind, model and position, and the frame metrics
// its painting reads.
#include "keytestsupport.h"

using namespace KeyTest;

namespace {

// %1 to %3 are the border colour and %4 the corner radius. Whole sheets are compared as strings,
// so the runs of spaces inside the literal are part of the expected value.
const QString kFrame3 = QStringLiteral("QLabel {    border-width: 3px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
                                       "border-radius: %4px;   background-color: rgb(35, 35, 35);}");

// The four-string arg() fills all places in one pass. frame3(true, 25) gives border-color: rgb(0,
// 120, 255) and border-radius: 25px; with false the border is rgb(71, 71, 71) and the rest is the
// same.
QString frame3(bool selected, int radius)
{
    return selected ? kFrame3.arg("0", "120", "255", QString::number(radius))
                    : kFrame3.arg("71", "71", "71", QString::number(radius));
}

class KeyStyles : public KeyFixture
{
protected:
    // Puts size, controller and strip flag on the key before the single changeStyles call, because
    // the expected sheets vary with them: a 60 by 60 knob gets a 30px radius, a strip item a 2px
    // border with a 5px radius.
    std::unique_ptr<KXActionCanvasLabel> styled(const QString &model, const QString &controller, int location,
                                                 QSize size, bool selected, bool strip = false)
    {
        auto made = makeKey(model, location);
        // The fixture holds one device at a time. Moving it out after each makeKey lets a test
        // have several keys at once, each with its device still alive.
        kept.push_back(std::move(device));
        made->resize(size);
        made->setController(controller);
        made->setIsTouchbarItem(strip);
        static_cast<DeviceViewSceneKey &>(*made).changeStyles(selected);
        return made;
    }
    // A fixture member outlives the locals of a test body, so the devices go after the keys that
    // styled() returned.
    std::vector<std::unique_ptr<KXDevice>> kept;
};

} // namespace

TEST_F(KeyStyles, SheetsByModelControllerAndPlace)
{
    // One row is one key: what it is set to, and the complete sheet it must end with.
    struct Case {
        const char *model;
        const char *controller;
        int location;
        QSize size;
        bool selected;
        bool strip;
        QString sheet;
    };
    const QSize key(100, 100);
    // Position matters within one model: Orvo-Lorva has a 12px frame at 3 and 11 but no border at
    // 16 and 17. On borderless keys with a solid fill, selection shows as the background going
    // from rgb(20, 20, 20) to rgb(0, 0, 0). "Orvo-Tebbin " with its trailing space is a different
    // string from "Orvo-Tebbin", and both expect the 50px radius.
    const Case cases[] = {
        {"", "Keypad", 1, key, false, false, frame3(false, 25)},
        {"", "Keypad", 1, key, true, false, frame3(true, 25)},
        {"Tazmer", "Keypad", 1, key, false, false,
         "QLabel {    border-width: 1px;   border-style: solid;   border-color: rgb(71, 71, 71);   border-radius: 12px;   "
         "background-color: rgb(35, 35, 35);background-image: url(:/images/Tazmer/TazmerBtn.png) ;}"},
        {"Grelp", "Keypad", 1, key, true, false,
         "QLabel {    border-width: 3px;   border-style: solid;   border-color: rgb(0, 120, 255);   border-radius: 25px;   "
         "background-color: rgb(35, 35, 35);background: transparent;}"},
        {"Orvo-Lorva", "Keypad", 3, key, false, false, frame3(false, 12)},
        {"Orvo-Lorva", "Keypad", 16, key, false, false, "QLabel { border: none; background-color: rgb(20, 20, 20); }"},
        {"Orvo-Lorva", "Keypad", 17, key, true, false, "QLabel { border: none; background-color: rgb(0, 0, 0); }"},
        {"VarnokPro", "Keypad", 2, key, false, false,
         "QLabel {    border-width: 1px;   border-style: solid;   border-color: rgb(71, 71, 71);   border-radius: 25px;   "
         "background-color: rgb(35, 35, 35);}"},
        {"Orvo-Tebbin", "Keypad", 11, key, false, false,
         "QLabel { border: none; background-color: rgb(20, 20, 20);border-radius: 50px; }"},
        {"Orvo-Tebbin ", "Keypad", 10, key, true, false,
         "QLabel { border: none; background-color: rgb(0, 0, 0);border-radius: 50px; }"},
        {"Orvo-Lorva", "Keypad", 11, key, false, false, frame3(false, 12)},
        {"FendolV3", "Keypad", 16, key, false, false, "border-radius: 38px;  border-image:  url(:/images/previousScene.jpg)"},
        {"FendolV3", "Keypad", 17, key, true, false, "border-radius: 38px;   border-image:  url( :/images/defaultScene.jpg)"},
        {"FendolV3", "Keypad", 18, key, false, false, "border-radius: 38px;  border-image: url(:/images/nextScene.jpg)"},
        {"Orvo-Pirrel", "Knob", 1, key, false, false,
         "QLabel { border: none; background-color: rgb(20, 20, 20); border-radius: 10px; }"},
        {"Orvo-Lorva", "Knob", 1, QSize(60, 60), true, false,
         "QLabel { border: none; background-color: rgb(0, 0, 0); border-radius: 30px; }"},
        {"", "Information", 1, key, false, false, "QLabel { border: none; background-color: rgb(20, 20, 20); }"},
        {"", "SecondaryScreen", 1, key, true, false, "QLabel { border: none; background-color: transparent; }"},
        {"", "Keypad", 1, QSize(80, 40), false, true,
         "QLabel {    border-width: 2px;   border-style: solid;   border-color: rgb(71, 71, 71);   border-radius: 5px;   "
         "background-color: rgb(35, 35, 35);}"},
    };
    for (const Case &c : cases) {
        auto made = styled(QString::fromLatin1(c.model), QString::fromLatin1(c.controller), c.location, c.size, c.selected, c.strip);
        EXPECT_EQ(made->styleSheet(), c.sheet) << c.model << " " << c.controller << " " << c.location;
    }
}

TEST_F(KeyStyles, FrameMetrics)
{
    const QSize key(100, 100);
    auto plain = styled("", "Keypad", 1, key, false);
    // These floats are whole numbers, which a float holds exactly, so EXPECT_EQ needs no
    // tolerance. Here they agree with the 3px and 25px of the plain sheet.
    EXPECT_EQ(plain->frameMetrics().frameWidth, 3.0F);
    EXPECT_EQ(plain->frameMetrics().frameRadius, 25.0F);
    auto tazmer = styled("Tazmer", "Keypad", 1, key, false);
    EXPECT_EQ(tazmer->frameMetrics().frameWidth, 1.0F);
    EXPECT_EQ(tazmer->frameMetrics().frameRadius, 12.0F);
    // The sheet for this key says 12px, as the table above shows, while the metric stays at 25.
    // Whoever changes one of the two values has to look at the other separately.
    auto lorva = styled("Orvo-Lorva", "Keypad", 3, key, false);
    EXPECT_EQ(lorva->frameMetrics().frameRadius, 25.0F) << "the Lorva sheet does not change the metrics";
    auto knob = styled("Orvo-Pirrel", "Knob", 1, key, false);
    // A knob has its own pair of metrics. They match its sheet: no border, so width 0, and a 10px
    // radius.
    EXPECT_EQ(knob->frameMetrics().knobFrameWidth, 0.0F);
    EXPECT_EQ(knob->frameMetrics().knobFrameRadius, 10.0F);
    // Built by hand and not through styled(), because the property has to be on the key before
    // changeStyles runs.
    auto card = makeKey("", 1);
    card->resize(40, 40);
    card->setProperty("jorskV2BottomKey", true);
    static_cast<DeviceViewSceneKey &>(*card).changeStyles(true);
    EXPECT_EQ(card->styleSheet(),
              QStringLiteral("QLabel{background:rgba(255,255,255,22);border:1px solid rgba(255,255,255,72);border-radius:6px;}"));
    // This rules out the value 10 alone; it does not pin the radius the key does have.
    EXPECT_NE(card->frameMetrics().frameRadius, 10.0F) << "a bottom card key keeps the metrics it had";

    // A kind without a sheet of its own keeps the sheet it has.
    auto item = makeKey("", 1);
    // The sheet is set between setController and changeStyles, so an unchanged sheet afterwards
    // shows that changeStyles left it alone.
    item->setController("TouchbarItem");
    item->setStyleSheet("QLabel { color: red; }");
    static_cast<DeviceViewSceneKey &>(*item).changeStyles(true);
    EXPECT_EQ(item->styleSheet(), QStringLiteral("QLabel { color: red; }"));
}
