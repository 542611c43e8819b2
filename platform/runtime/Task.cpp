#include "platform/runtime/Task.h"

#include "platform/runtime/EngineLog.h"

namespace Platform {

void TaskBase::Forget() const
{
    if (!_state)
        return;
    // Held by the continuation: it may run from the queue after every handle is gone.
    std::shared_ptr<TaskStateBase> state = _state;
    _state->AddContinuation(Continuation(std::function<void()>([state] {
        if (state->Status() == TaskStatus::Faulted)
            EngineLog::LogException(state->Exception());
    })));
}

Task<void> Task<void>::CompletedTask()
{
    static const std::shared_ptr<TaskStateBase> completed = [] {
        auto state = std::make_shared<TaskStateBase>();
        state->CompleteImmediately(TaskStatus::Succeeded, nullptr);
        return state;
    }();
    return Task<void>(completed);
}

} // namespace Platform
