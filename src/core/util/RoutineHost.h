#pragma once

#include "platform/scene/Component.h"

namespace Orvane {

// An empty component for the project container: an object that frame-stepped
// routines can run on for the whole run.
class RoutineHost : public Platform::Component { };

} // namespace Orvane
