// The real program on the test's X server, switched by the user through every language its
// edition offers: the settings window's language box is clicked open and the language clicked,
// the notice that follows is answered with its OK, and the program comes back in that language.
// What it shows is read as a screen reader reads it (its accessibility tree): the main window's,
// the settings window's and the notice's texts are that language's, Qt's OK button too.
#include "../runningtrevix.h"
#include "accessibletree.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "common/editionlanguageorder.h"
#include "common/languageutilities.h"
#include "desktoptestsupport.h"
#include "edition/kxcoreconfiguration.h"
#include "qstringprinter.h"

#include <QLibraryInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using AccessibleTree::Node;

namespace {

// Clicks the middle of a node on the test's X server, as the user clicks it.
bool click(const Node &node)
{
    if (node.extents.isEmpty())
        return false;
    const QPoint at = node.extents.center();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    return xdotool.waitForFinished(20000) && xdotool.exitCode() == 0;
}

QString text(const char *key, const QString &code)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString(), code);
}

// Qt's own label of a message box's OK button in the language (Qt names Portuguese and
// Traditional Chinese by their regions).
QString qtOk(const QString &code)
{
    if (code == QLatin1String("en"))
        return QStringLiteral("OK");
    const QString name = code == QLatin1String("pt")      ? QStringLiteral("pt_BR")
                         : code == QLatin1String("zh_HK") ? QStringLiteral("zh_TW")
                                                          : code;
    QTranslator qt;
    if (!qt.load(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return QStringLiteral("(no Qt translation for %1)").arg(code);
    return QString(qt.translate("QPlatformTheme", "OK")).remove(QLatin1Char('&'));
}

bool isRunning(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

// Clicks the node the finder finds once it stays where it is (a window just shown may still be
// placed and laid out), as a user clicks what has come to rest.
bool clickWhenStill(const std::function<Node()> &finder)
{
    Node still;
    const bool found = QTest::qWaitFor(
        [&] {
            const Node before = finder();
            QTest::qWait(300);
            still = finder();
            return !still.role.isEmpty() && !still.extents.isEmpty() && still.extents == before.extents;
        },
        20000);
    return found && click(still);
}

} // namespace

TEST(LanguageSwitchInTheProgram, TheLanguageBoxSwitchesToEachLanguageAndTheProgramComesBackInIt)
{
    REQUIRE_X_DISPLAY();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/packages.txt)";
    AccessibleTree::Bus bus;
    ASSERT_TRUE(bus.isConnected()) << "no dbus-daemon for the accessibility bus";
    ASSERT_FALSE(PrivateSessionBus::address().isEmpty());
    ASSERT_TRUE(bus.serveOn(PrivateSessionBus::address()));

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QList<EditionLanguageOrder::Entry> languages = EditionLanguageOrder::entries(edition);
    const int english = EditionLanguageOrder::indexOf(edition, QStringLiteral("en"));
    ASSERT_GE(english, 0);
    // Every language of the list, English last: a user who starts in English and tries them all.
    QList<int> order;
    for (int i = 0; i < languages.size(); ++i) {
        if (i != english)
            order << i;
    }
    order << english;
    LanguageUtilities::instance()->initLanguage(edition);

    KXUserInfoAndDeviceInfoUpload::setConsent(false); // the first start's question was answered
    Utilities::saveLanguage(english);
    QProcessEnvironment environment = bus.environmentFor(trevixEnvironment());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    RunningTrevix first({QStringLiteral("--simulate-device"), QStringLiteral("Tazmer")}, environment);
    ASSERT_TRUE(first.waitUntilRunning()) << logText().toStdString();
    qint64 pid = first.pid();
    // The name the program publishes itself under (its splash screen, a program of its own,
    // publishes under another).
    QString applicationName;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString service = bus.serviceOf(pid);
            applicationName = service.isEmpty() ? QString() : bus.applicationName(service);
            return !applicationName.isEmpty();
        },
        60000));
    // The restarted programs are no children of this test: the last one is ended here.
    const auto endLast = qScopeGuard([&pid] {
        if (isRunning(pid)) {
            ::kill(pid_t(pid), SIGTERM);
            if (!QTest::qWaitFor([&pid] { return !isRunning(pid); }, 20000))
                ::kill(pid_t(pid), SIGKILL);
        }
    });

    QString code = QStringLiteral("en");
    int index = english;
    QList<qint64> earlier;
    for (int step = 0; step <= order.size(); ++step) {
        SCOPED_TRACE(code.toStdString());
        // The main window, in the language, once it shows the pad (its title says it is
        // connected): the window grows to the pad's view then.
        QString service;
        QList<Node> shown;
        const auto mainWindowReady = [&] {
            service = bus.serviceOf(pid);
            shown = service.isEmpty() ? QList<Node>() : bus.showing(service);
            const QString connected = QStringLiteral(" - ") + text("DeviceConnected", code);
            return AccessibleTree::names(shown).contains(text("SelectActionTips", code))
                && !AccessibleTree::find(shown, [&](const Node &node) { return node.name.endsWith(connected); }).role.isEmpty()
                && !AccessibleTree::find(shown, [&](const Node &node) {
                        return node.role == QLatin1String("push button") && node.description == text("Setting", code);
                    }).role.isEmpty();
        };
        ASSERT_TRUE(QTest::qWaitFor(mainWindowReady, 60000))
            << "the main window in " << code.toStdString() << ":\n"
            << AccessibleTree::names(shown).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(AccessibleTree::names(shown).contains(text("Device", code)));
        EXPECT_EQ(QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).value("TrevixLanguage/language").toInt(),
                  index);
        if (step == order.size())
            break;

        // The settings window, opened from the tool bar.
        ASSERT_TRUE(clickWhenStill([&] {
            return AccessibleTree::find(bus.showing(service), [&](const Node &node) {
                return node.role == QLatin1String("push button") && node.description == text("Setting", code);
            });
        }));
        Node languageBox;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown = bus.showing(service);
                languageBox = AccessibleTree::find(shown, [](const Node &node) { return node.role == QLatin1String("combo box"); });
                return !languageBox.role.isEmpty() && AccessibleTree::names(shown).contains(text("Language_", code));
            },
            20000))
            << AccessibleTree::names(shown).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(languageBox.name, languages.at(index).nativeName);
        EXPECT_TRUE(AccessibleTree::names(shown).contains(text("General", code)));
        EXPECT_TRUE(AccessibleTree::names(shown).contains(text("ResetData", code)));

        // The next language, chosen in the box's list.
        const int next = order.at(step);
        ASSERT_TRUE(clickWhenStill([&] {
            return AccessibleTree::find(bus.showing(service), [](const Node &node) { return node.role == QLatin1String("combo box"); });
        }));
        Node entry;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown = bus.showing(service);
                entry = AccessibleTree::find(shown, [&](const Node &node) {
                    return node.role == QLatin1String("list item") && node.name == languages.at(next).nativeName;
                });
                return !entry.role.isEmpty();
            },
            20000))
            << AccessibleTree::names(shown).join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(click(entry));

        // The notice, in the language still in use, answered with its OK.
        const QString notice = text("SwitchLanguageToolTips", code).arg(languages.at(next).nativeName);
        Node ok;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown = bus.showing(service);
                ok = AccessibleTree::find(shown, [&](const Node &node) {
                    return node.role == QLatin1String("push button") && QString(node.name).remove(QLatin1Char('&')) == qtOk(code);
                });
                return AccessibleTree::names(shown).contains(notice) && !ok.role.isEmpty();
            },
            20000))
            << "looked for \"" << notice.toStdString() << "\" and \"" << qtOk(code).toStdString() << "\" in:\n"
            << AccessibleTree::names(shown).join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(click(ok));

        // The program ends and starts again.
        earlier << pid;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isRunning(earlier.last()); }, 30000)) << "the program did not end";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (qint64 program : bus.programs(applicationName)) {
                    if (!earlier.contains(program) && isRunning(program)) {
                        pid = program;
                        return true;
                    }
                }
                return false;
            },
            60000))
            << "no program came back";
        index = next;
        code = languages.at(next).code;
    }
}
