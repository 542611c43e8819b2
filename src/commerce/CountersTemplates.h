#pragma once

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Commerce {

// The counter, coin flyer and trail background templates.
struct CountersTemplates {
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Commerce
