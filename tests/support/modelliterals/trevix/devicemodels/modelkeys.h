/*
 * Two key constants that differ only in one trailing blank.
 */
#pragma once

namespace ModelKeys {

inline constexpr char Alpha[] = "Alpha";
inline constexpr char AlphaWithBlank[] = "Alpha ";

} // namespace ModelKeys
