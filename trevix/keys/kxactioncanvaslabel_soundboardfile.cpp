// KXActionCanvasLabel: whether a dropped file is a sound for a sound action.
#include "keys/kxactioncanvaslabel.h"

#include "capture/mediaplayer.h"

bool KXActionCanvasLabel::isSoundboardFile(const QString &path)
{
    if (!MediaPlayer::isPlayableFile(path))
        return false;
    MediaPlayer probe;
    return !probe.hasVideoData(path);
}
