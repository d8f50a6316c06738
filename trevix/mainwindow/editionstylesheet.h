#pragma once

#include <QString>

// The style sheet of a pane by edition: "<base>_GRAVOS_DECK.qss" and "<base>_Ondavis.qss"
// for those two editions, "<base>.qss" for every other; empty when the resource cannot be
// read.
class EditionStyleSheet
{
public:
    EditionStyleSheet() = delete;
    static QString resourcePath(const QString &base, const QString &editionId);
    static QString read(const QString &base, const QString &editionId);
};
