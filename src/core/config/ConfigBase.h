#pragma once

#include "src/core/util/Version.h"
#include "src/core/json/JsonMapper.h"

#include <memory>
#include <string>

namespace Orvane::Json {

// A record's version travels as {"major": n, "minor": n, "patch": n}; missing parts stay 0.
template <>
struct JsonConverter<Version> {
    struct Parts {
        std::int32_t major = 0;
        std::int32_t minor = 0;
        std::int32_t patch = 0;
        static constexpr auto JsonFields()
        {
            return Fields(Field(&Parts::major, "major"), Field(&Parts::minor, "minor"), Field(&Parts::patch, "patch"));
        }
    };
    static bool Read(JsonReader& reader, Version& value)
    {
        Parts parts{value.major, value.minor, value.patch};
        if (!JsonConverter<Parts>::Read(reader, parts))
            return false;
        value = Version(parts.major, parts.minor, parts.patch);
        return true;
    }
    static void Write(JsonWriter& writer, const Version& value)
    {
        JsonConverter<Parts>::Write(writer, Parts{value.major, value.minor, value.patch});
    }
};

} // namespace Orvane::Json

namespace Orvane::Config {

// The base of every remote-configuration record; its version decides between a remote record
// and the local default.
class ConfigBase {
public:
    Version version = Version::Zero;

    ConfigBase() = default;
    ConfigBase(const ConfigBase&) = default;
    ConfigBase& operator=(const ConfigBase&) = default;
    virtual ~ConfigBase() = default;

    // The record with all its members, for log lines.
    virtual std::string ToJson(bool formatted) const = 0;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&ConfigBase::version, "version")); }
};

// "1.2.3", as the choice between records reports versions.
std::string VersionText(const Version& version);

// Gives a record type its JSON text through its field table.
template <class Derived>
class ConfigRecord : public ConfigBase {
public:
    std::string ToJson(bool formatted) const override
    {
        const std::string compact = Json::JsonMapper::ToJson(static_cast<const Derived&>(*this));
        return formatted ? nlohmann::json::parse(compact).dump(2) : compact;
    }
};

} // namespace Orvane::Config
