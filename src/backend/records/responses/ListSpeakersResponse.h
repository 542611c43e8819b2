/*
 * A named response type whose payload is a RecordList of SpeakerResource; adds no members.
 */
#pragma once

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SpeakerResource.h"

namespace Orvane::Protocol {

struct ListSpeakersResponse : DataResponse<RecordList<SpeakerResource>> { };

} // namespace Orvane::Protocol
