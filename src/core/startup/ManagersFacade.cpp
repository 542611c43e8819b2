/*
 * Wraps the given installer in one that first binds the facade; with an empty installer the facade
 * is bound alone.
 */
#include "src/core/startup/ManagersFacade.h"

#include <utility>

namespace Orvane {

ManagersFacade::Factory::Factory(Platform::Container& parent, Platform::Installer installer)
    : SubContainerFactory(parent, [installer = std::move(installer)](Platform::Container& managers) {
          managers.Bind<ManagersFacade>();
          if (installer)
              installer(managers);
      })
{
}

} // namespace Orvane
