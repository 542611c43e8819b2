#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Platform {

// What a tween can be tagged with for Kill/Complete by id: a number, a text or an object's identity.
class TweenId {
public:
    TweenId() = default;
    TweenId(int value) : _value(static_cast<std::int64_t>(value)) { } // NOLINT: ids read like plain values
    TweenId(std::int64_t value) : _value(value) { } // NOLINT
    TweenId(std::string value) : _value(std::move(value)) { } // NOLINT
    TweenId(const char* value) : _value(std::string(value)) { } // NOLINT
    TweenId(const void* identity) : _value(identity) { } // NOLINT

    bool IsSet() const { return !std::holds_alternative<std::monostate>(_value); }

    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, std::int64_t, std::string, const void*> _value;
};

} // namespace Platform
