#pragma once

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/AudioResource.h"
#include "src/backend/records/RecordList.h"

namespace Orvane::Protocol {

// Every language and voice of an episode's audio.
struct GetAudioResponse : DataResponse<RecordList<AudioResource>> { };

} // namespace Orvane::Protocol
