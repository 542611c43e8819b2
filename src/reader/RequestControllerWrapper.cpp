/*
 * Picks a content source by the title's type and forwards the reader's calls to it. Initialize
 * must come first: it replaces the source, and until it has made one the queries answer with zero,
 * an empty text or not ready. Callers can therefore hold one wrapper across titles without
 * checking whether a source exists.
 */
#include "src/reader/RequestControllerWrapper.h"

#include <string>

#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

namespace {
// Lives as long as the program, so the pointer GetItemContent hands out without a source does not
// dangle.
const std::string NoText;
} // namespace

RequestControllerWrapper::RequestControllerWrapper(Instantiator instantiator) : _instantiator(std::move(instantiator))
{
}

void RequestControllerWrapper::Initialize(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    // The old source is disposed and released before a new one is made, so two sources never live
    // here together, and a failed choice leaves none instead of the previous title's.
    if (_requestController)
        _requestController->Dispose();
    _requestController.reset();
    const std::string type = toonResource ? toonResource->type : std::string();
    // A type counts only when its factory is set: a comic title without a comic factory ends in
    // the error branch.
    if (type == Protocol::ToonResource::ComicType && _instantiator.comic)
        _requestController = _instantiator.comic();
    else if (type == Protocol::ToonResource::NovelType && _instantiator.novel)
        _requestController = _instantiator.novel();
    else
        Vessik::LogError("Unable to create request controller for toon resource type = " + type, LogChannel);
    // Empty after the error branch, and also when a factory returned null.
    if (_requestController)
        _requestController->Initialize(std::move(toonResource));
}

bool RequestControllerWrapper::IsReady() const
{
    return _requestController && _requestController->IsReady();
}

void RequestControllerWrapper::Reset()
{
    if (_requestController)
        _requestController->Reset();
}

void RequestControllerWrapper::Dispose()
{
    // The source is disposed but still held, so later calls keep reaching it until Initialize
    // replaces it.
    if (_requestController)
        _requestController->Dispose();
}

Platform::Task<> RequestControllerWrapper::SendRequest(int episodeId)
{
    // A finished task lets the caller await as usual when there is nothing to load.
    if (!_requestController)
        return Platform::Task<>::CompletedTask();
    return _requestController->SendRequest(episodeId);
}

int RequestControllerWrapper::GetItemsCount(int episodeId) const
{
    return _requestController ? _requestController->GetItemsCount(episodeId) : 0;
}

const std::string* RequestControllerWrapper::GetItemContent(int episodeId, int index) const
{
    return _requestController ? _requestController->GetItemContent(episodeId, index) : &NoText;
}

Platform::Vector2 RequestControllerWrapper::GetItemSize(int episodeId, int index) const
{
    return _requestController ? _requestController->GetItemSize(episodeId, index) : Platform::Vector2(0, 0);
}

int RequestControllerWrapper::GetCurrentPosition(int episodeId) const
{
    return _requestController ? _requestController->GetCurrentPosition(episodeId) : 0;
}

int RequestControllerWrapper::GetContentVersion(int episodeId) const
{
    return _requestController ? _requestController->GetContentVersion(episodeId) : 0;
}

} // namespace Orvane::Reader
