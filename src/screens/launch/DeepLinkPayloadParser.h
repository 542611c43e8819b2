#pragma once

#include "src/screens/launch/DeepLinkPayload.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// The wire form of a deep link: {"categoryType": name or number, "payload": text}, and where
// it is found among the values the attribution service (or a link of the app's scheme) hands
// over.
class DeepLinkPayloadParser final {
public:
    DeepLinkPayloadParser() = delete;

    static constexpr std::string_view LogChannel = "PlayerDeepLinksSource";

    // The keys searched, in this order.
    static constexpr std::string_view DeepLinkValueKey = "deep_link_value";
    static constexpr std::string_view AfDpKey = "af_dp";

    // Logs and gives none for text that is not a deep link object.
    static std::optional<DeepLinkPayload> TryParseDeepLinkPayload(std::string_view text);
    // The processed link as text, in its wire form.
    static std::string ToText(const DeepLinkPayload& payload);

    struct FoundLink {
        DeepLinkPayload payload;
        std::string rawValue;
        std::string key;
    };
    // The first key whose value is non-blank text that parses; none when no key passes.
    // `textOf` gives a key's value as text, or none when absent or not text.
    template <class TextOf>
    static std::optional<FoundLink> FindLink(TextOf&& textOf)
    {
        for (std::string_view key : {DeepLinkValueKey, AfDpKey}) {
            const std::optional<std::string> value = textOf(key);
            if (!value || IsBlank(*value))
                continue;
            if (std::optional<DeepLinkPayload> payload = TryParseDeepLinkPayload(*value))
                return FoundLink{std::move(*payload), *value, std::string(key)};
        }
        return std::nullopt;
    }

    // A link of the app's scheme as a phone hands it over: "quillora://…?deep_link_value=…"
    // (or "af_dp"), the value percent-encoded. None for any other address.
    static std::optional<FoundLink> FromAppSchemeUrl(std::string_view url);
    static bool IsAppSchemeUrl(std::string_view url);

    static bool IsBlank(std::string_view text);
};

} // namespace Orvane
