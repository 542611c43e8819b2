/*
 * A plain value made by one of two factories, each filling its own fields and leaving the rest
 * empty, with a check that something is there to share.
 */
#pragma once

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>

namespace Orvane::Analytics {

// What one share hands over: a text with a picture, or a file alone.
struct SharingOptions {
    std::string body;
    std::shared_ptr<Platform::Texture2D> image;
    std::string textFilePath;

    static SharingOptions WithBody(std::string body, std::shared_ptr<Platform::Texture2D> image)
    {
        SharingOptions options;
        options.body = std::move(body);
        options.image = std::move(image);
        return options;
    }
    static SharingOptions WithFile(std::string textFilePath)
    {
        SharingOptions options;
        options.textFilePath = std::move(textFilePath);
        return options;
    }

    bool IsValid() const
    {
        // A body of blanks alone counts as empty. The character is unsigned because std::isspace
        // is undefined for the negative values that non-ASCII bytes can have.
        const bool hasBody =
            std::any_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c) == 0; });
        return hasBody || image != nullptr || !textFilePath.empty();
    }
};

} // namespace Orvane::Analytics
