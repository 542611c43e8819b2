#include "app/startup/DataAssetInstaller.h"

#include "src/reader/ReadPageTheme.h"
#include "src/reader/TextSettings.h"

#include <memory>

namespace Orvane::Startup {

void DataAssetInstaller::InstallBindings(Platform::Container& container)
{
    container.Bind<Reader::TextSettings>();
    container.Bind<Reader::ReadPageThemeRepository>().FromFactory([](Platform::Container&) {
        return std::make_unique<Reader::ReadPageThemeRepository>(Reader::ReadPageThemeRepository::Builtin());
    });
}

} // namespace Orvane::Startup
