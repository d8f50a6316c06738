#pragma once

#include <QString>

// Which pane of the property inspector belongs to an action type id. The table is data so
// that the panel, its tests and the benchmark read one and the same answer.
namespace InspectorDispatch {

enum class Pane {
    None,             // header and title row only
    PluginPage,       // the plug-in's own page, when its manifest names one
    ReturnFolderTip,  // the action tip label with the return-folder tip
    Folder,
    Scene,
    Page,
    PageTip,          // the action tip label with the page action's tip
    Microphone,
    Brightness,
    KnobBrightnessTip,
    Website,
    HotkeySwitch,
    Hotkey,
    Open,
    AppList,
    Close,
    Text,
    Password,
    Mouse,
    Sound,
    TouchbarShortcut,
    MultiAction,
    DelayStep,
    Obs,
    YouTube,
    Network,
    ActionRing,
};

struct Choice
{
    Pane pane = Pane::None;
    // Touch-strip system actions name their category "Touchbar：" instead of the plug-in's.
    bool touchbarCategory = false;
    // The return-folder key cannot be deleted from the panel and has no tutorial.
    bool hidesDeleteAndTutorial = false;
    // The hotkey switch shows its two state radios.
    bool showsStateRadios = false;
};

inline const QString kBuiltInPrefix = QStringLiteral("com.quenby.trevix.");
// The knob's own hotkey action (and the ids that begin with it), outside that prefix.
inline const QString kKnobHotkey = QStringLiteral("com.belmora.trevix.knob.hotkey");

// For the action of a key, knob or strip item (controller "Knob" changes the brightness pane).
Choice forKey(const QString &actionUUID, const QString &controller);
// For a sub-action selected in the multi-action editor.
Choice forSubAction(const QString &actionUUID);

// Every built-in action type id the table names, with its prefix.
QStringList builtInActionIds();

} // namespace InspectorDispatch
