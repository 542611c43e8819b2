// One error line through the app's logger with the crash-report hooks installed, as in the
// app (goal: under 5 us). The entries wait in the queue as before the SDK is ready; the
// stderr sink is off, so the figure is the logger's own work and not the terminal's.
// The second figure adds what the crash reporter pays when it takes an entry: the
// symbolised stack trace.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/runtime/EngineLog.h"
#include "platform/sdk/ICrashReporter.h"
#include "src/core/logging/LogsController.h"
#include "src/core/logging/Vessik.h"

namespace {

using namespace Orvane;

struct Hooks {
    Hooks()
    {
        Platform::EngineLog::SetDefaultSinkEnabled(false);
        Logging::LogsController::StaticInitialize();
    }
    ~Hooks()
    {
        Logging::LogsController::Shutdown();
        Platform::EngineLog::SetDefaultSinkEnabled(true);
    }
};

void BM_ErrorLine(benchmark::State& state)
{
    Hooks hooks;
    for (auto _ : state)
        Vessik::LogError("Unable to load the title page: status code 500", "ContentLoader");
}
BENCHMARK(BM_ErrorLine)->Unit(benchmark::kMicrosecond);

// A ready crash reporter that takes each entry as it comes and keeps nothing.
class NullCrashReporter : public Platform::Sdk::ICrashReporter {
public:
    void Log(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
    void RecordException(const std::string&, const std::string&, const std::string& stackTrace) override
    {
        benchmark::DoNotOptimize(stackTrace.data());
    }
    void SetUserId(const std::string&) override { }
    void SetReportUncaughtExceptionsAsFatal(bool) override { }
};

void BM_ErrorLineTakenByTheCrashReporter(benchmark::State& state)
{
    Hooks hooks;
    Logging::LogsController::OnCrashReporterReady(std::make_shared<NullCrashReporter>());
    for (auto _ : state)
        Vessik::LogError("Unable to load the title page: status code 500", "ContentLoader");
}
BENCHMARK(BM_ErrorLineTakenByTheCrashReporter)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
