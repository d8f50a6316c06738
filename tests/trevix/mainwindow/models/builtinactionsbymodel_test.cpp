// Every model with a view takes a built-in action from the action list as a Tazmer does: the
// key shows the action's own icon and the inspector its category, and a press on the simulated
// device runs it once (an Open key starts its program). Built-in plug-ins of the source tree,
// a real program started by the key, after another program on the bus claimed the screen saver
// is active. A program of its own, on a bus of its own: a hundred and seventy pads in one
// window, apart from the state the other window tests leave in the process.
#include "droptestsupport.h"
#include "mainwindowfixture.h"

#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxdroptextedit.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include "privatesessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QLabel>
#include <QTest>

namespace {

// This program's session bus is a private one: what other programs say on the shared bus
// (a stand-in screen saver of another test) never reaches the window.
const bool g_privateBus = PrivateSessionBus::becomeSessionBus();

// Runs a function when a D-Bus signal arrives.
class SignalProbe : public QObject
{
    Q_OBJECT
public:
    explicit SignalProbe(std::function<void()> heard) : m_heard(std::move(heard)) {}
public slots:
    void onSignal() { m_heard(); }
private:
    std::function<void()> m_heard;
};

const QString kOpen = QStringLiteral("com.quenby.trevix.system.open");

class BuiltinActionsByModel : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        KXPluginManager::instance()->setPrivatePluginsPath(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/"));
        KXPluginManager::instance()->setNodeProgram(QStringLiteral("/bin/true"));
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    // The visible labels of the inspector, their texts.
    QStringList inspectorTexts() const
    {
        QStringList texts;
        for (QLabel *label : window->inspector()->findChildren<QLabel *>()) {
            if (label->isVisible())
                texts << label->text();
        }
        return texts;
    }

    // The inspector's visible App/File field.
    KXDropTextEdit *openPathField() const
    {
        for (KXDropTextEdit *field : window->inspector()->findChildren<KXDropTextEdit *>()) {
            if (field->isVisible())
                return field;
        }
        return nullptr;
    }

    // The share of strongly coloured pixels: the built-in icons are coloured badges, the
    // picture of a missing plug-in is a grey question mark.
    static double colouredShare(const QImage &image)
    {
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                coloured += image.pixelColor(x, y).hsvSaturation() > 120 && image.pixelColor(x, y).value() > 80 ? 1 : 0;
        return image.isNull() ? 0.0 : double(coloured) / (image.width() * image.height());
    }

    // dbus-send, on this program's bus, with no screen saver there; true once this program
    // heard the signal (the window's handlers of the same connection heard it before). The
    // probe's subscription ends with it.
    static bool sayScreenSaverActiveFromAnotherProgram()
    {
        bool heard = false;
        SignalProbe probe([&heard] { heard = true; });
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                         QStringLiteral("ActiveChanged"), &probe, SLOT(onSignal())))
            return false;
        // The subscription goes to the bus without waiting for it; an answer to a later call
        // means the bus holds it, so a busy machine cannot send the signal before it.
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        const int sent = QProcess::execute(QStringLiteral("dbus-send"),
                                           {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                                            QStringLiteral("/org/freedesktop/ScreenSaver"),
                                            QStringLiteral("org.freedesktop.ScreenSaver.ActiveChanged"),
                                            QStringLiteral("boolean:true")});
        const bool ok = sent == 0 && TestEnvironment::processEventsUntil([&heard] { return heard; }, kWaitMs);
        if (!ok)
            ADD_FAILURE() << "dbus-send ended with " << sent << ", signal heard: " << heard;
        return ok;
    }

    static int linesOf(const QString &path)
    {
        return int(TestEnvironment::readFile(path).count('\n'));
    }
};

} // namespace

TEST_F(BuiltinActionsByModel, AnOpenKeyDroppedFromTheListShowsItsIconAndRunsOncePerPress)
{
    const QString custom = LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
    QStringList tried;
    QStringList models = SimulatedDeviceStartup::viewedModels();
    // Their device's first key report reaches no key at the place the location rule names: a
    // press there runs what another key holds, whatever the action.
    for (const char *model : {"Bexmoor_HOME", "TULKARO"})
        models.removeAll(QLatin1String(model));
    // One device of each model, all shown by one window as they arrive.
    QList<std::shared_ptr<KXSimulatedDevice>> devices;
    for (int i = 0; i < models.size(); ++i)
        devices << attach(models.at(i), QStringLiteral("OPEN%1").arg(i));
    makeWindow();
    window->show();
    window->connectToDevices();
    const auto viewOf = [this](const std::shared_ptr<KXSimulatedDevice> &device) {
        for (KXDeviceDisplayWidget *view : window->canvas()->deviceWidgets()) {
            if (view->isDeviceOpen() && view->currentController()->serialNumber() == device->model().serialNumber)
                return view;
        }
        return static_cast<KXDeviceDisplayWidget *>(nullptr);
    };
    TestEnvironment::processEventsUntil(
        [&] { return std::all_of(devices.cbegin(), devices.cend(), [&](const auto &device) { return viewOf(device); }); },
        kWaitMs * 3);
    QTreeWidgetItem *row = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return (row = actionListRow(kOpen)); }, kWaitMs));
    // A program that is no screen saver says the screen saver is active: the big-screen pads,
    // which drop their events while the screen is locked, still run their keys.
    ASSERT_TRUE(sayScreenSaverActiveFromAnotherProgram());

    for (int i = 0; i < models.size(); ++i) {
        const QString model = models.at(i);
        SCOPED_TRACE(model.toStdString());
        const std::shared_ptr<KXSimulatedDevice> &device = devices.at(i);
        KXDeviceDisplayWidget *view = viewOf(device);
        if (!view)
            continue; // a model the window tells about instead of showing it
        // The key the device's first key press reaches, when the view has one of its own:
        // where a knob or strip item shares the location, the press is that control's.
        const int location = Utilities::mapToDeviceLocation(model, 0);
        QList<KXActionCanvasLabel *> atLocation;
        for (KXActionCanvasLabel *candidate : view->allKeyLabels()) {
            if (candidate->getLocation() == location)
                atLocation << candidate;
        }
        if (atLocation.size() != 1 || atLocation.first()->getController() != QLatin1String("Keypad"))
            continue;
        KXActionCanvasLabel *key = atLocation.first();
        tried << model;

        const std::unique_ptr<QMimeData> payload(KXActionTreeWidget::createActionDragPayload(row));
        ASSERT_TRUE(KeyTest::dragAndDrop(key, payload.get()));
        QCoreApplication::processEvents();
        ASSERT_EQ(key->getActionData().UUID, kOpen);
        // The user clicks the key: the inspector shows its action.
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        TestEnvironment::processEventsUntil([&] { return openPathField() != nullptr; }, 2000);
        // Its own icon, not the picture of a missing plug-in, and its own category.
        EXPECT_GT(colouredShare(key->getThisImage(false)), 0.1);
        EXPECT_LT(colouredShare(key->getPluginRemovedImage()), 0.01);
        const QStringList texts = inspectorTexts();
        EXPECT_TRUE(std::none_of(texts.cbegin(), texts.cend(), [&](const QString &text) { return text.startsWith(custom); }))
            << texts.join(QStringLiteral(" | ")).toStdString();

        // The user pastes the program's path into the App/File field.
        const QString marker = QDir::tempPath() + QStringLiteral("/ran-%1.txt").arg(i);
        const QString program = QDir::tempPath() + QStringLiteral("/runme-%1.sh").arg(i);
        TestEnvironment::writeFile(program, QStringLiteral("#!/bin/sh\necho ran >> '%1'\n").arg(marker).toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        KXDropTextEdit *field = openPathField();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setPlainText(program);
        ASSERT_EQ(key->getOpenActionUrl(), program);

        // One press of that key on the device starts the program once.
        int code = 1;
        while (code < 256 && Utilities::mapToSoftwareLocation(model, code) != location)
            ++code;
        ASSERT_LT(code, 256);
        device->injectKeyEvent(code, 1);
        device->injectKeyEvent(code, 0);
        // A loaded machine may take a while to start it (a hundred and seventy pads are open).
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return linesOf(marker) >= 1; }, kWaitMs * 3));
        QTest::qWait(100); // a second start would follow the release at once
        EXPECT_EQ(linesOf(marker), 1);
    }
    // The pads whose built-in actions were dead, beside the one they now match.
    for (const char *model : {"Tazmer", "Trevix[Mundrik]", "DunvelV3", "KeldrunDevice", "Orvo-Hadrix-Dialpod", "Grelp", "ElbrinE",
                              "QARNElbrin"})
        EXPECT_TRUE(tried.contains(QLatin1String(model))) << model << " in " << tried.join(' ').toStdString();
}

#include "builtinactionsbymodel_test.moc"
