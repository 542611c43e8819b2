#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/backend/records/ToonTypeSingle.h"
#include "src/reader/IReadPageViewModelCondition.h"

namespace Orvane::Engagement {
class Placement;
}

namespace Orvane::Reader {

// Every condition holds, tested in order; no conditions hold.
class ReadPageViewModelAndCondition final : public IReadPageViewModelCondition {
public:
    explicit ReadPageViewModelAndCondition(std::vector<std::unique_ptr<IReadPageViewModelCondition>> conditions)
        : _conditions(std::move(conditions))
    {
    }
    void Initialize(const ReadPageViewModelScope& scope) override;
    bool IsTrue() const override;

private:
    std::vector<std::unique_ptr<IReadPageViewModelCondition>> _conditions;
};

// No next episode to append and the title names a next title.
class ReadPageViewModelNextToonCondition final : public IReadPageViewModelCondition {
public:
    void Initialize(const ReadPageViewModelScope& scope) override { _toonResourceWrapper = &scope.toonResourceWrapper; }
    bool IsTrue() const override;

private:
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
};

// The rewarded-ad placement exists and may be shown at all today.
class ReadPageViewModelPlacementCondition final : public IReadPageViewModelCondition {
public:
    explicit ReadPageViewModelPlacementCondition(std::string placementId) : _placementId(std::move(placementId)) { }
    void Initialize(const ReadPageViewModelScope& scope) override;
    bool IsTrue() const override;

private:
    std::string _placementId;
    const Engagement::Placement* _placement = nullptr;
};

// An earlier episode can be appended above the list.
class ReadPageViewModelPreviousEpisodeCondition final : public IReadPageViewModelCondition {
public:
    void Initialize(const ReadPageViewModelScope& scope) override { _toonResourceWrapper = &scope.toonResourceWrapper; }
    bool IsTrue() const override;

private:
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
};

// A later episode can be appended below the list: the teaser card shows it.
class ReadPageViewModelNextEpisodeCondition final : public IReadPageViewModelCondition {
public:
    void Initialize(const ReadPageViewModelScope& scope) override { _toonResourceWrapper = &scope.toonResourceWrapper; }
    bool IsTrue() const override;

private:
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
};

// The title is of one content type.
class ReadPageViewModelToonTypeCondition final : public IReadPageViewModelCondition {
public:
    explicit ReadPageViewModelToonTypeCondition(Protocol::ToonTypeSingle toonType) : _toonType(toonType) { }
    void Initialize(const ReadPageViewModelScope& scope) override { _toonResourceWrapper = &scope.toonResourceWrapper; }
    bool IsTrue() const override;

private:
    Protocol::ToonTypeSingle _toonType;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
};

} // namespace Orvane::Reader
