/*
 * Translates model keys to display names and back through tables built on first use. A few models
 * take their name from the running edition: displayName tries their candidate lists first and asks
 * CatalogueServices, then falls back to the fixed names. The reverse table is derived from the
 * forward names and the candidate lists, with hand-picked entries inserted last, so modelKey gives
 * the same answer in every edition.
 */
#include "modeldisplaynames.h"

#include "devicemodels/catalogueservices.h"
#include "devicemodels/modeltables.h"

#include <QHash>

namespace {

const QHash<QString, QStringList> &editionRules()
{
    static const QHash<QString, QStringList> rules = {
        {QStringLiteral("Trevix[Velkor]"),
         {QStringLiteral("Plindor Dock"), QStringLiteral("Hoxen"), QStringLiteral("Sandrow"),
          QStringLiteral("Tamble Pro"), QStringLiteral("Halbern Gorrow"), QStringLiteral("Trevix Velkor")}},
        {QStringLiteral("HSQ-Denvrak"),
         {QStringLiteral("Quorvel"), QStringLiteral("Heddro"), QString::fromUtf8("Vexmor™ Sulvane"),
          QStringLiteral("HSQ-Denvrak")}},
        {QStringLiteral("HSQ-Yalder"), {QStringLiteral("HSQ-Heddro"), QStringLiteral("Cobbel")}},
    };
    return rules;
}

const QHash<QString, QString> &fixedNames()
{
    // Built once by the lambda. The second loop runs after the first, so a key present in both
    // spans ends up with its own text.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> table;
        const ModelTables::KeySpan same = ModelTables::displayNamesSameAsKey();
        for (int i = 0; i < same.count; ++i)
            table.insert(QString::fromUtf8(same.items[i]), QString::fromUtf8(same.items[i]));
        const ModelTables::KeyTextSpan own = ModelTables::displayNamesOfTheirOwn();
        for (int i = 0; i < own.count; ++i)
            table.insert(QString::fromUtf8(own.items[i].key), QString::fromUtf8(own.items[i].text));
        return table;
    }();
    return names;
}

const QHash<QString, QString> &reverseNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> table;
        const QHash<QString, QString> &forward = fixedNames();
        // QHash iterates in no fixed order and insert replaces, so when two keys share a name this
        // loop alone does not settle which one remains.
        for (auto it = forward.cbegin(); it != forward.cend(); ++it)
            table.insert(it.value(), it.key());
        const QHash<QString, QStringList> &rules = editionRules();
        for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
            // Every candidate is entered, whichever one the edition shows: Hoxen, Sandrow and
            // Plindor Dock all lead back to Trevix[Velkor].
            for (const QString &name : it.value())
                table.insert(name, it.key());
        }
        // Names two models share go to one of them; and a few older spellings.
        table.insert(QStringLiteral("Brodvak"), QStringLiteral("Velkor Brodvak"));
        // The explicit entries must follow the loops, because the last insert wins. Tamble Pro is
        // also a candidate of Trevix[Velkor]; this line makes it resolve to TamblePro.
        table.insert(QStringLiteral("Tamble Pro"), QStringLiteral("TamblePro"));
        table.insert(QStringLiteral("KovrelVelkor_O"), QStringLiteral("KovrelVelkor_O"));
        table.insert(QStringLiteral("Rumsle"), QStringLiteral("Rumsle"));
        table.insert(QStringLiteral("VarnokPRO"), QStringLiteral("QARNVarnokPro"));
        table.insert(QStringLiteral("Keldrun"), QStringLiteral("KeldrunDevice"));
        table.insert(QStringLiteral("VirtualTrevix"), QStringLiteral("VirtualTrevix"));
        return table;
    }();
    return names;
}

} // namespace

QStringList ModelDisplayNames::editionCandidates(const QString &modelKey)
{
    return editionRules().value(modelKey);
}

QString ModelDisplayNames::resolveByEdition(const QStringList &candidates)
{
    // Stops before the last candidate, which needs no support check. For HSQ-Yalder only
    // HSQ-Heddro is asked about, and Cobbel is returned if that fails.
    for (int i = 0; i + 1 < candidates.size(); ++i) {
        if (CatalogueServices::isSupportedDisplayName(candidates.at(i)))
            return candidates.at(i);
    }
    return candidates.isEmpty() ? QString() : candidates.constLast();
}

QString ModelDisplayNames::displayName(const QString &modelKey)
{
    // Only the three edition-dependent keys ask the edition, and only when asked for.
    const QStringList candidates = editionCandidates(modelKey);
    if (!candidates.isEmpty())
        return resolveByEdition(candidates);
    return fixedNames().value(modelKey);
}

QString ModelDisplayNames::modelKey(const QString &displayName)
{
    return reverseNames().value(displayName);
}
