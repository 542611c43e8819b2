#include "platform/scene/SceneLog.h"

#include <iostream>
#include <stdexcept>
#include <string>

namespace Platform::detail {

void SceneLogError(std::string_view message)
{
    std::cerr << "[Scene] " << message << '\n';
}

void SceneLogException(std::string_view context, const std::exception_ptr& error)
{
    std::string what = "unknown exception";
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::cerr << "[Scene] " << context << ": " << what << '\n';
}

} // namespace Platform::detail
