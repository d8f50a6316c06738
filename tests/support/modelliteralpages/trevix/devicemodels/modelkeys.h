/*
 * Gives one model key a constant, spelled exactly as its value.
 */
#pragma once

namespace ModelKeys {

inline constexpr char OrvoHadrixDialpod[] = "Orvo-Hadrix-Dialpod";

} // namespace ModelKeys
