/*
 * Fills the reader screen's container with what the open flow loaded, the parts the template
 * supplied and a few helpers built by factories. InstallBindings takes the title wrapper and
 * request controller from the ReadPageScreenManager, which must have made them by then, and hands
 * shares of them to the screen. Parts reach the installer through its setters beforehand; a part
 * left null is skipped without an error, so whatever depends on it has to cope with a missing
 * binding.
 */
#include "src/reader/screen/ReadPageScreenInstaller.h"

#include "src/core/logging/Vessik.h"
#include "src/reader/IReadPageAutoUnlockController.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"
#include "src/reader/controls/ReadPageAutoScrollController.h"
#include "src/reader/screen/ReadPageCalculator.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/reader/screen/RectTransformSizeTracker.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::Reader {

// Defined here because the unique_ptr member's controller type is only forward declared in the
// header, and destroying it needs the complete type.
ReadPageScreenInstaller::ReadPageScreenInstaller() = default;
ReadPageScreenInstaller::~ReadPageScreenInstaller() = default;

void ReadPageScreenInstaller::SetViewModelProviderController(
    std::unique_ptr<ReadPageViewModelProviderController> controller)
{
    // Destroys a controller set earlier. Call this before InstallBindings, which binds the
    // controller only if it is already there.
    _readPageViewModelProviderController = std::move(controller);
}

void ReadPageScreenInstaller::InstallBindings(Platform::Container& container)
{
    // The open flow made both before it created the screen; the screen keeps them alive until
    // it is destroyed, even when the open flow has let go of them.
    auto* manager = container.TryResolve<ReadPageScreenManager>();
    // Both objects are needed: with only one present neither is bound. The error is logged and the
    // remaining bindings still go in.
    if (manager && manager->RequestController() && manager->GetToonResourceWrapper()) {
        container.Bind<IReadPageRequestController>().FromInstance(*manager->RequestController());
        container.Bind<ToonResourceWrapper>().FromInstance(*manager->GetToonResourceWrapper());
        if (_readPageScreen)
            _readPageScreen->KeepPerReaderObjects(manager->GetToonResourceWrapper(), manager->RequestController());
    } else {
        Vessik::LogError("Unable to install the reader's scope, no title is being opened", "ReadPageScreenInstaller");
    }
    if (_readPageAutoScrollController) {
        // One object under two keys, so asking for the class or for the interface reaches the same
        // controller.
        container.Bind<ReadPageAutoScrollController>().FromInstance(*_readPageAutoScrollController);
        container.Bind<IReadPageAutoScrollController>().FromInstance(*_readPageAutoScrollController);
    }
    if (_readPageViewModelProviderController)
        container.Bind<ReadPageViewModelProviderController>().FromInstance(*_readPageViewModelProviderController);
    if (_rectSizeTracker)
        container.Bind<RectTransformSizeTracker>().FromInstance(*_rectSizeTracker);
    if (_cellViewFactory)
        container.Bind<ReadPageCellViewFactory>().FromInstance(*_cellViewFactory);
    // The lambda keeps this and reads both members when it runs, so the installer must still be
    // alive at that point.
    if (_cellViewFactory && _readPageViewModelProviderController)
        container.Bind<ReadPageCalculator>().FromFactory([this](Platform::Container&) {
            return std::make_unique<ReadPageCalculator>(*_cellViewFactory, *_readPageViewModelProviderController);
        });
    // Optional in two ways: the factory may be unbound, or bound with an empty create function.
    // Either way the interface stays unbound.
    if (auto* autoUnlock = container.TryResolve<ReadPageAutoUnlockControllerFactory>();
        autoUnlock && autoUnlock->create)
        container.Bind<IReadPageAutoUnlockController>().FromFactory(autoUnlock->create);
    if (_readPageScrollController)
        container.Bind<ReadPageScrollController>().FromInstance(*_readPageScrollController);
    if (_readPageScreen)
        container.Bind<ReadPageScreen>().FromInstance(*_readPageScreen);
    container.Bind<ReadPagePopupHelper>().FromFactory(
        [](Platform::Container& c) { return std::make_unique<ReadPagePopupHelper>(c.Resolve<IScreenManager>()); });
    ScreenInstaller::InstallBindings(container);
}

} // namespace Orvane::Reader
