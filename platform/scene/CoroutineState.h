#pragma once

#include "platform/scene/Routine.h"

#include <cstdint>

namespace Platform {

class Component;

// Book-keeping of one running engine coroutine, owned by the scene.
struct CoroutineState {
    Component* owner = nullptr;
    Routine::Handle handle;
    YieldInstruction wait;
    std::uint64_t frame = 0; // scene frame of the last yield
    std::uint64_t endOfFrameMark = 0; // end-of-frame runs seen at the last yield
    double deadline = 0.0;
    bool running = false;
    bool done = false;
};

} // namespace Platform
