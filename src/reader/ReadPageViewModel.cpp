/*
 * Maps a title's type string to the kind of content row that shows it.
 */
#include "src/reader/ReadPageViewModel.h"

#include <string>

#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

ReadPageViewModelType GetContentViewModelType(const Protocol::ToonResource& toonResource)
{
    if (toonResource.type == Protocol::ToonResource::ComicType)
        return ReadPageViewModelType::PageSlice;
    if (toonResource.type == Protocol::ToonResource::NovelType)
        return ReadPageViewModelType::Paragraph;
    // An unknown type is logged but still gets a usable answer, so callers receive slices, not a
    // failure.
    Vessik::LogError("Unsupported toon resource type, type = " + toonResource.type, Vessik::DefaultLogChannel);
    return ReadPageViewModelType::PageSlice;
}

} // namespace Orvane::Reader
