// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace klingenmass {

// One weapon of the built-in table. Names are UTF-8 and keep their trailing
// blanks: they are shown and logged exactly as stored.
struct WeaponEntry {
    std::string_view Name;
    std::int32_t Attack;
    std::int32_t Parry;
};

// A weapon of the table, named by its place there. Only the table hands one
// out, so a WeaponId always names a weapon; "no weapon" is an empty optional.
class WeaponId {
public:
    constexpr int Position() const { return position_; }
    friend constexpr bool operator==(WeaponId, WeaponId) = default;

private:
    friend class WeaponTable;
    constexpr explicit WeaponId(int position) : position_(position) {}

    int position_;
};

// The 131 weapons in the table's own order (alphabetical with a few historic
// exceptions); the position is the key the weapon lists use.
class WeaponTable {
public:
    static constexpr int Count = 131;

    // The weapon at a list position, or nothing for positions outside the table
    // (-1 when a list has no choice, 131 for the empty extra entry).
    static std::optional<WeaponId> IdAt(int position);
    static const WeaponEntry &Entry(WeaponId weapon);

    static std::array<std::string_view, Count> Names();
};

} // namespace klingenmass
