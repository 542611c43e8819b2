#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/StripResourceV2.h"
#include "src/reader/IReadPageRequestController.h"

namespace Orvane::Protocol {
struct GetStripWithSlicesResponseV2;
}

namespace Orvane::Reader {

// A comic episode's slices. Sizes come from the slice addresses, so row heights are known
// before any picture is downloaded.
class GetStripWithSlicesRequestController final : public IReadPageRequestController {
public:
    static constexpr std::string_view LogChannel = "GetStripWithSlicesRequestController";
    static constexpr std::string_view TargetMediaResolution = "800w";

    struct SliceEntry {
        std::string Url;
        Platform::Vector2 Size;
    };
    struct StripEntry {
        std::shared_ptr<Protocol::StripResourceV2> Resource;
        std::vector<SliceEntry> Slices;
    };

    explicit GetStripWithSlicesRequestController(Protocol::IGameClient& client);
    ~GetStripWithSlicesRequestController() override;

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

    void ParseResponse(int episodeId, const Protocol::GetStripWithSlicesResponseV2& response);

    // (width, height) from a name ending "_<width>_<height>.<ext>"; a part that is not a
    // number, a missing part or a missing dot counts as 0.
    static Platform::Vector2 ParseSliceSize(std::string_view url);
    // The address for the reader's size key, else the one whose width key ("720w") is
    // nearest to it; empty when the slice has none.
    static const std::string& PickSliceUrl(const Protocol::SliceMediaResource& media);
    // The row height of a slice shown at `rowWidth`; a slice of unknown size is shown square
    // until its picture tells the real size.
    static float RowHeight(Platform::Vector2 size, float rowWidth);

private:
    const StripEntry* Find(int episodeId) const;
    void ClearEntries();

    Protocol::IGameClient& _client;
    int _toonId = 0;
    // Ends answers still on their way when the source is disposed or destroyed.
    Platform::CancellationTokenSource _lifetime;
    std::unique_ptr<std::unordered_map<int, StripEntry>> _stripEntries;
};

} // namespace Orvane::Reader
