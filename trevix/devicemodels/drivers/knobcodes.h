#pragma once

// The three codes one knob reports: its press and its two turn directions.
struct KnobCodes
{
    int press;
    int left;
    int right;

    constexpr bool has(int code) const { return code == press || code == left || code == right; }
};
