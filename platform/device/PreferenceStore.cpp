/*
 * Holds typed values in a map guarded by `_mutex` and mirrors them to one JSON file with a section
 * per type. Each change raises `_version`; a write copies the map together with its version and,
 * on success, records that number as `_savedVersion`, so equal numbers mean there is nothing to
 * write. Save on the calling thread and the writer thread's job both end in WriteCurrentState.
 * RequestSave either hands that job over at once or books it for the end of the frame. Where both
 * locks are needed, `_writeMutex` is taken before `_mutex`.
 */
#include "platform/device/PreferenceStore.h"

#include "platform/device/AtomicFile.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/MainThread.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform {

namespace {

using nlohmann::json;

// Uses dump() as the validator, since its default error handling throws on invalid UTF-8. Checking
// before a string is stored matters because one bad entry would make every later dump of the whole
// map throw.
void RequireUtf8(const std::string& text, const char* what)
{
    try {
        (void)json(text).dump();
    } catch (const json::exception&) {
        throw std::invalid_argument(std::string("PreferenceStore: ") + what + " is not valid UTF-8");
    }
}

// JSON has no NaN or infinities; they are kept as text so that they read back.
json FloatToJson(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Every finite float is exact as a double, so 0.1f is written as 0.10000000149011612 and
    // narrows back to 0.1f.
    return static_cast<double>(value);
}

// Only what SetInt could have stored: a whole number in int's range (a cast would wrap or be
// undefined).
int IntFromJson(const json& value)
{
    // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, so each
    // kind gets its own range check. 4294967296 fails both branches and reaches the throw instead
    // of wrapping to 0.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return static_cast<int>(value.get<std::uint64_t>());
    // is_number_integer() is also true for unsigned values. Without the second test
    // 18446744073709551615 would convert to -1 and pass the range check.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    throw std::runtime_error("int value expected");
}

float FloatFromJson(const json& value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        // Compared while still a double, because casting a value such as 1e300 to float is
        // undefined.
        if (std::fabs(number) > std::numeric_limits<float>::max())
            throw std::runtime_error("float value out of range");
        return static_cast<float>(number);
    }
    // Throws a json exception when the value is not a string, which Load treats like other damage.
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "NaN")
        return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<float>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<float>::infinity();
    throw std::runtime_error("float value expected");
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path filePath) : _filePath(std::move(filePath))
{
    Load();
}

// Dropping `_self` first turns a frame callback that outlives the store into a no-op. Save then
// writes whatever such a booking would have written.
PreferenceStore::~PreferenceStore()
{
    _self.reset();
    try {
        Save();
    } catch (...) {
        // A destructor must not throw; Save already reported the failure.
    }
}

// Runs in the constructor, before another thread can know the store, so it takes no lock. Both
// versions stay 0: a loaded state counts as saved, and after a damaged file nothing is written
// until something changes.
void PreferenceStore::Load()
{
    const std::optional<std::string> content = ReadWholeFile(_filePath);
    if (!content)
        return;
    // Filled aside, so an error halfway leaves the store empty rather than partly loaded.
    std::map<std::string, Value> values;
    try {
        const json root = json::parse(*content);
        if (!root.is_object())
            throw std::runtime_error("not an object");
        // A missing section counts as empty. A key found in several sections keeps the value read
        // last, so strings win over floats and floats over ints.
        const json ints = root.value("ints", json::object());
        const json floats = root.value("floats", json::object());
        const json strings = root.value("strings", json::object());
        for (const auto& [key, value] : ints.items())
            values[key] = IntFromJson(value);
        for (const auto& [key, value] : floats.items())
            values[key] = FloatFromJson(value);
        for (const auto& [key, value] : strings.items())
            values[key] = value.get<std::string>();
    } catch (const std::exception& e) {
        // Keep the damaged file for inspection; the next save writes a fresh one.
        std::error_code ec;
        // With the error_code overload a failed copy does not throw out of the constructor.
        std::filesystem::copy_file(_filePath, _filePath.string() + ".damaged",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EngineLog::LogError("Unable to read the preferences file " + _filePath.filename().string() +
                            ", starting with empty preferences: " + e.what());
        return;
    }
    _values = std::move(values);
}

// Copies the value out under the lock, so no reference into the map escapes. The type must match
// exactly: a stored int 7 is not found as a float.
template <typename T>
std::optional<T> PreferenceStore::Find(const std::string& key) const
{
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second))
        return *value;
    return std::nullopt;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const
{
    return Find<int>(key).value_or(defaultValue);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const
{
    return Find<float>(key).value_or(defaultValue);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const
{
    if (std::optional<std::string> value = Find<std::string>(key))
        return std::move(*value);
    return defaultValue;
}

std::optional<int> PreferenceStore::FindInt(const std::string& key) const
{
    return Find<int>(key);
}

std::optional<std::string> PreferenceStore::FindString(const std::string& key) const
{
    return Find<std::string>(key);
}

// The key is checked before the map is touched, so a refused call changes nothing. Storing an
// equal value still counts as a change and leads to a write.
void PreferenceStore::Set(const std::string& key, Value value)
{
    RequireUtf8(key, "key");
    std::lock_guard lock(_mutex);
    _values[key] = std::move(value);
    Changed();
}

void PreferenceStore::SetInt(const std::string& key, int value)
{
    Set(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value)
{
    Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value)
{
    RequireUtf8(value, "value");
    Set(key, value);
}

bool PreferenceStore::HasKey(const std::string& key) const
{
    std::lock_guard lock(_mutex);
    return _values.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key)
{
    std::lock_guard lock(_mutex);
    if (_values.erase(key) > 0)
        Changed();
}

void PreferenceStore::DeleteAll()
{
    std::lock_guard lock(_mutex);
    if (!_values.empty())
        Changed();
    _values.clear();
}

bool PreferenceStore::Save()
{
    return WriteCurrentState();
}

bool PreferenceStore::WriteCurrentState()
{
    // Taken before the copy is made. Otherwise a thread holding version 3 could wait while version
    // 4 is written and then put the older state back.
    std::lock_guard write(_writeMutex);
    std::map<std::string, Value> values;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(_mutex);
        // Also lets queued jobs collapse: once one has written the newest version, the next ones
        // return here without touching the disk.
        if (_version == _savedVersion)
            return true;
        // A copy, so that the main thread's Set never waits for the disk.
        values = _values;
        version = _version;
    }
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            floats[key] = FloatToJson(*f);
        else
            strings[key] = std::get<std::string>(value);
    }
    const json root = {{"ints", std::move(ints)}, {"floats", std::move(floats)}, {"strings", std::move(strings)}};
    std::string error;
    const bool written = WriteFileAtomically(_filePath, root.dump(1), 0600, &error);
    if (!written)
        EngineLog::LogError("Unable to save preferences: " + error);
    std::lock_guard lock(_mutex);
    _lastWriteFailed = !written;
    // Records the copied version, not the current one. If a Set raises `_version` from 5 to 6
    // during the disk write, 5 is saved and 6 stays pending.
    if (written)
        _savedVersion = version;
    return written;
}

// The flag changes only when a write is attempted, so repeated calls after a failure keep
// returning false.
bool PreferenceStore::WaitForWrites()
{
    // The writer's own outcome misses a Save() of the main thread that came after it.
    (void)_writer.Wait();
    std::lock_guard lock(_mutex);
    return !_lastWriteFailed;
}

// The job copies the map when it runs, not when it is posted, so it includes values set in
// between.
void PreferenceStore::PostWrite()
{
    _writer.Post([this] { return WriteCurrentState(); });
}

// A booking calls this from its callback and again from its destructor; the flag makes the second
// call do nothing.
void PreferenceStore::RunFrameRequest()
{
    if (!_frameRequestPending)
        return;
    _frameRequestPending = false;
    PostWrite();
}

void PreferenceStore::RequestSave()
{
    {
        std::lock_guard lock(_mutex);
        if (_version == _savedVersion)
            return;
    }
    Loop* loop = Loop::Current();
    // `_frameRequestPending` has no lock, so other threads must leave here before reaching it.
    if (!loop || !MainThread::IsCurrent()) {
        PostWrite();
        return;
    }
    if (_frameRequestPending)
        return;
    _frameRequestPending = true;
    // Runs the booked write when the frame ends, or when the loop drops the callback unrun
    // (a loop destroyed mid-frame), so a booking is never lost.
    struct Booking {
        std::weak_ptr<PreferenceStore*> store;
        void Run() const
        {
            if (const auto self = store.lock())
                (*self)->RunFrameRequest();
        }
        ~Booking() { Run(); }
    };
    // Shared so that copies of the lambda refer to one Booking, whose destructor runs when the
    // last copy goes. Held by value, each destroyed copy would trigger the write early.
    auto booking = std::make_shared<Booking>();
    booking->store = _self;
    loop->AddEndOfFrameCallback([booking] { booking->Run(); });
}

} // namespace Platform
