#pragma once

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::VideoPreviewTemplates {

// "Media/VideoPreviewView": a preview view with its raw image, filling its parent.
void Register(Platform::TemplateRegistry& templates);

} // namespace Orvane::VideoPreviewTemplates
