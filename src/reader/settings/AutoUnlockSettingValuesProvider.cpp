/*
 * Reads and writes the auto-unlock state of the title held by the resource wrapper, through the
 * commerce service. No value is cached: both directions ask the wrapper for its title id at the
 * moment of the call, so a change of title needs no handling here.
 */
#include "src/reader/settings/AutoUnlockSettingValuesProvider.h"

#include "platform/di/Container.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void AutoUnlockSettingValuesProvider::Inject(Platform::Container& container)
{
    if (_toonResourceWrapper == nullptr)
        _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
    if (_autoUnlockService == nullptr)
        _autoUnlockService = container.TryResolve<Commerce::IAutoUnlockService>();
}

void AutoUnlockSettingValuesProvider::SetServices(ToonResourceWrapper* toonResourceWrapper,
                                                  Commerce::IAutoUnlockService* autoUnlockService)
{
    _toonResourceWrapper = toonResourceWrapper;
    _autoUnlockService = autoUnlockService;
}

Platform::Subscription AutoUnlockSettingValuesProvider::SubscribeOnUpdate(Platform::Handler<> handler)
{
    return _onUpdate.Subscribe(std::move(handler));
}

bool AutoUnlockSettingValuesProvider::GetValue() const
{
    // Both services are needed, one to name the title and one to know its state; lacking either,
    // the switch reads as off.
    if (_toonResourceWrapper == nullptr || _autoUnlockService == nullptr)
        return false;
    return _autoUnlockService->IsAutoUnlockEnabled(_toonResourceWrapper->ToonId());
}

void AutoUnlockSettingValuesProvider::SetValue(bool value)
{
    if (_toonResourceWrapper == nullptr || _autoUnlockService == nullptr)
        return;
    // Writing passes the current episode along with the title id, whereas reading needs the id
    // alone.
    _autoUnlockService->EnableAutoUnlock(_toonResourceWrapper->ToonId(), _toonResourceWrapper->CurrentEpisodeResource(),
                                         value);
}

} // namespace Orvane::Reader
