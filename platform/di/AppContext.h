#pragma once

#include "platform/di/Container.h"

#include <memory>

namespace Platform {

class Loop;

// The containers of the running app: the project container, built once per process, and the
// scene container under it, built from the scene installer and rebuilt on every reload.
// Destroying the context destroys the scene container (children first), then the project one.
class AppContext {
public:
    AppContext(Loop& loop, Installer projectInstaller, Installer sceneInstaller);
    // A service whose Dispose throws while the app is torn down ends the program: there is no
    // caller left to hand the failure to.
    // NOLINTNEXTLINE(bugprone-exception-escape)
    ~AppContext();

    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The context that is running, for static helpers; nullptr when there is none.
    static AppContext* Current();

    // Builds the project container, then the scene container; throws what a build throws.
    void Start();

    // Requests a reload: on the loop's next drain of its main-thread queue the scene container
    // and everything under it are destroyed and built again; the project container stays.
    // Several requests before that reload once.
    void ReloadScene();

    // Asks the loop to stop; the containers go with the context.
    void Quit();

    Container& Project() { return *project_; }
    // nullptr before Start, and after a reload whose build failed.
    Container* Scene() { return scene_; }
    int SceneLoadCount() const { return sceneLoads_; }

private:
    void LoadScene();

    Loop& loop_;
    Installer projectInstaller_;
    Installer sceneInstaller_;
    std::unique_ptr<Container> project_;
    Container* scene_ = nullptr;
    bool reloadPending_ = false;
    int sceneLoads_ = 0;
    CancellationTokenSource lifetime_;
};

} // namespace Platform
