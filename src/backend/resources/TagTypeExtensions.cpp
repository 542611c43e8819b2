/*
 * Maps tag kinds to the text that tag records carry as their type, and tells whether a number is a
 * content type.
 */
#include "src/backend/resources/TagTypeExtensions.h"

#include "src/backend/records/TagResource.h"
#include "src/backend/records/ToonTypeSingle.h"

#include <stdexcept>
#include <string>

namespace Orvane::Protocol {

std::string_view TagTypeExtensions::GetTagTypeName(TagType tagType)
{
    switch (tagType) {
    case TagType::Genre:
        return TagResource::GenreTagType;
    case TagType::Generic:
        return TagResource::GenericTagType;
    case TagType::ContentType:
        return TagResource::ContentTypeTag;
    }
    throw std::invalid_argument("Unknown tag type " + std::to_string(static_cast<int>(tagType)));
}

bool TagTypeExtensions::IdIsContentType(int id)
{
    // Both ends count: 0 to 3 pass, -1 and 4 do not. The check relies on the values from Comic to
    // Audio having no gaps.
    return id >= static_cast<int>(ToonTypeSingle::Comic) && id <= static_cast<int>(ToonTypeSingle::Audio);
}

} // namespace Orvane::Protocol
