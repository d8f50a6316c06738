// The question a plug-in with scenes asks, on a desktop-sized screen of the X server: its text
// shows whole (it wraps inside the box) rather than being cut off
// at the right where the line is longer than the message's minimum width.
#include "mainwindowfixture.h"

#include "common/languageutilities.h"
#include "desktoptestsupport.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/archiveengine.h"
#include "messagefits.h"

#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

TEST_F(MainWindowTest, APluginsSceneQuestionShowsItsWholeTextOnADesktopScreen)
{
    REQUIRE_X_DISPLAY();
    // The box wraps long lines by itself below this width only.
    ASSERT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1000);
    // In English, whose line is the longest.
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString language = texts->getLanguageString();
    texts->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    texts->setLanguageString(QStringLiteral("en"));
    const auto restore = qScopeGuard([texts, language] { texts->setLanguageString(language); });
    makeWindow();
    window->show();
    const int family = int(DeviceDatasheet::getOriginType(QStringLiteral("Tazmer")));
    KXCoreConfiguration::updateDisplayDeviceList("Tazmer", "SER-Q");
    const QString plugins = Utilities::getTrevixPluginsPath();
    // A real scene archive: what cannot be installed is not offered.
    QTemporaryDir source;
    TestEnvironment::writeFile(source.path() + "/manifest.json",
                               R"({"Name":"Studio","DeviceUUID":"Tazmer","Version":"1.0","Actions":{}})");
    ArchiveEngine::PackRequest pack;
    pack.archivePath = plugins + "/com.example.studio.doVideva/Studio.trevixProfile";
    pack.folderPath = source.path();
    QDir().mkpath(plugins + "/com.example.studio.doVideva");
    ASSERT_TRUE(ArchiveEngine::pack(pack, {}).ok);
    TestEnvironment::writeFile(
        plugins + "/com.example.studio.doVideva/manifest.json",
        QJsonDocument(QJsonObject{{"UUID", "com.example.studio"},
                                  {"Name", "Studio Tools"},
                                  {"Profiles", QJsonArray{QJsonObject{{"Name", "Studio"}, {"DeviceType", family}}}}})
            .toJson());
    window->setPluginProfileImporter([](const Trevix::PluginProfileImport &) {});

    // The user reads the question, then cancels it.
    bool asked = false;
    bool whole = false;
    int width = 0;
    int ticks = 0;
    QTimer reader;
    reader.setInterval(20);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || asked)
            return;
        EXPECT_NE(box->findChild<QPushButton *>("pluginProfileInstallButton"), nullptr) << "the question offers the scene";
        whole = messageFits(box);
        width = box->width();
        if (!whole && ++ticks < 100)
            return;
        asked = true;
        box->reject();
    });
    reader.start();
    emit window->actionList()->sigInstallPlugin("com.example.studio.doVideva", plugins);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(whole) << "the text is cut off: " << width;
}
