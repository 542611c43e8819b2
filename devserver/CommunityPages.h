#pragma once

#include <optional>
#include <string_view>

namespace Quillora::DevServer {

// The static pages of devserver/pages, built into the server.
struct CommunityPage {
    std::string_view name;
    std::string_view contentType;
    std::string_view text;
    // Served by the content root only: a page of another origin that acts like a community page.
    bool hostile = false;
};

class CommunityPages {
public:
    static constexpr std::string_view Home = "community.html";
    static constexpr std::string_view Hostile = "hostile.html";

    static std::optional<CommunityPage> Find(std::string_view name);
};

} // namespace Quillora::DevServer
