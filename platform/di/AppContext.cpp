/*
 * Owns a project container and, as its child, one scene container. Start builds the project before
 * the scene, ReloadScene replaces only the scene from a callback posted to the loop, and
 * destruction takes the scene down first.
 */
#include "platform/di/AppContext.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"

#include <exception>
#include <utility>

namespace Platform {

namespace {
AppContext* current = nullptr;
}

AppContext::AppContext(Loop& loop, Installer projectInstaller, Installer sceneInstaller)
    : loop_(loop), projectInstaller_(std::move(projectInstaller)), sceneInstaller_(std::move(sceneInstaller)),
      project_(std::make_unique<Container>(&loop))
{
    current = this;
}

// NOLINTNEXTLINE(bugprone-exception-escape): see the declaration.
AppContext::~AppContext()
{
    lifetime_.Cancel();
    if (scene_) {
        project_->DestroyChild(*scene_);
        scene_ = nullptr;
    }
    project_.reset();
    // A context created later may have taken the slot and must keep it.
    if (current == this) {
        current = nullptr;
    }
}

AppContext* AppContext::Current()
{
    return current;
}

void AppContext::Start()
{
    if (project_->IsBuilt()) {
        throw ResolveException("AppContext already started");
    }
    if (projectInstaller_) {
        projectInstaller_(*project_);
    }
    project_->Build();
    LoadScene();
}

void AppContext::LoadScene()
{
    if (scene_) {
        Container* old = scene_;
        // Cleared first, so that a throwing installer leaves no pointer to a destroyed container.
        scene_ = nullptr;
        project_->DestroyChild(*old);
    }
    scene_ = &project_->CreateChild(sceneInstaller_);
    ++sceneLoads_;
}

void AppContext::ReloadScene()
{
    if (reloadPending_) {
        return;
    }
    reloadPending_ = true;
    // The callback may run after this object is gone, so it checks its own copy of the token
    // before touching `this`.
    const CancellationToken alive = lifetime_.Token();
    loop_.Post([this, alive] {
        if (alive.IsCancellationRequested()) {
            return;
        }
        // Reset before loading, so a failed load, or a reload requested during it, does not block
        // later requests.
        reloadPending_ = false;
        try {
            LoadScene();
        } catch (const std::exception& exception) {
            EngineLog::LogError(std::string("Unable to reload the scene: ") + exception.what());
        } catch (...) {
            EngineLog::LogError("Unable to reload the scene: unknown exception");
        }
    });
}

void AppContext::Quit()
{
    loop_.Quit();
}

} // namespace Platform
