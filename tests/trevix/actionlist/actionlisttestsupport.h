/*
 * Builds a real action list for tests from plug-in folders, themes and an edition file, and finds
 * rows in the result. A test first writes its manifests with the static helpers, then calls
 * build(), then looks up groups and actions by display text or UUID through the item data roles.
 * The lookups read the list without a null check, so build() must come before them. The managers
 * behind the list are process-wide, so each test sets them up anew and releases them at its end.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>
#include <memory>

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "testenvironment.h"

using namespace ActionListRoles;

// A list built from the real built-in plug-in folders of the source tree, the plug-ins and
// themes a test writes into the data location, and an edition file when a test asks for one.
class ActionListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KXPluginManager::allowNewInstance();
        manager = KXPluginManager::instance();
        manager->setPrivatePluginsPath(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/"));
        // /bin/true exits at once with success, so no plug-in script runs when the manager starts
        // this program in place of Node.
        manager->setNodeProgram(QStringLiteral("/bin/true"));
        KXPluginServer::setInstancePort(0);
        KXPluginServer::instance();
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    // The list goes before the panel it was given a pointer to, and both go before the managers
    // are released.
    void TearDown() override
    {
        list.reset();
        panel.reset();
        KXActionStateDatabaseManager::releaseInstance();
        KXPluginServer::release();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        KXActionTreeWidget::setPluginEnabledCheck({});
    }

    // For "X" the file holds SoftwareUUID "X" and, under Software, an entry "X" with the category.
    // TearDown clears the path again, so the edition lasts for one test.
    static void useEdition(const QString &softwareUuid, const QString &category = QStringLiteral("Trevix"))
    {
        const QString path = TestEnvironment::currentHome() + QStringLiteral("/edition.json");
        TestEnvironment::writeFile(
            path, QJsonDocument(QJsonObject{{"SoftwareUUID", softwareUuid},
                                            {"Software", QJsonObject{{softwareUuid, QJsonObject{{"Category", category}}}}}})
                      .toJson());
        KXCoreConfiguration::setCoreConfigurationFilePath(path);
    }

    // Entries in extra are inserted last and replace defaults with the same key: passing {"Name",
    // "B"} overrides the name argument. The default States array holds one empty state.
    static QJsonObject action(const QString &uuid, const QString &name, const QJsonObject &extra = {})
    {
        QJsonObject entry{{"UUID", uuid}, {"Name", name}, {"States", QJsonArray{QJsonObject{}}}, {"Icon", "a.png"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            entry.insert(it.key(), it.value());
        return entry;
    }

    // Writes only the manifest; an icon or script it names does not exist unless the test adds it
    // to the returned folder. As in action(), extra can replace a default such as Version.
    static QString installPlugin(const QString &folderName, const QJsonArray &actions, const QJsonObject &extra = {})
    {
        QJsonObject manifest{{"Name", folderName}, {"Version", "1.0"}, {"Actions", actions}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            manifest.insert(it.key(), it.value());
        const QString folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + folderName;
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        return folder;
    }

    static QString installTheme(const QString &folderName, const QJsonObject &manifest)
    {
        const QString folder = KXPluginManager::themePluginsPath() + QLatin1Char('/') + folderName;
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        return folder;
    }

    // The old list is destroyed before its panel is replaced. The fixture owns the result, and a
    // second call invalidates the pointer and any rows taken from the first.
    KXActionTreeWidget *build()
    {
        list.reset();
        panel = std::make_unique<KXSearchWidget>(nullptr, true);
        list = std::make_unique<KXActionTreeWidget>(nullptr, panel.get());
        return list.get();
    }

    // Returns the first top-level row with exactly this text, or null.
    QTreeWidgetItem *group(const QString &text) const
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->data(0, DisplayTextRole).toString() == text)
                return list->topLevelItem(i);
        }
        return nullptr;
    }

    // A null row gives an empty list, so the result of group() can be passed unchecked. A child
    // without a UUID still adds an empty string, which keeps the number of rows visible.
    static QStringList childIds(const QTreeWidgetItem *row, bool visibleOnly = false)
    {
        QStringList ids;
        for (int i = 0; row && i < row->childCount(); ++i) {
            if (visibleOnly && row->child(i)->isHidden())
                continue;
            ids << row->child(i)->data(0, ActionEntryRole).toJsonObject().value("UUID").toString();
        }
        return ids;
    }

    QStringList topTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->data(0, DisplayTextRole).toString();
        return texts;
    }

    // Searches only the direct children of the groups, hidden rows included. If a UUID stands in
    // several groups, the first one in list order is returned.
    QTreeWidgetItem *actionRow(const QString &uuid) const
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *g = list->topLevelItem(i);
            for (int j = 0; j < g->childCount(); ++j) {
                if (g->child(j)->data(0, ActionEntryRole).toJsonObject().value("UUID").toString() == uuid)
                    return g->child(j);
            }
        }
        return nullptr;
    }

    KXPluginManager *manager = nullptr;
    // Declared before the list so that the list, which holds a pointer to it, is destroyed first.
    std::unique_ptr<KXSearchWidget> panel;
    std::unique_ptr<KXActionTreeWidget> list;
};
