/*
 * Passes the scene layer's errors to the engine log, joining a caught exception's description to
 * the context it failed in.
 */
#include "platform/scene/SceneLog.h"

#include "platform/runtime/EngineLog.h"

#include <string>

namespace Platform::detail {

void SceneLogError(std::string_view message)
{
    EngineLog::LogError(message);
}

void SceneLogException(std::string_view context, const std::exception_ptr& error)
{
    EngineLog::Write(LogType::Exception, std::string(context) + " failed: " + EngineLog::Describe(error));
}

} // namespace Platform::detail
