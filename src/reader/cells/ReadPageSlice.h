#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/reader/cells/ReadPageCellView.h"

namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Reader {

// One image slice of a comic episode, drawn at the list's width. A failed download is tried
// again at once until it has been tried `LoadTriesCount` times in all; then the slice is in error
// and waits for Reload.
class ReadPageSlice final : public ReadPageCellView {
public:
    enum class State { NotLoaded = 0, Loading = 1, Success = 2, Error = 3 };
    static constexpr int DefaultLoadTriesCount = 3;

    // Settings.
    void SetImage(UI::LoadableImage* image);
    UI::LoadableImage* Image() const { return _image; }
    void SetLoadTriesCount(int count) { _loadTriesCount = count; }

    // Stores the address and, while addresses are handled, loads it.
    void SetData(std::string chunkUrl);
    void Reload();
    // While stopped, SetData only stores the address: the rebinding of a reload starts no download.
    void StopHandlingNewUrls();
    // Applies the stored address again; a picture handed over with SetTextures counts as loaded.
    void ResumeHandlingUrls();
    // The caller owns the picture from then on; the image shows nothing.
    std::pair<std::shared_ptr<Platform::Texture2D>, std::shared_ptr<Platform::Sprite>> WithdrawTextures();
    // The image shows and owns the picture as the one of the stored address.
    void SetTextures(std::shared_ptr<Platform::Texture2D> texture, std::shared_ptr<Platform::Sprite> sprite);

    State LoadingState() const { return _loadingState; }
    const std::string& Url() const { return _url; }
    int CurrentLoadTry() const { return _currentLoadTry; }
    Platform::Event<ReadPageSlice&, State>& OnLoadingStateChanged() { return _onLoadingStateChanged; }

private:
    void Load();
    void OnLoadFinished(bool success);
    void SetLoadingState(State state);

    UI::LoadableImage* _image = nullptr;
    int _loadTriesCount = DefaultLoadTriesCount;
    std::string _url;
    int _currentLoadTry = 0;
    bool _canLoadNewSlice = true;
    // The shown picture came from another cell and is the stored address's.
    bool _texturesHandedOver = false;
    // The picture was given away and not replaced; the image shows nothing.
    bool _pictureWithdrawn = false;
    State _loadingState = State::NotLoaded;
    Platform::Event<ReadPageSlice&, State> _onLoadingStateChanged;
    Platform::Subscription _loadFinished;
};

} // namespace Orvane::Reader
