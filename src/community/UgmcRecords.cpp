/*
 * Converts genders between enum, name and JSON, and formats a user profile for logs. One name
 * table serves both directions, and the JSON reader tries that table before it takes a text as a
 * number.
 */
#include "src/community/UgmcRecords.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace Orvane::Protocol::Ugmc {

namespace {

// The size must match the rows. A spare row would be zero-initialised to Male with an empty name,
// and an empty text would then parse as Male.
constexpr std::array<std::pair<KmoGender, std::string_view>, 4> GenderNames = {{{KmoGender::Male, "Male"},
                                                                                {KmoGender::Female, "Female"},
                                                                                {KmoGender::NonBinary, "NonBinary"},
                                                                                {KmoGender::Alien, "Alien"}}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts are needed because tolower is undefined for negative char values, which bytes
    // above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool TryParseKmoGender(std::string_view name, KmoGender& gender)
{
    for (const auto& [value, text] : GenderNames) {
        if (EqualsIgnoringCase(name, text)) {
            gender = value;
            return true;
        }
    }
    // The output is left untouched on failure.
    return false;
}

std::string_view KmoGenderName(KmoGender gender)
{
    for (const auto& [value, text] : GenderNames)
        if (value == gender)
            return text;
    // Reached for a number outside the table, such as 7, which the JSON reader can store.
    return {};
}

std::string QlUserProfileInfo::ToString() const
{
    return "name: " + name + ", description: " + description + ", iconUrl: " + iconUrl + ", handle: " + handle +
           ", registeredAt: " + registeredAt + ", followersCount: " + std::to_string(followersCount) +
           ", followingCount: " + std::to_string(followingCount) + ", likesCount: " + std::to_string(likesCount);
}

} // namespace Orvane::Protocol::Ugmc

namespace Orvane::Json {

bool JsonConverter<Protocol::Ugmc::KmoGender>::Read(JsonReader& reader, Protocol::Ugmc::KmoGender& value)
{
    if (reader.Peek() == JsonKind::String) {
        const std::string_view text = reader.ReadString();
        Protocol::Ugmc::KmoGender parsed{};
        int raw = 0;
        // "alien" matches by name, "1" becomes Female by number, and "1x" fails because parsing
        // stops before the end. Empty text needs its own test, since there the start is also the
        // end.
        if (Protocol::Ugmc::TryParseKmoGender(text, parsed)) {
            value = parsed;
        } else if (std::from_chars(text.data(), text.data() + text.size(), raw).ptr == text.data() + text.size() &&
                   !text.empty()) {
            value = static_cast<Protocol::Ugmc::KmoGender>(raw);
        } else {
            // The value has not been written here, so the field keeps what it held.
            return reader.Mismatch("a gender name");
        }
        return true;
    }
    int raw = 0;
    if (!Detail::ReadNumber(reader, raw, "a gender"))
        return false;
    value = static_cast<Protocol::Ugmc::KmoGender>(raw);
    return true;
}

void JsonConverter<Protocol::Ugmc::KmoGender>::Write(JsonWriter& writer, Protocol::Ugmc::KmoGender value)
{
    writer.Int(static_cast<int>(value));
}

} // namespace Orvane::Json
