/*
 * Asks a source whether newer texts exist, downloads them, merges them into the manager and saves
 * the downloaded JSON to app data. TryGetRemoteLocalizationAsync runs this path and returns true
 * only when it gets to the end; LoadLocalizationAsync does the download and the parsing for it.
 * Cancellation is checked after each wait, before the manager is used again, because the manager
 * may be gone by then. Exceptions are turned into a false result, and all but cancellations are
 * logged.
 */
#include "src/core/localization/RemoteLocalizationHelper.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/runtime/LogText.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/localization/LocalizationNames.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppFilesUtility.h"

namespace Orvane::Localization {

namespace {

// A JSON text saved as it is.
struct RawJsonText {
    std::string text;
};

// Accepts a whole decimal number with blanks around it and a leading plus: " +42 " gives 42. Empty
// text, "42x" and numbers beyond 64 bits give false.
bool TryParseTimestamp(std::string_view text, std::int64_t& value)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes a minus sign but not a plus sign, so the plus has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads 42 from "42x" and reports no error, so only the end pointer shows that
    // something was left over.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

void LogError(const std::string& message)
{
    Vessik::LogError(message, RemoteLocalizationHelper::LogChannel);
}

} // namespace

} // namespace Orvane::Localization

namespace Orvane::Json {

// Lets already finished JSON pass through code that saves values by way of JsonConverter, without
// being quoted as a string. The specialization must come before the first use that would
// instantiate the template for this type, which is why it stands above the coroutines.
template <>
struct JsonConverter<Localization::RawJsonText> {
    static bool Read(JsonReader& reader, Localization::RawJsonText& value)
    {
        value.text = std::string(reader.SkipRaw());
        return true;
    }
    static void Write(JsonWriter& writer, const Localization::RawJsonText& value) { writer.Raw(value.text); }
};

} // namespace Orvane::Json

namespace Orvane::Localization {

Platform::Task<bool>
RemoteLocalizationHelper::TryGetRemoteLocalizationAsync(LocalizationManager* localizationManager,
                                                        IRemoteLocalizationSource* source,
                                                        Platform::CancellationToken cancellationToken)
{
    // The coroutine owns neither object; both have to live until it ends or its token is
    // cancelled.
    if (!localizationManager || !source)
        co_return false;
    try {
        const LocalizationData* current = localizationManager->CurrentLocData();
        // Having no data counts as timestamp 0.
        Platform::Task<std::optional<IRemoteLocalizationSource::Announcement>> asking =
            source->GetAnnouncementAsync(current ? current->timestamp : 0, cancellationToken);
        const std::optional<IRemoteLocalizationSource::Announcement> announced = co_await asking;
        // Must come before the next use of the manager. An absent announcement ends the attempt
        // without a log line.
        if (cancellationToken.IsCancellationRequested() || !announced)
            co_return false;

        const IRemoteLocalizationSource::Announcement& resource = *announced;
        std::int64_t remoteTimestamp = 0;
        if (!TryParseTimestamp(resource.timestamp, remoteTimestamp)) {
            LogError("Failed to parse remote localization timestamp '" + Platform::CapLoggedText(resource.timestamp) +
                     "'. Local localization will be used.");
            co_return false;
        }
        // Read again after the wait, because the manager's data may have changed meanwhile and the
        // earlier pointer may be out of date.
        current = localizationManager->CurrentLocData();
        // An equal timestamp ends here too, although MergeLocalizationData would accept it: with
        // 100 in hand, 100 is not downloaded and 101 is.
        if ((current ? current->timestamp : 0) >= remoteTimestamp)
            co_return false;

        Platform::Task<std::optional<DownloadedLocalization>> loading =
            LoadLocalizationAsync(source, resource.url, cancellationToken);
        const std::optional<DownloadedLocalization> downloaded = co_await loading;
        // Tested before the empty result, since a cancelled download is empty as well and would
        // otherwise be logged as a failure.
        if (cancellationToken.IsCancellationRequested())
            co_return false;
        if (!downloaded) {
            LogError("Smth went wrong while downloading remote localization. Local localization will be used.");
            co_return false;
        }
        // The stamp inside the file must equal the announced one. If 120 was announced and the
        // file says 110, it is dropped before anything is merged or saved.
        if (downloaded->data.timestamp != remoteTimestamp) {
            LogError("Unequal remote timestamps! Time stamp inside file is " +
                     std::to_string(downloaded->data.timestamp) + ", but filetimestamp is " +
                     std::to_string(remoteTimestamp) + ".");
            co_return false;
        }
        localizationManager->MergeRemoteLocalization(downloaded->data);
        // Saves the text as downloaded rather than writing the parsed data out again, so content
        // that LocalizationData does not read is kept.
        localizationManager->AppFilesUtility().TrySaveDataToAppDataFileWithName(
            RawJsonText{downloaded->text}, LocalizationNames::SavedLocalizationFileNameWithExtention);
        co_return true;
    } catch (const Platform::OperationCanceledException&) {
        // Cancelled on teardown: the manager may already be gone.
    } catch (const std::exception& exception) {
        LogError("Unable to process remote localization. Exception:\n" + Platform::ExceptionText(exception));
    } catch (...) {
        LogError("Unable to process remote localization. Exception:\n" + std::string(Platform::UnknownErrorText));
    }
    // Reached only from the handlers above; the other paths return inside the try block.
    co_return false;
}

// The url is taken by value because the coroutine then keeps its own copy; a reference could
// dangle once the caller moves on during a wait.
Platform::Task<std::optional<DownloadedLocalization>>
RemoteLocalizationHelper::LoadLocalizationAsync(IRemoteLocalizationSource* source, std::string url,
                                                Platform::CancellationToken cancellationToken)
{
    Platform::Task<IRemoteLocalizationSource::TextResult> loading =
        source->LoadTextAsync(std::move(url), cancellationToken);
    IRemoteLocalizationSource::TextResult result = co_await loading;
    // Logs nothing itself; the caller reports the empty result unless the token was cancelled.
    if (cancellationToken.IsCancellationRequested() || !result.first)
        co_return std::nullopt;
    // A load can report success and still bring no text, which is caught here instead of as a
    // parsing error.
    if (!result.second || result.second->empty()) {
        LogError(
            "Remote localization data is empty. Cannot compare local and remote and choose valid. Local is used by default");
        co_return std::nullopt;
    }
    DownloadedLocalization downloaded;
    // Caught here so that the log names parsing as the failed step; the caller's handler would
    // give only its general message.
    try {
        downloaded.data = Json::JsonMapper::FromJson<LocalizationData>(*result.second);
    } catch (const std::exception& exception) {
        LogError("Failed to deserialize remote localization data. Exception:\n" + Platform::ExceptionText(exception));
        co_return std::nullopt;
    }
    // Moved only after parsing, which reads from the same string.
    downloaded.text = std::move(*result.second);
    co_return downloaded;
}

} // namespace Orvane::Localization
