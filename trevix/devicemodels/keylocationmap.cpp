#include "keylocationmap.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace {

bool within(int value, int low, int high) { return value >= low && value <= high; }

template<std::size_t N>
int fromList(const std::array<int, N> &list, int index, int fallback)
{
    return (index >= 0 && index < int(N)) ? list[std::size_t(index)] : fallback;
}

// Rows of five, bottom row first: 11..15 / 6..10 / 1..5.
int reversedRowsOfFive(int i) { return 5 * (2 - i / 5) + (i % 5) + 1; }

} // namespace

char KeyLocationMap::groupOf(const QString &modelKey)
{
    // The record holds the listed group, else the group of the model's family (Obrech E,
    // Varnok G, Tazmer H).
    return DeviceModelRecords::of(modelKey).keyNumbering;
}

int KeyLocationMap::mapToDeviceLocation(const QString &modelKey, int i)
{
    const int fallback = i + 1;
    switch (groupOf(modelKey)) {
    case 'D':
    case 'L':
    case 'N':
        return within(i, 0, 14) ? reversedRowsOfFive(i) : fallback;
    case 'C':
        return within(i, 0, 13) ? reversedRowsOfFive(i) : fallback;
    case 'A':
        return within(i, 0, 14) ? 3 * (4 - i % 5) + i / 5 + 1 : fallback;
    case 'S':
        return within(i, 0, 11) ? 3 * (4 - i % 4) + i / 4 + 1 : fallback;
    case 'P':
    case 'Q':
        return within(i, 0, 14) ? 3 * (i % 5) + 3 - i / 5 : fallback;
    case 'T':
        return within(i, 0, 14) ? 5 * (i % 3) + 5 - i / 3 : fallback;
    case 'K':
        return within(i, 0, 14) ? 15 - i : fallback;
    case 'M':
        return within(i, 0, 5) ? 6 - i : fallback;
    case 'H':
        return within(i, 0, 31) ? 8 * (3 - i / 8) + i % 8 + 1 : fallback;
    case 'G':
        return fromList(std::array<int, 9>{5, 3, 1, 6, 4, 2, 7, 9, 8}, i, fallback);
    case 'U':
        return fromList(std::array<int, 6>{4, 1, 5, 2, 6, 3}, i, fallback);
    case 'W':
        if (within(i, 0, 8))
            return 3 * (2 - i % 3) + 3 - i / 3;
        if (i == 37)
            return 10;
        if (i == 49)
            return 12;
        if (i == 80 || i == 81)
            return 11;
        return fallback;
    case 'X':
        return fromList(std::array<int, 18>{18, 3, 6, 9, 12, 15, 17, 2, 5, 8, 11, 14, 16, 1, 4, 7, 10, 13}, i, fallback);
    default:
        return fallback;
    }
}

int KeyLocationMap::mapToSoftwareLocation(const QString &modelKey, int d)
{
    switch (groupOf(modelKey)) {
    case 'C':
    case 'D':
    case 'L':
    case 'N':
        if (within(d, 1, 5))
            return d + 10;
        if (within(d, 11, 15))
            return d - 10;
        if (d == 37)
            return 16;
        if (d == 48)
            return 17;
        if (d == 49)
            return 18;
        return d;
    case 'S':
        if (within(d, 1, 3))
            return d + 12;
        if (within(d, 4, 6))
            return d + 6;
        if (within(d, 10, 12))
            return d - 6;
        return d;
    case 'H':
        return within(d, 1, 32) ? 8 * (3 - (d - 1) / 8) + (d - 1) % 8 + 1 : d;
    case 'W':
        if (d == 37)
            return 12;
        if (d == 49)
            return 10;
        if (d == 80 || d == 81)
            return 11;
        return d;
    case 'X':
        if (within(d, 1, 12))
            return std::array<int, 12>{3, 6, 9, 12, 2, 5, 8, 11, 1, 4, 7, 10}[std::size_t(d - 1)];
        if (within(d, 32, 35))
            return d - 12;
        if (d == 37)
            return 26;
        if (d == 48)
            return 25;
        if (d == 49)
            return 24;
        return d;
    default:
        return d;
    }
}

int KeyLocationMap::getLocationByCoordinates(const QString &modelKey, int x, int y)
{
    switch (groupOf(modelKey)) {
    case 'A':
    case 'D':
    case 'J':
    case 'Q':
    case 'S':
    case 'T':
        if (within(x, 0, 4) && within(y, 0, 2))
            return 5 * y + x + 1;
        if (x == 5 && within(y, 0, 2))
            return 16 + y;
        return -1;
    case 'C':
        return (within(x, 0, 4) && within(y, 0, 2)) ? 5 * (2 - y) + x + 1 : -1;
    case 'L':
        if (within(x, 0, 4) && within(y, 0, 2))
            return 5 * (2 - y) + x + 1;
        if (x == 5 && within(y, 0, 2))
            return 16 + y;
        return -1;
    case 'B':
    case 'G':
    case 'M':
        if (within(x, 0, 2) && y == 0)
            return x + 1;
        if (within(x, 0, 2) && y == 1)
            return x + 4;
        if (x == 3 && y == 0)
            return 7;
        if (x == 3 && y == 1)
            return 8;
        if (x == 4 && y == 1)
            return 9;
        if (within(x, 0, 2) && y == 5)
            return x + 10;
        return -1;
    case 'E':
        return (within(x, 0, 3) && within(y, 0, 2)) ? 4 * y + x + 1 : -1;
    case 'F':
        return (within(x, 0, 2) && within(y, 0, 5)) ? 3 * y + x + 1 : -1;
    case 'I':
    case 'K':
        return (within(x, 0, 2) && within(y, 0, 4)) ? 3 * y + x + 1 : -1;
    case 'H':
        if (within(x, 0, 7) && within(y, 0, 3))
            return 8 * (3 - y) + x + 1;
        if (within(x, 0, 2) && y == 4)
            return 33 + x;
        if (within(x, 0, 2) && y == 5)
            return 36 + x;
        return -1;
    case 'P':
        return (within(x, 0, 4) && within(y, 0, 2)) ? 3 * x + 3 - y : -1;
    case 'R':
        return (within(x, 0, 2) && within(y, 0, 1)) ? 3 * y + x + 1 : -1;
    case 'U':
        return (x == 1 && within(y, 0, 2)) ? y + 1 : -1;
    case 'W':
        return (within(x, 0, 2) && within(y, 0, 3)) ? 3 * y + x + 1 : -1;
    case 'X':
        if (x == 0 && within(y, 0, 2))
            return 18 - y;
        if (within(x, 1, 5) && within(y, 0, 2))
            return 3 * (x - 1) + 3 - y;
        return -1;
    case 'O':
        return y;
    case 'V':
        return x;
    case 'Y':
        return x + 8 * y;
    default: // 'N' and unknown keys
        return -1;
    }
}

int KeyLocationMap::getLocationByCoordinates(const QString &modelKey, const QString &coordinates)
{
    const QStringList parts = coordinates.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return -1;
    // A part that is no 32-bit decimal number reads as 0.
    return getLocationByCoordinates(modelKey, parts.at(0).toInt(), parts.at(1).toInt());
}

QPoint KeyLocationMap::getCoordinatesByLocation(const QString &modelKey, int n)
{
    const QPoint none(-1, -1);
    switch (groupOf(modelKey)) {
    case 'A':
    case 'D':
    case 'J':
    case 'N':
    case 'Q':
    case 'S':
    case 'T':
        if (within(n, 1, 15))
            return {(n - 1) % 5, (n - 1) / 5};
        if (within(n, 16, 18))
            return {5, n - 16};
        if (within(n, 20, 23))
            return {n - 20, 3};
        return none;
    case 'C':
        return within(n, 1, 15) ? QPoint((n - 1) % 5, (n - 1) / 5) : none;
    case 'L':
        if (within(n, 1, 15))
            return {(n - 1) % 5, (n - 1) / 5};
        if (within(n, 16, 18))
            return {5, n - 16};
        if (n == 100)
            return {10, 10};
        return none;
    case 'B':
    case 'G':
    case 'M':
        if (within(n, 1, 3))
            return {n - 1, 0};
        if (within(n, 4, 6))
            return {n - 4, 1};
        if (n == 7)
            return {3, 0};
        if (n == 8)
            return {3, 1};
        if (n == 9)
            return {4, 1};
        if (within(n, 10, 12))
            return {5, n - 10};
        return none;
    case 'E':
        return within(n, 1, 12) ? QPoint((n - 1) % 4, (n - 1) / 4) : none;
    case 'F':
        return within(n, 1, 18) ? QPoint((n - 1) % 3, (n - 1) / 3) : none;
    case 'I':
    case 'K':
        return within(n, 1, 15) ? QPoint((n - 1) % 3, (n - 1) / 3) : none;
    case 'H':
        if (within(n, 1, 32))
            return {(n - 1) % 8, 3 - (n - 1) / 8};
        if (within(n, 33, 35))
            return {n - 33, 4};
        if (within(n, 36, 38))
            return {n - 36, 5};
        return none;
    case 'P':
        return within(n, 1, 15) ? QPoint((n - 1) / 3, 2 - (n - 1) % 3) : none;
    case 'R':
        return within(n, 1, 6) ? QPoint((n - 1) / 3, (n - 1) % 3) : none;
    case 'W':
        return within(n, 1, 12) ? QPoint((n - 1) / 3, (n - 1) % 3) : none;
    case 'U':
        if (within(n, 1, 3))
            return {1, n - 1};
        if (within(n, 4, 6))
            return {0, n - 4};
        return none;
    case 'X':
        if (within(n, 1, 18))
            return {(n - 1) % 6, (n - 1) / 6};
        if (within(n, 20, 26))
            return {n - 20, 3};
        return none;
    case 'O':
        return {n, n};
    case 'V':
        return {0, n - 1};
    case 'Y':
        return {n / 8, n % 8};
    default:
        return none;
    }
}
