#pragma once

namespace Orvane {

// Reload and quit of the running app.
class ApplicationHelper {
public:
    // Loads the scene again: the early and managers containers go and are built anew, the
    // project container stays. Happens on the next drain of the loop's queue.
    static void ReloadApp();
    static void CloseApp();
};

} // namespace Orvane
