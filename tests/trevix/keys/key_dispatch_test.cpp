/*
 * Drives a key through its three ways of running, press, release and one-shot, and checks what
 * comes out: calls to the desktop, events to plug-ins and signals of the key itself. use() gives
 * the key a type ID and settings, a perform call sets it off, and the recorders desktop, plugins
 * and signals_ hold the effects in the order they came. Delays run on ActionClock, which the tests
 * move by hand, so deferred key-ups and the pause before a scene change are checked without
 * waiting. A table covers the plain type IDs; the tests after it cover refusals, timing, log order
 * and threads.
 */
#include "executiontestsupport.h"

#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QSignalSpy>
#include <QThread>

#include <thread>

using namespace KeyTest;

namespace {

// The numeric value ends up in the failure label, so "run 2" in a failed row means OneShot.
enum class Dispatcher { Press, Release, OneShot };

// One row of the table: a key's type ID and settings, how it is run, and the complete output
// expected on each of the three channels. An empty list is an expectation too: that channel must
// stay silent.
struct Case
{
    // fullId() tells the two forms apart by a leading "com.", so "hardware.system.password" still
    // gets the prefix although it has dots of its own.
    const char *uuid;        // a suffix after "com.quenby.trevix." or a full id with a dot-less first part
    // A bare pointer that owns nothing. Rows that build their JSON at run time point into
    // QByteArray locals, which have to live as long as the table.
    const char *settings;    // JSON
    Dispatcher run;
    QStringList desktop;     // computer-side effects
    QStringList plugin;      // plug-in events
    QStringList signalNames; // key signals
};

// Turns a list into one string, so that a failed comparison prints readable text and the order of
// the entries counts. An empty list and a list holding one empty string both give "", so the two
// can't be told apart here.
std::string joined(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

QString fullId(const char *uuid)
{
    const QString text = QLatin1String(uuid);
    return text.startsWith(QLatin1String("com.")) ? text : QStringLiteral("com.quenby.trevix.") + text;
}

class KeyDispatch : public ExecutionFixture
{
protected:
    // The one-shot asks for key-down and key-up with a delay of 50 and passes 2 as its last
    // argument. That 2 comes back in the expected "http 2 ..." and "playAudio 2", while a press of
    // the same sound key gives "playAudio -1".
    void run(Dispatcher how)
    {
        switch (how) {
        case Dispatcher::Press: key->performActionKeyDown(); break;
        case Dispatcher::Release: key->performActionKeyUp(); break;
        case Dispatcher::OneShot: key->performAction(true, true, 50, QString(), 2); break;
        }
        // Lets deferred work finish before the row is checked. The one-shot's plug-in key-up waits
        // 50 ms, so without this step the brightness row would see "keyDown" but not "keyUp".
        ActionClock::advance(100);
    }

    // Looks the command key's code up in the handler instead of fixing a number here, so the
    // expected strings are built from the same table of codes.
    static int command() { return HotkeyKeyValueHandler::instance()->getValue_Show(QStringLiteral("⌘")); }
};

} // namespace

TEST_F(KeyDispatch, TypeIdsByDispatcher)
{
    const QString document = SceneTest::profilesRoot() + QStringLiteral("/notes.txt");
    SceneTest::writeFile(document, "notes");
    const QString program = SceneTest::profilesRoot() + QStringLiteral("/tool.sh");
    SceneTest::writeFile(program, "#!/bin/sh\n");
    // Makes the script executable for its owner. The row that uses it expects "openFile" all the
    // same, so an executable takes the same route as a text document.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString cmd = QString::number(command());
    // Not valid JSON as it stands: MODE has to be replaced by a number first. With 2 it reads
    // "hotkeyRadioButtonIndex": 2.
    const QByteArray hotkey = R"({"Coalesce": true, "hotkeyRadioButtonIndex": MODE, "Hotkeys": [{"KeyCmd": true, "VKeyCode": 0}]})";
    // QByteArray::replace() changes the array it is called on, so each call works on a fresh copy
    // and the template keeps its MODE marker for the next one.
    auto hotkeyIn = [&](int mode) { return QByteArray(hotkey).replace("MODE", QByteArray::number(mode)); };
    // These need names: the rows keep constData() pointers, which would dangle if the arrays were
    // temporaries.
    const QByteArray mode0 = hotkeyIn(0), mode2 = hotkeyIn(2), mode3 = hotkeyIn(3);
    const QByteArray openDocument = QByteArray(R"({"path": ")") + document.toUtf8() + "\"}";
    const QByteArray openProgram = QByteArray(R"({"path": ")") + program.toUtf8() + "\"}";
    const QByteArray openMissing = QByteArray(R"({"path": ")") + program.toUtf8() + "-gone\"}";
    // The C++ literal "\\n" puts a backslash and an n into the JSON, which the parser turns into a
    // real line break at the end of the path. The script exists without that character, so the
    // expected alert shows that the path is not trimmed into a match.
    const QByteArray openWithLineBreak = QByteArray(R"({"path": ")") + program.toUtf8() + "\\n\"}";

    const Case cases[] = {
        {"page.previous", "{}", Dispatcher::Press, {}, {}, {"previousPage"}},
        {"page.goto", R"({"PageIndex": 3})", Dispatcher::Press, {}, {}, {"gotoPage 3"}},
        {"page.goto", "{}", Dispatcher::OneShot, {}, {}, {"gotoPage 1"}},
        {"profile.openchild", "{}", Dispatcher::Press, {}, {}, {"openFolder", "tips"}},
        {"profile.backtoparent", "{}", Dispatcher::OneShot, {}, {}, {"returnFolder", "tips"}},
        {"profile.rotate", "{}", Dispatcher::Press, {}, {"keyDown"}, {}},
        {"system.website", R"({"path": " example.org "})", Dispatcher::Press, {"web https://example.org"}, {}, {}},
        {"system.website", R"({"path": "file:///etc/passwd"})", Dispatcher::Press, {}, {}, {"alert"}},
        {"system.website", R"js({"path": "javascript:alert(1)"})js", Dispatcher::OneShot, {}, {}, {"alert"}},
        {"system.website", R"({"path": "localhost:8080/x"})", Dispatcher::OneShot, {"web https://localhost:8080/x"}, {}, {}},
        {"system.website", R"({"path": "HTTP://127.0.0.1/x", "openInBrowser": false})", Dispatcher::OneShot,
         {"http 2 HTTP://127.0.0.1/x"}, {}, {}},
        {"system.hotkey", mode0.constData(), Dispatcher::Press, {"combination " + cmd + "+0"}, {}, {}},
        {"system.hotkey", mode2.constData(), Dispatcher::Press, {"keyDown " + cmd, "keyDown 0"}, {}, {}},
        {"system.hotkey", mode2.constData(), Dispatcher::Release, {"keyUp 0", "keyUp " + cmd}, {}, {}},
        {"system.hotkey", mode0.constData(), Dispatcher::Release, {}, {}, {}},
        {"hotkeyForWindows", mode0.constData(), Dispatcher::Press, {}, {}, {}}, // reads the "_Mac" fields: nothing set
        {"system.hotkey", mode3.constData(), Dispatcher::OneShot, {"keyUp " + cmd, "keyUp 0"}, {}, {}},
        {"system.text", R"({"pastedText": "hi", "useCopyAndPaste": false, "isSendingEnter": true})", Dispatcher::Press,
         {"type hi +Return"}, {}, {}},
        {"system.text", R"({"pastedText": "hi"})", Dispatcher::OneShot, {"paste hi"}, {}, {}},
        {"system.password", R"({"pastedText": "pw"})", Dispatcher::Press, {"paste sensitive pw"}, {}, {}},
        {"hardware.system.password", R"({"pastedText": "pw", "useCopyAndPaste": false})", Dispatcher::OneShot, {"type pw"}, {}, {}},
        {"system.multimedia", R"({"actionIdx": 1})", Dispatcher::Press, {"key 179 0"}, {}, {}},
        {"system.multimedia", R"({"actionIdx": 4})", Dispatcher::OneShot, {"key 173 0"}, {}, {"knobPressed"}},
        {"system.multimedia", R"({"actionIdx": 7})", Dispatcher::Press, {}, {}, {}},
        {"mouse.event", R"({"mouseEventIndex": 0, "mouseButtonIndex": 1, "xCoordinate": -1, "yCoordinate": 200})",
         Dispatcher::Press, {"click 1 -1,200 11"}, {}, {}},
        {"mouse.event", R"({"mouseEventIndex": 0, "mouseButtonIndex": 0, "mouseRadioButtonIndex": 2})", Dispatcher::OneShot,
         {"click 0 10,20 01"}, {}, {}},
        {"mouse.event", R"({"mouseEventIndex": 2, "xCoordinate": 5, "yCoordinate": 6, "openModifier": 1, "Shift": true, "Command": true})",
         Dispatcher::Press, {"keyDown 56", "keyDown 55", "move 5,6", "keyUp 56", "keyUp 55"}, {}, {}},
        {"mouse.event", R"({"mouseEventIndex": 3, "mouseButtonIndex": 1, "amountOfWheelMovement": -3})", Dispatcher::Press,
         {"wheel 3 -3"}, {}, {}},
        {"mouse.event", R"({"mouseEventIndex": 4, "xCoordinateDest": 40, "yCoordinateDest": 50})", Dispatcher::OneShot,
         {"drag 10,20 40,50"}, {}, {}},
        {"soundboard.playaudio", "{}", Dispatcher::Press, {}, {}, {"playAudio -1"}},
        {"soundboard.playaudio", "{}", Dispatcher::OneShot, {}, {}, {"playAudio 2"}},
        {"soundboard.stopaudioplay", "{}", Dispatcher::Press, {}, {}, {"stopAudio "}},
        {"touchbar.screenlock", "{}", Dispatcher::Press, {"system screenLock"}, {}, {}},
        {"touchbar.sleep", "{}", Dispatcher::Press, {}, {"keyDown"}, {}},
        {"touchbar.sleep", "{}", Dispatcher::Release, {"system sleep"}, {}, {}},
        {"touchbar.desktopsaver", "{}", Dispatcher::OneShot, {"system desktopSaver"}, {}, {}},
        {"touchbar.volumeup", "{}", Dispatcher::Release, {}, {"keyUp"}, {}},
        {"obsstudio.record", "{}", Dispatcher::Press, {}, {}, {"obs record"}},
        {"youtube.chatmessage", R"({"chatmessage": "hey"})", Dispatcher::OneShot, {}, {}, {"chat hey"}},
        {"youtube.viewers", "{}", Dispatcher::Press, {}, {}, {"viewers"}},
        {"actionRing", "{}", Dispatcher::OneShot, {}, {}, {"actionRing"}},
        {"actionRing", "{}", Dispatcher::Press, {}, {"keyDown"}, {}},
        {"multiactions.random", "{}", Dispatcher::Press, {}, {}, {}},
        {"multiactions.random", "{}", Dispatcher::Release, {}, {"keyUp"}, {}},
        {"vmix.shortcut", "{}", Dispatcher::Press, {}, {"keyDown"}, {}},
        {"device.brightness.doVideva", "{}", Dispatcher::OneShot, {}, {"keyDown", "keyUp"}, {}},
        {"com.example.plugin.action", "{}", Dispatcher::Release, {}, {"keyUp"}, {}},
        {"system.open", openDocument.constData(), Dispatcher::Press, {"openFile " + document}, {}, {}},
        {"system.open", openProgram.constData(), Dispatcher::OneShot, {"openFile " + program}, {}, {}},
        // A path that names nothing opens nothing: the key shows its warning mark.
        {"system.open", openMissing.constData(), Dispatcher::Press, {}, {}, {"alert"}},
        {"system.open", openWithLineBreak.constData(), Dispatcher::OneShot, {}, {}, {"alert"}},
        {"system.openApps", R"({"appId": 1, "applications": [{"path": "/a.desktop"}, {"path": "/b.desktop"}]})",
         Dispatcher::Press, {"openApp /b.desktop"}, {}, {}},
        {"system.openApps", R"({"appId": -1, "applications": [{"path": "/a.desktop"}]})", Dispatcher::OneShot, {}, {}, {}},
        {"system.close", R"({"path": "trvx-tool", "forceOut": true})", Dispatcher::OneShot, {"close trvx-tool 1"}, {}, {}},
    };
    for (const Case &c : cases) {
        // One key serves the whole table. The lists are compared in full, so a row can pass only
        // if nothing recorded for an earlier row is left after use().
        use(fullId(c.uuid), QJsonDocument::fromJson(QByteArray(c.settings)).object());
        run(c.run);
        const std::string label = std::string(c.uuid) + " " + c.settings + " run " + std::to_string(int(c.run));
        EXPECT_EQ(joined(desktop.calls), joined(c.desktop)) << label;
        EXPECT_EQ(joined(plugins.eventNames()), joined(c.plugin)) << label;
        EXPECT_EQ(joined(signals_->lines), joined(c.signalNames)) << label;
    }
}

// Two different refusals. A plug-in removed for the device stops press, release and one-shot
// before anything is sent or logged. A view that disables its keys stops the press, which still
// writes one log line, but not the one-shot.
TEST_F(KeyDispatch, RemovedPluginsAndDisabledKeysRunNothing)
{
    QSignalSpy log(key.get(), &KXActionCanvasLabel::sigPrintLog);
    use(QStringLiteral("com.example.plugin.action"));
    // An entry joins device and type ID with "|", so the removal counts for this device's plug-in.
    lookup.removed.insert(QStringLiteral("Orvo-Lorva|com.example.plugin.action"));
    key->performActionKeyDown();
    key->performActionKeyUp();
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(plugins.events().isEmpty());
    EXPECT_EQ(log.count(), 0);

    lookup.removed.clear();
    host.disabled = true;
    use(QStringLiteral("com.quenby.trevix.page.next"));
    key->performActionKeyDown();
    EXPECT_TRUE(signals_->lines.isEmpty());
    // Checked before the one-shot below, so the single line belongs to the refused press.
    EXPECT_EQ(log.count(), 1);
    key->performAction(true, true, 50, QString(), -1); // one-shot does not ask the view
    EXPECT_EQ(signals_->lines, QStringList{QStringLiteral("nextPage")});
}

// A press and a release reach the plug-in before their lines go to the log (a line costs a
// write to the log file).
TEST_F(KeyDispatch, APressReachesThePluginBeforeItsLogLine)
{
    use(QStringLiteral("com.example.plugin.action"));
    QStringList sentByLine;
    // The lambda runs inside the emit, on the same thread, so plugins.eventNames() is read at the
    // very moment the line is logged. If the key logged first, the text after "after" would still
    // lack the event.
    QObject::connect(key.get(), &KXActionCanvasLabel::sigPrintLog, [&](const QString &line) {
        // Other log lines may come in between; this prefix keeps those of performActionKeyDown()
        // and performActionKeyUp().
        if (line.startsWith(QLatin1String("KXActionCanvasLabel::performActionKey")))
            sentByLine << line.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" after ") + plugins.eventNames().join(',');
    });
    key->performActionKeyDown();
    key->performActionKeyUp();
    ASSERT_EQ(sentByLine.size(), 2);
    EXPECT_TRUE(sentByLine.at(0).startsWith(QLatin1String("KXActionCanvasLabel::performActionKeyDown() after keyDown")))
        << sentByLine.at(0).toStdString();
    // The comma matters: it shows that "keyUp" follows an earlier entry in the joined list, as in
    // "keyDown,keyUp".
    EXPECT_TRUE(sentByLine.at(1).contains(QLatin1String(",keyUp"))) << sentByLine.at(1).toStdString();
}

// The first two arguments of performAction() switch key-down and key-up on separately, and a type
// ID given as the fourth replaces the key's own for that one call.
TEST_F(KeyDispatch, OneShotKeyUpOnlyAndCustomTypeIds)
{
    use(QStringLiteral("com.quenby.trevix.device.brightness"), QJsonObject{{"actionIdx", 0}});
    // With key-down switched off the key-up is sent at once: the clock isn't moved before the
    // check, although a delay of 10 is passed.
    key->performAction(false, true, 10, QString(), -1);
    EXPECT_EQ(plugins.eventNames(), QStringList{QStringLiteral("keyUp")});
    EXPECT_TRUE(signals_->lines.isEmpty());

    plugins.clear();
    // The brightness key acts as page.goto here. Its settings hold no PageIndex, so the page falls
    // back to 1, and the plug-in hears nothing.
    key->performAction(true, false, 10, QStringLiteral("com.quenby.trevix.page.goto"), 0);
    EXPECT_EQ(signals_->lines, QStringList{QStringLiteral("gotoPage 1")});
    EXPECT_TRUE(plugins.events().isEmpty());
}

// A one-shot sends the plug-in its key-down at once and queues the key-up on the clock. The delay
// is the one passed in, unless the settings ask for a long press.
TEST_F(KeyDispatch, PluginKeyUpFollowsAfterTheDelayOrALongPress)
{
    use(QStringLiteral("com.example.plugin.action"));
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(plugins.eventNames(), QStringList{QStringLiteral("keyDown")});
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{50});
    // Steps to both sides of the limit: at 49 ms the key-up is still pending, and one more
    // millisecond releases it.
    ActionClock::advance(49);
    EXPECT_EQ(plugins.events().size(), 1);
    ActionClock::advance(1);
    EXPECT_EQ(plugins.eventNames(), (QStringList{"keyDown", "keyUp"}));

    use(QStringLiteral("com.example.plugin.action"), QJsonObject{{"longpress", true}});
    key->performAction(true, true, 50, QString(), -1);
    // "longpress" overrides the 50 that was passed. The list holds a single delay, so the key-up
    // is queued once.
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{3015});
    // The deferred key-up is dropped with its key.
    key.reset();
    // Well past the 3015 ms, so a key-up that had survived its key would have shown by now.
    ActionClock::advance(4000);
    EXPECT_EQ(plugins.eventNames(), QStringList{QStringLiteral("keyDown")});
}

// Counted from the first page change, the second call comes at 50 ms and is dropped, and the third
// comes at 150 ms and goes through. The limit therefore lies somewhere between the two; the test
// doesn't fix its exact value.
TEST_F(KeyDispatch, PageAndSceneChangesAreRateLimited)
{
    use(QStringLiteral("com.quenby.trevix.page.next"));
    key->performAction(true, true, 50, QString(), -1);
    ActionClock::advance(50);
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(signals_->lines.size(), 1);
    ActionClock::advance(100);
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(signals_->lines.size(), 2);
}

// On release the scene change waits 10 ms on the clock; a one-shot emits it straight away. Device
// and serial number come from the settings if given there, otherwise from the key's own device.
TEST_F(KeyDispatch, SceneRotationOnReleaseAndOneShot)
{
    const QString serial = KXSimulatedDeviceModel().serialNumber;
    use(QStringLiteral("com.quenby.trevix.profile.rotate"), QJsonObject{{"ProfileUUID", "OTHER"}, {"PageIndex", 2}});
    key->performActionKeyUp();
    EXPECT_TRUE(signals_->lines.isEmpty());
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{10});
    ActionClock::advance(10);
    EXPECT_EQ(signals_->lines, QStringList{QStringLiteral("switchProfile Orvo-Lorva OTHER 2 ") + serial});

    signals_->lines.clear();
    use(QStringLiteral("com.quenby.trevix.profile.rotate"),
        QJsonObject{{"ProfileUUID", "PreviousScene"}, {"deviceUUID", "Tazmer"}, {"serialNumber", "S2"}});
    key->performAction(true, true, 50, QString(), -1);
    // No clock step is needed before this check, unlike after a release. Without a PageIndex the
    // recorded line has no page number either.
    EXPECT_EQ(signals_->lines, QStringList{QStringLiteral("switchProfile Tazmer PreviousScene S2")});

    // The key's own scene: only the page changes, and not to the page shown already.
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [](QJsonObject &root) {
        root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", "p1"}, {"Pages", QJsonArray{"p1", "p2"}}});
        return true;
    }));
    // ProfileUUID carries the scene's name without its suffix, so the suffix has to go for the key
    // to recognise its own scene.
    QString own = sceneName;
    own.remove(QStringLiteral(".riDuzoziv"));
    // PageIndex counts from 1. Page 1 is p1, which is current, so nothing is emitted; page 2 is p2
    // and gives "gotoPage 2" rather than a "switchProfile" line.
    for (int page : {1, 2}) {
        use(QStringLiteral("com.quenby.trevix.profile.rotate"), QJsonObject{{"ProfileUUID", own}, {"PageIndex", page}});
        key->performActionKeyUp();
        ActionClock::advance(10);
        EXPECT_EQ(signals_->lines, page == 1 ? QStringList() : QStringList{QStringLiteral("gotoPage 2")}) << page;
    }
}

// Each run sends the hotkey at Index, then moves Index on and wraps at the end. From 0 the press
// sends "combination 1" and reports 1; the one-shot sends the command key with 2 and reports 0
// again. Press and one-shot share this one position.
TEST_F(KeyDispatch, HotkeySwitchAlternatesItsHotkeysAndState)
{
    const int cmd = command();
    use(QStringLiteral("com.quenby.trevix.system.hotkeySwitch"),
        QJsonObject{{"Coalesce", true}, {"Index", 0},
                    {"Hotkeys", QJsonArray{QJsonObject{{"VKeyCode", 1}}, QJsonObject{{"KeyCmd", true}, {"VKeyCode", 2}}}}});
    key->performActionKeyDown();
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(desktop.calls, (QStringList{"combination 1", QStringLiteral("combination %1+2").arg(cmd)}));
    EXPECT_EQ(signals_->lines, (QStringList{"hotkeySwitch 1", "hotkeySwitch 0"}));
    EXPECT_EQ(key->getState(), 0);
    // The position lives in the settings as well as in the state, and the two must agree.
    EXPECT_EQ(key->getThisSettings().value(QStringLiteral("Index")).toInt(), 0);
}

// The worker emits signals instead of calling the key, whose work has to run on the thread it
// lives in. Both signals wait in that thread's event queue until events are processed.
TEST_F(KeyDispatch, OtherThreadsAskForOneShotsThroughTheQueuedSignal)
{
    use(QStringLiteral("com.quenby.trevix.page.goto"), QJsonObject{{"PageIndex", 4}});
    QThread *guiThread = QThread::currentThread();
    QThread *ranOn = nullptr;
    // A lambda connected without a context object runs in whichever thread emits, so this records
    // where the page change was really carried out.
    QObject::connect(key.get(), &KXActionCanvasLabel::sigGotoPage, [&](int) { ranOn = QThread::currentThread(); });
    std::thread worker([this] {
        emit key->sigExecPerformAction(true, true, 50, QString(), -1);
        emit key->sigWillAppear();
    });
    worker.join();
    // The worker has ended and no events have been processed yet. A line here would mean that the
    // action ran on the worker thread.
    EXPECT_TRUE(signals_->lines.isEmpty());
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return !signals_->lines.isEmpty() && !plugins.events().isEmpty(); }));
    EXPECT_EQ(ranOn, guiThread);
    EXPECT_EQ(signals_->lines, QStringList{QStringLiteral("gotoPage 4")});
    EXPECT_EQ(plugins.eventNames(), QStringList{QStringLiteral("willAppear")});
}

// A Website key refuses every address but http and https; the user sees why: the key shows
// its warning mark and the log window names the address.
TEST_F(KeyDispatch, ARefusedWebsiteAddressMarksTheKeyAndSaysWhy)
{
    QSignalSpy alerts(key.get(), &KXActionCanvasLabel::sigShowAlert);
    QSignalSpy log(key.get(), &KXActionCanvasLabel::sigPrintLog);
    // The number stands for both the alerts and the refusal lines expected. An empty path is no
    // refusal: it gives neither.
    const struct
    {
        const char *path;
        int alerts;
    } cases[] = {{"file:///home/user/page.html", 1}, {"javascript:alert(1)", 1}, {"example.org", 0}, {"", 0}};
    for (const auto &c : cases) {
        alerts.clear();
        log.clear();
        use(QStringLiteral("com.quenby.trevix.system.website"), QJsonObject{{"path", QString::fromUtf8(c.path)}});
        run(Dispatcher::Press);
        EXPECT_EQ(alerts.count(), c.alerts) << c.path;
        QStringList refusals;
        // The log may carry other lines too, so refusals are picked out by their wording. Changing
        // that message means changing this filter.
        for (const QList<QVariant> &line : log)
            if (line.at(0).toString().contains(QStringLiteral("http and https")))
                refusals << line.at(0).toString();
        EXPECT_EQ(refusals.size(), c.alerts) << c.path;
        // first() must not be called on an empty list, and the check above doesn't stop the test
        // when it fails.
        if (c.alerts && !refusals.isEmpty())
            EXPECT_TRUE(refusals.first().contains(QString::fromUtf8(c.path))) << c.path;
    }
}
