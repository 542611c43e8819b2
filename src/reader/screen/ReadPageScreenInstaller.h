#pragma once

#include <functional>
#include <memory>

#include "src/screens/ScreenInstaller.h"

namespace Orvane::Reader {

class IReadPageAutoUnlockController;
class ReadPageAutoScrollController;
class ReadPageCellViewFactory;
class ReadPageScreen;
class ReadPageScrollController;
class ReadPageViewModelProviderController;
class RectTransformSizeTracker;

// Makes the reader's automatic appender for a screen's scope; bound in the regular container
// by the subsystem that owns auto-unlocking. Without it the reader appends nothing on its own.
struct ReadPageAutoUnlockControllerFactory {
    std::function<std::unique_ptr<IReadPageAutoUnlockController>(Platform::Container& scope)> create;
};

// The reader screen's scope: the open flow's loaded title and content source, the template's
// parts, and the per-screen helpers made new.
class ReadPageScreenInstaller : public ScreenInstaller {
public:
    ReadPageScreenInstaller();
    ~ReadPageScreenInstaller() override;

    // Template settings.
    void SetParts(ReadPageScreen* screen, RectTransformSizeTracker* rectSizeTracker,
                  ReadPageCellViewFactory* cellViewFactory, ReadPageScrollController* scrollController)
    {
        _readPageScreen = screen;
        _rectSizeTracker = rectSizeTracker;
        _cellViewFactory = cellViewFactory;
        _readPageScrollController = scrollController;
    }
    void SetAutoScrollController(ReadPageAutoScrollController* controller)
    {
        _readPageAutoScrollController = controller;
    }
    void SetViewModelProviderController(std::unique_ptr<ReadPageViewModelProviderController> controller);

    void InstallBindings(Platform::Container& container) override;

private:
    ReadPageAutoScrollController* _readPageAutoScrollController = nullptr;
    ReadPageScreen* _readPageScreen = nullptr;
    RectTransformSizeTracker* _rectSizeTracker = nullptr;
    ReadPageCellViewFactory* _cellViewFactory = nullptr;
    ReadPageScrollController* _readPageScrollController = nullptr;
    std::unique_ptr<ReadPageViewModelProviderController> _readPageViewModelProviderController;
};

} // namespace Orvane::Reader
