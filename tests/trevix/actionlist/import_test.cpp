// Importing real plug-in and theme archives.
#include <QSignalSpy>

#include "actionlisttestsupport.h"
#include "scenetestsupport.h"

#include "kxlibrary/zipmanager.h"
#include "zipbomb.h"

#include <QDirIterator>

namespace {

// Packs small plug-in and theme folders into real archives, imports them through the action list
// and checks the files on disk and the rows in the tree. An import runs on after the call that
// starts it, so a test has to process events until the unpacker is gone before it looks at any
// result. Each test calls build() first, as the fixture makes no list by itself. Version numbers
// and action ids differ between packages, which tells whose files and rows are in place.
class ActionListImport : public ActionListTest
{
protected:
    static QString root() { return Utilities::getTrevixPluginsPath(); }

    // Packs the folders (name -> manifest) of a package into an archive named `fileName`.
    static QString makePackage(const QString &fileName, const QList<QPair<QString, QJsonObject>> &folders)
    {
        // The staging folder is named after the archive, as in pkg-imp.doVideva, so packages with
        // different names don't mix. It is emptied first, since a folder left from an earlier
        // package of the same name would be packed as well.
        const QString staging = TestEnvironment::currentHome() + "/pkg-" + fileName;
        QDir(staging).removeRecursively();
        for (const auto &folder : folders)
            TestEnvironment::writeFile(staging + "/" + folder.first + "/manifest.json", QJsonDocument(folder.second).toJson());
        const QString archive = TestEnvironment::currentHome() + "/" + fileName;
        ZipManager packer(ZipManager::ZipLibrary);
        bool done = false;
        // Both signals are connected before package() is called, so neither can be missed. An
        // error sets the flag too, which ends the wait below at once and not by running out of
        // time. The packer is a local object and has to live until that wait is over.
        QObject::connect(&packer, &ZipManager::packageFinish, [&] { done = true; });
        QObject::connect(&packer, &ZipManager::packageError, [&] { done = true; });
        packer.package(archive, staging, true, QString(), -1);
        EXPECT_TRUE(SceneTest::processEventsUntil([&] { return done; }));
        return archive;
    }

    // The fixed category puts the action under group("Imported") whatever the version. The action
    // id can be chosen per package, so the rows show which version the list was built from, apart
    // from the manifest on disk.
    static QJsonObject manifest(const QString &version, const QString &actionId = "imp.one")
    {
        return {{"Name", "Imported"}, {"Version", version}, {"Category", "Imported"},
                {"Actions", QJsonArray{action(actionId, "One")}}};
    }

    // Runs the import to its end: the unpacker is a child of the list until it finishes.
    bool importAndWait(const QString &archive)
    {
        // False means that the file was turned down before unpacking began. True means only that
        // unpacking has ended, not that something was installed: a package with two plug-ins also
        // gives true and installs neither.
        if (!list->importThirdPartyPlugins(archive))
            return false;
        return SceneTest::processEventsUntil([&] { return list->findChildren<ZipManager *>().isEmpty(); });
    }

    static QString installedVersion()
    {
        // The manifest is read from the installed folder on each call, so the answer comes from
        // the disk and doesn't depend on the rows of the list.
        return Utilities::getManifestJsonData(root() + "/com.example.imp.doVideva").value("Version").toString();
    }
};

} // namespace

TEST_F(ActionListImport, VersionsDecideWhetherAPackageReplacesTheInstalledOne)
{
    build();
    // The spy has to exist before the first import, or it would miss the signal whose folder name
    // is checked below.
    QSignalSpy installed(list.get(), &KXActionTreeWidget::sigInstallPlugin);
    const QString first = makePackage("imp.doVideva", {{"com.example.imp.doVideva", manifest("1.1.9")}});
    ASSERT_TRUE(importAndWait(first));
    EXPECT_EQ(installedVersion(), "1.1.9");
    ASSERT_EQ(installed.count(), 1);
    EXPECT_EQ(installed.at(0).at(0).toString(), "com.example.imp.doVideva");
    ASSERT_TRUE(group("Imported")) << "appears without a restart";
    EXPECT_FALSE(QFileInfo::exists(root() + "/tmp/com.example.imp.doVideva"));

    // The suffix in capitals must be accepted like the usual one. The package brings a new action
    // id too, so a leftover imp.one row would show that the old version's rows had stayed.
    const QString newer = makePackage("imp2.DOVIDEVA", {{"com.example.imp.doVideva", manifest("1.2.0", "imp.two")}});
    ASSERT_TRUE(importAndWait(newer));
    EXPECT_EQ(installedVersion(), "1.2.0");
    EXPECT_EQ(childIds(group("Imported")), QStringList{"imp.two"}) << "the old rows went with the old version";
    EXPECT_EQ(list->topLevelItemCount(), topTexts().size());

    // An equal and a lower version: both imports start and run to their end, yet 1.2.0 stays. The
    // third suffix, polvekPlugin, is accepted as well, so it is the version that decides here.
    for (const QString &version : {QStringLiteral("1.2.0"), QStringLiteral("1.1.0")}) {
        const QString older = makePackage("old" + version + ".polvekPlugin", {{"com.example.imp.doVideva", manifest(version, "imp.old")}});
        ASSERT_TRUE(importAndWait(older));
        EXPECT_EQ(installedVersion(), "1.2.0") << version.toStdString();
    }
    // The packages passed over above must not block a later one: 1.3.0 is higher than the
    // installed 1.2.0 and replaces it, rows included.
    const QString higher = makePackage("imp3.doVideva", {{"com.example.imp.doVideva", manifest("1.3.0", "imp.three")}});
    ASSERT_TRUE(importAndWait(higher));
    EXPECT_EQ(installedVersion(), "1.3.0");
    EXPECT_EQ(childIds(group("Imported")), QStringList{"imp.three"});
}

TEST_F(ActionListImport, RefusedFilesAndPackagesAndAFailedCopy)
{
    build();
    EXPECT_FALSE(list->importThirdPartyPlugins(QString()));
    EXPECT_FALSE(list->importThirdPartyPlugins(TestEnvironment::currentHome() + "/missing.doVideva"));
    // The archive is real and its content would do for an import, so only the suffix of its name
    // can be the reason for the refusal.
    const QString wrongCase = makePackage("x.gravosdeckplugin", {{"com.example.imp.doVideva", manifest("1.0")}});
    EXPECT_FALSE(list->importThirdPartyPlugins(wrongCase));

    // These two packages are accepted as files and fail on their content: one holds two plug-in
    // folders, the other a folder without the plug-in suffix. The imports therefore start, and the
    // outcome is seen only in what is left on disk.
    const QString two = makePackage("two.doVideva", {{"com.example.a.doVideva", manifest("1.0")},
                                                     {"com.example.b.doVideva", manifest("1.0")}});
    ASSERT_TRUE(importAndWait(two));
    const QString none = makePackage("none.doVideva", {{"notaplugin", manifest("1.0")}});
    ASSERT_TRUE(importAndWait(none));
    EXPECT_FALSE(QFileInfo::exists(root() + "/com.example.a.doVideva"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/tmp")) << "no temporary folder is left";

    ASSERT_TRUE(importAndWait(makePackage("imp.doVideva", {{"com.example.imp.doVideva", manifest("1.0.0")}})));
    // The failing copier is set after 1.0.0 went in through the normal one. Version 2.0.0 would
    // win the comparison, so if 1.0.0 is still there with its imp.one row, the failed copy is the
    // cause.
    list->setImportCopier([](const QString &, const QString &) { return false; });
    ASSERT_TRUE(importAndWait(makePackage("imp2.doVideva", {{"com.example.imp.doVideva", manifest("2.0.0", "imp.two")}})));
    EXPECT_EQ(installedVersion(), "1.0.0") << "a failed copy keeps the installed plug-in";
    EXPECT_EQ(childIds(group("Imported")), QStringList{"imp.one"});
}

TEST_F(ActionListImport, ThemesReplaceTheirNamesakeAndRemoveOnlyTheOpenedFile)
{
    build();
    const QJsonObject theme{{"Name", "Dusk"}, {"Version", "1"}};
    const QString archive = makePackage("dusk.KXTHEME", {{"dusk", theme}});
    const QString themes = Utilities::getAppDataLocation() + "/Theme";
    ASSERT_TRUE(list->importThemePlugins(archive, false));
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return list->findChildren<ZipManager *>().isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(themes + "/dusk/manifest.json"));

    // The folder inside is again "dusk", so this package meets the installed theme. Its version 0
    // is lower than the installed 1 and would be passed over under the rule for plug-ins.
    const QString again = makePackage("dusk2.kxtheme", {{"dusk", QJsonObject{{"Name", "Dusk"}, {"Version", "0"}}}});
    TestEnvironment::writeFile(TestEnvironment::currentHome() + "/neighbour.txt", "stays");
    // The second argument asks for the opened archive to be removed after the import. The text
    // file beside it shows that the rest of the folder is left alone.
    ASSERT_TRUE(list->importThemePlugins(again, true));
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return list->findChildren<ZipManager *>().isEmpty(); }));
    EXPECT_EQ(Utilities::getManifestJsonData(themes + "/dusk").value("Version").toString(), "0") << "no version compare";
    EXPECT_FALSE(QFileInfo::exists(again));
    EXPECT_TRUE(QFileInfo::exists(TestEnvironment::currentHome() + "/neighbour.txt"));
    int duskRows = 0;
    // Each comparison adds 0 or 1. A theme may have no row at all, but importing it twice must not
    // give it two.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        duskRows += list->topLevelItem(i)->data(0, PluginFolderRole).toString() == "dusk";
    EXPECT_LE(duskRows, 1);
}

// Plug-in and theme packages of about 2 MB that unpack to 2 GiB, with honest or lying
// headers: refused like a scene archive (while unpacking, when the headers lie), and a
// refused package leaves nothing behind: no copy of it, no unpacked files, nothing installed.
TEST_F(ActionListImport, PackageBombsAreRefusedAndLeaveNothingBehind)
{
    build();
    const QString themes = Utilities::getAppDataLocation() + "/Theme";
    // Lists the full paths below both install folders, hidden and system entries included, so that
    // a leftover temporary folder is seen too. QDirIterator promises no order, hence the sort:
    // without it two equal states could compare as different.
    const auto everything = [&] {
        QStringList found;
        for (const QString &folder : {root(), themes}) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
        }
        found.sort();
        return found;
    };
    // Both folders are made before the first snapshot, so the comparison starts from folders that
    // exist and an import that creates them changes nothing in the listing.
    QDir().mkpath(root());
    QDir().mkpath(themes);
    const QStringList original = everything();
    QSignalSpy installed(list.get(), &KXActionTreeWidget::sigInstallPlugin);
    const QByteArray pluginManifest = QJsonDocument(manifest("1.0.0")).toJson();
    int round = 0;
    for (const bool theme : {false, true}) {
        // The first size is the true one, 2147483648 bytes, which fits quint32 but not a signed
        // 32-bit int; hence the unsigned factor. The second declares 1048576 bytes for the same
        // content, so the header alone can't give it away and the limit has to act during
        // unpacking.
        for (const quint32 declared : {quint32(2048u * 1024 * 1024), quint32(1024 * 1024)}) {
            SCOPED_TRACE(std::string(theme ? "theme " : "plug-in ") + std::to_string(declared));
            const QString archive = TestEnvironment::currentHome()
                + QStringLiteral("/bomb%1.%2").arg(round++).arg(theme ? "kxtheme" : "doVideva");
            // The manifest in the archive is a valid one, so the package can't be refused for
            // lacking it. The counter gives the four archives names of their own, bomb0 to bomb3.
            ASSERT_TRUE(RawZip::writeZeroBomb(archive, "com.example.bomb.doVideva/manifest.json", pluginManifest,
                                              "com.example.bomb.doVideva/zeros.bin", 2048, declared));
            EXPECT_LT(QFileInfo(archive).size(), 2500000);
            // The import call itself returns true even for these packages, as the refusal comes
            // later. The folders may be compared only after the unpacker is gone, or files still
            // to be cleared away would be counted.
            ASSERT_TRUE(theme ? list->importThemePlugins(archive, false) : list->importThirdPartyPlugins(archive));
            ASSERT_TRUE(SceneTest::processEventsUntil([&] { return list->findChildren<ZipManager *>().isEmpty(); }));
            EXPECT_EQ(everything(), original) << "no package copy, no unpacked files, nothing installed";
            EXPECT_TRUE(QFileInfo::exists(archive)) << "the user's own file stays";
        }
    }
    // The spy was set before the loop, so the zero covers all four rounds.
    EXPECT_EQ(installed.count(), 0);

    // A good package afterwards still installs.
    ASSERT_TRUE(importAndWait(makePackage("imp.doVideva", {{"com.example.imp.doVideva", manifest("1.0.0")}})));
    EXPECT_EQ(installedVersion(), "1.0.0");
}
