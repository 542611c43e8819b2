#pragma once

#include "platform/di/IInitializable.h"
#include "platform/render/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Commerce {

// The invented buyers the premium ticker shows: none is a real user or purchase.
struct FakeUsersSettings {
    static constexpr std::string_view ResourcePath = "FakeUsersSettings";

    std::vector<std::string> names;
    std::vector<std::shared_ptr<Platform::Sprite>> avatars;

    // The app's asset; empty lists when it is missing.
    static FakeUsersSettings Load();
};

// Pairs the invented names and avatars in one shuffled order that repeats for the whole run.
class FakeUsersManager final : public Platform::IInitializable {
public:
    using Random = std::function<int(int bound)>;

    FakeUsersManager();
    FakeUsersManager(FakeUsersSettings settings, Random random);

    void Initialize() override;

    // An empty name and no avatar when the settings hold no entries.
    std::pair<std::string, std::shared_ptr<Platform::Sprite>> GetNext();

private:
    bool _loadSettings = true;
    FakeUsersSettings _settings;
    Random _random;
    std::vector<int> _shuffledIndexes;
    std::size_t _index = 0;
};

} // namespace Orvane::Commerce
