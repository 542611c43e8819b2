/*
 * Hands reload and quit requests to the current app context. Without one, a reload logs an error
 * and a quit does nothing.
 */
#include "src/core/startup/ApplicationHelper.h"

#include "platform/di/AppContext.h"
#include "src/core/logging/Vessik.h"

namespace Orvane {

void ApplicationHelper::ReloadApp()
{
    if (Platform::AppContext* context = Platform::AppContext::Current())
        context->ReloadScene();
    else
        Vessik::LogError("Unable to reload the app: it is not running");
}

void ApplicationHelper::CloseApp()
{
    if (Platform::AppContext* context = Platform::AppContext::Current())
        context->Quit();
}

} // namespace Orvane
