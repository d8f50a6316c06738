// On which models each built-in action type is offered, per edition.
#include <gtest/gtest.h>

#include "actionlist/actionlistmodellists.h"
#include "actionlist/builtinactioncatalogue.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {

// Shared prefix of most ids in the tables below. Ids from another family, such as the knob hotkey,
// are written out whole.
const QString P = QStringLiteral("com.quenby.trevix.");

// One expected answer: whether the model is in the device list of the type. Names are compared
// character by character, so a trailing blank makes a different model.
struct Offer
{
    QString typeId;
    QString model;
    bool offered;
};

// Builds the model lists once and asks the catalogue about each offer in the given edition. The
// known flag separates a rule that leaves the model out from an id that has no rule; both would
// look alike in the device list alone.
void expectOffers(const QString &edition, const QList<Offer> &offers)
{
    const ActionListModelLists lists = ActionListModelLists::make();
    for (const Offer &offer : offers) {
        bool known = false;
        const QStringList devices = BuiltinActionCatalogue::deviceList(offer.typeId, lists, edition, &known);
        EXPECT_TRUE(known) << offer.typeId.toStdString();
        // Comparing two booleans lets one line check presence and absence alike.
        EXPECT_EQ(devices.contains(offer.model), offer.offered)
            << edition.toStdString() << ": " << offer.typeId.toStdString() << " on " << offer.model.toStdString();
    }
}

TEST(BuiltinCatalogue, TheModelListsKeepTheirRepeatsAndBlanks)
{
    const ActionListModelLists lists = ActionListModelLists::make();
    // The sizes count entries, not distinct names: "Yalder" takes two of the 87 places in
    // modelListA. Removing repeats would break these numbers.
    EXPECT_EQ(lists.modelListA.size(), 87);
    EXPECT_EQ(lists.modelListB.size(), 10);
    EXPECT_EQ(lists.modelListC.size(), 26);
    EXPECT_EQ(lists.modelListD.size(), 87);
    EXPECT_EQ(lists.modelListE, (QStringList{"Trevix[Wimbo]", "Bexmoor_HOME"}));
    // The sum is 210, the sizes of A to D; the two entries of modelListE are not counted in it.
    EXPECT_EQ(lists.modelListAll.size(), 87 + 10 + 26 + 87);
    EXPECT_EQ(lists.modelListA.count("Yalder"), 2);
    EXPECT_EQ(lists.modelListAll.count("Tolvane"), 2);
    // The trailing blank belongs to the name, and the dash in the modelListC entry below is an en
    // dash, not a hyphen. Trimming or retyping either would make contains() miss it.
    EXPECT_TRUE(lists.modelListD.contains("Orvo-Tebbin "));
    EXPECT_TRUE(lists.modelListD.contains("Orvo-TebbinE "));
    EXPECT_TRUE(lists.modelListC.contains("KROV–Glendro"));
}

TEST(BuiltinCatalogue, EveryRuleOffersItsActionsOnItsModels)
{
    // Many types appear twice, once with a model that is offered and once with one that is not,
    // which pins the rule from both sides. For super.hotkey the two sides differ by one blank:
    // "Orvo-Tebbin " is offered, "Orvo-Tebbin" is not.
    expectOffers("Quenby", {
        {P + "profile.rotate", "Tazmer", true},
        {P + "touchbar.playpause", "Tolvane", true},
        {"com.belmora.trevix.knob.hotkey", "Orvo-Tebbin", true},
        {P + "page.next", "Tolvane", false},
        {P + "page.next", "Tazmer", true},
        {P + "profile.backtoparent", "Tolvane", false},
        {P + "soundboard.playaudio", "Kolsvar", false},
        {P + "soundboard.playaudio", "Tazmer", true},
        {P + "vmix.shortcut", "Vollek", false},
        {P + "vmix.shortcut", "Tazmer", true},
        {P + "youtube.viewers", "Yalder", false},
        {P + "youtube.viewers", "Tazmer", true},
        {P + "obsstudio.record", "Tazmer", false}, // no OBS Studio actions in this edition
        {P + "system.super.hotkey", "GorrowV3", false},
        {P + "system.super.hotkey", "QARNVarnokPro", true},
        {P + "system.super.hotkey", "Orvo-Tebbin ", true},
        {P + "system.super.hotkey", "Orvo-Tebbin", false},
        {P + "network.udp", "Trevix[Fesko]", true},
        {P + "network.udp", "Tazmer", false},
        {P + "actionRing", "Orvo-Hadrix-Dialpod", true},
        {P + "plain.text", "Bexmoor_HOME", true},
        {P + "plain.text", "Tazmer", false},
        {P + "device.varnokproLED+", "VarnokPro", true},
        {P + "device.varnokproLED+", "Tazmer", false},
        {P + "quickcontrol.sleep", "Trevix[Ravlin]", true},
        {P + "quickcontrol.sleep", "Brodvak", false},
        {P + "quickcontrol.sleep", "Tazmer", false},
        {P + "hotkey.browser.back", "Trevix[Ravlin]", true},
        {P + "hotkey.browser.back", "Trevix[Mundrik]", false},
        {P + "system.hotkeySwitch", "Tazmer", true},
        {P + "system.KnobOperatingGroup", "Orvo-Tebbin", true},
        {P + "system.KnobOperatingGroup", "Tazmer", false},
        {"com.quenby.stream.cpu", "Tazmer", true},
        {P + "discord.mute", "Tolvane", true},
        {P + "system.volume", "Orvo-Tebbin", true},
        {P + "system.volume", "Tazmer", false},
    });
    // The edition alone changes two answers from the table above: GorrowV3 now gets super.hotkey,
    // and Tazmer gets obsstudio.record. Kolsvar and Trevix[Mundrik] are still left out of the OBS
    // actions.
    expectOffers("Karvash", {{P + "system.super.hotkey", "GorrowV3", true},
                             {P + "obsstudio.record", "Tazmer", true},
                             {P + "obsstudio.record", "Kolsvar", false},
                             {P + "obsstudio.record", "Trevix[Mundrik]", false}});
    // QARNVarnokPro, offered super.hotkey under "Quenby", loses it here, while VarnokProNewer has
    // it.
    expectOffers("CORVASH", {{P + "system.super.hotkey", "QARNVarnokPro", false},
                             {P + "system.super.hotkey", "VarnokProNewer", true},
                             {P + "obsstudio.scene", "Tazmer", true}});
    // The OBS action is missing here as under "Quenby"; page.goto shows that other rules still
    // offer Tazmer.
    expectOffers("QARNDovrin", {{P + "obsstudio.scene", "Tazmer", false}, {P + "page.goto", "Tazmer", true}});
}

TEST(BuiltinCatalogue, BrightnessAndSleepFollowTheDeviceCatalogue)
{
    const ActionListModelLists lists = ActionListModelLists::make();
    // Compares whole lists, so order and repeats must agree with the device catalogue too.
    EXPECT_EQ(BuiltinActionCatalogue::deviceList(P + "device.brightness", lists, "Quenby"),
              Utilities::getSupportAdjustBrightnessDevices());
    const QStringList sleep = BuiltinActionCatalogue::deviceList(P + "device.devsleep", lists, "Quenby");
    for (const QString &gone : {QString("FelvaroDunvelV3"), QString("KROV–Glendro"), QString("PennoxE")})
        EXPECT_FALSE(sleep.contains(gone));
    // Starts true, the reverse of expectOffers, so the call has to write false itself. The empty
    // list would not be proof enough, since a rule could also yield no models.
    bool known = true;
    EXPECT_TRUE(BuiltinActionCatalogue::deviceList("com.example.unknown", lists, "Quenby", &known).isEmpty());
    EXPECT_FALSE(known);
    EXPECT_TRUE(BuiltinActionCatalogue::isSkipped(P + "quicktool.mail"));
    EXPECT_FALSE(BuiltinActionCatalogue::isSkipped(P + "quicktool.calculator"));
}

} // namespace
