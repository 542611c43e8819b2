/*
 * Binds a switch on the screen to the account's mark of one title. The shown state is read from
 * the manager that the derived class supplies, and is read again when the title or the manager's
 * values change. A tap shifts the local count, sends the choice and, once that has ended, asks for
 * the server's count. The services are plain pointers that the toggle does not own and that may be
 * null.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/likes/LikesFavoritesType.h"

#include <memory>

namespace Platform {
class CancellationToken;
class Toggle;
} // namespace Platform

namespace Orvane::Series {

class ILikesFavoritesManagerBase;
class LikesFavoritesCountManager;
class LikesFavoritesCounter;

// A toggle that shows and sets the account's like or favourite of one title, with its count.
class LikesFavoritesToggleBase : public Platform::Component, public ILikesFavoritesToggle {
public:
    // Template settings; the toggle defaults to the one among the children.
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }
    // Optional: without a counter the switch still works and only the number is not fed.
    void SetCounter(LikesFavoritesCounter* counter) { _counter = counter; }

    // Inject looks the services up and may leave them null; Construct takes them from the caller
    // instead.
    void Inject(Platform::Container& container) override;
    void Construct(LikesFavoritesCountManager& countManager) { _countManager = &countManager; }
    void Awake() override;
    // Reads the state after subscribing, since changes made while the toggle was disabled were not
    // heard.
    void OnEnable() override;
    void OnDisable() override;

    // A null title shows the switch off, and the counter is given the null as well.
    void SetToon(std::shared_ptr<Protocol::ToonResource> toon) override;

    Platform::Toggle* Toggle() const { return _toggle; }
    LikesFavoritesCounter* Counter() const { return _counter; }

protected:
    // May return null, so callers check it before use.
    virtual ILikesFavoritesManagerBase* ValuesManager() const = 0;
    virtual LikesFavoritesType Type() const = 0;

private:
    // Sets the switch without notifying, so a refresh does not come back as a tap and send a
    // choice.
    void UpdateToggleState();
    // Switching on turns a count of 12 into 13, switching off into 11. Without a title or the
    // services the switch returns to its former state.
    void OnToggleValueChanged(bool value);
    // The count follows the server once the choice has reached it.
    static Platform::Task<> SendChoiceAsync(ILikesFavoritesManagerBase* manager, LikesFavoritesCountManager* counts,
                                            int toonId, bool value, Platform::CancellationToken lifetime);

    LikesFavoritesCountManager* _countManager = nullptr;
    Platform::Toggle* _toggle = nullptr;
    LikesFavoritesCounter* _counter = nullptr;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    // Both subscriptions are held only between OnEnable and OnDisable.
    Platform::Subscription _valuesChanged;
    Platform::Subscription _toggleChanged;
};

// The like toggle of a title.
class LikesToggle final : public LikesFavoritesToggleBase {
public:
    void Inject(Platform::Container& container) override;
    // Hides the one-argument Construct of the base, so a caller holding this type has to supply
    // both services.
    void Construct(LikesFavoritesCountManager& countManager, ILikesFavoritesManagerBase& likes)
    {
        LikesFavoritesToggleBase::Construct(countManager);
        _likesManager = &likes;
    }

protected:
    ILikesFavoritesManagerBase* ValuesManager() const override { return _likesManager; }
    LikesFavoritesType Type() const override { return LikesFavoritesType::Likes; }

private:
    ILikesFavoritesManagerBase* _likesManager = nullptr;
};

// The favourite toggle of a title.
class FavoritesToggle final : public LikesFavoritesToggleBase {
public:
    void Inject(Platform::Container& container) override;
    void Construct(LikesFavoritesCountManager& countManager, ILikesFavoritesManagerBase& favorites)
    {
        LikesFavoritesToggleBase::Construct(countManager);
        _favoritesManager = &favorites;
    }

protected:
    ILikesFavoritesManagerBase* ValuesManager() const override { return _favoritesManager; }
    LikesFavoritesType Type() const override { return LikesFavoritesType::Favorites; }

private:
    ILikesFavoritesManagerBase* _favoritesManager = nullptr;
};

} // namespace Orvane::Series
