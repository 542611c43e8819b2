#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/Event.h"

namespace Platform {

// An output group of audio sources with the float parameters its effects expose.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::map<std::string, float, std::less<>> exposedParameters)
        : _name(std::move(name)), _parameters(std::move(exposedParameters))
    {
    }

    const std::string& Name() const { return _name; }

    // False, and nothing changes, for a parameter the group does not expose.
    bool SetFloat(std::string_view parameter, float value)
    {
        const auto it = _parameters.find(parameter);
        if (it == _parameters.end())
            return false;
        if (it->second != value) {
            it->second = value;
            _changed.Invoke();
        }
        return true;
    }
    std::optional<float> GetFloat(std::string_view parameter) const
    {
        const auto it = _parameters.find(parameter);
        return it == _parameters.end() ? std::nullopt : std::optional<float>(it->second);
    }

    // Raised when a parameter changed, so the sources routed here apply it.
    Event<>& OnChanged() { return _changed; }

private:
    std::string _name;
    std::map<std::string, float, std::less<>> _parameters;
    Event<> _changed;
};

} // namespace Platform
