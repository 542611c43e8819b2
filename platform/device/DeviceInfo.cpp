/*
 * Gathers facts about the Linux machine and carries out the few device actions the app asks for.
 * Model, operating system and language are read once in the constructor, while the device id is
 * loaded or made on first request and network state is looked up on each call. Opened URLs pass
 * through a chain: recorded, offered to the app's own handler, then, if allowed, handed to a
 * separate process. One mutex guards the URL record and the forced reachability; the quit flag is
 * atomic, and the listeners and the URL handler have no lock of their own.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/device/AtomicFile.h"
#include "platform/device/DeviceFolders.h"
#include "platform/runtime/EngineLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <random>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

// The child process started in OpenUrl gets this environment unchanged.
extern char** environ;

namespace Platform {

namespace {

// Indexed by the enumerator's value, so the order must match SystemLanguage exactly.
constexpr std::array<const char*, 44> LanguageNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Hindi",      "Unknown"};
// Catches a language added to only one of the two lists, since Unknown comes last; it compares
// counts and would not notice two names swapped.
static_assert(LanguageNames.size() == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);

// Codes are written in lower case, because the lookup compares them with an already lowered locale
// name.
struct LanguageCode {
    const char* code;
    SystemLanguage language;
};

// Several codes may share a language, such as "he" and "iw" for Hebrew. Chinese has no entry
// because its region decides the result before this table is searched.
constexpr LanguageCode LanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

// The lambda takes unsigned char because tolower is undefined for negative char values, which
// bytes above 0x7F can be.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string LocaleFromEnvironment()
{
    // The precedence POSIX gives these variables for message texts.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    // An empty name later becomes SystemLanguage::Unknown.
    return {};
}

// A file that is missing or unreadable gives an empty string, which the callers treat as "not
// known".
std::string FirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// The vendor alone is not used: without a product name the result is the generic one.
std::string ReadModel()
{
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (product.empty())
        return "Linux PC";
    return vendor.empty() ? product : vendor + " " + product;
}

// Joins the distribution's name and the kernel, as in "Some Distro 12 / Linux 6.1.0". Without a
// PRETTY_NAME only the kernel part is returned, and if uname fails that part is just "Linux", so
// the result is never empty.
std::string ReadOperatingSystem()
{
    std::string pretty;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of "PRETTY_NAME=". Surrounding double quotes are dropped only as a
            // pair, and the size check keeps a lone quote from counting as both ends.
            pretty = line.substr(12);
            if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
                pretty = pretty.substr(1, pretty.size() - 2);
        }
    }
    utsname names{};
    std::string kernel = ::uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
    return pretty.empty() ? kernel : pretty + " / " + kernel;
}

// Fills 16 bytes with random values, fixes the version and variant bits and prints them as
// lower-case hex: 32 digits and 4 dashes, the 36 characters IsUuid expects.
std::string NewUuid()
{
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    std::array<unsigned char, 16> bytes{};
    for (auto& b : bytes)
        b = static_cast<unsigned char>(byte(device));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    // Keeps the low six bits and sets the top two to 10, so the first digit of the fourth group is
    // 8, 9, a or b: 0xFF becomes 0xBF and 0x00 becomes 0x80.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A dash before bytes 4, 6, 8 and 10 lands at text positions 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0x0F];
    }
    return text;
}

// Checks the shape only: upper-case digits pass, and the version and variant bits are not looked
// at.
bool IsUuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool IsOpenableUrl(const std::string& url)
{
    const std::string lower = Lower(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
}

} // namespace

const char* SystemLanguageName(SystemLanguage language)
{
    // A negative value cast in from outside the enum turns into a huge index and so also ends up
    // as "Unknown".
    const auto index = static_cast<std::size_t>(language);
    return index < LanguageNames.size() ? LanguageNames[index] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(const std::string& locale)
{
    // "ll_CC.charset@modifier"
    std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (name.empty() || name == "c" || name == "posix")
        return SystemLanguage::Unknown;
    // Accepts the dashed form too: "pt-BR" becomes "pt_br", and the part before the underscore,
    // "pt", is looked up.
    std::replace(name.begin(), name.end(), '-', '_');
    const std::string language = name.substr(0, name.find('_'));
    if (language == "zh") {
        // Skips "zh_", so "zh_TW.UTF-8" gives "tw". A bare "zh" or a region not listed here stays
        // plain Chinese.
        const std::string region = name.size() > 3 ? name.substr(3) : std::string();
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans")
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const auto& entry : LanguageCodes)
        if (language == entry.code)
            return entry.language;
    return SystemLanguage::Unknown;
}

// Keeps a reference to folders, which must outlive this object. The language is worked out from
// _options, not from the moved-from parameter, which relies on _options being declared before
// _language. A locale that is set but empty still overrides the environment and gives Unknown.
DeviceInfo::DeviceInfo(const DeviceFolders& folders, DeviceInfoOptions options)
    : _folders(folders), _options(std::move(options)), _model(ReadModel()), _operatingSystem(ReadOperatingSystem()),
      _language(SystemLanguageFromLocale(_options.locale ? *_options.locale : LocaleFromEnvironment()))
{
}

// Reads the stored id, or makes and stores a new one, once per object; later calls return the
// cached string. If the folder cannot be created, the exception leaves call_once and the next call
// tries again.
const std::string& DeviceInfo::DeviceUniqueIdentifier() const
{
    std::call_once(_deviceIdOnce, [this] {
        const std::filesystem::path file = _folders.PersistentDataPath() / "device-id";
        if (const auto stored = ReadWholeFile(file)) {
            std::string id = *stored;
            // The file is written with a trailing newline, which has to go before the length check
            // in IsUuid.
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
                id.pop_back();
            if (IsUuid(id)) {
                _deviceId = id;
                return;
            }
        }
        // Set before the write, so a failed save still leaves this object with a usable id; the
        // next object then finds no valid file and makes a different one.
        _deviceId = NewUuid();
        std::string error;
        if (!WriteFileAtomically(file, _deviceId + "\n", 0600, &error))
            EngineLog::LogError("Unable to keep the device id: " + error);
    });
    return _deviceId;
}

// An empty scheme or an empty handler turns the hand-over off.
void DeviceInfo::SetAppUrlHandler(std::string scheme, std::function<void(const std::string&)> handler)
{
    _appUrlScheme = std::move(scheme);
    _appUrlHandler = std::move(handler);
}

void DeviceInfo::OpenUrl(const std::string& url)
{
    {
        // The lock covers just the recording. Holding it while the handler runs would deadlock if
        // the handler called OpenUrl or OpenedUrls, as the mutex is not recursive.
        std::lock_guard lock(_mutex);
        _openedUrls.push_back(url);
    }
    // Compares the scheme without regard to case. The URL must be strictly longer than the scheme,
    // which keeps std::equal inside the URL and means a bare "quillora:" is not handed over. A
    // handled URL stops here, whatever openUrls says.
    if (_appUrlHandler && !_appUrlScheme.empty() && url.size() > _appUrlScheme.size() &&
        std::equal(_appUrlScheme.begin(), _appUrlScheme.end(), url.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
        _appUrlHandler(url);
        return;
    }
    if (!_options.openUrls)
        return;
    // Only web and mail addresses: anything else (file:, custom schemes) could start programs.
    if (!IsOpenableUrl(url)) {
        EngineLog::LogWarning("Not opening a URL of an unsupported scheme");
        return;
    }
    // posix_spawn with an argument vector: the URL never passes through a shell.
    std::string program = "xdg-open";
    // The argument vector wants non-const pointers, hence the local string for the program name
    // and the cast for the URL.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        EngineLog::LogError("Unable to start xdg-open");
        return;
    }
    // xdg-open returns quickly after handing the URL over; reap it off the main thread.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

std::vector<std::string> DeviceInfo::OpenedUrls() const
{
    std::lock_guard lock(_mutex);
    return _openedUrls;
}

// A forced value wins. Otherwise one non-loopback interface that is up, running and has an IPv4 or
// IPv6 address is enough; this tells nothing about whether a remote host answers.
NetworkReachability DeviceInfo::InternetReachability() const
{
    {
        std::lock_guard lock(_mutex);
        if (_forcedReachability)
            return *_forcedReachability;
    }
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        // getifaddrs may list interfaces without an address, so the pointer is checked before its
        // family is read.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = entry->ifa_addr->sa_family;
        reachable = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
                    (family == AF_INET || family == AF_INET6);
    }
    ::freeifaddrs(list);
    // The kind of link is not examined, so the carrier value can only come from
    // ForceInternetReachability.
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// Passing nullopt goes back to asking the system.
void DeviceInfo::ForceInternetReachability(std::optional<NetworkReachability> value)
{
    std::lock_guard lock(_mutex);
    _forcedReachability = value;
}

// The listener runs on every call, even if the value is unchanged, and after the value is stored,
// so it may read TargetFrameRate.
void DeviceInfo::SetTargetFrameRate(int value)
{
    _targetFrameRate = value;
    if (_frameRateListener)
        _frameRateListener(value);
}

// The new listener is not told the current rate; it first hears of the next SetTargetFrameRate.
void DeviceInfo::SetTargetFrameRateListener(std::function<void(int)> listener)
{
    _frameRateListener = std::move(listener);
}

void DeviceInfo::Quit()
{
    // exchange returns the previous value, so the first call alone reaches the listener, even if
    // several threads call Quit at once. The request cannot be taken back.
    if (_quitRequested.exchange(true))
        return;
    if (_quitListener)
        _quitListener();
}

// A listener set after Quit is not called for that request; IsQuitRequested still shows it.
void DeviceInfo::SetQuitListener(std::function<void()> listener)
{
    _quitListener = std::move(listener);
}

} // namespace Platform
