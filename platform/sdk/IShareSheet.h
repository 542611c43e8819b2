#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Sdk {

enum class ShareSheetResult { Cancelled = 0, Done = 1, Undetermined = 2 };

struct ShareAttachment {
    std::vector<std::uint8_t> bytes;
    std::string mimeType;
    std::string fileName;
};

// What one share hands to other apps.
struct ShareSheetContent {
    std::string text;
    std::vector<ShareAttachment> attachments;
};

// The system share sheet of the native-services kit. Main thread only.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // onResult is called once, on a later frame.
    virtual void Share(ShareSheetContent content, std::function<void(ShareSheetResult)> onResult) = 0;
};

} // namespace Platform::Sdk
