#pragma once

#include "src/core/json/JsonField.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// The build numbers written into the settings asset when the app is built.
struct BuildNumberData {
    static constexpr std::string_view ResourcePath = "Settings/BuildNumberData";

    std::optional<std::string> BuildNumberAndroid;
    std::optional<std::string> BuildNumberIos;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&BuildNumberData::BuildNumberAndroid, "BuildNumberAndroid"),
                            Json::Field(&BuildNumberData::BuildNumberIos, "BuildNumberIos"));
    }
};

} // namespace Orvane
