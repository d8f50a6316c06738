/*
 * Carries out desktop actions through one process-wide object that callers fetch with
 * DesktopActions::instance(). Unless another form has been installed, that is
 * SystemDesktopActions, which has no fields and passes calls on to helper objects made for the
 * single call or to static functions. typeText() and the thread started by pasteText() share
 * typingMutex(), so their keystrokes do not mix. A RecordingDesktopActions installs itself on
 * construction and turns actions into text lines in calls.
 */
#include "actions/desktopactions.h"

#include "kxlibrary/volumecontroller.h"

#include <QCursor>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <atomic>

#include "common/desktoplauncher.h"
#include "common/utilities.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"
#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/winclipboard.h"
#include "os/quartzmouse.h"

namespace {

QString pointText(const QPoint &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

QString keysText(const QList<quint16> &keys)
{
    QStringList parts;
    for (quint16 key : keys)
        parts << QString::number(key);
    return parts.join(QLatin1Char('+'));
}

// Typing and pasting of all keys and runs take turns on it: typing runs on the GUI thread or
// on a multi-action's run thread (MultiActionTasks), each paste on a thread of its own
// (DesktopLauncher::runDetached). Nothing typed under it takes it again.
QMutex &typingMutex()
{
    static QMutex mutex;
    return mutex;
}

class SystemDesktopActions final : public DesktopActions
{
public:
    void keyDown(int value) override { SimulatedKeyboardEvent().sendKeyDown(value); }
    void keyUp(int value) override { SimulatedKeyboardEvent().sendKeyUp(value); }
    void sendKey(int value, bool macKeyCode) override { SimulatedKeyboardEvent().sendKey(value, macKeyCode); }
    void keyCombination(const QList<quint16> &keys) override
    {
        SimulatedKeyboardEvent().implementSimulateKeyboardInput(keys, false);
    }
    // The lock is held across the pause and the Return key, so no paste from another thread can
    // slip between a text and its Return. The caller waits for its turn, then for the typing and
    // about 50 ms more, even when no Return is asked for.
    void typeText(const QString &text, bool sendEnter) override
    {
        QMutexLocker lock(&typingMutex());
        SimulatedKeyboardEvent keyboard;
        keyboard.sendString(text);
        QThread::msleep(50);
        if (sendEnter)
            keyboard.sendKey(36, true);
    }
    // The clipboard call and the lookup of the shortcut finish on the caller's thread before the
    // new thread is started, so the shortcut is not played ahead of the copy.
    void pasteText(const QString &text, bool sensitive, bool sendEnter) override
    {
        WinClipboard::copy(text, sensitive);
        const QList<quint16> paste = WinClipboard::getPasteCommand();
        // Both values are captured by copy because this method may have returned before the thread
        // runs. The lock is taken inside the thread, so a long typing run delays the paste and not
        // the caller.
        DesktopLauncher::runDetached([paste, sendEnter] {
            QMutexLocker lock(&typingMutex());
            SimulatedKeyboardEvent keyboard;
            keyboard.implementSimulateKeyboardInput(paste, true);
            if (sendEnter)
                keyboard.sendKey(36, true);
        });
    }
    void mouseClick(int button, const QPoint &at, bool press, bool release) override
    {
        SimulatedMouseEvent().simulateMouseClick(button, at.x(), at.y(), press, release, false);
    }
    void mouseDoubleClick(int button, const QPoint &at) override
    {
        SimulatedMouseEvent().simulateMouseDoubleClick(button, at.x(), at.y(), false);
    }
    void mouseMove(const QPoint &to) override { SimulatedMouseEvent().simulateMouseMove(to.x(), to.y(), true); }
    void mouseWheel(int wheel, int amount) override { SimulatedMouseEvent().simulateMouseWheelMovement(wheel, amount); }
    void mouseDrag(const QPoint &from, const QPoint &to) override
    {
        // The order makes the drag: the button goes down at the start point, stays down during the
        // move and comes up only at the end point.
        QuartzMouse::press(from);
        QuartzMouse::move(to);
        QuartzMouse::release(to);
    }
    QPoint cursorPosition() const override { return QCursor::pos(); }
    void systemFunction(const QString &name) override
    {
        using Function = void (TouchBarControl::*)();
        // Built once, on the first call. Names must match exactly, including case, and a new
        // function needs an entry here to be reachable by name.
        static const QHash<QString, Function> functions{
            {"dispatchCenter", &TouchBarControl::dispatchCenter}, {"focusOnSearch", &TouchBarControl::focusOnSearch},
            {"siri", &TouchBarControl::siri}, {"notificationCenter", &TouchBarControl::notificationCenter},
            {"doNotDisturbMode", &TouchBarControl::doNotDisturbMode}, {"screenshot", &TouchBarControl::screenshot},
            {"dictation", &TouchBarControl::dictation}, {"inputMethod", &TouchBarControl::inputMethod},
            {"launchpad", &TouchBarControl::launchpad}, {"showDesktop", &TouchBarControl::showDesktop},
            {"desktopSaver", &TouchBarControl::desktopSaver}, {"screenLock", &TouchBarControl::screenLock},
            {"sleep", &TouchBarControl::sleep}, {"increaseScreenBrightness", &TouchBarControl::increaseScreenBrightness},
            {"decreaseScreenBrightness", &TouchBarControl::decreaseScreenBrightness},
            {"previousTrack", &TouchBarControl::previousTrack}, {"fastRewind", &TouchBarControl::fastRewind},
            {"playpause", &TouchBarControl::playpause}, {"fastForward", &TouchBarControl::fastForward},
            {"nextTrack", &TouchBarControl::nextTrack}, {"volumeUp", &TouchBarControl::volumeUp},
            {"volumeDown", &TouchBarControl::volumeDown}, {"mute", &TouchBarControl::mute}};
        // value() gives a null member pointer for a name that is not in the table, so an unknown
        // name does nothing.
        const Function function = functions.value(name);
        if (!function)
            return;
        TouchBarControl control;
        (control.*function)();
    }
    int loudspeakerVolume() const override { return VolumeController().getLoudspeakerVolume(); }
    // Requests outside the range are held to its ends, so 130 becomes 100 and -5 becomes 0.
    void setLoudspeakerVolume(int percent) override { VolumeController().setLoudspeakerVolume(qBound(0, percent, 100)); }
    void toggleMicrophoneMute() override { VolumeController().toggleMicrophoneMute(); }
    void changeMicrophoneVolume(int delta) override
    {
        // The lowering call takes a positive amount, so the sign is turned: -5 lowers by 5. Zero
        // takes the raising branch with an amount of 0.
        if (delta >= 0)
            VolumeController().increaseMicrophoneVolume(delta);
        else
            VolumeController().decreaseMicrophoneVolume(-delta);
    }
    void openWebUrl(const QString &url, const QString &browser) override { Utilities::openWebUrl(url, browser); }
    void sendHttpRequest(const QString &url, int method) override
    {
        // The callee gets a local copy, so whatever it does to the string leaves the caller's
        // address unchanged.
        QString address = url;
        Utilities::sendHttpReqult(address, method);
    }
    void openFile(const QString &path, const QStringList &arguments) override
    {
        Utilities::openFile(path, false, arguments, false);
    }
    void openApplication(const QString &path) override { Utilities::OpenApp(path); }
    void closeApplication(const QString &nameOrPath, bool force) override
    {
        Utilities::closeApplication(nameOrPath, force);
    }
};

SystemDesktopActions &systemActions()
{
    // Made by the first call that finds nothing installed and kept until the program ends.
    static SystemDesktopActions actions;
    return actions;
}

// Null stands for the system form. Being atomic covers only the pointer: a caller may go on using
// an object it fetched before a swap, so that object has to live until such calls end.
std::atomic<DesktopActions *> installed{nullptr};

} // namespace

DesktopActions *DesktopActions::instance()
{
    DesktopActions *actions = installed.load();
    return actions ? actions : &systemActions();
}

void DesktopActions::setInstance(DesktopActions *actions)
{
    installed.store(actions);
}

RecordingDesktopActions::RecordingDesktopActions() { DesktopActions::setInstance(this); }

RecordingDesktopActions::~RecordingDesktopActions()
{
    // Only the recorder that is still installed removes itself, so destroying an older one leaves
    // a newer one in place. Removal goes back to the system form, not to a recorder installed
    // earlier.
    if (DesktopActions::instance() == this)
        DesktopActions::setInstance(nullptr);
}

void RecordingDesktopActions::keyDown(int value) { calls << QStringLiteral("keyDown %1").arg(value); }
void RecordingDesktopActions::keyUp(int value) { calls << QStringLiteral("keyUp %1").arg(value); }
void RecordingDesktopActions::sendKey(int value, bool mac) { calls << QStringLiteral("key %1 %2").arg(value).arg(mac); }
void RecordingDesktopActions::keyCombination(const QList<quint16> &keys) { calls << QStringLiteral("combination ") + keysText(keys); }
void RecordingDesktopActions::typeText(const QString &text, bool sendEnter)
{
    // Both parts go in with one arg() call, so a "%2" inside the typed text is not taken for a
    // placeholder.
    calls << QStringLiteral("type %1%2").arg(text, sendEnter ? QStringLiteral(" +Return") : QString());
}
void RecordingDesktopActions::pasteText(const QString &text, bool sensitive, bool sendEnter)
{
    calls << QStringLiteral("paste%1 %2%3")
                 .arg(sensitive ? QStringLiteral(" sensitive") : QString(), text,
                      sendEnter ? QStringLiteral(" +Return") : QString());
}
void RecordingDesktopActions::mouseClick(int button, const QPoint &at, bool press, bool release)
{
    // press and release print as two joined digits: a full click of button 1 at (10, 20) gives
    // "click 1 10,20 11", and a press alone ends in 10.
    calls << QStringLiteral("click %1 %2 %3%4").arg(button).arg(pointText(at)).arg(press).arg(release);
}
void RecordingDesktopActions::mouseDoubleClick(int button, const QPoint &at)
{
    calls << QStringLiteral("doubleClick %1 %2").arg(button).arg(pointText(at));
}
void RecordingDesktopActions::mouseMove(const QPoint &to) { calls << QStringLiteral("move ") + pointText(to); }
void RecordingDesktopActions::mouseWheel(int wheel, int amount) { calls << QStringLiteral("wheel %1 %2").arg(wheel).arg(amount); }
void RecordingDesktopActions::mouseDrag(const QPoint &from, const QPoint &to)
{
    calls << QStringLiteral("drag %1 %2").arg(pointText(from), pointText(to));
}
void RecordingDesktopActions::systemFunction(const QString &name) { calls << QStringLiteral("system ") + name; }
void RecordingDesktopActions::openWebUrl(const QString &url, const QString &browser)
{
    calls << (QStringLiteral("web ") + url + (browser.isEmpty() ? QString() : QStringLiteral(" in ") + browser));
}
void RecordingDesktopActions::sendHttpRequest(const QString &url, int method)
{
    // The address goes in last, so percent escapes in it are not mistaken for placeholders by a
    // later arg().
    calls << QStringLiteral("http %1 %2").arg(method).arg(url);
}
void RecordingDesktopActions::openFile(const QString &path, const QStringList &arguments)
{
    calls << (QStringLiteral("openFile ") + path + (arguments.isEmpty() ? QString() : QLatin1Char(' ') + arguments.join(QLatin1Char(' '))));
}
void RecordingDesktopActions::openApplication(const QString &path) { calls << QStringLiteral("openApp ") + path; }
void RecordingDesktopActions::closeApplication(const QString &nameOrPath, bool force)
{
    calls << QStringLiteral("close %1 %2").arg(nameOrPath).arg(force);
}
void RecordingDesktopActions::setLoudspeakerVolume(int percent)
{
    // Kept so that loudspeakerVolume() returns the last value set. Unlike the system form, this
    // does not hold it to 0 to 100, so the recorded line shows the request as it was made.
    volume = percent;
    calls << QStringLiteral("volume %1").arg(percent);
}
void RecordingDesktopActions::toggleMicrophoneMute() { calls << QStringLiteral("microphone mute"); }
void RecordingDesktopActions::changeMicrophoneVolume(int delta) { calls << QStringLiteral("microphone %1").arg(delta); }
