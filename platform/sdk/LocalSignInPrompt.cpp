/*
 * Supplies a made-up local user and a sign-in answer, either from a two-button dialog or from the
 * options on the next frame. The user id is looked up in memory, then in the file, and is
 * generated only when both are empty. Work without a dialog goes through a coroutine tied to a
 * cancellation source, which the destructor cancels so that nothing queued runs afterwards.
 */
#include "platform/sdk/LocalSignInPrompt.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/EngineLog.h"
#include "platform/sdk/INativeAlerts.h"

#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

namespace Platform::Sdk {

namespace {

std::string RandomHex(std::size_t digits)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device device;
    // Both bounds are inclusive, so 0 to 15 covers the sixteen characters and never reaches the
    // terminating zero.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string text;
    for (std::size_t i = 0; i < digits; ++i)
        text += Digits[digit(device)];
    return text;
}

} // namespace

LocalSignInPrompt::LocalSignInPrompt(std::filesystem::path userFile, std::string provider, INativeAlerts* alerts,
                                     LocalSignInOptions options)
    : _userFile(std::move(userFile)), _provider(std::move(provider)), _alerts(alerts), _options(std::move(options))
{
}

LocalSignInPrompt::~LocalSignInPrompt()
{
    _lifetime.Cancel();
}

const std::string& LocalSignInPrompt::UserId()
{
    if (!_userId.empty())
        return _userId;
    std::ifstream in(_userFile);
    std::getline(in, _userId);
    if (!_userId.empty())
        return _userId;
    _userId = "local-" + _provider + "-user-" + RandomHex(16);
    std::error_code error;
    std::filesystem::create_directories(_userFile.parent_path(), error);
    // If the write fails, the id still serves this object from memory, but the next run will
    // generate another.
    std::ofstream out(_userFile, std::ios::trunc);
    out << _userId << '\n';
    if (!out)
        EngineLog::LogError("LocalSignInPrompt: unable to keep the local " + _provider + " user in " +
                            _userFile.string());
    return _userId;
}

void LocalSignInPrompt::Ask(std::function<void(LocalSignInAnswer)> answered)
{
    // Both button handlers need the same callback, so they share ownership of it. They capture no
    // pointer to this object.
    auto callback = std::make_shared<std::function<void(LocalSignInAnswer)>>(std::move(answered));
    if (!_options.askInDialog || _alerts == nullptr) {
        const LocalSignInAnswer answer = _options.answer;
        Later([callback, answer] { (*callback)(answer); });
        return;
    }
    // Copied now, so changing Options() while the dialog is open does not alter its answer.
    const LocalSignInAnswer answer = _options.answer;
    _alerts->ShowAlert("Sign in with " + _provider, "Continue as the local test user of this data folder?",
                       {{"Cancel", true, [callback] { (*callback)(LocalSignInAnswer::NoUser); }},
                        {"Continue", false, [callback, answer] { (*callback)(answer); }}});
}

void LocalSignInPrompt::Later(std::function<void()> work)
{
    RunLater(std::move(work), _lifetime.Token()).Forget();
}

Task<> LocalSignInPrompt::RunLater(std::function<void()> work, CancellationToken token)
{
    // A phone SDK answers after the call, never inside it.
    co_await NextFrame(token);
    // The wait may end because of cancellation, and the work must not run then.
    if (token.IsCancellationRequested())
        co_return;
    work();
}

} // namespace Platform::Sdk
