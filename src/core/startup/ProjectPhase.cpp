/*
 * Joins the localization manager to its remote source and emoji transform, and parts them again on
 * disposal. BindServiceLinks binds a small service with the lowest execution order; its Initialize
 * calls LinkServices and its Dispose calls UnlinkServices, so a container and services built by
 * hand go through the same two steps.
 */
#include "src/core/startup/ProjectPhase.h"

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "src/core/localization/LocalizationExtension.h"

namespace Orvane::Startup {

namespace {

class ServiceLinks final : public Platform::IInitializable, public Platform::IDisposable {
public:
    explicit ServiceLinks(Platform::Container& container) : _container(container) { }

    void Initialize() override
    {
        _localization = _container.TryResolve<Localization::LocalizationManager>();
        // Without a localization manager there is nothing to link, and Dispose then does nothing
        // either.
        if (!_localization)
            return;
        ProjectPhase::LinkServices(*_localization, _container.TryResolve<Localization::IRemoteLocalizationSource>(),
                                   _container.TryResolve<Localization::IEmojiTransform>());
    }
    void Dispose() override
    {
        if (_localization)
            ProjectPhase::UnlinkServices(*_localization);
        // Cleared so that a second Dispose does not touch the manager again.
        _localization = nullptr;
    }

private:
    Platform::Container& _container;
    Localization::LocalizationManager* _localization = nullptr;
};

} // namespace

void ProjectPhase::BindServiceLinks(Platform::Container& container)
{
    container.Bind<ServiceLinks>()
        .FromFactory([](Platform::Container& c) { return std::make_unique<ServiceLinks>(c); })
        .WithExecutionOrder(LinkExecutionOrder);
}

void ProjectPhase::LinkServices(Localization::LocalizationManager& localization,
                                Localization::IRemoteLocalizationSource* remoteSource,
                                const Localization::IEmojiTransform* emojiTransform)
{
    localization.SetRemoteSource(remoteSource);
    localization.SetEmojiTransform(emojiTransform);
    // Registered last, when the manager already has its source and transform.
    Localization::LocalizationExtension::SetLocalizationManager(&localization);
}

void ProjectPhase::UnlinkServices(Localization::LocalizationManager& localization)
{
    localization.SetRemoteSource(nullptr);
    localization.SetEmojiTransform(nullptr);
    // Another manager may have been registered since, and its registration must stay.
    if (Localization::LocalizationExtension::LocalizationManager() == &localization)
        Localization::LocalizationExtension::SetLocalizationManager(nullptr);
}

} // namespace Orvane::Startup
