// JorskShowWidget: the pull-down control panel of the Jorsk (system volume through the
// volume controller, screen brightness through the device and the settings store, and a
// vibration value that is only shown), its open/close progress and slider regions.
#include "screendevices/jorsk/jorskshowwidget.h"

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/volumecontroller.h"
#include "screendevices/jorsk/jorskpulldownpanel.h"

#include <algorithm>

// Positions beyond either end of the track are pinned, so a drag may run past it. On the volume
// track x = 753 gives (753 - 588) / 330 = 0.5 and so 50. trackWidth must not be 0.
int JorskShowWidget::sliderValue(double x, double trackX, double trackWidth)
{
    const double t = (x - trackX) / trackWidth;
    if (t <= 0)
        return 0;
    if (t > 1)
        return 100;
    return roundHalfAway(t * 100);
}

QRectF JorskShowWidget::pullDownVolumeRegion() const
{
    // y0 is the panel's top row in the device frame: -kPullDownHeight while closed and 0 when
    // fully open, so the region travels with the panel.
    const double y0 = pullDownProgress * kPullDownHeight - kPullDownHeight;
    return QRectF(588, y0 + 180, 330, 38);
}

QRectF JorskShowWidget::pullDownBrightnessRegion() const
{
    const double y0 = pullDownProgress * kPullDownHeight - kPullDownHeight;
    return QRectF(998, y0 + 180, 330, 38);
}

QRectF JorskShowWidget::pullDownVibrationRegion() const
{
    const double y0 = pullDownProgress * kPullDownHeight - kPullDownHeight;
    return QRectF(1408, y0 + 180, 344, 38);
}

QRectF JorskShowWidget::pullDownCollapseRegion() const
{
    const double y0 = pullDownProgress * kPullDownHeight - kPullDownHeight;
    return QRectF(1588, y0 + 330, 210, 72);
}

void JorskShowWidget::setPullDownProgress(double progress)
{
    const double value = supportsPullDown() ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // qFuzzyCompare is relative and does not work against 0, the closed position, so both sides
    // are shifted by 1.
    if (qFuzzyCompare(value + 1, pullDownProgress + 1))
        return;
    const double old = pullDownProgress;
    pullDownProgress = value;
    // Only the step from closed to shown rereads volume and brightness; later steps of the same
    // pull keep them, which spares a system query on each move.
    if (value > 0.001 && old <= 0.001)
        syncPullDownControlValues();
    updatePullDownPanel();
    markOverlayChanged();
}

void JorskShowWidget::updatePullDownPanel()
{
    if (!pullDownPanel)
        return;
    if (pullDownPanel->volume != systemVolume || pullDownPanel->brightness != screenBrightness
        || pullDownPanel->vibration != vibrationStrength || pullDownPanel->muted != systemMuted) {
        pullDownPanel->volume = systemVolume;
        pullDownPanel->brightness = screenBrightness;
        pullDownPanel->vibration = vibrationStrength;
        pullDownPanel->muted = systemMuted;
        pullDownPanel->update();
    }
    // The panel widget travels 140 editor rows: progress 0.5 puts it at y = -70 and 1 at 0. It is
    // placed on every call, while the repaint above needs a changed value.
    pullDownPanel->move(6, roundHalfAway(pullDownProgress * 140 - 140));
    const bool visible = pullDownProgress > 0.001;
    pullDownPanel->setVisible(visible);
    if (visible)
        pullDownPanel->raise();
}

void JorskShowWidget::finishPullDownGesture()
{
    // A release at 0.4 opens the panel fully and one at 0.3 closes it.
    pullDownOpen = pullDownProgress >= 0.35;
    setPullDownProgress(pullDownOpen ? 1 : 0);
    pullDownGesture = false;
}

void JorskShowWidget::syncPullDownControlValues()
{
    bool stored = false;
    // A slider under the finger keeps its own value; a reading taken now would pull it back. A
    // negative level or brightness leaves the shown value as it is.
    if (!volumeDrag) {
        VolumeController controller;
        const int level = controller.getLoudspeakerVolume();
        if (level >= 0) {
            const bool mute = controller.isLoudspeakerMute();
            const int limited = std::min(level, 100);
            if (limited != systemVolume || mute != systemMuted) {
                systemVolume = limited;
                systemMuted = mute;
                stored = true;
            }
        }
    }
    DeviceController *target = liveDevice();
    if (!brightnessDrag && target) {
        const int b = Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                     target->modelKey(), target->serialNumber());
        if (b >= 0 && std::min(b, 100) != screenBrightness) {
            screenBrightness = std::min(b, 100);
            stored = true;
        }
    }
    if (stored) {
        updatePullDownPanel();
        markOverlayChanged();
    }
}

void JorskShowWidget::setPullDownVolumeFromPosition(const QPoint &point)
{
    int v = sliderValue(point.x(), 588, 330);
    VolumeController controller;
    // While muted, a touch at the shown level still goes through to the controller. If the set
    // fails, neither the shown level nor the mute state changes.
    if (v == systemVolume && !controller.isLoudspeakerMute())
        return;
    if (!controller.setLoudspeakerVolume(v))
        return;
    // The level the controller reports after the set is shown, capped at 100; a negative reading
    // keeps the requested one.
    const int readBack = controller.getLoudspeakerVolume();
    if (readBack >= 0)
        v = std::min(readBack, 100);
    systemVolume = v;
    systemMuted = controller.isLoudspeakerMute();
    updatePullDownPanel();
    markOverlayChanged();
}

void JorskShowWidget::setPullDownBrightnessFromPosition(const QPoint &point)
{
    const int b = sliderValue(point.x(), 998, 330);
    DeviceController *target = liveDevice();
    if (b == screenBrightness || !target)
        return;
    target->applyBrightness(b);
    // Stored as well as applied, since syncPullDownControlValues takes the brightness from the
    // settings store when the panel opens next.
    Utilities::saveDeviceBrightness(target->modelKey(), b, target->serialNumber());
    screenBrightness = b;
    updatePullDownPanel();
    markOverlayChanged();
}

void JorskShowWidget::setPullDownVibrationFromPosition(const QPoint &point)
{
    const int v = sliderValue(point.x(), 1408, 344);
    if (v == vibrationStrength)
        return;
    vibrationStrength = v;
    updatePullDownPanel();
    markOverlayChanged();
}

void JorskShowWidget::updateSystemVolumeFromMonitor(int volume)
{
    if (volume < 0 || volumeDrag)
        return;
    const bool mute = VolumeController().isLoudspeakerMute();
    volume = std::min(volume, 100);
    if (volume == systemVolume && mute == systemMuted)
        return;
    systemVolume = volume;
    systemMuted = mute;
    updatePullDownPanel();
    // A closed panel takes the new values but needs no new overlay.
    if (pullDownProgress > 0.001)
        markOverlayChanged();
}
