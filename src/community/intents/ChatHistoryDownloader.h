#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class HttpClient;
struct HttpResponse;
} // namespace Platform

namespace Orvane {

// Downloads one chat transcript at a time from the community service into the temporary cache
// folder; the outcome arrives through OnSuccess (chat id, file path) or OnError (chat id, message).
class ChatHistoryDownloader final {
public:
    static constexpr std::string_view LogChannel = "ChatHistoryDownloader";
    static constexpr std::string_view DefaultFileName = "chat.txt";
    static constexpr std::string_view ExportChatPath = "/api/ql/chat/exportChatToTxt?chatId=";

    struct Dependencies {
        // The community token (fails when none can be obtained).
        std::function<Platform::Task<std::string>()> getToken;
        // The community service's base address.
        std::function<std::string()> ugmcUrl;
        Platform::HttpClient& httpClient;
        // The temporary cache folder.
        std::function<std::filesystem::path()> cacheFolder;
    };

    explicit ChatHistoryDownloader(Dependencies dependencies);
    ~ChatHistoryDownloader();
    ChatHistoryDownloader(const ChatHistoryDownloader&) = delete;
    ChatHistoryDownloader& operator=(const ChatHistoryDownloader&) = delete;

    // Fire and forget; ignored while a download is in flight.
    void DownloadChat(std::string chatId);

    Platform::Event<const std::string&, const std::string&>& OnSuccess() { return _onSuccess; }
    Platform::Event<const std::string&, const std::string&>& OnError() { return _onError; }

    // The name to save an answer under: the quoted name of the Content-Disposition header, only
    // its last path component, "chat.txt" when that leaves nothing usable, so the file always
    // lands directly inside the cache folder.
    static std::string FileNameFrom(const std::optional<std::string>& contentDisposition);

private:
    Platform::Task<> DownloadAsync(std::string chatId, Platform::CancellationToken lifetime);
    void Finish(const std::string& chatId, const Platform::HttpResponse& response);

    Dependencies _d;
    std::optional<std::string> _currentChatId;
    Platform::Event<const std::string&, const std::string&> _onSuccess;
    Platform::Event<const std::string&, const std::string&> _onError;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
