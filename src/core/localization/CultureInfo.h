#pragma once

#include <string>
#include <string_view>

namespace Orvane::Localization {

// The few facts about a language the app needs: its code and its own name. The platform has
// no culture data, so the app carries a table of the languages it may meet.
class CultureInfo {
public:
    CultureInfo(std::string name, std::string nativeName) : _name(std::move(name)), _nativeName(std::move(nativeName))
    {
    }

    static const CultureInfo& InvariantCulture();
    // The culture named by a code such as "ru" or "pt-BR" (letter case ignored); null when unknown.
    static const CultureInfo* Find(std::string_view name);

    // The code in its usual letter case; empty for the invariant culture.
    const std::string& Name() const { return _name; }
    // The language's name in its own tongue, every word capitalised ("Português (Brasil)").
    const std::string& NativeName() const { return _nativeName; }
    bool IsInvariant() const { return _name.empty(); }

    bool operator==(const CultureInfo& other) const { return _name == other._name; }

private:
    std::string _name;
    std::string _nativeName;
};

} // namespace Orvane::Localization
