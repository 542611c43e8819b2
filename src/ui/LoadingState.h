#pragma once

namespace Orvane::UI {

// What a content loader is doing, for views that show a spinner or wait for the connection.
enum class LoadingState { None = 0, Loading = 1, Ready = 2, Error = 3 };

} // namespace Orvane::UI
