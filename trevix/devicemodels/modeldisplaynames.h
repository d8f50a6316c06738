#pragma once

#include <QString>
#include <QStringList>

// Model key <-> display name. Display names are what users see and what editions list as
// supported. Three models take the first name of a fixed list that the edition supports.
class ModelDisplayNames
{
public:
    ModelDisplayNames() = delete;

    // The display name of a model key; empty for a key without one.
    static QString displayName(const QString &modelKey);

    // The model key of a display name; empty for an unknown name. Never asks the edition.
    static QString modelKey(const QString &displayName);

    // For the three models whose name depends on the edition: the candidates in order, the
    // last one being the name when the edition supports none. Empty for other keys.
    static QStringList editionCandidates(const QString &modelKey);

    // The candidate the edition supports, or the fallback (the last candidate).
    static QString resolveByEdition(const QStringList &candidates);
};
