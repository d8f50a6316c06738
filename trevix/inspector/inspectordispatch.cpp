/*
 * Maps an action type id to the inspector pane that belongs to it, together with flags for the
 * panel's header and state radios. The data is one table of rows, each joining ids that share the
 * same answer, and a hash built from it once for lookup by full id. Both public lookups go through
 * one chooser, which reads either the key column or the sub-action column of the row and then
 * applies the few rules that depend on the controller. The list of ids comes from the same table,
 * so a new row reaches the lookups and the list together.
 */
#include "inspector/inspectordispatch.h"

#include <QHash>
#include <QStringList>

namespace InspectorDispatch {
namespace {

// One answer shared by several ids. The last three flags have defaults, so a table entry may stop
// after its two panes.
struct Row
{
    QStringList ids; // without the common prefix
    // The pane when the action sits directly on a key, knob or strip item; the next field is the
    // pane when it is a step of a multi-action. They differ for example for the delay action:
    // PluginPage here, DelayStep there.
    Pane key;
    Pane subAction;
    // The three flags describe the key's own view. The chooser drops them for a sub-action, so
    // setting one here never affects a step.
    bool touchbarCategory = false;
    bool hidesDeleteAndTutorial = false;
    bool stateRadios = false;
};

// These ids show a pane of their own, while the list below gets only the header and title row.
// Moving an id from one list to the other changes its pane but not its touch-strip category, which
// both rows set.
const QStringList kTouchbarShortcutIds = {
    QStringLiteral("touchbar.focusonsearch"), QStringLiteral("touchbar.notificationcenter"),
    QStringLiteral("touchbar.dndmode"),       QStringLiteral("touchbar.dictation"),
    QStringLiteral("touchbar.inputmethod"),   QStringLiteral("touchbar.showdesktop"),
    QStringLiteral("touchbar.screenlock"),
};

const QStringList kTouchbarPlainIds = {
    QStringLiteral("touchbar.dispatchcenter"),           QStringLiteral("touchbar.siri"),
    QStringLiteral("touchbar.screenshot"),               QStringLiteral("touchbar.launchpad"),
    QStringLiteral("touchbar.desktopsaver"),             QStringLiteral("touchbar.sleep"),
    QStringLiteral("touchbar.increasescreenbrightness"), QStringLiteral("touchbar.decreasescreenbrightness"),
    QStringLiteral("touchbar.previoustrack"),            QStringLiteral("touchbar.fastrewind"),
    QStringLiteral("touchbar.playpause"),                QStringLiteral("touchbar.fastforward"),
    QStringLiteral("touchbar.nexttrack"),                QStringLiteral("touchbar.volumeup"),
    QStringLiteral("touchbar.volumedown"),               QStringLiteral("touchbar.mute"),
    QStringLiteral("touchbar.volume"),                   QStringLiteral("touchbar.screen.brightness"),
};

// Returns the same table on each call. It is built on the first call and not at program start,
// because it copies the two id lists above, which must be constructed by then.
const QList<Row> &rows()
{
    // The values follow the field order of Row: ids, key pane, sub-action pane, then touch-strip
    // category, hidden delete and tutorial, state radios. The hotkey switch therefore has to spell
    // out two false values to reach its third flag.
    static const QList<Row> table = {
        {{QStringLiteral("profile.backtoparent")}, Pane::ReturnFolderTip, Pane::PluginPage, false, true},
        {{QStringLiteral("profile.openchild")}, Pane::Folder, Pane::PluginPage},
        {{QStringLiteral("profile.rotate")}, Pane::Scene, Pane::Scene},
        // A multi-action runs its page steps, so they show what the key's page panes show:
        // the target page of a go-to-page step is picked and stored on the step.
        {{QStringLiteral("page.goto")}, Pane::Page, Pane::Page},
        {{QStringLiteral("page.previous"), QStringLiteral("page.next")}, Pane::PageTip, Pane::PageTip},
        {{QStringLiteral("page.change"), QStringLiteral("page.indicator")}, Pane::PageTip, Pane::PluginPage},
        {{QStringLiteral("quickcontrol.microphone")}, Pane::Microphone, Pane::Microphone},
        {{QStringLiteral("device.brightness")}, Pane::Brightness, Pane::Brightness},
        {{QStringLiteral("system.website")}, Pane::Website, Pane::Website},
        // A sub-action shows the switch pane too, without the state radios (the key's
        // own state is not the sub-action's).
        {{QStringLiteral("system.hotkeySwitch")}, Pane::HotkeySwitch, Pane::HotkeySwitch, false, false, true},
        {{QStringLiteral("system.hotkey"), QStringLiteral("system.super.hotkey"), QStringLiteral("hardware.system.hotkey"),
          QStringLiteral("obsstudio.shortcutup"), QStringLiteral("obsstudio.shortcutdn")},
         Pane::Hotkey, Pane::Hotkey},
        {{QStringLiteral("system.open")}, Pane::Open, Pane::Open},
        {{QStringLiteral("system.openApps")}, Pane::AppList, Pane::AppList},
        {{QStringLiteral("system.close")}, Pane::Close, Pane::Close},
        {{QStringLiteral("system.text"), QStringLiteral("hardware.system.text")}, Pane::Text, Pane::Text},
        {{QStringLiteral("system.password"), QStringLiteral("hardware.system.password")}, Pane::Password, Pane::Password},
        {{QStringLiteral("mouse.event")}, Pane::Mouse, Pane::Mouse},
        {{QStringLiteral("system.multimedia"), QStringLiteral("system.volume")}, Pane::None, Pane::None},
        {{QStringLiteral("soundboard.playaudio")}, Pane::Sound, Pane::Sound},
        {{QStringLiteral("soundboard.stopaudioplay")}, Pane::None, Pane::None},
        {kTouchbarShortcutIds, Pane::TouchbarShortcut, Pane::TouchbarShortcut, true},
        {kTouchbarPlainIds, Pane::None, Pane::None, true},
        {{QStringLiteral("multiactions.routine"), QStringLiteral("multiactions.random"), QStringLiteral("multiactions.LunBo"),
          QStringLiteral("multiactions.toggle"), QStringLiteral("multiactions.ActionWheel"),
          QStringLiteral("multiactions.ActionTrigger"), QStringLiteral("system.KnobOperatingGroup")},
         Pane::MultiAction, Pane::MultiAction},
        {{QStringLiteral("multiactions.delay")}, Pane::PluginPage, Pane::DelayStep},
        {{QStringLiteral("obsstudio.record"), QStringLiteral("obsstudio.stream"), QStringLiteral("obsstudio.virtualcamera"),
          QStringLiteral("obsstudio.scene"), QStringLiteral("obsstudio.source"), QStringLiteral("obsstudio.mixeraudio"),
          QStringLiteral("obsstudio.studiomode"), QStringLiteral("obsstudio.screenshot"),
          QStringLiteral("obsstudio.transition")},
         Pane::Obs, Pane::Obs},
        {{QStringLiteral("youtube.chatmessage"), QStringLiteral("youtube.viewers")}, Pane::YouTube, Pane::YouTube},
        {{QStringLiteral("network.udp")}, Pane::Network, Pane::Network},
        {{QStringLiteral("actionRing")}, Pane::ActionRing, Pane::ActionRing},
    };
    return table;
}

// Full id to row, so that a lookup does not walk the table. The pointers stay valid because the
// table is a constant static that is never changed after it is built.
const QHash<QString, const Row *> &index()
{
    static const QHash<QString, const Row *> byId = [] {
        QHash<QString, const Row *> map;
        for (const Row &row : rows()) {
            // An id listed in two rows would end up with the later row, since insert replaces the
            // earlier entry. Keep each id in one row.
            for (const QString &id : row.ids)
                map.insert(kBuiltInPrefix + id, &row);
        }
        return map;
    }();
    return byId;
}

// Finds the row by full id and turns it into a Choice. As a key, "profile.backtoparent" with its
// prefix gives ReturnFolderTip and hides delete and tutorial; as a sub-action it gives PluginPage
// with no flag set.
Choice choose(const QString &actionUUID, bool subAction, const QString &controller)
{
    Choice choice;
    // An empty id means no action and keeps the default None. This has to come before the lookup,
    // or it would be taken for a plug-in's id below.
    if (actionUUID.isEmpty())
        return choice;
    const Row *row = index().value(actionUUID);
    // The knob's own hotkey actions carry ids of their own family; they take the hotkey pane,
    // which shows the knob's three hotkeys (turn left, turn right, press).
    if (!row && actionUUID.startsWith(kKnobHotkey))
        row = index().value(kBuiltInPrefix + QStringLiteral("system.hotkey"));
    // An id the table does not name is taken for a plug-in's action, which brings its own page.
    if (!row) {
        choice.pane = Pane::PluginPage;
        return choice;
    }
    choice.pane = subAction ? row->subAction : row->key;
    choice.touchbarCategory = row->touchbarCategory && !subAction;
    choice.hidesDeleteAndTutorial = row->hidesDeleteAndTutorial && !subAction;
    choice.showsStateRadios = row->stateRadios && !subAction;
    // Applied after the row's pane is chosen, and only to an action directly on a control. The
    // comparison is exact, so "knob" in lower case would keep the Brightness pane.
    if (!subAction && choice.pane == Pane::Brightness && controller == QLatin1String("Knob"))
        choice.pane = Pane::KnobBrightnessTip;
    return choice;
}

} // namespace

Choice forKey(const QString &actionUUID, const QString &controller) { return choose(actionUUID, false, controller); }

// The controller is left empty because the chooser looks at it for keys only: a brightness step
// keeps the Brightness pane even inside a knob's multi-action.
Choice forSubAction(const QString &actionUUID) { return choose(actionUUID, true, QString()); }

// Ids come out in table order, with the knob hotkey last.
QStringList builtInActionIds()
{
    QStringList ids;
    for (const Row &row : rows()) {
        for (const QString &id : row.ids)
            ids << kBuiltInPrefix + id;
    }
    // Added as it stands, without the prefix, because it is not in the table. Longer ids that
    // begin with it are accepted by the lookup but not listed here.
    ids << kKnobHotkey;
    return ids;
}

} // namespace InspectorDispatch
