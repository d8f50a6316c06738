// The built-in plug-in folders shipped in the source tree: what the list and the catalogue
// rely on of them.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include "actionlist/builtinactioncatalogue.h"
#include "pluginmanager/kxpluginmanager.h"
#include "testenvironment.h"

namespace {

// Text that does not parse, or whose top level is an array, ends as an empty object. The checks
// then fail on empty values and name the folder, instead of stopping the run.
QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(TestEnvironment::readFile(path)).object();
}

TEST(BuiltinPlugins, TheThirtyOneFoldersDeclareEveryCatalogueTypeOnceWithTextsAndIcons)
{
    const QDir root(TestEnvironment::sourceDir() + "/trevix/resources/plugins");
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as sets because the order of the folders does not matter. begin() and end() come
    // from two separate calls, so acceptedPrivatePluginNames must hand out the same list both
    // times.
    EXPECT_EQ(QSet<QString>(folders.begin(), folders.end()),
              QSet<QString>(KXPluginManager::acceptedPrivatePluginNames().begin(),
                            KXPluginManager::acceptedPrivatePluginNames().end()));
    // Collects ids over all folders with repeats kept, so the later size check finds an id
    // declared twice in one folder as well as one shared by two.
    QStringList declared;
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString path = root.filePath(folder);
        const QJsonObject manifest = readJson(path + "/manifest.json");
        // Comparing with a JSON true is stricter than toBool(): a missing key or the string "true"
        // fails.
        EXPECT_EQ(manifest.value("PrivateAPI"), QJsonValue(true));
        const QJsonObject english = readJson(path + "/en.json");
        const QJsonObject chinese = readJson(path + "/zh_CN.json");
        for (const QJsonValue &value : manifest.value("Actions").toArray()) {
            const QJsonObject action = value.toObject();
            const QString id = action.value("UUID").toString();
            declared << id;
            EXPECT_FALSE(action.value("Name").toString().isEmpty()) << id.toStdString();
            EXPECT_FALSE(action.value("States").toArray().isEmpty()) << id.toStdString();
            EXPECT_FALSE(action.value("Controllers").toArray().isEmpty()) << id.toStdString();
            // With no Icon the path ends in "/" and names the folder itself, which exists;
            // isFile() still rejects it.
            EXPECT_TRUE(QFileInfo(path + "/" + action.value("Icon").toString()).isFile()) << id.toStdString();
            EXPECT_FALSE(english.value(id).toObject().value("Name").toString().isEmpty()) << id.toStdString();
            EXPECT_FALSE(chinese.value(id).toObject().value("Name").toString().isEmpty()) << id.toStdString();
        }
    }
    EXPECT_EQ(declared.size(), QSet<QString>(declared.begin(), declared.end()).size()) << "each type id once";
    QStringList listed;
    // Skipped ids are declared by the folders but get no row, so they are left out first. The set
    // comparison then works both ways: it finds a declared id the catalogue does not know, and a
    // known id that no folder declares.
    for (const QString &id : declared) {
        if (!BuiltinActionCatalogue::isSkipped(id))
            listed << id;
    }
    const QStringList known = BuiltinActionCatalogue::knownTypeIds();
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(known.begin(), known.end()));
    const QJsonObject monitor = readJson(root.filePath("com.quenby.trevix.system.monitor.doVideva/manifest.json"));
    EXPECT_EQ(monitor.value("CodePath").toString(), "plugin.js");
}

} // namespace
