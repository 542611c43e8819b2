/*
 * Declares HTTP handlers in httplib's request and response form that share one borrowed server
 * context and a title-text helper built from that context's catalogue.
 */
#pragma once

#include <httplib.h>

#include "devserver/ServerContext.h"
#include "devserver/TitleTexts.h"

namespace Quillora::DevServer {

// Titles, episodes and their content, story groups, search, tags, speakers, home blocks and the
// localization-file address, under "/api".
class ContentRoutes {
public:
    // The context is kept as a reference, so it must outlive this object. The title helper is
    // built from the parameter rather than from the stored reference, so its construction does not
    // depend on the order of the two fields.
    explicit ContentRoutes(ServerContext& context) : _context(context), _titles(context.catalogue) { }
    void Register(httplib::Server& server);

private:
    void ListToons(const httplib::Request& req, httplib::Response& res);
    void GetToon(const httplib::Request& req, httplib::Response& res);
    void ListEpisodes(const httplib::Request& req, httplib::Response& res);
    void GetEpisode(const httplib::Request& req, httplib::Response& res);
    void EpisodeContent(const httplib::Request& req, httplib::Response& res, const std::string& kind);
    void Search(const httplib::Request& req, httplib::Response& res);
    void StoryGroup(const httplib::Request& req, httplib::Response& res, bool byToon);
    void ListTags(const httplib::Request& req, httplib::Response& res);
    void Blocks(const httplib::Request& req, httplib::Response& res);

    ServerContext& _context;
    TitleTexts _titles;
};

} // namespace Quillora::DevServer
