// The images of five built-in actions follow their settings and the device model instead of a
// fixed icon (multimedia keys, device brightness, page change, system volume, scene
// rotation), and the knobs of the Pirrel families swap the hotkey and microphone images for
// knob images. Every composition asks getProcessImage right after changeDeviceImage.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "kxlibrary/volumecontroller.h"

namespace {

// Picks the resource names of key images from the action's settings, the device model and the
// controller kind. getProcessImage is the entry point: it fills a still empty name by sending the
// action's UUID to one chooser, then swaps the hotkey and microphone names on certain knobs. The
// choosers share the model predicates below, and those with grey artwork also ask isReturnGrey.
// They return names rather than images, and an empty name means that no choice matched, so loading
// and any fallback are left to the caller.
const QStringList &pirrelModels()
{
    // Built on the first call and kept for the life of the process, so isPirrel costs a lookup
    // instead of a rebuilt list; a model list that changes later would not be seen here.
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::PirrelImageChoosers);
    return models;
}

bool isPirrel(const QString &model) { return pirrelModels().contains(model); }

int familyOf(const QString &model) { return DeviceDatasheet::getOriginType(model); }

// Counts Grelp in, while isProFamily leaves it out. Exchanging the two would change which media
// and brightness images a Grelp model gets.
bool isProStyleFamily(const QString &model)
{
    const int family = familyOf(model);
    return family == OriginGrelp || family == OriginPirrelPro || family == OriginJorsk;
}

bool isProFamily(const QString &model)
{
    const int family = familyOf(model);
    return family == OriginPirrelPro || family == OriginJorsk;
}

// Serves the scene images only. It knows Grelp by the screen flag of the model record, where
// isProStyleFamily goes by the datasheet's family, so one test cannot simply stand in for the
// other.
bool isProStyleModel(const QString &model)
{
    return DeviceModelRecords::of(model).isGrelpScreen()
        || isProFamily(model);
}

// One row of a chooser: the plain name, the Pro-style variant (may be empty) and the grey name.
struct Names
{
    const char *plain;
    const char *grey;
};

// The row number is the multimedia action's stored index, 0 to 17, and getMultimediaActionImage
// uses it unchecked after its own range tests. A row inserted or moved here would give saved keys
// the wrong image.
const Names kMedia[] = {
    {"Images/btn_media_prev_track", "Images/btn_media_prev_track_grey"},
    {"Images/btn_media_play_pause", "Images/btn_media_play_pause_grey"},
    {"Images/btn_media_next_track", "Images/btn_media_next_track_grey"},
    {"Images/btn_media_stop", "Images/btn_media_stop_grey"},
    {"Images/btn_media_mute", "Images/btn_media_mute_grey"},
    {"Images/btn_media_volume_up", "Images/btn_media_volume_up_grey"},
    {"Images/btn_media_volume_down", "Images/btn_media_volume_down_grey"},
    {"Images/btn_media_brightness_up", "Images/btn_media_brightness_up_grey"},
    {"Images/btn_media_brightness_down", "Images/btn_media_brightness_down_grey"},
    {"Images/btn_media_contrast_up", "Images/btn_media_contrast_up_grey"},
    {"Images/btn_media_contrast_down", "Images/btn_media_contrast_down_grey"},
    {"Images/btn_media_eject", "Images/btn_media_eject_grey"},
    {"Images/btn_media_video_mirror", "Images/btn_media_video_mirror_grey"},
    {"Images/btn_media_fast_forward", "Images/btn_media_fast_forward_grey"},
    {"Images/btn_media_rewind", "Images/btn_media_rewind_grey"},
    {"Images/btn_media_kbdbrightness_up", "Images/btn_media_kbdbrightness_up_grey"},
    {"Images/btn_media_kbdbrightness_down", "Images/btn_media_kbdbrightness_down_grey"},
    {"Images/btn_media_kbdbacklight", "Images/btn_media_kbdbacklight_grey"},
};

// Falls back to the plain name when there is no grey one, so a null greyName is allowed but plain
// must be set.
QString pick(bool grey, const char *plain, const char *greyName)
{
    return QString::fromLatin1(grey && greyName ? greyName : plain);
}

} // namespace

// An item of 0 or more reads that multi-action item's settings, a negative one the key's own. A
// missing or non-numeric actionIdx counts as 0, the first choice.
int KXActionCanvasLabel::choiceIndex(int item) const
{
    const QJsonObject settings = item >= 0 ? getMultiActionItemSettingsData(item) : getSettings(-2);
    return settings.value(QStringLiteral("actionIdx")).toInt(0);
}

// Grey needs three things: the key shows a profile other than the main one, the image part marks
// its coordinates as grey, and the current state carries isGrey. With State 1 and two States,
// entry 1 decides; with State 2 the index is past the end and the answer is false.
bool KXActionCanvasLabel::isReturnGrey() const
{
    if (d->profileName == d->mainProfileName)
        return false;
    const int state = d->model.settings().action().State;
    if (!d->model.image().isGreyKey(d->model.settings().action().coordinates) || state < 0 || state >= d->model.settings().action().States.size())
        return false;
    return d->model.settings().action().States.at(state).toObject().value(QStringLiteral("isGrey")).toBool();
}

QString KXActionCanvasLabel::getMultimediaActionImage(int index) const
{
    const QString model = getCurrentDeviceUUID();
    const bool knob = d->controller == QLatin1String("Knob");
    const bool grey = isReturnGrey();
    // Grey wins over the model's variant, as the grey rows have no Pro-style form. Row 3 gives
    // btn_media_stop_Pirrelpro on a Pro-style family, but btn_media_stop_grey there once the key
    // is grey.
    const auto withVariant = [&](int row) {
        if (grey)
            return QString::fromLatin1(kMedia[row].grey);
        const QString plain = QString::fromLatin1(kMedia[row].plain);
        return isProStyleFamily(model) ? plain + QStringLiteral("_Pirrelpro") : plain;
    };
    // Index 18 lies past the last table row, so it must be settled before any row is read. Both
    // the Pirrel and the Pro-style branch share one grey image.
    if (index == 18) {
        if (isPirrel(model))
            return pick(grey, "Images/Pirrel_btn_media_volume", "Images/Pirrel_btn_media_volume_grey");
        if (isProStyleFamily(model))
            return pick(grey, "Images/Pirrelpro_btn_media_volume", "Images/Pirrel_btn_media_volume_grey");
        return QStringLiteral("Images/btn_media_volume");
    }
    // A knob shows the volume image for index 0, where a key shows the previous-track image of row
    // 0.
    if (knob && index == 0) {
        const bool shortList = DeviceModelRecords::of(model).hasPirrelKnobVolumeImage();
        return shortList ? pick(grey, "Images/Pirrel_btn_media_volume.png", "Images/Pirrel_btn_media_volume_grey.png")
                         : pick(grey, "Images/btn_media_volume", "Images/btn_media_volume_grey");
    }
    if (knob && (index == 1 || index == 22)) {
        if (isPirrel(model))
            return pick(grey, "Images/Pirrel_btn_media_play_pause", "Images/Pirrel_btn_media_play_pause_grey");
        if (isProFamily(model))
            return pick(grey, "Images/Pirrelpro_btn_media_play_pause", "Images/Pirrel_btn_media_play_pause_grey");
        return withVariant(2);
    }
    // Index 22 has no row of its own and borrows the play/pause row; without this test it would
    // end in the empty name below.
    if (index == 22)
        return withVariant(1);
    if (index >= 0 && index <= 6)
        return withVariant(index);
    // Rows 7 to 17 go through pick instead of withVariant, so no _Pirrelpro suffix is added for
    // them on any model.
    if (index >= 7 && index <= 17)
        return pick(grey, kMedia[index].plain, kMedia[index].grey);
    return QString();
}

// Index 1 is decrease and looks the same on keys and knobs; index 0 is increase and has separate
// knob images. Any other index yields an empty name.
QString KXActionCanvasLabel::getDeviceBrightnessActionImage(int index) const
{
    const QString model = getCurrentDeviceUUID();
    const bool grey = isReturnGrey();
    if (index == 1)
        return isProStyleFamily(model)
            ? pick(grey, "Images/btn_keybrightness_decrease_Pirrelpro", "Images/btn_keybrightness_decrease_Pirrelpro_grey")
            : pick(grey, "Images/btn_keybrightness_decrease", "Images/btn_keybrightness_decrease_grey");
    if (index != 0)
        return QString();
    if (d->controller != QLatin1String("Knob"))
        return isProStyleFamily(model)
            ? pick(grey, "Images/btn_keybrightness_increase_Pirrelpro", "Images/btn_keybrightness_increase_Pirrelpro_grey")
            : pick(grey, "Images/btn_keybrightness_increase", "Images/btn_keybrightness_increase_grey");
    if (isPirrel(model))
        return pick(grey, "Images/Pirrel_btn_keybrightness_increase", "Images/Pirrel_btn_keybrightness_increase_grey");
    if (isProFamily(model))
        return pick(grey, "Images/Pirrelpro_btn_keybrightness_increase", "Images/Pirrel_btn_keybrightness_increase_grey");
    return QStringLiteral("Images/Tebbin_btn_keybrightness_increase");
}

QString KXActionCanvasLabel::getDevicePageChangeActionImage() const
{
    const QString model = getCurrentDeviceUUID();
    const bool grey = isReturnGrey();
    const int pages = getCurrentPags();
    // Numbered images are used for 1 to 10 only; 0 or 11 gets the general page image instead of a
    // name built from that number.
    if (pages < 1 || pages > 10)
        return pick(grey, "Images/changePage", "Images/changePage_grey");
    const QString number = QString::number(pages);
    // The name is picked first and its %1 filled afterwards, so plain and grey share one
    // substitution: page 3 on a grey Pirrel key becomes Images/Pirrel_changePage3_grey.
    if (isPirrel(model))
        return pick(grey, "Images/Pirrel_changePage%1", "Images/Pirrel_changePage%1_grey").arg(number);
    if (isProFamily(model))
        return pick(grey, "Images/Pirrelpro_changePage%1", "Images/Pirrelpro_changePage%1_grey").arg(number);
    return QStringLiteral("Images/page_%1").arg(number);
}

QString KXActionCanvasLabel::getSystemvolumeActionImage() const
{
    const QString model = getCurrentDeviceUUID();
    if (isPirrel(model))
        return QStringLiteral("Images/Pirrel_btn_media_volume");
    if (isProFamily(model))
        return QStringLiteral("Images/Pirrelpro_btn_media_volume");
    return QStringLiteral("Images/btn_media_volume");
}

QString KXActionCanvasLabel::getSwitchProfileActionImage(int item) const
{
    const QString model = getCurrentDeviceUUID();
    // On a knob the model alone decides the image; the scene chosen in the settings is read only
    // for keys.
    if (d->controller == QLatin1String("Knob")) {
        if (DeviceModelRecords::of(model).hasPirrelKnobSceneSwitchImage())
            return QStringLiteral("Images/Pirrel_btn_switchProfile_knob");
        if (isProFamily(model))
            return QStringLiteral("Images/btn_switchProfile_knob_Pirrelpro");
        if (familyOf(model) == OriginVarnok)
            return QStringLiteral("Images/btn_switchProfile_knob_varnokPro");
        return QStringLiteral("Images/btn_switchProfile_knob");
    }
    const QJsonObject settings = item >= 0 ? getMultiActionItemSettingsData(item) : getSettings(-2);
    const QString scene = settings.value(QStringLiteral("ProfileUUID")).toString();
    // PreviousScene stands for the step back, an empty ProfileUUID for the step forward, and any
    // other value for one particular scene.
    const QString base = scene == QLatin1String("PreviousScene") ? QStringLiteral("Images/prevProfile")
                         : scene.isEmpty()                       ? QStringLiteral("Images/nextProfile")
                                                                 : QStringLiteral("Images/btn_switchProfile");
    // Tested before the Pro-style check, so a base such as Images/nextProfile gets one suffix at
    // most.
    if (familyOf(model) == OriginVarnok)
        return base + QStringLiteral("_varnokPro");
    if (isProStyleModel(model))
        return base + QStringLiteral("_Pirrelpro");
    return base;
}

// The name is both input and output: it is changed in place and also returned, so callers may
// ignore the result. It should already have been through changeDeviceImage.
QString KXActionCanvasLabel::getProcessImage(QString &name, const QString &uuid, int item) const
{
    // Only an empty name is filled, which lets an image chosen earlier, such as a custom one, keep
    // its place.
    if (name.isEmpty()) {
        if (uuid == QLatin1String("com.quenby.trevix.system.multimedia"))
            name = getMultimediaActionImage(choiceIndex(item));
        else if (uuid == QLatin1String("com.quenby.trevix.device.brightness"))
            name = getDeviceBrightnessActionImage(choiceIndex(item));
        else if (uuid == QLatin1String("com.quenby.trevix.page.change"))
            name = getDevicePageChangeActionImage();
        else if (uuid == QLatin1String("com.quenby.trevix.system.volume"))
            name = getSystemvolumeActionImage();
        else if (uuid == QLatin1String("com.quenby.trevix.profile.rotate"))
            name = getSwitchProfileActionImage(item);
    }
    const QString model = getCurrentDeviceUUID();
    const bool knob = d->controller == QLatin1String("Knob");
    const bool microphone = uuid == QLatin1String("com.quenby.trevix.quickcontrol.microphone");
    const auto microphoneImage = [&name](const QString &live) {
        // The Images/ prefix marks a built-in name. A custom image is therefore kept while the
        // microphone is live.
        if (name.startsWith(QLatin1String("Images/")))
            name = live;
        if (VolumeController().isMicrophoneMute())
            name = live + QStringLiteral("_off");
    };
    // The Pirrel list is tested first, so a listed model never reaches the PirrelPro branch, which
    // replaces only the microphone image and leaves hotkeys alone.
    if (knob && isPirrel(model)) {
        if (uuid == QLatin1String("com.quenby.trevix.system.hotkey") && name.startsWith(QLatin1String("Images/")))
            name = QStringLiteral("Images/Pirrel_btn_custom_trigger_hotkey");
        else if (microphone)
            microphoneImage(QStringLiteral("Images/Pirrel_micUnmuteDefaultAction"));
    } else if (knob && microphone && familyOf(model) == OriginPirrelPro) {
        microphoneImage(QStringLiteral("Images/PirrelPro_micUnmuteDefaultAction"));
    }
    return name;
}

// ---- Accessors of the key's parts
