#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/IValidation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The order of one tab selector: element k names the tab shown at position k.
struct Data {
    std::string tabSelectorId{};
    std::optional<std::vector<std::int32_t>> order{};
    std::int32_t initialSelection = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Data::tabSelectorId, "tabSelectorId"), Json::Field(&Data::order, "order"),
                            Json::Field(&Data::initialSelection, "initialSelection"));
    }
};

// The button order and first selection of tab selectors.
struct TabsOrderConfig final : public Config::ConfigRecord<TabsOrderConfig>, public Config::IValidation {
    std::optional<std::vector<Data>> data{};

    static constexpr std::string_view LogChannel = "TabsOrderConfig";

    bool IsValid() override;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&TabsOrderConfig::data, "data"));
    }
};

} // namespace Orvane
