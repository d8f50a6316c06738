#pragma once

#include <QByteArrayView>
#include <QJsonObject>

// The top-level fields of a manifest, read from its bytes without building the document:
// the start lists every scene from them before the window is shown and parses a manifest
// only when its scene is loaded. The bytes are checked as a whole against the JSON grammar
// (strings, escapes, numbers, nesting up to a limit below the parser's, UTF-8, nothing after
// the object), so what is read here as valid also parses as a JSON object; anything unusual
// reads as not valid and takes the full road.
struct ManifestHeader
{
    bool valid = false;  // one JSON object
    bool hasKeys = false; // "Actions" is an object with at least one member
    // The top-level members whose values are texts, numbers or true/false, as the parser
    // gives them (objects, arrays and null are left out).
    QJsonObject fields;

    static ManifestHeader read(QByteArrayView json);
};
