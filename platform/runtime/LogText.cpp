#include "platform/runtime/LogText.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Platform {

std::string CapLoggedText(std::string_view text)
{
    if (text.size() <= LoggedTextLimit)
        return std::string(text);
    std::size_t cut = LoggedTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string capped(text.substr(0, cut));
    capped += "... (" + std::to_string(text.size()) + " characters)";
    return capped;
}

std::string DemangledTypeName(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string ExceptionText(const std::exception& exception)
{
    const char* message = exception.what();
    if (message != nullptr && *message != '\0')
        return CapLoggedText(message);
    return DemangledTypeName(typeid(exception).name()) + " without a message";
}

} // namespace Platform
