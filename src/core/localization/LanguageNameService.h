#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvane::Localization {

// Names languages in their own tongue for the language list.
class LanguageNameService {
public:
    // "Русский" for "ru", "Português (Brasil)" for "pt-BR"; the code itself for a language
    // the app knows no name of. Computed once per code.
    const std::string& GetNameForIsoCode(const std::string& code);

    static std::string NativeNameOrCode(std::string_view code);

private:
    std::unordered_map<std::string, std::string> _languageNames;
};

} // namespace Orvane::Localization
