/*
 * Carries out a share by copying the text, writing the attachments to a folder and then getting a
 * result, either from a dialog's buttons or from the options a frame later. Both ways end in
 * Finish, which appends the log entry and then calls the caller's callback. Content and callback
 * move into the pending step, so the caller of Share need not keep them alive.
 */
#include "platform/sdk/LocalShareSheet.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/EngineLog.h"
#include "platform/sdk/INativeAlerts.h"

#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

namespace Platform::Sdk {

namespace {

// Only the last part of a given name, so an attachment never lands outside the folder.
std::string SafeFileName(const std::string& name)
{
    // "../a/pic.png" becomes "pic.png". "dir/" gives an empty name and ".." gives itself, so those
    // need the fixed name below.
    std::string file = std::filesystem::path(name).filename().string();
    if (file.empty() || file == "." || file == "..")
        file = "attachment";
    return file;
}

} // namespace

// alerts may be null; Share then gives the configured answer even if askInDialog is set.
LocalShareSheet::LocalShareSheet(std::filesystem::path logFile, std::function<void(const std::string&)> copyText,
                                 INativeAlerts* alerts, LocalShareSheetOptions options)
    : _file(std::move(logFile), JsonLinesWrite::Background), _copyText(std::move(copyText)), _alerts(alerts),
      _options(options)
{
}

LocalShareSheet::~LocalShareSheet()
{
    // Keeps an AnswerLater still waiting for its frame from calling Finish on a destroyed object.
    _lifetime.Cancel();
}

std::string LocalShareSheet::ResultName(ShareSheetResult result)
{
    // With no default label, a compiler can warn about a result added later and not handled here.
    switch (result) {
    case ShareSheetResult::Cancelled:
        return "cancelled";
    case ShareSheetResult::Done:
        return "done";
    case ShareSheetResult::Undetermined:
        break;
    }
    return "undetermined";
}

void LocalShareSheet::Share(ShareSheetContent content, std::function<void(ShareSheetResult)> onResult)
{
    // An empty text is not copied, so it does not replace what was copied before.
    if (!content.text.empty() && _copyText)
        _copyText(content.text);
    const std::filesystem::path folder = FilePath().parent_path() / "shared";
    std::error_code error;
    // The error_code form does not throw; if the folder cannot be made, the writes below fail and
    // are logged.
    std::filesystem::create_directories(folder, error);
    for (ShareAttachment& attachment : content.attachments) {
        // Stored back into the content, so the dialog and the log give the name used on disk.
        attachment.fileName = SafeFileName(attachment.fileName);
        std::ofstream out(folder / attachment.fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(attachment.bytes.data()),
                  static_cast<std::streamsize>(attachment.bytes.size()));
        // A failed open shows here too, since writing to such a stream leaves it failed. The share
        // goes on with the other attachments.
        if (!out)
            EngineLog::LogError("LocalShareSheet: unable to write " + (folder / attachment.fileName).string());
    }
    if (!_options.askInDialog || _alerts == nullptr) {
        AnswerLater(std::move(content), std::move(onResult), _lifetime.Token()).Forget();
        return;
    }
    std::string message = content.text;
    // The text "Hi" with one picture gives "Hi", then "pic.png (image/png)" on the next line;
    // without a text there is no leading line break.
    for (const ShareAttachment& attachment : content.attachments)
        message += (message.empty() ? "" : "\n") + attachment.fileName + " (" + attachment.mimeType + ")";
    // Both buttons share one content and one callback, so the attachment bytes are not copied for
    // each.
    auto shared = std::make_shared<ShareSheetContent>(std::move(content));
    auto callback = std::make_shared<std::function<void(ShareSheetResult)>>(std::move(onResult));
    _alerts->ShowAlert(
        "Share", message,
        {{"Cancel", true, [this, shared, callback] { Finish(*shared, ShareSheetResult::Cancelled, *callback); }},
         {"Done", false, [this, shared, callback] { Finish(*shared, ShareSheetResult::Done, *callback); }}});
}

// Content and callback are taken by value because the coroutine resumes after Share has returned
// and its own copies are gone.
Task<> LocalShareSheet::AnswerLater(ShareSheetContent content, std::function<void(ShareSheetResult)> onResult,
                                    CancellationToken token)
{
    // The sheet answers after the call, never inside it.
    co_await NextFrame(token);
    if (token.IsCancellationRequested())
        co_return;
    Finish(content, _options.answer, onResult);
}

void LocalShareSheet::Finish(const ShareSheetContent& content, ShareSheetResult result,
                             const std::function<void(ShareSheetResult)>& onResult)
{
    // Made an array explicitly so that a share without attachments is logged with [] and not null.
    nlohmann::json attachments = nlohmann::json::array();
    for (const ShareAttachment& attachment : content.attachments)
        attachments.push_back(
            {{"type", attachment.mimeType}, {"name", attachment.fileName}, {"size", attachment.bytes.size()}});
    // Appended before the callback runs, so a share started from the callback is logged after this
    // one.
    _file.Append({{"text", content.text}, {"attachments", std::move(attachments)}, {"result", ResultName(result)}});
    if (onResult)
        onResult(result);
}

} // namespace Platform::Sdk
