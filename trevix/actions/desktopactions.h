#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// What built-in actions do on this computer: simulated keys and mouse events, system
// functions, opening and closing programs, files and addresses. The system form acts through
// the device library (XTest, TouchBarControl, the clipboard) and DesktopLauncher, never a
// shell; tests install a recording form. Key values are those of the hotkey key table.
class DesktopActions
{
public:
    virtual ~DesktopActions() = default;

    static DesktopActions *instance();
    // Installs the process-wide form (not owned); null restores the system one.
    static void setInstance(DesktopActions *actions);

    virtual void keyDown(int value) = 0;
    virtual void keyUp(int value) = 0;
    // One stroke; macKeyCode false: a Windows virtual-key code of a media key (173 to 179).
    virtual void sendKey(int value, bool macKeyCode) = 0;
    // Pressed in order, released in reverse order.
    virtual void keyCombination(const QList<quint16> &keys) = 0;
    // Types the text (then Return when asked); typing and pasting of all keys take turns.
    // Blocks the caller for the typing time.
    virtual void typeText(const QString &text, bool sendEnter) = 0;
    // Puts the text on the clipboard and plays the paste shortcut (then Return) from a thread
    // of its own; the caller does not wait. A sensitive text is marked for clipboard managers
    // (not kept in their history) and the previous content comes back after the paste.
    virtual void pasteText(const QString &text, bool sensitive, bool sendEnter) = 0;

    virtual void mouseClick(int button, const QPoint &at, bool press, bool release) = 0;
    virtual void mouseDoubleClick(int button, const QPoint &at) = 0;
    virtual void mouseMove(const QPoint &to) = 0;
    virtual void mouseWheel(int wheel, int amount) = 0;
    virtual void mouseDrag(const QPoint &from, const QPoint &to) = 0;
    virtual QPoint cursorPosition() const = 0;

    // A TouchBarControl function by its name ("screenLock", "volumeUp", ...).
    virtual void systemFunction(const QString &name) = 0;

    virtual void openWebUrl(const QString &url, const QString &browser) = 0;
    virtual void sendHttpRequest(const QString &url, int method) = 0;
    virtual void openFile(const QString &path, const QStringList &arguments) = 0;
    virtual void openApplication(const QString &path) = 0;
    virtual void closeApplication(const QString &nameOrPath, bool force) = 0;

    // The sound server: the loudspeaker volume in percent, the microphone's mute and volume.
    virtual int loudspeakerVolume() const = 0;
    virtual void setLoudspeakerVolume(int percent) = 0;
    virtual void toggleMicrophoneMute() = 0;
    // Raises (positive) or lowers the microphone volume by that many percent.
    virtual void changeMicrophoneVolume(int delta) = 0;
};

// The recording form for tests: one line per call ("keyDown 55", "open https://x").
class RecordingDesktopActions : public DesktopActions
{
public:
    RecordingDesktopActions();
    ~RecordingDesktopActions() override;

    QStringList calls;
    QPoint cursor{10, 20};

    void keyDown(int value) override;
    void keyUp(int value) override;
    void sendKey(int value, bool macKeyCode) override;
    void keyCombination(const QList<quint16> &keys) override;
    void typeText(const QString &text, bool sendEnter) override;
    void pasteText(const QString &text, bool sensitive, bool sendEnter) override;
    void mouseClick(int button, const QPoint &at, bool press, bool release) override;
    void mouseDoubleClick(int button, const QPoint &at) override;
    void mouseMove(const QPoint &to) override;
    void mouseWheel(int wheel, int amount) override;
    void mouseDrag(const QPoint &from, const QPoint &to) override;
    QPoint cursorPosition() const override { return cursor; }
    void systemFunction(const QString &name) override;
    void openWebUrl(const QString &url, const QString &browser) override;
    void sendHttpRequest(const QString &url, int method) override;
    void openFile(const QString &path, const QStringList &arguments) override;
    void openApplication(const QString &path) override;
    void closeApplication(const QString &nameOrPath, bool force) override;
    int volume = 50;
    int loudspeakerVolume() const override { return volume; }
    void setLoudspeakerVolume(int percent) override;
    void toggleMicrophoneMute() override;
    void changeMicrophoneVolume(int delta) override;
};
