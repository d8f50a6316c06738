/*
 * Answers on which device models a built-in action type may be offered. A table built on first use
 * maps each full type id to a rule, and deviceList turns the rule into a list of model keys,
 * mostly by taking one of the caller's joined lists and removing the models excluded for that
 * action. Some rules also depend on the edition name. Nothing changes after the table is built, so
 * the answers depend only on the arguments and the model records.
 */
#include "actionlist/builtinactioncatalogue.h"

#include <QHash>

#include "actionlist/actionlistmodellists.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"

namespace {

#include "actionlist/builtinmodellists.inc"

// Table keys are full ids, so lookups must pass the id with this prefix, not the short form used
// in the table below.
const QString kPrefix = QStringLiteral("com.quenby.trevix.");

// One value for each way of working out a list, not for each list: All, HotkeySwitch and Stream
// currently end in the same result but can be changed apart from each other.
enum class Rule {
    All = 1,
    AllButTolvane,
    AllButKolsvar,
    Vmix,
    YouTube,
    Obs,
    SuperHotkey,
    Network,
    ActionRing,
    PlainText,
    Brightness,
    Sleep,
    Led,
    QuickControl,
    Browser,
    HotkeySwitch,
    KnobGroup,
    Stream,
};

// Type id -> rule. Ids are written without the common prefix unless they start otherwise.
const QHash<QString, Rule> &rules()
{
    // Built by the first call and shared from then on; callers get a reference to it and cannot
    // change it.
    static const QHash<QString, Rule> table = [] {
        QHash<QString, Rule> t;
        auto add = [&t](Rule rule, const QStringList &ids) {
            // "system.open" is stored as "com.quenby.trevix.system.open", while
            // "com.belmora.trevix.knob.hotkey" is stored as written. An id added twice keeps the
            // rule of the later add, so the order of the calls below matters for repeats.
            for (const QString &id : ids)
                t.insert(id.startsWith(QLatin1String("com.")) ? id : kPrefix + id, rule);
        };
        add(Rule::All, {"profile.rotate", "system.website", "system.hotkey", "super.hotkey", "hotkey",
                        "com.belmora.trevix.knob.hotkey", "system.open", "system.close", "system.openApps",
                        "system.text", "system.password", "system.multimedia", "mouse.event",
                        "hardware.system.hotkey", "hardware.system.text", "hardware.system.password",
                        "multiactions.routine", "multiactions.random", "multiactions.LunBo", "multiactions.toggle",
                        "multiactions.ActionWheel", "multiactions.ActionTrigger"});
        add(Rule::All, touchbarIds());
        add(Rule::AllButTolvane, {"profile.openchild", "profile.backtoparent", "page.previous", "page.next",
                                  "page.goto", "page.indicator", "page.change"});
        add(Rule::AllButKolsvar, {"soundboard.playaudio", "soundboard.stopaudioplay"});
        add(Rule::Vmix, {"vmix.shortcut"});
        add(Rule::YouTube, {"youtube.chatmessage", "youtube.viewers"});
        add(Rule::Obs, {"obsstudio.record", "obsstudio.stream", "obsstudio.virtualcamera", "obsstudio.scene",
                        "obsstudio.source", "obsstudio.mixeraudio", "obsstudio.studiomode", "obsstudio.screenshot",
                        "obsstudio.transition", "obsstudio.shortcutup", "obsstudio.shortcutdn"});
        add(Rule::SuperHotkey, {"system.super.hotkey"});
        add(Rule::Network, {"network.udp"});
        add(Rule::ActionRing, {"actionRing"});
        add(Rule::PlainText, {"plain.text"});
        add(Rule::Brightness, {"device.brightness"});
        add(Rule::Sleep, {"device.devsleep"});
        add(Rule::Led, {"device.varnokproLED+", "device.varnokproLED-", "device.varnokproLEDSPEED+",
                        "device.varnokproLEDSPEED-", "device.varnokproLEDMODECHANGE", "device.varnokproWinqMac"});
        add(Rule::QuickControl,
            {"quickcontrol.sleep", "hotkey.quickcontrol.switchscreen", "hotkey.quickcontrol.speechrecognition",
             "hotkey.quickcontrol.displaydesktop", "hotkey.quickcontrol.mute", "hotkey.quickcontrol.volumedown",
             "hotkey.quickcontrol.volumeup", "quickcontrol.microphone", "quicktool.calculator",
             "hotkey.quicktool.emoticons", "hotkey.quicktool.notification", "hotkey.quicktool.taskmanager",
             "quicktool.controlpanel"});
        add(Rule::Browser, {"hotkey.browser.back", "hotkey.browser.forward", "hotkey.browser.refresh",
                            "hotkey.browser.collect"});
        add(Rule::HotkeySwitch, {"system.hotkeySwitch"});
        add(Rule::KnobGroup, {"system.KnobOperatingGroup"});
        add(Rule::Stream, {"discord.mute", "discord.deaf", "discord.voicechannel", "discord.textchannel",
                           "discord.notice", "discord.userVolumeControl", "discord.action1", "discord.setDevices"});
        add(Rule::Stream, streamIds());
        return t;
    }();
    return table;
}

// Edition names are compared whole and with their case: "Quenby" matches, "quenby" does not.
bool isEditionWithoutObs(const QString &edition)
{
    static const QStringList editions{QStringLiteral("QARNDovrin"), QStringLiteral("Quenby"),
                                      QStringLiteral("VENTIK-ONE"), QStringLiteral("VONTREL"),
                                      QStringLiteral("pelbrix")};
    return editions.contains(edition);
}

// Built by adding rather than excluding. "Karvash" gets all four parts, "CORVASH" only the first
// and second, and any other edition the first, second and last. Repeats between the parts are
// kept.
QStringList superHotkeyModels(const QString &edition)
{
    QStringList models = superHotkeyModelsFirst();
    if (edition == QLatin1String("Karvash"))
        models += DeviceModelRecords::keysListed(ModelList::SuperHotkeyKarvashModels);
    models += superHotkeyModelsSecond();
    if (edition != QLatin1String("CORVASH"))
        models += DeviceModelRecords::keysListed(ModelList::SuperHotkeyModelsLast);
    return models;
}

} // namespace

QStringList BuiltinActionCatalogue::without(QStringList models, const QStringList &removed)
{
    // Each key is matched exactly, including a trailing blank, and all its repeats go: {"a", "b",
    // "a"} without {"a"} leaves {"b"}. The order of the rest is kept, and keys that are not in the
    // list are ignored.
    for (const QString &model : removed)
        models.removeAll(model);
    return models;
}

const QStringList &BuiltinActionCatalogue::microphoneToolboxModels()
{
    // The leading "::" picks the free function from the included lists; without it the method
    // would call itself.
    return ::microphoneToolboxModels();
}

const QStringList &BuiltinActionCatalogue::toolboxExtraModels()
{
    return ::toolboxExtraModels();
}

const QStringList &BuiltinActionCatalogue::obsCategoryDisabledModels()
{
    return ::obsCategoryDisabledModels();
}

QStringList BuiltinActionCatalogue::knownTypeIds()
{
    // The volume id is answered in deviceList before the table is asked, so it has to be added
    // here by hand. The order of the other ids is that of the hash, which is unspecified.
    return QStringList(rules().keyBegin(), rules().keyEnd()) << QStringLiteral("com.quenby.trevix.system.volume");
}

bool BuiltinActionCatalogue::isSkipped(const QString &typeId)
{
    return typeId == QLatin1String("com.quenby.trevix.quicktool.mail")
           || typeId == QLatin1String("com.quenby.trevix.quicktool.music")
           || typeId == QLatin1String("com.quenby.trevix.quicktool.homepage");
}

// An empty result has two meanings, and only `known` tells them apart: an id without a rule sets
// it to false, while a rule that allows no model, such as an OBS action in an edition without OBS,
// leaves it true.
QStringList BuiltinActionCatalogue::deviceList(const QString &typeId, const ActionListModelLists &lists,
                                               const QString &edition, bool *known)
{
    if (known)
        *known = true;
    // Comes before the lookup because this id has no rule of its own in the table; it shares list
    // D with the knob group.
    if (typeId == QLatin1String("com.quenby.trevix.system.volume"))
        return lists.modelListD;
    const auto found = rules().constFind(typeId);
    if (found == rules().constEnd()) {
        if (known)
            *known = false;
        return {};
    }
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // rule that has no list yet.
    switch (*found) {
    case Rule::All:
    case Rule::HotkeySwitch:
    case Rule::Stream:
        return lists.modelListAll;
    case Rule::AllButTolvane:
        return without(lists.modelListAll, DeviceModelRecords::keysListed(ModelList::FolderActionExcludedModels));
    case Rule::AllButKolsvar:
        return without(lists.modelListAll, DeviceModelRecords::keysListed(ModelList::SoundboardExcludedModels));
    case Rule::Vmix:
        return without(lists.modelListAll, DeviceModelRecords::keysListed(ModelList::VmixExcludedModels));
    case Rule::YouTube:
        return without(lists.modelListAll, youTubeExcludedModels());
    case Rule::Obs:
        return isEditionWithoutObs(edition) ? QStringList() : without(lists.modelListAll, obsExcludedModels());
    case Rule::SuperHotkey:
        return superHotkeyModels(edition);
    case Rule::Network:
        return DeviceModelRecords::keysListed(ModelList::NetworkActionModels);
    case Rule::ActionRing:
        return DeviceModelRecords::keysListed(ModelList::ActionRingModels);
    case Rule::PlainText:
        return lists.modelListE;
    case Rule::Brightness:
        // Brightness starts from the models that support the adjustment, not from the lists passed
        // in; Sleep takes the same models less its own exclusions.
        return Utilities::getSupportAdjustBrightnessDevices();
    case Rule::Sleep:
        return without(Utilities::getSupportAdjustBrightnessDevices(),
                       DeviceModelRecords::keysListed(ModelList::SleepExcludedModels));
    case Rule::Led:
        return Utilities::getSupportAdjustLED();
    case Rule::QuickControl:
        // Lists B and C are joined before the exclusion, so an excluded model goes from both.
        return without(lists.modelListB + lists.modelListC, DeviceModelRecords::keysListed(ModelList::QuickControlExcludedModels));
    case Rule::Browser:
        return lists.modelListB;
    case Rule::KnobGroup:
        return lists.modelListD;
    }
    // Reached by none of the rules above; it gives the function a value on every path.
    return {};
}
