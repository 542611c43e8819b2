#pragma once

#include <exception>
#include <string_view>

namespace Platform::detail {

// The scene layer's own entries in the engine log.
void SceneLogError(std::string_view message);
void SceneLogException(std::string_view context, const std::exception_ptr& error);

} // namespace Platform::detail
