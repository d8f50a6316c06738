/*
 * Pins down what the model tables answer for a device key: its display name and the way back, its
 * catalogue record, its grid size, the devices an edition hides and the name used for firmware
 * updates. Each test on the fixture starts with useEdition, which sets the edition's name and the
 * product names it supports; the lookups that follow depend on that state, so a test that changes
 * edition has to read its results before the next call. The expected counts and strings are exact,
 * blanks and letter case included, so a change to a table usually needs a matching change here.
 */
#include "editionfixture.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modeltables.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonObject>

namespace {

QString name(const QString &key) { return KXCoreConfiguration::getDeviceInfoName(key); }
QString key(const QString &displayName) { return KXCoreConfiguration::getDeviceByDeviceInfoName(displayName); }

// Joins the keys shown under their own spelling, the keys with a separate name, and the keys whose
// name depends on the edition. The result drives the round-trip test, so a key left out here is
// not checked there.
QStringList allNamedKeys()
{
    QStringList keys = ModelTables::displayNamesSameAsKey().toList();
    const ModelTables::KeyTextSpan own = ModelTables::displayNamesOfTheirOwn();
    for (int i = 0; i < own.count; ++i)
        keys.append(QString::fromUtf8(own.items[i].key));
    // The names of these three are picked from candidates by what the edition supports, so they
    // are added by hand.
    keys << QStringLiteral("Trevix[Velkor]") << QStringLiteral("HSQ-Denvrak") << QStringLiteral("HSQ-Yalder");
    return keys;
}

} // namespace

using DisplayNames = EditionTest;

// Blanks are part of a name and of a key: "Orvo-Tebbin " and "Orvo-Tebbin" are two models, named
// "Tebbin " and "Tebbin". Trimming either side would merge them.
TEST_F(DisplayNames, NamesKeepTheirBlanksAndCharacters)
{
    useEdition(QStringLiteral("Test"), {});
    EXPECT_EQ(allNamedKeys().size(), 200);
    EXPECT_EQ(name(QStringLiteral("Trevix[VelkorV2]")), QStringLiteral("Trevix Velkor "));
    EXPECT_EQ(name(QStringLiteral("VelkorV25")), QStringLiteral(" Trevix Velkor "));
    EXPECT_EQ(name(QStringLiteral("Orvo-Tebbin ")), QStringLiteral("Tebbin "));
    EXPECT_EQ(name(QStringLiteral("Orvo-Tebbin")), QStringLiteral("Tebbin"));
    EXPECT_EQ(name(QStringLiteral("ParnoxVelkorV3")), QString::fromUtf8("Quovask 操盘手键盘"));
    EXPECT_EQ(name(QStringLiteral("PELTRIN_TM_Ondry")), QString::fromUtf8("PELTRIN™ Ondry"));
    // The key is spelled with an en dash and the name with a plain hyphen, so the two strings are
    // not interchangeable in a lookup.
    EXPECT_EQ(name(QString::fromUtf8("KROV\u2013Glendro")), QStringLiteral("KROV-Glendro"));
    EXPECT_EQ(name(QStringLiteral("HSQYalderV3Device")), QStringLiteral("HSQ-Yalder"));
    // A key without a name gives an empty string, not the key itself. "orvo-tebbin" shows that
    // letter case counts, and VirtualTrevix has no name here although the reverse table knows it.
    for (const QString &unnamed : {QStringLiteral("UnknownDevice"), QStringLiteral("VirtualTrevix"), QStringLiteral("Uldrin"),
                                   QString(), QStringLiteral("orvo-tebbin")})
        EXPECT_EQ(name(unnamed), QString()) << unnamed.toStdString();
}

TEST_F(DisplayNames, EditionPicksTheFirstSupportedCandidate)
{
    useEdition(QStringLiteral("Test"), {});
    EXPECT_EQ(name(QStringLiteral("Trevix[Velkor]")), QStringLiteral("Trevix Velkor"));
    // With nothing supported, a single lookup asks the edition five times before it falls back to
    // "Trevix Velkor". The counter is read before the next lookup, which could add checks of its
    // own.
    EXPECT_EQ(m_supportChecks, 5);
    EXPECT_EQ(name(QStringLiteral("HSQ-Yalder")), QStringLiteral("Cobbel"));
    EXPECT_EQ(name(QStringLiteral("HSQ-Denvrak")), QStringLiteral("HSQ-Denvrak"));

    useEdition(QStringLiteral("Test"), {QStringLiteral("Tamble Pro"), QStringLiteral("Halbern Gorrow"), QStringLiteral("HSQ-Heddro")});
    EXPECT_EQ(name(QStringLiteral("Trevix[Velkor]")), QStringLiteral("Tamble Pro"));
    // In this edition the way back is not the inverse: Trevix[Velkor] is shown as "Tamble Pro",
    // but that name leads to the key TamblePro.
    EXPECT_EQ(key(QStringLiteral("Tamble Pro")), QStringLiteral("TamblePro")) << "the reverse table never asks the edition";
    EXPECT_EQ(name(QStringLiteral("HSQ-Yalder")), QStringLiteral("HSQ-Heddro"));

    // Heddro wins although it stands second in this list, so the order in which supported names
    // are given does not decide the choice.
    useEdition(QStringLiteral("Test"), {QString::fromUtf8("Vexmor™ Sulvane"), QStringLiteral("Heddro")});
    EXPECT_EQ(name(QStringLiteral("HSQ-Denvrak")), QStringLiteral("Heddro"));
}

// Several names may lead to one key: "Hoxen" and "Trevix Velkor" both give Trevix[Velkor], with no
// supported name set. An unknown name, or one in the wrong case, gives an empty key.
TEST_F(DisplayNames, ReverseTable)
{
    useEdition(QStringLiteral("Test"), {});
    const QList<QPair<QString, QString>> cases = {
        {"Tebbin", "Orvo-Tebbin"}, {"Tebbin ", "Orvo-Tebbin "}, {" Tebbin ", "QARNTebbin"},
        {"Brodvak", "Velkor Brodvak"}, {"VarnokPRO", "QARNVarnokPro"}, {"Keldrun", "KeldrunDevice"},
        {"Rumsel", "Rumsle"}, {"Rumsle", "Rumsle"}, {"Obbern", "Obbern"}, {"Trevix Pexley", "Trevix-Pexley"},
        {"TULKARO", "TULKARO"}, {"Hoxen", "Trevix[Velkor]"}, {"Trevix Velkor", "Trevix[Velkor]"},
        {"Cobbel", "HSQ-Yalder"}, {"HSQ-Heddro", "HSQ-Yalder"}, {"HSQ-Denvrak", "HSQ-Denvrak"},
        {"VirtualTrevix", "VirtualTrevix"}, {"KovrelVelkor_O", "KovrelVelkor_O"}, {"", ""}, {"trevix velkor", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(key(c.first), c.second) << c.first.toStdString();
    EXPECT_EQ(key(QString::fromUtf8("Vexmor™ Sulvane")), QStringLiteral("HSQ-Denvrak"));
}

// Needs an edition that supports nothing, since a candidate name such as "Tamble Pro" can lead
// back to another key. It also guards uniqueness: if two keys shared a name, one of them would
// fail here unless it is skipped like Brodvak.
TEST_F(DisplayNames, EveryNameLeadsBackToItsKey)
{
    useEdition(QStringLiteral("Test"), {});
    for (const QString &modelKey : allNamedKeys()) {
        if (modelKey == QLatin1String("Brodvak"))
            continue; // shares "Brodvak" with Velkor Brodvak
        EXPECT_EQ(key(name(modelKey)), modelKey) << modelKey.toStdString();
    }
}

using Catalogue = EditionTest;

TEST_F(Catalogue, DescribesNameGridAndFamily)
{
    useEdition(QStringLiteral("Test"), {QStringLiteral("Sandrow"), QStringLiteral("Tamble Pro")});
    const QJsonObject velkor = KXCoreConfiguration::getDeviceInfo(QStringLiteral("Trevix[Velkor]"));
    EXPECT_EQ(velkor.value("name").toString(), QStringLiteral("Sandrow"));
    EXPECT_EQ(velkor.value("size").toObject(), (QJsonObject{{"columns", 5}, {"rows", 3}}));
    EXPECT_EQ(velkor.value("type").toInt(), 1);
    // Exactly name, size and type; a further field would also break the whole-object comparisons
    // below.
    EXPECT_EQ(velkor.size(), 3);

    useEdition(QStringLiteral("Test"), {});
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("Trevix[Velkor]")).value("name").toString(),
              QStringLiteral("Trevix Velkor"));
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("HSQ-Yalder")),
              (QJsonObject{{"name", "Cobbel"}, {"size", QJsonObject{{"columns", 6}, {"rows", 3}}}, {"type", 2}}));
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("HSQ-Denvrak")).value("type").toInt(), 0);
    // A model can be in the catalogue with a grid of 0 by 0. getDeviceInfoSize answers -1 by -1
    // for this same key, so callers can't use one test for "no grid" on both.
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("Tolvane")),
              (QJsonObject{{"name", "Tolvane"}, {"size", QJsonObject{{"columns", 0}, {"rows", 0}}}, {"type", 14}}));
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("Orvo-Tebbin ")).value("name").toString(), QStringLiteral("Tebbin "));
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("Rumsle")).value("name").toString(), QStringLiteral("Rumsel"));
    // The catalogue's own names where they differ from the display names.
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("VelkorV3")).value("name").toString(), QStringLiteral("Trevix VelkorSV3"));
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfo(QStringLiteral("PirrelV25")).value("name").toString(), QStringLiteral("PirrelV25"));
    // A key without a record gives an empty object. TULKARO is known to the reverse table and
    // still has none.
    for (const QString &absent : {QString(), QStringLiteral("TULKARO"), QStringLiteral("orvo-tebbin")})
        EXPECT_TRUE(KXCoreConfiguration::getDeviceInfo(absent).isEmpty()) << absent.toStdString();
}

TEST_F(Catalogue, CountsAndGridsOfTheCatalogue)
{
    useEdition(QStringLiteral("Test"), {});
    int count = 0;
    const ModelTables::CatalogueEntry *rows = ModelTables::catalogue(&count);
    // Stops the test here on a wrong count, before the rows are walked.
    ASSERT_EQ(count, 197);
    int withoutFamily = 0;
    QSet<QString> keys;
    for (int i = 0; i < count; ++i) {
        const QString modelKey = QString::fromUtf8(rows[i].key);
        // A key listed twice collapses in the set, so the size check after the loop would fall
        // short of 197.
        keys.insert(modelKey);
        const QJsonObject info = KXCoreConfiguration::getDeviceInfo(modelKey);
        EXPECT_EQ(info.value("size").toObject().value("columns").toInt(), rows[i].columns) << rows[i].key;
        // Type 0 stands for no family. toInt() also gives 0 for a missing value, so a failed
        // lookup would raise this count.
        if (info.value("type").toInt() == 0)
            ++withoutFamily;
    }
    EXPECT_EQ(keys.size(), 197);
    EXPECT_EQ(withoutFamily, 54);
}

TEST(CatalogueSize, SizeRulesDifferFromTheCatalogueGrid)
{
    // Sizes are columns by rows. Close spellings have separate answers: "Sor-vand" is 2 by 3 and
    // "Sorvand" 4 by 3, and TazmerMini must not take the 5 by 3 of Tazmer. A key without a rule
    // gives -1 by -1, which is what a default QSize holds and counts as invalid.
    const QList<QPair<QString, QSize>> cases = {
        {"Tazmer", {5, 3}}, {"QARNTazmer", {5, 3}}, {"Orvo-Lorva", {3, 6}}, {"Trevix[Ravlin]", {3, 5}},
        {"Yalder", {6, 3}}, {"Sor-vand", {2, 3}}, {"Sorvand", {4, 3}}, {"TazmerMini", {3, 2}},
        {"Trevix[Velkor]", {5, 3}}, {"HSQ-Yalder", {6, 3}}, {"KeldrunDevice", {4, 3}}, {"VarnokPro", {4, 3}},
        {"Jorsk", {-1, -1}}, {"Tolvane", {-1, -1}}, {"Trevix[Wimbo]", {-1, -1}}, {"TULKARO", {-1, -1}}, {"", {-1, -1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KXCoreConfiguration::getDeviceInfoSize(c.first), c.second) << c.first.toStdString();
}

using HiddenDeviceLists = EditionTest;

TEST_F(HiddenDeviceLists, PerEdition)
{
    useEdition(QStringLiteral("Quenby"), {});
    const QStringList quenby = KXCoreConfiguration::getHiddenDevices();
    // An assertion rather than an expectation, because last() below must not be called on an empty
    // list.
    ASSERT_EQ(quenby.size(), 44);
    EXPECT_EQ(quenby.mid(0, 5), (QStringList{"Trevix Velkor", "Trevix VelkorS", "Trevix VelkorSV3", "Trevix Velkor ", " Trevix Velkor "}));
    EXPECT_EQ(quenby.last(), QStringLiteral("VirtualTrevix"));

    useEdition(QStringLiteral("Hestrand-Quorvel"), {});
    const QStringList quorvel = KXCoreConfiguration::getHiddenDevices();
    useEdition(QStringLiteral("Hestrand-Heddro"), {});
    EXPECT_EQ(KXCoreConfiguration::getHiddenDevices(), quorvel);
    EXPECT_EQ(quorvel.size(), 9);

    useEdition(QStringLiteral("QARNDovrin"), {});
    // The lists hold display names, not keys, so the blanks select the model: " Tebbin " is the
    // name of QARNTebbin, while "Tebbin" belongs to Orvo-Tebbin.
    EXPECT_EQ(KXCoreConfiguration::getHiddenDevices(), (QStringList{" VelkorV3 ", " Fendol ", " Tebbin ", " Pirrel "}));

    const QHash<QString, int> counts = {{"QuenbyQOVW", 24}, {"PELTRIN_TM_GRID", 4}, {"QUEMO", 2}, {"GRAVOS_DECK", 8},
                                        {"TREVIX_Treggo", 4}, {"TREVIX_Galdric", 1}, {"Zandro", 5}, {"PELSKO", 1},
                                        {"VENTIK-ONE", 5}, {"Karvash", 5}, {"Bexlin", 3}, {"Kobbel", 2}, {"TOLKEV", 1},
                                        {"Droskavel", 3}, {"Keldrun", 1}, {"IBRECDeck", 1}, {"KAVESTO", 2},
                                        {"Kilvaro", 4}, {"MarrowenHub", 3}, {"Scorvane", 1}, {"sovane", 2},
                                        {"CORVASH", 5}, {"BARSKO", 1}};
    // QHash iterates in no fixed order, so each round sets its own edition and relies on nothing
    // from the one before.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        useEdition(it.key(), {});
        EXPECT_EQ(KXCoreConfiguration::getHiddenDevices().size(), it.value()) << it.key().toStdString();
    }
    // Edition names are matched by case: "Quenby" hides 44 devices, "quenby" none. An edition
    // without a list, or without a name, hides nothing.
    for (const QString &edition : {QStringLiteral("quenby"), QStringLiteral("pelbrix"), QStringLiteral("Plindor"), QString()}) {
        useEdition(edition, {});
        EXPECT_TRUE(KXCoreConfiguration::getHiddenDevices().isEmpty()) << edition.toStdString();
    }
}

using FirmwareNames = EditionTest;

TEST_F(FirmwareNames, ToolNamesAndFallbacks)
{
    useEdition(QStringLiteral("Test"), {});
    // The result is not a key to look up again: VarnokProUS gives "VarnokPro", and VarnokPro as a
    // key gives "VarnokProZH". A key without an entry gives the text "UnKnow", not an empty string
    // as the display names do.
    const QList<QPair<QString, QString>> program = {
        {"VarnokProNewer", "VarnokPro "}, {"VarnokPro", "VarnokProZH"}, {"VarnokProUS", "VarnokPro"},
        {"KilvaroFrenka", "KilvaroFrenka"}, {"Orvo-Tebbin ", "Orvo-TebbinV25"}, {"Rumsle", "Rumsel"},
        {"TazmerE", "Tazmer E"}, {"Orvo-PirrelE", "Orvo-Pirrel E"}, {"Orvo-Tebbin", "Tebbin"},
        {"KROV-Glendro", "UnKnow"}, {"", "UnKnow"}, {"Tolvane", "Tolvane"},
    };
    for (const auto &c : program)
        EXPECT_EQ(KXCoreConfiguration::GetDevNameFromUpdateTool(c.first), c.second) << c.first.toStdString();
    EXPECT_EQ(KXCoreConfiguration::GetDevNameFromUpdateTool(QString::fromUtf8("KROV\u2013Glendro")), QStringLiteral("KROV-Glendro"));

    // The function of the same name in Utilities answers differently: KilvaroFrenka becomes
    // "Frenka" here but keeps its full name above, and VarnokProNewer is unknown here. Swapping
    // one for the other changes results.
    EXPECT_EQ(Utilities::GetDevNameFromUpdateTool(QStringLiteral("KilvaroFrenka")), QStringLiteral("Frenka"));
    EXPECT_EQ(Utilities::GetDevNameFromUpdateTool(QStringLiteral("Rumsle")), QStringLiteral("Rumsel"));
    EXPECT_EQ(Utilities::GetDevNameFromUpdateTool(QStringLiteral("VarnokProNewer")), QStringLiteral("UnKnow"));
    EXPECT_EQ(Utilities::GetDevNameFromUpdateTool(QStringLiteral("TazmerMiniW")), QStringLiteral("TazmerMiniW"));
    EXPECT_EQ(Utilities::GetDevNameFromUpdateTool(QStringLiteral("Orvo-Tebbin")), QStringLiteral("UnKnow"));
    EXPECT_EQ(ModelTables::firmwareToolNames().count, 89);
    EXPECT_EQ(ModelTables::firmwareToolNamesPlain().count, 95);

    // Takes the same kind of model text but answers yes or no; an empty string and Orvo-Tebbin,
    // which the Utilities lookup above doesn't know either, are refused.
    EXPECT_TRUE(Utilities::GetDevUpdateToolCanUpdate_dev(QStringLiteral("Hennox PRO")));
    EXPECT_TRUE(Utilities::GetDevUpdateToolCanUpdate_dev(QStringLiteral("QARNTazmer")));
    EXPECT_TRUE(Utilities::GetDevUpdateToolCanUpdate_dev(QStringLiteral("Velkor Yelvo")));
    EXPECT_FALSE(Utilities::GetDevUpdateToolCanUpdate_dev(QString()));
    EXPECT_FALSE(Utilities::GetDevUpdateToolCanUpdate_dev(QStringLiteral("Orvo-Tebbin")));
}
