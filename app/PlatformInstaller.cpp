/*
 * Registers the services of the device in a container. The folders object is built at once from
 * the data folder option; the others are bound as factories, and those that keep files ask the
 * container for the folders. The locations of the preferences, the key store and the HTTP cache
 * therefore all follow from that one binding.
 */
#include "app/PlatformInstaller.h"

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponseCache.h"
#include "platform/runtime/Loop.h"
#include "platform/webview/WebViewFactory.h"

#include <memory>
#include <optional>

namespace Orvane {

void InstallPlatformServices(Platform::Container& container, const AppOptions& options,
                             Platform::DeviceInfoOptions device)
{
    // Stays unset when no folder was given, so DeviceFolders can tell the default case from a real
    // path.
    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty())
        dataDir = options.dataDir;

    container.Bind<Platform::DeviceFolders>().FromInstance(std::make_unique<Platform::DeviceFolders>(dataDir));
    container.Bind<Platform::PreferenceStore>().FromFactory([](Platform::Container& c) {
        return std::make_unique<Platform::PreferenceStore>(c.Resolve<Platform::DeviceFolders>().PersistentDataPath() /
                                                           "preferences.json");
    });
    container.Bind<Platform::ProtectedKeyStore>().FromFactory([](Platform::Container& c) {
        return std::make_unique<Platform::ProtectedKeyStore>(c.Resolve<Platform::DeviceFolders>().PersistentDataPath() /
                                                             "keystore.json");
    });
    // The command line overrides what the caller put into device. This has to come before the next
    // binding, whose lambda copies device; the copy is needed because the parameter is gone once
    // this function returns.
    device.openUrls = options.openUrls;
    container.Bind<Platform::DeviceInfo>().FromFactory([device](Platform::Container& c) {
        return std::make_unique<Platform::DeviceInfo>(c.Resolve<Platform::DeviceFolders>(), device);
    });
    container.Bind<Platform::HttpResponseCache>().FromFactory([](Platform::Container& c) {
        return std::make_unique<Platform::HttpResponseCache>(c.Resolve<Platform::DeviceFolders>().TemporaryCachePath() /
                                                             "http");
    });
    // The client is built on the current loop, so a Loop must exist when this factory runs. The
    // cache is passed by address and stays the container's own instance.
    container.Bind<Platform::HttpClient>().FromFactory([](Platform::Container& c) {
        return std::make_unique<Platform::HttpClient>(*Platform::Loop::Current(),
                                                      &c.Resolve<Platform::HttpResponseCache>());
    });
    container.Bind<Platform::IWebViewFactory>().FromFactory(
        [](Platform::Container&) { return Platform::CreateWebViewFactory(); });
}

} // namespace Orvane
