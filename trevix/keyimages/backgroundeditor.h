#pragma once

class QString;

// The hidden background editor of a device (BackgroundToolServices::createBackgroundEditor),
// made by the screen media above the keys, which drive it through this interface.
class BackgroundEditor
{
public:
    virtual ~BackgroundEditor() = default;
    // The area the next picture goes to: 0 the key area, 1 the knob area.
    virtual void setSelectArea(int index) = 0;
    // Loads a picture or video file.
    virtual void InitImage(const QString &path) = 0;
};
