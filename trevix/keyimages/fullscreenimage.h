#pragma once

#include <QByteArray>

// The picture of a plug-in's full-screen request as the device takes it: decoded, turned a
// quarter turn against the clock (270 degrees, fast transformation) and encoded as JPEG at
// the encoder's default quality. Empty when the bytes do not decode.
QByteArray rotateAndConvertQByteArray(const QByteArray &bytes);
