#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "src/reader/IReadPageRequestController.h"

namespace Orvane::Reader {

// The content source the reader holds: the comic or the novel source for the title it was
// initialised with, every call forwarded. A title of another type has no source and is
// answered like a source without episodes.
class RequestControllerWrapper final : public IReadPageRequestController {
public:
    static constexpr std::string_view LogChannel = "RequestControllerWrapper";

    // Creates the sources, filling what they need from the container.
    struct Instantiator {
        std::function<std::unique_ptr<IReadPageRequestController>()> comic;
        std::function<std::unique_ptr<IReadPageRequestController>()> novel;
    };

    explicit RequestControllerWrapper(Instantiator instantiator);

    void Initialize(std::shared_ptr<Protocol::ToonResource> toonResource) override;
    bool IsReady() const override;
    void Reset() override;
    void Dispose() override;
    Platform::Task<> SendRequest(int episodeId) override;
    int GetItemsCount(int episodeId) const override;
    const std::string* GetItemContent(int episodeId, int index) const override;
    Platform::Vector2 GetItemSize(int episodeId, int index) const override;
    int GetCurrentPosition(int episodeId) const override;
    int GetContentVersion(int episodeId) const override;

    IReadPageRequestController* Source() const { return _requestController.get(); }

private:
    Instantiator _instantiator;
    std::unique_ptr<IReadPageRequestController> _requestController;
};

} // namespace Orvane::Reader
