// A plug-in's own inspector page in the real main window on a simulated device, with the
// real Node.js plug-in behind it: registration, settings both ways, new ids on reload,
// sub-frames, pages that leave the plug-in and pages outside its folder.
#include "mainwindowfixture.h"

#include "canvas/kxactioncanvaswidget.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "logcapture.h"
#include "qstringprinter.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginserver/pluginservereventsender.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QComboBox>
#include <QSlider>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebSocket>

#include <optional>

namespace {

const QString kAction = QStringLiteral("com.example.inspected.action");

// The page answers later through a callback, so this runs the event loop for up to ten seconds.
// Other work, such as socket messages and key updates, may therefore happen during the call. With
// no answer the result is an invalid QVariant, which reads as 0 or as an empty string.
QVariant evaluate(QtCefViewWidget *view, const QString &script)
{
    QVariant result;
    bool answered = false;
    view->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    TestEnvironment::processEventsUntil([&] { return answered; }, 10000);
    return result;
}

// The answer is wrapped in brackets so that a bare string or number parses too: the text "a"
// becomes ["a"] and element 0 is returned. An undefined expression yields no text, so the array is
// empty and the result is an undefined value.
QJsonValue evaluateJson(QtCefViewWidget *view, const QString &expression)
{
    const QString text = evaluate(view, "JSON.stringify(" + expression + ")").toString();
    return QJsonDocument::fromJson("[" + text.toUtf8() + "]").array().at(0);
}

// Whether any object below the value has Settings with that text.
bool holdsSettingsText(const QJsonValue &value, const QString &text)
{
    // The search goes through the whole tree, so the tests need not know where in the scene a key
    // is stored.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Missing members read as an empty object and an empty string, so an empty needle would
        // match almost any object. Callers must pass a text that is not empty.
        if (object.value("Settings").toObject().value("text").toString() == text)
            return true;
        for (const QJsonValue &member : object)
            if (holdsSettingsText(member, text))
                return true;
    } else if (value.isArray()) {
        for (const QJsonValue &member : value.toArray())
            if (holdsSettingsText(member, text))
                return true;
    }
    return false;
}

} // namespace

// Each test gets a plug-in folder written from the fixture files. What the Node.js process
// receives comes back only as lines of the server's log, so `logs` is how the tests see what
// reached the plug-in.
class InspectorPageTest : public MainWindowTest
{
protected:
    // The plug-in's files are written before the window exists, and the log is connected before
    // the window is shown, since showing it launches the plug-ins. The last wait returns once the
    // plug-in has written a line, so test bodies start with a running plug-in.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Skipping here returns from SetUp at once. The test body does not run, but TearDown does,
        // with no window made by this fixture.
        if (QStandardPaths::findExecutable("node").isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        // Node.js searches this folder in addition when a module is required. Child processes
        // inherit the environment at their start, so it has to be set before the plug-in launches.
        qputenv("NODE_PATH", "/usr/share/nodejs");
        // The keys' plug-in events go through the server, as the program's start sets up.
        PluginEventSender::setInstance(&events);
        folder = Utilities::getTrevixPluginsPath() + "/com.example.inspected.doVideva";
        const QString fixture = TestEnvironment::fixturePath("trevix/inspector/page/fixtures/com.example.inspected.doVideva");
        for (const char *name : {"manifest.json", "pi.html", "frame.html"})
            TestEnvironment::writeFile(folder + "/" + name, TestEnvironment::readFile(fixture + "/" + name));
        TestEnvironment::writeFile(
            folder + "/plugin.js",
            TestEnvironment::readFile(TestEnvironment::fixturePath("trevix/pluginserver/fixtures/com.example.echo.doVideva/plugin.js")));
        // This page lies beside the plug-in's folder, not in it. It offers a connect function of
        // the name that the panel calls, so a registration that should not happen would show up in
        // outsideCalls.
        outside = Utilities::getTrevixPluginsPath() + "/outside.html";
        TestEnvironment::writeFile(outside, "<html><body><script>function connectTestSocket() "
                                            "{ window.outsideCalls = 1; }</script></body></html>");

        attach(QStringLiteral("Tazmer"), QStringLiteral("KEY1"));
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("KEY1"));
        makeWindow();
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
        // Connected before the launch, as lines printed earlier would be lost and the wait below
        // depends on them.
        QObject::connect(KXPluginServer::instance(), &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        KXPluginManager *manager = KXPluginManager::instance();
        // The manager is one shared instance and may know the folder already, so the plug-in is
        // loaded only if the lookup by path finds none.
        if (manager->getPluginCode(QDir::toNativeSeparators(folder), QString()).pluginUUID.isEmpty())
            manager->loadPlugin(folder);
        // Plug-ins launch once the window is shown.
        window->show();
        // An empty needle matches whatever line the plug-in has written, so the first one ends the
        // wait.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !echoed("").isEmpty(); }, kWaitMs))
            << "the plug-in did not start";
    }

    // The frames the Node.js plug-in echoed whose text holds the needle.
    QStringList echoed(const QString &needle) const
    {
        // Lines that begin with "echo " carry a received frame as JSON, and callers cut those five
        // characters off with mid(5). A needle is looked for in these lines only. An empty needle
        // takes all echo lines and the "info " lines as well.
        QStringList found;
        for (const QString &line : logs)
            if ((needle.isEmpty() && line.startsWith("info ")) || (line.startsWith("echo ") && line.contains(needle)))
                found << line;
        return found;
    }

    // Turns the first key of the canvas into the wanted action. getActionData gives data that is
    // changed here and has to be handed back through setActionData. The single state is titled
    // "PI", which a later test expects in the title field.
    KXActionCanvasLabel *placeKey(const QString &actionUUID, const QJsonObject &settings)
    {
        KXActionCanvasLabel *key = window->canvas()->getAllActionCanvasLabel().at(0);
        ActionData action = key->getActionData();
        action.UUID = actionUUID;
        action.Name = QStringLiteral("Inspected");
        action.Settings = settings;
        action.States = QJsonArray{QJsonObject{{"Title", "PI"}}};
        key->setActionData(action);
        return key;
    }

    // The sender stays set while the base takes the window down, so keys that still send something
    // find it. It has to be unset before the fixture goes, because the shared pointer refers to
    // the member `events`.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        PluginEventSender::setInstance(nullptr);
    }

    PluginServerEventSender events;
    QString folder;
    QString outside;
    QStringList logs;
};

TEST_F(InspectorPageTest, PageRegistersReadsAndWritesSettingsAndLosesItsIdOnReload)
{
    KXPropertyInspectorWidget *inspector = window->inspector();
    // A quote, a backslash and U+2028 are the characters that break a script when text is pasted
    // into it unescaped. U+2028 is legal inside a JSON string, but older JavaScript treats it as a
    // line end within a literal.
    const QString awkward = QString::fromUtf8("it's a \\ back") + QChar(0x2028) + "slash";
    KXActionCanvasLabel *key = placeKey(kAction, QJsonObject{{"text", awkward}});
    // Held in an optional so that the capture can end in the middle of the test, once the two
    // connection lines have been checked.
    auto connectLog = std::make_optional<LogCapture>();
    emit key->sigShowActionPropertyInspectorWidget(key);
    QtCefViewWidget *page = inspector->pluginPage();
    ASSERT_NE(page, nullptr);
    // An answer to getSettings means that the page has loaded, was called, opened its socket and
    // registered. The checks below can therefore read the page without waiting again.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return evaluate(page, "window.received.length").toInt() >= 1; }, 30000))
        << "no answer to getSettings";

    // The registration call: the id the panel issued, the action info as JSON text.
    const QString id = inspector->shownInspectorRegistrationId();
    ASSERT_EQ(id.size(), 32);
    // The log names the plug-in whose inspector connected.
    EXPECT_EQ(LogCapture::linesWith(QStringLiteral("is now connected")).filter(QStringLiteral("Property inspector")),
              QStringList{QStringLiteral("onTextMessageReceived \"Property inspector %1 com.example.inspected.doVideva is now connected\"").arg(id)});
    // The page's connect function, not its helper of a similar name, was called, and the log says which.
    EXPECT_EQ(LogCapture::linesWith(QStringLiteral("The property inspector of")),
              QStringList{QStringLiteral("The property inspector of com.example.inspected.doVideva connects through connectTestSocket")});
    connectLog.reset();
    // A counter that the page never set is undefined, and "|| 0" turns that into 0.
    EXPECT_EQ(evaluate(page, "window.helperCalls || 0").toInt(), 0);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext(), id);
    const QJsonObject call = evaluateJson(page, "window.calls[0]").toObject();
    // Panel, key and page have to agree on one id, since the server tells by it which inspector is
    // speaking.
    EXPECT_EQ(call.value("uuid").toString(), id);
    EXPECT_EQ(call.value("registerEvent").toString(), "registerPropertyInspector");
    // The port has to arrive as text: for a JSON number toString() would be empty and the
    // comparison would see 0. The action info is text as well, which is why it is parsed a second
    // time below.
    EXPECT_EQ(call.value("port").toString().toInt(), KXPluginServer::instance()->getServerPort());
    const QJsonObject actionInfo = QJsonDocument::fromJson(call.value("actionInfo").toString().toUtf8()).object();
    EXPECT_EQ(actionInfo.value("action").toString(), kAction);
    EXPECT_EQ(actionInfo.value("context").toString(), key->getContext());
    // By now the text has been encoded as JSON and passed as a string argument of a script call.
    // It must come out unchanged, with neither too few nor too many backslashes.
    EXPECT_EQ(actionInfo.value("payload").toObject().value("settings").toObject().value("text").toString(), awkward);
    EXPECT_TRUE(actionInfo.value("payload").toObject().contains("coordinates"));
    EXPECT_FALSE(QJsonDocument::fromJson(call.value("info").toString().toUtf8()).object().isEmpty());
    // getSettings under its own id is answered to the page.
    const QJsonObject answer = evaluateJson(page, "window.received[0]").toObject();
    EXPECT_EQ(answer.value("event").toString(), "didReceiveSettings");
    EXPECT_EQ(answer.value("payload").toObject().value("settings").toObject().value("text").toString(), awkward);
    // The plug-in's folder also holds frame.html. Only the top page may be given the id, so the
    // counter for frames has to stay unset.
    EXPECT_EQ(evaluate(page, "window.frameCalls || 0").toInt(), 0) << "a sub-frame was called";
    EXPECT_EQ(evaluate(page, "window.calls.length").toInt(), 1) << "the page was registered once";

    // The page's log lines reach the program's log, named as the inspector of its plug-in,
    // and the log window.
    {
        // The capture is limited to this block, and the wait looks for a text that only this
        // message holds.
        const LogCapture capture;
        evaluate(page, "socket.send(JSON.stringify({event: 'logMessage', payload: {message: 'said by the inspector'}}))");
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return !LogCapture::linesWith(QStringLiteral("said by the inspector")).isEmpty(); }, kWaitMs))
            << "the inspector's logMessage did not reach the log";
        EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("said by the inspector"))
                        .first()
                        .contains(QStringLiteral("Inspector of plug-in com.example.inspected.doVideva: ")))
            << LogCapture::linesWith(QStringLiteral("said by the inspector")).first().toStdString();
        // This list is fed by the server's sigPrintLog, a different route from the program log
        // checked above.
        EXPECT_TRUE(logs.contains(QStringLiteral("said by the inspector")));
    }

    // setSettings from the page lands in the key, in the scene on disk and at the plug-in.
    const QString saved = QString::fromUtf8("new ' \\ value");
    // A JSON document cannot hold a bare string here, so the text goes into an array and the
    // brackets are cut off: ["a"] becomes "a", quoted and escaped, ready to stand in the script as
    // a literal.
    evaluate(page, "save({text: " + QString::fromUtf8(QJsonDocument(QJsonArray{saved}).toJson(QJsonDocument::Compact)).mid(1).chopped(1) + "})");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return key->getSettings(-2).value("text").toString() == saved; }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            // Earlier frames with other settings may be in the log, so the text itself is
            // compared. A line that is not complete JSON parses to an empty object and does not
            // match.
            for (const QString &line : echoed("didReceiveSettings")) {
                const QJsonObject frame = QJsonDocument::fromJson(line.mid(5).toUtf8()).object();
                if (frame.value("payload").toObject().value("settings").toObject().value("text").toString() == saved)
                    return true;
            }
            return false;
        },
        kWaitMs))
        << "the plug-in never heard of the new settings";
    // Read without a further wait: by the time the plug-in has heard of the settings, the scene on
    // disk must hold them already.
    const QJsonDocument scene =
        QJsonDocument::fromJson(TestEnvironment::readFile(static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath() + "/manifest.json"));
    EXPECT_TRUE(holdsSettingsText(scene.object(), saved)) << "not in the scene's manifest.json";

    // The title row and the style reach the saved scene and the plug-in.
    const auto titleEvents = [this](const QString &title) {
        // Both the typed title and the change of style send an event that carries the title
        // "Typed". The count has to be exactly 1 after the first and 2 after the second, so an
        // event sent twice is noticed.
        int count = 0;
        for (const QString &line : echoed("titleParametersDidChange")) {
            const QJsonObject frame = QJsonDocument::fromJson(line.mid(5).toUtf8()).object();
            if (frame.value("payload").toObject().value("title").toString() == title)
                ++count;
        }
        return count;
    };
    inspector->titleEdit()->setPlainText(QStringLiteral("Typed"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return titleEvents("Typed") == 1; }, kWaitMs))
        << "no titleParametersDidChange for the typed title";
    // Only the style changes here. The title text stays "Typed", and the event must be sent all
    // the same.
    inspector->changeTitleStyle(Qt::Unchecked, 36, QStringLiteral("DejaVu Sans"), 14, true, false, true, QColor("#ff0000"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return titleEvents("Typed") == 2; }, kWaitMs))
        << "no titleParametersDidChange for the style";
    const QJsonObject stored =
        QJsonDocument::fromJson(TestEnvironment::readFile(static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath() + "/manifest.json")).object();
    // Written out again in compact form, so that a key and its value stand together without spaces
    // and can be searched for as plain text, wherever the title is stored.
    const QString storedText = QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(storedText.contains("\"Title\":\"Typed\"")) << "title not saved";
    EXPECT_TRUE(storedText.contains("\"TitleAlignment\":\"top\"")) << "style not saved";

    // A reload registers under a new id; the old one can register no more.
    page->reload();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            // The cheap checks come first, because evaluate runs the event loop. While the new
            // document loads, window.calls may not exist yet, hence the guard. A reload starts
            // with a fresh window, so one call is expected and not two.
            const QString shown = inspector->shownInspectorRegistrationId();
            return !shown.isEmpty() && shown != id && evaluate(page, "window.calls ? window.calls.length : 0").toInt() == 1;
        },
        30000));
    const QString newId = inspector->shownInspectorRegistrationId();
    EXPECT_EQ(evaluateJson(page, "window.calls[0]").toObject().value("uuid").toString(), newId);
    EXPECT_NE(newId, id);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext(), newId);
    // The old id has to be gone in both senses: it is no longer listed as issued, and it no longer
    // leads to a plug-in.
    EXPECT_FALSE(KXPluginManager::instance()->isIssuedRegistrationId(id));
    EXPECT_TRUE(KXPluginManager::instance()->getPluginCode(id).pluginUUID.isEmpty());
    {
        // A socket that tries the old id is refused by the server's admission.
        const LogCapture capture;
        // A plain socket plays the part of a page that kept its old id. It sends the same
        // registration event as a page would, so a refusal can only be due to the id.
        QWebSocket client;
        client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(KXPluginServer::instance()->getServerPort())));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }, kWaitMs));
        client.sendTextMessage(QStringLiteral("{\"event\":\"registerPropertyInspector\",\"uuid\":\"%1\"}").arg(id));
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                for (const QString &line : LogCapture::linesWith(QStringLiteral("refused registration")))
                    if (line.contains(id))
                        return true;
                return false;
            },
            kWaitMs));
        // Checked again after the attempt, since a refused registration must not bring the old id
        // back.
        EXPECT_NE(KXPluginManager::instance()->getPluginCode(id).pluginUUID, id);
    }

    // A page that navigated away from the plug-in's folder gets no id.
    bool loaded = false;
    // Connected before load is called, so the signal cannot be missed. The flag starts as false
    // and thus stands for this load, not for an earlier one.
    QObject::connect(page, &QtCefViewWidget::sigLoadFinished, [&loaded] { loaded = true; });
    page->load(QUrl::fromLocalFile(outside));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return loaded; }, 30000));
    // The id may be withdrawn a little after the load has finished. The result of the wait is not
    // used, because the expectation on the next line reports a timeout.
    TestEnvironment::processEventsUntil([&] { return inspector->shownInspectorRegistrationId().isEmpty(); }, kWaitMs);
    EXPECT_TRUE(inspector->shownInspectorRegistrationId().isEmpty());
    EXPECT_TRUE(static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext().isEmpty());
    // The outside page has the right connect function, so a zero shows that the panel did not call
    // it, and not that there was nothing to call.
    EXPECT_EQ(evaluate(page, "window.outsideCalls || 0").toInt(), 0) << "the outside page was registered";
    EXPECT_FALSE(KXPluginManager::instance()->isIssuedRegistrationId(newId));

    // Another key, or the tips, release the page.
    inspector->showSelectActionTipsWidget();
    // The inspector has let go of the view here, so `page` must not be used after this point.
    EXPECT_EQ(inspector->pluginPage(), nullptr);
}

TEST_F(InspectorPageTest, APageOutsideThePluginFolderIsNeverOpened)
{
    KXPropertyInspectorWidget *inspector = window->inspector();
    KXActionCanvasLabel *key = placeKey(QStringLiteral("com.example.inspected.escape"), QJsonObject{});
    emit key->sigShowActionPropertyInspectorWidget(key);
    // Only the page is refused. The key is still the one shown, and its title can be edited as
    // usual.
    EXPECT_EQ(inspector->shownActionCanvasLabel(), key);
    EXPECT_EQ(inspector->pluginPage(), nullptr);
    EXPECT_TRUE(inspector->shownInspectorRegistrationId().isEmpty());
    EXPECT_EQ(inspector->titleEdit()->toPlainText(), "PI");
}

// A plug-in whose folder name holds "#" and "%" shows its page and registers it: the page's
// address keeps them as part of the path.
TEST_F(InspectorPageTest, APluginFolderNamedWithHashAndPercentShowsItsPage)
{
    // In a URL "#" starts the fragment and "%41" stands for "A". Pasted in unescaped, the path
    // would end after "com.example.mark", and a decoded one would name a folder that does not
    // exist.
    const QString marked = Utilities::getTrevixPluginsPath() + "/com.example.mark#1%41.doVideva";
    const QString fixture = TestEnvironment::fixturePath("trevix/inspector/page/fixtures/com.example.inspected.doVideva");
    // Only the page and the manifest are written. No plugin.js is put in this folder, so the
    // registration of the page does not depend on a running plug-in.
    TestEnvironment::writeFile(marked + "/pi.html", TestEnvironment::readFile(fixture + "/pi.html"));
    TestEnvironment::writeFile(marked + "/manifest.json",
                               R"({"Name": "Marked", "UUID": "com.example.mark", "Version": "1.0.0", "SDKVersion": 2,
                                   "CodePath": "plugin", "Actions": [{"UUID": "com.example.mark.action", "Name": "Marked",
                                   "PropertyInspectorPath": "pi.html"}]})");
    KXPluginManager::instance()->loadPlugin(marked);
    ASSERT_FALSE(KXPluginManager::instance()->findPluginPathByUUID("com.example.mark.action").isEmpty());

    KXPropertyInspectorWidget *inspector = window->inspector();
    KXActionCanvasLabel *key = placeKey(QStringLiteral("com.example.mark.action"), QJsonObject{});
    emit key->sigShowActionPropertyInspectorWidget(key);
    QtCefViewWidget *page = inspector->pluginPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return evaluate(page, "window.calls ? window.calls.length : 0").toInt() >= 1; }, 30000))
        << "the page was not registered: " << page->url().toString().toStdString();
    // toLocalFile undoes the escaping, so equal paths show that "#" and "%41" survived the way
    // there and back.
    EXPECT_EQ(page->url().toLocalFile(), QFileInfo(marked + "/pi.html").absoluteFilePath());
    EXPECT_EQ(inspector->shownInspectorRegistrationId().size(), 32);
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext(), inspector->shownInspectorRegistrationId());
}

// The card pane tells the plug-in once per change of a card, and not when the card is viewed.
TEST_F(InspectorPageTest, ACardChangeReachesThePluginOnceAndViewingNever)
{
    KXPropertyInspectorWidget *inspector = window->inspector();
    KXActionCanvasLabel *key = placeKey(kAction, QJsonObject{{"text", "card"}});
    inspector->showTouchbarSettingWidget(key);
    ASSERT_TRUE(inspector->actionPanes().cardPane->isVisibleTo(inspector));
    // Long log lines are cut, so the frames are counted, not read.
    const auto settingsFrames = [this] { return echoed("\"event\":\"didReceiveSettings\"").size(); };
    // The plug-in answers on its settled socket before the card changes.
    const int titles = int(echoed("titleParametersDidChange").size());
    // This event serves as a marker. Frames arrive in order, so once its echo is back, whatever
    // was sent to the plug-in earlier has been logged and the count taken next is settled.
    static_cast<PluginEventKey &>(*key).titleParametersDidChange();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return echoed("titleParametersDidChange").size() > titles; }, kWaitMs));
    const int before = settingsFrames();
    // Qt's widgets signal a change only when the value differs, so 3 here and 6 below must not be
    // what the card shows already.
    inspector->actionPanes().cardBorderStyle->setCurrentIndex(3);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return settingsFrames() == before + 1; }, kWaitMs));
    inspector->actionPanes().cardBorderWidth->setValue(6);
    // The wait accepts more than two frames, so that one too many ends it as well and is then
    // reported by the exact check that follows.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return settingsFrames() >= before + 2; }, kWaitMs));
    // The plug-in's frames arrive in order: a frame sent on viewing would be among these.
    EXPECT_EQ(settingsFrames(), before + 2);
    EXPECT_EQ(key->getSettings(-2).value("borderWidth").toInt(), 6);
}
