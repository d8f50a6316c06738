#pragma once

#include <QString>
#include <QStringList>

// Splits a command line into its words without a shell: blanks separate words, and text in
// double quotes stays one word with the quotes removed ("" is an empty word).
namespace CommandLineWords {

enum class Rule {
    // Arguments a user types: spaces and tabs separate; a backslash is an ordinary character,
    // so Windows-style paths and regular expressions pass through untouched.
    Typed,
    // The Exec value of a desktop entry: any white space separates, and inside quotes a
    // backslash takes the next character literally (\" \\ \$ \`).
    DesktopEntry,
};

QStringList split(const QString &commandLine, Rule rule);

} // namespace CommandLineWords
