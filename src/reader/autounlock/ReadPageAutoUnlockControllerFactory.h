#pragma once

#include "src/reader/screen/ReadPageScreenInstaller.h"

namespace Orvane::Reader {

// The reader screens' auto-unlock controllers, made in each screen's scope from the screen,
// its animated jumps and the services of the regular container (the unlock popup helper
// among them). A scope without one of the required services fails, after a log line.
ReadPageAutoUnlockControllerFactory MakeReadPageAutoUnlockControllerFactory();

} // namespace Orvane::Reader
