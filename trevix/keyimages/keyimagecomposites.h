#pragma once

#include <QImage>
#include <functional>

// The 176 x 112 composites of two multi-action kinds: the action wheel (current item large
// in the middle, its neighbours at the sides, a row of position dots) and the action
// trigger (item 0 in the middle, items 1 and 2 at the sides). Item images come from a
// callback; a null item image draws nothing.
class KeyImageComposites
{
public:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 112;
    using ItemImage = std::function<QImage(int index)>;

    KeyImageComposites() = delete;

    // count items, current index; item images are asked previous, next, current.
    static QImage wheel(int count, int index, const ItemImage &item);
    // Items are asked 1, 2, 0.
    static QImage trigger(const ItemImage &item);
    // Active dot of the wheel for count items and index (-1 when none is active).
    static int activeDot(int count, int index);
};
