/*
 * Tests the small helpers around cancellation, awaiting, callbacks, initialisation and JSON. Many
 * checks concern what must not happen: absent callbacks, null sources and objects without an
 * Initialize operation have to pass through without effect. Small local types stand in for engine
 * operations and initialisable objects, so no engine is needed to raise an event or count calls.
 */
#include "src/core/util/TaskExtensions.h"

#include "src/core/util/ActionExtensions.h"
#include "src/core/util/CancellationTokenSourceExtensions.h"
#include "src/core/util/InitializableExtensions.h"
#include "src/core/util/JsonExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

using Orvane::ActionExtensions;
using Orvane::CancellationTokenSourceExtensions;
using Orvane::JsonExtensions;
using Orvane::TaskExtensions;
using Orvane::Extensions::InitializableExtensions;
using Platform::CancellationTokenSource;

TEST(CancellationTokenSourceExtensions, CancelsAndDisposesOnlyALiveSource)
{
    CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(static_cast<CancellationTokenSource*>(nullptr));

    CancellationTokenSource live;
    // The token is taken before disposal, so it can still report the cancellation afterwards.
    Platform::CancellationToken token = live.Token();
    CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(&live);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(live.IsDisposed());
    CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(&live); // second call: nothing

    // A source that somebody else has cancelled is left as it is, not even disposed.
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(&cancelled);
    EXPECT_FALSE(cancelled.IsDisposed());
}

TEST(TaskExtensions, RefreshTokenReplacesTheSource)
{
    // Refreshing an empty pointer has nothing to cancel and simply creates a source.
    std::unique_ptr<CancellationTokenSource> absent;
    TaskExtensions::RefreshToken(absent);
    ASSERT_NE(absent, nullptr);
    EXPECT_FALSE(absent->IsCancellationRequested());

    auto shared = std::make_shared<CancellationTokenSource>();
    // The second owner keeps the old source alive after the refresh, so its disposed state can be
    // read.
    auto old = shared;
    Platform::CancellationToken oldToken = shared->Token();
    TaskExtensions::RefreshToken(shared);
    EXPECT_TRUE(oldToken.IsCancellationRequested());
    EXPECT_TRUE(old->IsDisposed());
    EXPECT_NE(shared, old);
    EXPECT_FALSE(shared->IsCancellationRequested());
}

namespace {
// The member has to be called `completed`: the GetAwaiter overload for operations is chosen by
// that name.
struct Operation {
    Platform::Event<Operation&> completed;
};
} // namespace

TEST(TaskExtensions, GetAwaiterCompletesWhenTheOperationReportsCompletion)
{
    Operation operation;
    Platform::Task<> task = TaskExtensions::GetAwaiter(operation);
    EXPECT_FALSE(task.IsCompleted());
    // Raised by hand in place of the engine; the handler completes the task within this call, so
    // the result can be checked at once.
    operation.completed.Invoke(operation);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(ActionExtensions, CallsOnlyPresentCallbacks)
{
    // Starts out empty, so a callback that was never called would not pass for one called with
    // false.
    std::optional<bool> flag;
    std::function<void(bool)> absent;
    ActionExtensions::CallWithTrueIfNotNull(absent);
    ActionExtensions::CallWithFalseIfNotNull(absent);
    ActionExtensions::CallIfNotNull(std::function<void()>());

    std::function<void(bool)> present = [&](bool v) { flag = v; };
    ActionExtensions::CallWithTrueIfNotNull(present);
    EXPECT_EQ(flag, true);
    ActionExtensions::CallWithFalseIfNotNull(present);
    EXPECT_EQ(flag, false);

    int received = 0;
    // The arguments after the callback are handed on to it.
    ActionExtensions::CallIfNotNull(std::function<void(int)>([&](int v) { received = v; }), 7);
    EXPECT_EQ(received, 7);
}

namespace {
// The virtual destructor makes the type polymorphic, which a run-time look for another interface
// needs.
struct Plain {
    virtual ~Plain() = default;
};
struct Initializable : Plain, Platform::IInitializable {
    int calls = 0;
    void Initialize() override { ++calls; }
};
} // namespace

TEST(InitializableExtensions, InitializesWhatImplementsTheOperation)
{
    Initializable direct;
    InitializableExtensions::Initialize(direct);
    InitializableExtensions::TryInitialize(direct);
    // One call from each helper, as TryInitialize does not skip an object that was already
    // initialised.
    EXPECT_EQ(direct.calls, 2);

    Initializable viaBase;
    // The static type says nothing of IInitializable here, so the operation must be found from the
    // object's actual type.
    Plain& asPlain = viaBase;
    InitializableExtensions::TryInitialize(asPlain);
    EXPECT_EQ(viaBase.calls, 1);

    Plain plain;
    InitializableExtensions::TryInitialize(plain);
    // Mainly a compile check: a type without virtual functions must be accepted too.
    int notPolymorphic = 3;
    InitializableExtensions::TryInitialize(notPolymorphic);
}

TEST(JsonExtensions, WritesCompactOrIndentedAndReadsBack)
{
    std::map<std::string, int> values{{"a", 1}, {"b", 2}};
    std::string compact = JsonExtensions::ToJson(values);
    std::string formatted = JsonExtensions::ToJson(values, true);
    EXPECT_EQ(compact, R"({"a":1,"b":2})");
    EXPECT_NE(formatted.find('\n'), std::string::npos);
    // Parsed values are compared, so the test doesn't depend on the indentation width.
    EXPECT_EQ(nlohmann::json::parse(formatted), nlohmann::json::parse(compact));
    EXPECT_EQ((JsonExtensions::FromJson<std::map<std::string, int>>(formatted)), values);

    EXPECT_THROW(JsonExtensions::FromJson<int>("{not json"), nlohmann::json::exception);
    // This is valid JSON but of the wrong type, unlike the syntax error above; both errors share
    // the library's base exception.
    EXPECT_THROW(JsonExtensions::FromJson<int>(R"("text")"), nlohmann::json::exception);
}
