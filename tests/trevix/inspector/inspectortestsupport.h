/*
 * Gives the inspector tests a fixture with one property inspector panel, an installed plug-in and
 * the keys that the panel shows. SetUp isolates the test, registers the plug-in's actions, loads
 * the language tables and only then builds the panel. A test makes keys through makeKey and hands
 * them to the panel as raw pointers, while the fixture keeps ownership. TearDown releases the keys
 * first, then the panel, then the plugin manager.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/inspectordispatch.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"
#include "testenvironment.h"

// A panel over an installed plug-in that lists every built-in action and one action with
// a page of its own, and keys to show in it.
class InspectorTest : public ::testing::Test
{
protected:
    static inline const QString kPageAction = QStringLiteral("com.example.inspected.action");

    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        KXPluginManager::allowNewInstance();
        QJsonArray actions;
        // The name is the part of the id after its last dot, so "com.example.inspected.action"
        // would give "action".
        for (const QString &id : InspectorDispatch::builtInActionIds())
            actions.append(QJsonObject{{"UUID", id}, {"Name", id.section('.', -1)}});
        actions.append(QJsonObject{{"UUID", kPageAction}, {"Name", "Inspected"}, {"PropertyInspectorPath", "pi.html"}});
        builtIns = installPlugin("com.example.builtins.doVideva", QJsonObject{{"Name", "Built-ins"}, {"Actions", actions}});
        // The program loads the language tables before it builds any window.
        LanguageUtilities::instance()->initLanguage(QString());
        panel = std::make_unique<KXPropertyInspectorWidget>();
        panel->resize(560, 400);
    }

    void TearDown() override
    {
        // The keys go while the panel still exists, so the panel may be left showing a key that is
        // destroyed under it.
        keys.clear();
        panel.reset();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
        QCoreApplication::processEvents();
    }

    // The same manifest goes to disk and to the manager, so both describe one plug-in. Returns the
    // folder as an absolute path.
    QString installPlugin(const QString &folderName, const QJsonObject &manifest)
    {
        const QString folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + folderName;
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        KXPluginManager::instance()->registerManifest(folder, manifest);
        return QDir(folder).absolutePath();
    }

    // The returned pointer stays valid until TearDown clears the list, since growing the vector
    // moves the owning pointers and not the keys. Keys made here all share the ActionID "A-1", so
    // anything stored per ActionID is common to them.
    KXActionCanvasLabel *makeKey(const QString &actionUUID, const QJsonObject &settings = {},
                                 const QString &controller = QStringLiteral("Keypad"))
    {
        auto key = std::make_unique<KXActionCanvasLabel>();
        key->setController(controller);
        ActionData action;
        action.UUID = actionUUID;
        action.Name = QStringLiteral("Record name");
        action.ActionID = QStringLiteral("A-1");
        action.coordinates = QStringLiteral("1,0");
        action.Settings = settings;
        action.States = QJsonArray{QJsonObject{{"Title", "First"}}, QJsonObject{{"Title", "Second"}}};
        action.Controller = controller;
        key->setActionData(action);
        keys.push_back(std::move(key));
        return keys.back().get();
    }

    QString builtIns;
    std::unique_ptr<KXPropertyInspectorWidget> panel;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> keys;
};
