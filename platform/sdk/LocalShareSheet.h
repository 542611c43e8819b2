#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/sdk/IShareSheet.h"
#include "platform/sdk/JsonLinesFile.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Platform {
class INativeAlerts;
}

namespace Platform::Sdk {

struct LocalShareSheetOptions {
    // Ask the user in a dialog (done / cancel); otherwise every share ends with `answer`.
    bool askInDialog = false;
    ShareSheetResult answer = ShareSheetResult::Done;
};

// The share sheet on the desktop: the text goes to the clipboard, the attachments to "shared"
// beside the log, and each share is one JSON line {"time", "text", "attachments":[{"type",
// "name", "size"}], "result":"done"|"cancelled"|"undetermined"} once it has ended.
class LocalShareSheet final : public IShareSheet {
public:
    LocalShareSheet(std::filesystem::path logFile, std::function<void(const std::string&)> copyText,
                    INativeAlerts* alerts, LocalShareSheetOptions options);
    ~LocalShareSheet() override;
    LocalShareSheet(const LocalShareSheet&) = delete;
    LocalShareSheet& operator=(const LocalShareSheet&) = delete;

    void Share(ShareSheetContent content, std::function<void(ShareSheetResult)> onResult) override;

    static std::string ResultName(ShareSheetResult result);
    const std::filesystem::path& FilePath() const { return _file.FilePath(); }
    void Flush() { _file.Flush(); }

private:
    void Finish(const ShareSheetContent& content, ShareSheetResult result,
                const std::function<void(ShareSheetResult)>& onResult);
    Task<> AnswerLater(ShareSheetContent content, std::function<void(ShareSheetResult)> onResult,
                       CancellationToken token);

    JsonLinesFile _file;
    std::function<void(const std::string&)> _copyText;
    INativeAlerts* _alerts;
    LocalShareSheetOptions _options;
    CancellationTokenSource _lifetime;
};

} // namespace Platform::Sdk
