/*
 * Declares a boolean setting provider that holds two service pointers and an event, but no copy of
 * the value itself.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/reader/IReadPageScreenSettingValueProvider.h"

namespace Orvane::Reader {

class ToonResourceWrapper;

// The loaded title's auto-unlock switch; read from the service at every call, never announced.
class AutoUnlockSettingValuesProvider : public Platform::Component, public IReadPageScreenSettingValueProvider<bool> {
public:
    void Inject(Platform::Container& container) override;
    void SetServices(ToonResourceWrapper* toonResourceWrapper, Commerce::IAutoUnlockService* autoUnlockService);

    // The caller receives the subscription and has to keep it; nodiscard flags a call that drops
    // it at once.
    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override;
    bool GetValue() const override;
    void SetValue(bool value) override;

private:
    // Either pointer may stay null after Inject, so GetValue and SetValue check both before use.
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Commerce::IAutoUnlockService* _autoUnlockService = nullptr;
    Platform::Event<> _onUpdate;
};

} // namespace Orvane::Reader
