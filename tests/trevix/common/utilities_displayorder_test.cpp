/*
 * Exercises the stored display order of profiles, which is kept in the cache database with one
 * table per device model. Lists are written, read back and edited through the Utilities calls,
 * while a separate connection looks at the table names. The tests also cover names full of SQL
 * syntax, a database file that cannot be read, and inserts from several threads.
 */
#include "common/datacachedatabase.h"
#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Opens its own cache object for each call, so it reports what is really stored at that moment.
QStringList tables()
{
    DataCacheDatabase cache;
    return cache.database().tables();
}

} // namespace

TEST(UtilitiesDisplayOrder, EmptyTableIsFilledFromTheGivenList)
{
    // Deliberately not in alphabetical order, so a result sorted by name would fail.
    const QList<QString> given{QStringLiteral("b.riDuzoziv"), QStringLiteral("a.riDuzoziv")};
    EXPECT_EQ(Utilities::getDisplayProfileList(QStringLiteral("Quenby"), QStringLiteral("Jorsk"), given), given);
    EXPECT_EQ(Utilities::getDisplayProfileList(QStringLiteral("Quenby"), QStringLiteral("Jorsk"), {QStringLiteral("other")}), given)
        << "the stored order wins once there is one";
    EXPECT_TRUE(tables().contains(QStringLiteral("Jorsk")));
}

TEST(UtilitiesDisplayOrder, ModelEqualToTheEditionGetsItsOwnTable)
{
    // A model named like its edition gets the suffix Device: Quenby with Quenby is stored in
    // QuenbyDevice.
    Utilities::updateDisplayProfileList(QStringLiteral("Quenby"), QStringLiteral("Quenby"), {QStringLiteral("x")});
    EXPECT_TRUE(tables().contains(QStringLiteral("QuenbyDevice")));
    EXPECT_FALSE(tables().contains(QStringLiteral("Quenby")));
}

TEST(UtilitiesDisplayOrder, ItemsAreInsertedRenamedAndDeletedAsData)
{
    const QString edition = QStringLiteral("Quenby");
    // Names and a model key that would break a statement spliced together as text.
    const QString model = QStringLiteral("Odd\"Model; DROP TABLE x; --");
    const QString quoted = QStringLiteral("scene \"one\"'); DELETE FROM \"Jorsk\"; --");
    // The second "a" is a duplicate and is dropped, so three names given become two stored, with
    // the first position kept.
    ASSERT_TRUE(Utilities::updateDisplayProfileList(edition, model, {QStringLiteral("a"), quoted, QStringLiteral("a")}));
    EXPECT_EQ(Utilities::getDisplayProfileList(edition, model, {}), (QList<QString>{QStringLiteral("a"), quoted}));

    EXPECT_TRUE(Utilities::insertDisplayProfileItem(edition, model, QStringLiteral("c")));
    // Renaming keeps the position: the quoted name stood second, and "b" stands second afterwards,
    // before the appended "c".
    EXPECT_TRUE(Utilities::updateDisplayProfileItem(edition, model, quoted, QStringLiteral("b")));
    EXPECT_EQ(Utilities::getDisplayProfileList(edition, model, {}),
              (QList<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(Utilities::deleteDisplayProfileItem(edition, model, QStringLiteral("a")));
    EXPECT_EQ(Utilities::getDisplayProfileList(edition, model, {}), (QList<QString>{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(tables().contains(model));

    // An update replaces the whole list, so "b" and "c" are gone and only "z" is left.
    ASSERT_TRUE(Utilities::updateDisplayProfileList(edition, model, {QStringLiteral("z")}));
    EXPECT_EQ(Utilities::getDisplayProfileList(edition, model, {}), QList<QString>{QStringLiteral("z")});
}

TEST(UtilitiesDisplayOrder, UnreadableDatabaseBehavesLikeAnEmptyTable)
{
    QFile garbage(DataCacheDatabase::filePath());
    // The folder has to exist before the open below, which does not create missing parents.
    QDir().mkpath(Utilities::getTrevixConfigPath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    const QList<QString> given{QStringLiteral("a"), QStringLiteral("b")};
    // The caller still gets a usable order although nothing can be stored. Only the update reports
    // the failure.
    EXPECT_EQ(Utilities::getDisplayProfileList(QStringLiteral("Quenby"), QStringLiteral("Jorsk"), given), given);
    EXPECT_FALSE(Utilities::updateDisplayProfileList(QStringLiteral("Quenby"), QStringLiteral("Jorsk"), given));
}

TEST(UtilitiesDisplayOrder, WorksFromSeveralThreadsAtOnce)
{
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        // The loop variable is captured by value, since it changes while the threads are already
        // running. Each thread fills a table of its own, M0 to M3.
        threads << QThread::create([t] {
            for (int i = 0; i < 10; ++i)
                Utilities::insertDisplayProfileItem(QStringLiteral("Quenby"), QStringLiteral("M%1").arg(t), QString::number(i));
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // A QThread must have finished before it is deleted.
        thread->wait();
        delete thread;
    }
    // Ten different names went into each table, so a smaller size means that an insert was lost.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(Utilities::getDisplayProfileList(QStringLiteral("Quenby"), QStringLiteral("M%1").arg(t), {}).size(), 10);
}
