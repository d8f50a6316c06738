#pragma once

#include <cstddef>

// The three codes one knob reports: its press and its two turn directions.
struct KnobCodes
{
    int press;
    int left;
    int right;

    constexpr bool has(int code) const { return code == press || code == left || code == right; }
};

// The location of the knob in a row of knobs that reported this code; any other code is a
// key's own location and comes back as it is.
template <std::size_t N>
constexpr int knobLocationOrCode(const KnobCodes (&knobs)[N], const int (&locations)[N], int code)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (knobs[i].has(code))
            return locations[i];
    }
    return code;
}
