#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// One frame of the Tolvane keyboard's 1680 x 176 touch strip as the keyboard takes it: three
// parts of 560 x 176 from the left, each turned a quarter turn counter-clockwise and encoded
// as a 176 x 560 JPEG, each written behind its 18-byte "BAT" part header.
namespace TolvaneStripFrame {

constexpr int kWidth = 1680;
constexpr int kHeight = 176;
constexpr int kPartWidth = 560;
constexpr int kParts = 3;

// The three encoded parts, left to right (a part that does not encode gives empty bytes).
QList<QByteArray> encodeParts(const QImage &frame);
// Header 0, JPEG 0, header 1, JPEG 1, header 2, JPEG 2, as command records.
QList<ImageStruct> records(const QList<QByteArray> &parts, quint8 counter);

} // namespace TolvaneStripFrame
