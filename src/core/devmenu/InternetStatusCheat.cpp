/*
 * Polls a connection manager and writes its state and last ping into a text, coloured by state.
 * OnEnable refreshes at once, and Update then adds up frame time until the next refresh is due.
 * The text and colour come from static functions that need no component.
 */
#include "src/core/devmenu/InternetStatusCheat.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/ui/Text.h"
#include "src/core/time/InternetConnectionCheckManager.h"

namespace Orvane::Cheats {

namespace {

const char* StateName(InternetConnectionState state)
{
    switch (state) {
    case InternetConnectionState::None:
        return "None";
    case InternetConnectionState::Active:
        return "Active";
    case InternetConnectionState::Bad:
        return "Bad";
    case InternetConnectionState::Inactive:
        return "Inactive";
    }
    // Reached only by a value outside the four named states.
    return "";
}

} // namespace

void InternetStatusCheat::Inject(Platform::Container& container)
{
    // The result may be null; Refresh then leaves the text as it is.
    _connectionManager = container.TryResolve<InternetConnectionCheckManager>();
}

std::string InternetStatusCheat::StatusText(InternetConnectionState state, int lastPing)
{
    const std::string time = state == InternetConnectionState::Inactive ? "--" : std::to_string(lastPing);
    return std::string("Connection status: '") + StateName(state) + "' \n Response time: " + time + " ms";
}

Platform::Color InternetStatusCheat::StatusColor(InternetConnectionState state)
{
    switch (state) {
    case InternetConnectionState::None:
    case InternetConnectionState::Inactive:
        return Platform::Color(1, 0, 0, 1);
    case InternetConnectionState::Active:
        return Platform::Color(0, 1, 0, 1);
    case InternetConnectionState::Bad:
        return Platform::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);
    }
    return Platform::Color::White();
}

void InternetStatusCheat::OnEnable()
{
    _sinceRefresh = 0;
    Refresh();
}

void InternetStatusCheat::Update()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    // Unscaled time keeps the pace independent of the game's time scale.
    _sinceRefresh += loop != nullptr ? loop->UnscaledDeltaTime() : 0.0;
    if (_sinceRefresh < RefreshSeconds)
        return;
    // Subtracting keeps the excess: after 1.05 s, 0.05 s counts towards the next refresh. Only one
    // interval is taken per frame, so a 3.2 s frame leaves 2.2 s and the next two frames refresh
    // as well.
    _sinceRefresh -= RefreshSeconds;
    Refresh();
}

void InternetStatusCheat::Refresh()
{
    if (_text == nullptr || _connectionManager == nullptr)
        return;
    const InternetConnectionState state = _connectionManager->ConnectionState();
    _text->SetText(StatusText(state, _connectionManager->LastPing()));
    _text->SetColor(StatusColor(state));
}

} // namespace Orvane::Cheats
