#include "src/reader/cells/ReadPageSlice.h"

#include <utility>

#include "platform/scene/Node.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Reader {

void ReadPageSlice::SetImage(UI::LoadableImage* image)
{
    _image = image;
    _loadFinished.Reset();
    if (!_image)
        return;
    // A slice is drawn at the list's width, mostly not the picture's own.
    _image->SetScaleToDisplaySize(true);
    _loadFinished = _image->OnLoadFinish().Subscribe([this](bool success) { OnLoadFinished(success); });
}

void ReadPageSlice::SetData(std::string chunkUrl)
{
    _url = std::move(chunkUrl);
    _texturesHandedOver = false;
    if (!_canLoadNewSlice)
        return;
    SetLoadingState(State::Loading);
    _currentLoadTry = 0;
    Load();
}

void ReadPageSlice::Reload()
{
    SetData(_url);
}

void ReadPageSlice::StopHandlingNewUrls()
{
    _canLoadNewSlice = false;
}

void ReadPageSlice::ResumeHandlingUrls()
{
    _canLoadNewSlice = true;
    // An idle cell in the list's pool is bound again before it is shown; loading its old row now
    // would only download a picture nobody sees.
    if (!GetNode().ActiveInHierarchy())
        return;
    // The image keeps its loaded flag across a hand-over, so asking it to load the address it
    // already shows would download the picture again when the flag belonged to another row.
    if (_texturesHandedOver && _image && _image->Url() == _url && _image->Sprite()) {
        _texturesHandedOver = false;
        _currentLoadTry = 0;
        SetLoadingState(State::Success);
        return;
    }
    SetData(_url);
}

std::pair<std::shared_ptr<Platform::Texture2D>, std::shared_ptr<Platform::Sprite>> ReadPageSlice::WithdrawTextures()
{
    if (!_image)
        return {};
    auto picture = _image->WithdrawTextures();
    _pictureWithdrawn = picture.first || picture.second;
    return picture;
}

void ReadPageSlice::SetTextures(std::shared_ptr<Platform::Texture2D> texture, std::shared_ptr<Platform::Sprite> sprite)
{
    if (!_image)
        return;
    _image->SetTextures(_url, std::move(texture), std::move(sprite));
    _texturesHandedOver = true;
    _pictureWithdrawn = false;
}

void ReadPageSlice::Load()
{
    // No address (content the source does not have) can never load; it must not stay pending.
    if (_image && !_url.empty()) {
        // The image still counts its address as loaded after giving its picture away, and would
        // report success without showing anything.
        if (std::exchange(_pictureWithdrawn, false))
            _image->SetupIcon(std::string());
        _image->SetupIcon(_url);
    } else
        OnLoadFinished(false);
}

void ReadPageSlice::OnLoadFinished(bool success)
{
    if (success) {
        SetLoadingState(State::Success);
        return;
    }
    ++_currentLoadTry;
    if (_currentLoadTry < _loadTriesCount) {
        Load();
        return;
    }
    SetLoadingState(State::Error);
}

void ReadPageSlice::SetLoadingState(State state)
{
    _loadingState = state;
    _onLoadingStateChanged.Invoke(*this, state);
}

} // namespace Orvane::Reader
