/*
 * Holds a compile-time list of error code names, readable without an instance.
 */
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Cheats {

// The purchase page; only its list of simulated failure codes remains.
class BankCheats {
public:
    // The class is only a scope for the constant, so creating an object is a compile error.
    BankCheats() = delete;

    // The size is written out and must change with the list: a seventeenth entry without it does
    // not compile, while a larger size would leave empty views at the end. The views point at
    // string literals, so they stay valid for the whole run.
    static constexpr std::array<std::string_view, 16> ErrorCodes = {"None",
                                                                    "PA_E1",
                                                                    "PI_E2",
                                                                    "I_E3",
                                                                    "IT",
                                                                    "IT_H",
                                                                    "A_E4",
                                                                    "A_E5",
                                                                    "A_E6",
                                                                    "BE_E6",
                                                                    "BE_E7",
                                                                    "BE_E8",
                                                                    "GB_H",
                                                                    "BE_E9",
                                                                    "PVS_INTERNAL_ERROR_400",
                                                                    "PVS_INTERNAL_ERROR_500"};
};

} // namespace Orvane::Cheats
