#pragma once

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Ugmc {

// The bot strip with its cards, and the all-bots screen with its cards and rows.
class BotTemplates {
public:
    static constexpr float PanelHeight = 480;
    static constexpr float BotViewWidth = 300;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Ugmc
