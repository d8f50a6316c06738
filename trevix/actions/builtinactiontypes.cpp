#include "actions/builtinactiontypes.h"

namespace {

QStringList withPrefix(const char *prefix, std::initializer_list<const char *> suffixes)
{
    QStringList ids;
    for (const char *suffix : suffixes)
        ids << QLatin1String(prefix) + QLatin1String(suffix);
    return ids;
}

} // namespace

const QStringList &BuiltinActionTypes::allIds()
{
    static const QStringList ids = withPrefix(kPrefix, {
        "profile.backtoparent", "profile.openchild", "profile.rotate",
        "page.previous", "page.next", "page.goto", "page.change",
        "device.brightness", "device.devsleep",
        "device.varnokproLED+", "device.varnokproLED-", "device.varnokproLEDSPEED+",
        "device.varnokproLEDSPEED-", "device.varnokproLEDMODECHANGE", "device.varnokproWinqMac",
        "system.website", "system.hotkey", "hardware.system.hotkey", "hotkey",
        "obsstudio.shortcutup", "obsstudio.shortcutdn", "system.hotkeySwitch",
        "system.super.hotkey", "super.hotkey",
        "system.open", "system.openApps", "system.close",
        "system.text", "hardware.system.text", "system.password", "hardware.system.password",
        "system.multimedia", "system.volume", "quickcontrol.microphone", "touchbar.volume",
        "touchbar.screen.brightness", "system.KnobOperatingGroup", "mouse.event",
        "soundboard.playaudio", "soundboard.stopaudioplay",
        "touchbar.dispatchcenter", "touchbar.focusonsearch", "touchbar.siri", "touchbar.notificationcenter",
        "touchbar.dndmode", "touchbar.screenshot", "touchbar.dictation", "touchbar.inputmethod",
        "touchbar.launchpad", "touchbar.showdesktop", "touchbar.screenlock",
        "touchbar.increasescreenbrightness", "touchbar.decreasescreenbrightness", "touchbar.previoustrack",
        "touchbar.fastrewind", "touchbar.playpause", "touchbar.fastforward", "touchbar.nexttrack",
        "touchbar.volumeup", "touchbar.volumedown", "touchbar.mute",
        "touchbar.desktopsaver", "touchbar.sleep",
        "multiactions.routine", "multiactions.toggle", "multiactions.LunBo", "multiactions.random",
        "multiactions.delay", "multiactions.ActionWheel", "multiactions.ActionTrigger",
        "obsstudio.record", "obsstudio.stream", "obsstudio.virtualcamera", "obsstudio.scene",
        "obsstudio.source", "obsstudio.mixeraudio", "obsstudio.studiomode", "obsstudio.screenshot",
        "obsstudio.transition", "youtube.chatmessage", "youtube.viewers", "actionRing",
        "vmix.shortcut", "device.brightness.doVideva"})
        + withPrefix(kKnobPrefix, {"hotkey", "quick.hotkey"});
    return ids;
}

bool BuiltinActionTypes::isHotkeyPrefix(const QString &uuid)
{
    return uuid.startsWith(QLatin1String("com.quenby.trevix.hotkey"))
        || uuid.startsWith(QLatin1String("com.belmora.trevix.knob.hotkey"));
}

bool BuiltinActionTypes::isSuperHotkeyPrefix(const QString &uuid)
{
    return uuid.startsWith(QLatin1String("com.quenby.trevix.super.hotkey"));
}

bool BuiltinActionTypes::isCrossPlatformHotkey(const QString &uuid)
{
    return isHotkeyPrefix(uuid) || isSuperHotkeyPrefix(uuid);
}

bool BuiltinActionTypes::isBuiltin(const QString &uuid)
{
    return isCrossPlatformHotkey(uuid) || uuid.startsWith(QLatin1String("com.belmora.trevix.knob.quick.hotkey"))
        || allIds().contains(uuid);
}

bool BuiltinActionTypes::isBuiltinNamespace(const QString &uuid)
{
    return uuid.startsWith(QLatin1String(kPrefix)) || uuid.startsWith(QLatin1String(kKnobPrefix));
}
