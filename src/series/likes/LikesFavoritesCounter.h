/*
 * Declares a component that ties a title's record and a kind of count to a text, reading the
 * number from a shared count manager.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/series/likes/LikesFavoritesType.h"

#include <memory>

namespace Platform {
class Text;
}

namespace Orvane::Series {

class LikesFavoritesCountManager;

// A title's like or favourite count in short form ("1.2k").
class LikesFavoritesCounter : public Platform::Component {
public:
    // Template settings; the text defaults to the one among the children.
    void SetCounterType(LikesFavoritesType type) { _counterType = type; }
    void SetCounterText(Platform::Text* text) { _counterText = text; }

    // Inject or Construct has to supply the manager before OnEnable, which subscribes only if it
    // is set by then.
    void Inject(Platform::Container& container) override;
    void Construct(LikesFavoritesCountManager& countManager) { _countManager = &countManager; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetToon(std::shared_ptr<Protocol::ToonResource> toon);
    void UpdateCount();

    Platform::Text* CounterText() const { return _counterText; }

private:
    // Not owned: the manager must outlive the counter's use of it.
    LikesFavoritesCountManager* _countManager = nullptr;
    // Changing it redraws nothing by itself; the next UpdateCount picks it up.
    LikesFavoritesType _counterType = LikesFavoritesType::Likes;
    Platform::Text* _counterText = nullptr;
    std::shared_ptr<Protocol::ToonResource> _toon;
    // Held from OnEnable to OnDisable.
    Platform::Subscription _valuesChanged;
};

} // namespace Orvane::Series
