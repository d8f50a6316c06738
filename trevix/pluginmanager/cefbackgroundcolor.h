#pragma once

#include <QString>

// The background colour name of every embedded page, by edition: "#2c2d31" for GRAVOS_DECK,
// "#000000" for Ondavis, "#2D2D2D" for all others.
QString cefBackgroundColor();
