#pragma once

#include <QStringList>

// The model keys on which the built-in categories and actions are offered. The lists are kept
// as they are (a model may stand twice, two keys end with a blank); they are only ever asked
// whether they contain a key.
struct ActionListModelLists
{
    QStringList modelListA;
    QStringList modelListB;
    QStringList modelListC;
    QStringList modelListD;
    QStringList modelListE;
    QStringList modelListAll; // A, B, C and D joined, repeats kept

    static ActionListModelLists make();
};
