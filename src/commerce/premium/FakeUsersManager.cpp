/*
 * Builds invented buyers from a settings asset and hands them out in a shuffled cycle. Initialize
 * has to run before GetNext: it loads the settings, unless the constructor received them, and
 * shuffles one index list that serves both names and avatars.
 */
#include "src/commerce/premium/FakeUsersManager.h"

#include "platform/scene/Resources.h"
#include "platform/text/IconFont.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/CollectionExtensions.h"
#include "src/core/util/CommonExtensions.h"
#include "src/ui/helpers/AppIcons.h"

#include <algorithm>
#include <numeric>

namespace Orvane::Commerce {

FakeUsersSettings FakeUsersSettings::Load()
{
    FakeUsersSettings settings;
    const auto asset = Platform::Resources::LoadSettings(ResourcePath);
    if (!asset) {
        Vessik::LogError("Unable to load the fake users settings", "FakeUsersManager");
        return settings;
    }
    // A missing key counts as an empty list and entries that are not strings are skipped, so the
    // two lists may differ in length.
    for (const auto& name : asset->value("names", nlohmann::json::array()))
        if (name.is_string())
            settings.names.push_back(name.get<std::string>());
    // Each avatar is the person picture on its own colour.
    for (const auto& colour : asset->value("avatars", nlohmann::json::array()))
        if (colour.is_string())
            settings.avatars.push_back(UI::AppIcons::Picture(
                UI::AppIcons::Person, Platform::Color::White(),
                CommonExtensions::ParseHtmlColor(colour.get<std::string>(), Platform::Color(0.5f, 0.5f, 0.5f, 1))));
    return settings;
}

FakeUsersManager::FakeUsersManager() = default;

FakeUsersManager::FakeUsersManager(FakeUsersSettings settings, Random random)
    : _loadSettings(false), _settings(std::move(settings)), _random(std::move(random))
{
}

void FakeUsersManager::Initialize()
{
    if (_loadSettings)
        _settings = FakeUsersSettings::Load();
    // The longer list sets the cycle. With 3 names and 5 avatars there are 5 indexes, and index 4
    // pairs name 4 % 3 = 1 with avatar 4.
    const std::size_t count = std::max(_settings.names.size(), _settings.avatars.size());
    _shuffledIndexes.resize(count);
    std::iota(_shuffledIndexes.begin(), _shuffledIndexes.end(), 0);
    if (_random)
        CollectionExtensions::Shuffle(_shuffledIndexes, _random);
    else
        CollectionExtensions::Shuffle(_shuffledIndexes);
    _index = 0;
}

std::pair<std::string, std::shared_ptr<Platform::Sprite>> FakeUsersManager::GetNext()
{
    // Also true before Initialize has run; the return keeps the modulo below from dividing by
    // zero.
    if (_shuffledIndexes.empty())
        return {};
    const auto i = static_cast<std::size_t>(_shuffledIndexes[_index]);
    _index = (_index + 1) % _shuffledIndexes.size();
    // One list can be empty while the other is not; that half of the pair then stays blank.
    std::string name = _settings.names.empty() ? std::string() : _settings.names[i % _settings.names.size()];
    std::shared_ptr<Platform::Sprite> avatar =
        _settings.avatars.empty() ? nullptr : _settings.avatars[i % _settings.avatars.size()];
    return {std::move(name), std::move(avatar)};
}

} // namespace Orvane::Commerce
