/*
 * Maps each cover kind to the name of its media collection, the key that the media lookup compares
 * with.
 */
#include "src/backend/resources/CoverTypeExtensions.h"

#include "src/backend/records/MediaResource.h"

#include <stdexcept>
#include <string>

namespace Orvane::Protocol {

std::string_view CoverTypeExtensions::GetCoverCollectionName(CoverType coverType)
{
    switch (coverType) {
    case CoverType::Horizontal:
        return MediaResource::CoverHorizontal;
    case CoverType::Vertical:
        return MediaResource::CoverVertical;
    case CoverType::Sharing:
        return MediaResource::CoverSharing;
    case CoverType::Video:
        return MediaResource::CoverVideo;
    case CoverType::VideoHighRes:
        return MediaResource::CoverVideoHighRes;
    case CoverType::VerticalHighRes:
        return MediaResource::CoverVerticalHighRes;
    }
    // There is no default value to fall back on: a number cast to the enum, such as 6, ends here
    // with "Unknown cover type 6".
    throw std::invalid_argument("Unknown cover type " + std::to_string(static_cast<int>(coverType)));
}

} // namespace Orvane::Protocol
