#include "devserver/DevServer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <httplib.h>

#include "devserver/AccountRoutes.h"
#include "devserver/Catalogue.h"
#include "devserver/CommunityPages.h"
#include "devserver/CommunityRoutes.h"
#include "devserver/ContentRoutes.h"
#include "devserver/StoreRoutes.h"
#include "devserver/ValidationRoutes.h"
#include "devserver/ControlState.h"
#include "devserver/GuardedServer.h"
#include "devserver/HttpHelpers.h"
#include "devserver/ImageGenerator.h"
#include "devserver/Mailer.h"
#include "devserver/ServerContext.h"
#include "devserver/Store.h"
#include "devserver/ToneWav.h"

namespace Quillora::DevServer {

using nlohmann::json;
using H = HttpHelpers;

namespace {

// Has the two members that the localization control endpoint requires. It seeds the store, comes
// back on a reset and stands in when the setting is absent.
const char* DefaultLocalization = R"({"timestamp": 1700000000, "localizationDictionary": {"en": {}}})";
const char* DefaultAttributionConversion = R"({"af_status": "Organic", "is_first_launch": true})";

// The last form is how an IPv6 socket reports an IPv4 loopback peer. The comparison is exact, so
// other 127.x.x.x addresses do not count.
bool IsLoopback(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

bool IsControl(const std::string& path)
{
    // With position 0, rfind can match only at the start, which makes this a prefix test. The
    // closing slash is part of it: "/_control" alone is not a control path.
    return path.rfind("/_control/", 0) == 0;
}

// A page of devserver/pages; each root serves only its own ones.
// A file of the video fixture that the build made; 404 when it is not there.
void SendFixture(httplib::Response& res, const std::string& relative, const char* contentType)
{
    // The relative path is joined as it comes, so callers must limit its characters; the video
    // route's pattern does that and the preview route passes a constant. Binary mode keeps the
    // bytes from being translated on platforms that change line ends.
    std::ifstream file(std::string(QUILLORA_VIDEO_FIXTURE_DIR) + "/" + relative, std::ios::binary);
    if (!file)
        throw ApiError(404, "Unknown video file.");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    res.set_content(bytes, contentType);
}

void SendPage(httplib::Response& res, std::string_view name, bool hostile)
{
    const auto page = CommunityPages::Find(name);
    // A page that belongs to the other root gets the same 404 as one that does not exist. The
    // community root asks with false, the content root with true.
    if (!page || page->hostile != hostile)
        throw ApiError(404, "Unknown page.");
    res.set_content(std::string(page->text), std::string(page->contentType));
}

} // namespace

DevServer::DevServer(DevServerOptions options, ConnectionLimits limits) : _options(std::move(options)), _limits(limits)
{
    _catalogue = std::make_unique<Catalogue>(_options.seed);
    _store = std::make_unique<Store>(_options.db);
    _images = std::make_unique<ImageGenerator>();
    _control = std::make_unique<ControlState>();
    // Built from the four objects above, so they must exist first, and the route objects below in
    // turn need the context. The base URL stays empty until Start knows the port.
    _context = std::make_unique<ServerContext>(ServerContext{*_catalogue, *_store, *_images, "", _control.get()});
    _content = std::make_unique<ContentRoutes>(*_context);
    _accounts = std::make_unique<AccountRoutes>(*_context);
    _storeRoutes = std::make_unique<StoreRoutes>(*_context);
    _validationRoutes = std::make_unique<ValidationRoutes>(*_context);
    // Takes a function instead of a string because the community port is not known before Start;
    // the URL is put together when it is asked for.
    _community = std::make_unique<CommunityRoutes>(*_context, [this] { return CommunityBaseUrl(); });
    // Seeds only what is missing, so a value already in the database stays as it is.
    if (!_store->Setting("localization"))
        _store->SetSetting("localization", DefaultLocalization);
    if (!_store->Setting("remote_config"))
        _store->SetSetting("remote_config", "{}");
    std::mt19937_64 engine{std::random_device{}()};
    // Gives "dev-" and a number from 0 to 999999999, chosen once per object, so a Stop and Start
    // keep the same session.
    _session = "dev-" + std::to_string(engine() % 1000000000ull);
}

DevServer::~DevServer()
{
    // Destroying a thread object that is still joinable ends the process, so both listening
    // threads have to be joined first.
    Stop();
}

std::string DevServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(_port);
}

std::string DevServer::CommunityBaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(_communityPort);
}

// Binds in the calling thread and accepts in a new one, so a port that is taken shows up as an
// exception here and not inside the thread. Returns the port really bound, which differs from the
// argument when that is 0.
int DevServer::Listen(Root& root, int port)
{
    GuardedServer& server = *root.server;
    // The two calls report differently: binding to any port returns the port, binding to a given
    // one returns a bool, mapped here to the port or -1. One test then covers both failures.
    const int bound =
        port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("Unable to listen on 127.0.0.1 port " + std::to_string(port));
    server.WidenBacklog();
    // The thread uses the server by reference, so the server must outlive it; Stop joins the
    // thread before it destroys the server.
    root.thread = std::thread([&server] { server.listen_after_bind(); });
    // Returning only once the accept loop runs means that a caller can connect straight after
    // Start, and that a Stop following at once finds a running server to stop.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

int DevServer::Start()
{
    // The server pointer marks a run in progress: Start fills it and Stop empties it, so calling
    // Start twice throws while Start after Stop works.
    if (_contentRoot.server)
        throw std::logic_error("The development server is already running");
    _contentRoot.server = std::make_unique<GuardedServer>(_limits);
    _communityRoot.server = std::make_unique<GuardedServer>(_limits);
    // Handlers are registered before the ports open, so no request can arrive at a server that
    // lacks its guard or routes.
    Setup();
    SetupCommunity();
    // Left true by an earlier Stop, the flag would cut short each delay and hold of the new run.
    _stopping = false;
    try {
        _port = Listen(_contentRoot, _options.port);
        // BaseUrl is built from the port just bound, so this has to follow the assignment above.
        _context->baseUrl = BaseUrl();
        _communityPort = Listen(_communityRoot, _options.communityPort);
    } catch (...) {
        // Cleans up a half-finished start. If the content root listens but the community port is
        // taken, the content thread is stopped and joined and both servers are dropped, which
        // leaves the object ready for another Start.
        Stop();
        throw;
    }
    return _port;
}

// Can be called at any stage, also twice or before Start: a root without a server is skipped.
void DevServer::Stop()
{
    // Must come first. Joining the listening thread waits for the requests in progress, and one
    // that sits in a delay or a hold ends early only when it sees this flag.
    _stopping = true;
    for (Root* root : {&_contentRoot, &_communityRoot}) {
        if (!root->server)
            continue;
        root->server->stop();
        // The thread does not exist when Start failed before it was launched, for instance on a
        // port that could not be bound.
        if (root->thread.joinable())
            root->thread.join();
        root->server.reset();
    }
}

// Installs the four hooks that surround the routes of one server: before routing, on an error
// status, on an exception and after routing. Both roots share the code; the root name decides
// which fault rules apply, what the log entry says and whether control paths exist at all.
void DevServer::Guard(GuardedServer& server, const char* root)
{
    // Compares the text; comparing the two char pointers would compare addresses.
    const bool content = std::string_view(root) == ContentRoot;
    // Control-address guard and injected faults, before routing.
    auto intercept = [this, root, content](const httplib::Request& req, httplib::Response& res) {
        // Control paths leave before any fault is taken, so a rule with the path "*" cannot block
        // the endpoint that clears it, and control calls use up none of a rule's "times".
        if (IsControl(req.path)) {
            if (!content) {
                H::SendError(res, 404, "Not found.");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!IsLoopback(req.remote_addr)) {
                H::SendError(res, 403, "Control endpoints answer on loopback only.");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // The request takes a single rule, and its effects apply in a fixed order: delay, hold,
        // extra headers, then the first of drop, malformed, body, truncate and status that is set.
        // A rule with both "truncate" and "status" therefore truncates the real answer and ignores
        // the status.
        auto fault = _control->TakeFault(root, req.method, req.path);
        if (!fault)
            return httplib::Server::HandlerResponse::Unhandled;
        // Sleeps in slices of at most 10 ms to notice a stop soon. A delay of 25 ms is slept as
        // 10, 10 and 5.
        for (int waited = 0; waited < fault->delayMs && !_stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, fault->delayMs - waited)));
        if (fault->hold)
            _control->WaitUntilReleased(*fault, _stopping);
        // Both headers are set before an answer is chosen, so they can go with an injected answer
        // as well as with the real one.
        if (!fault->minAppVersion.empty())
            res.set_header("x-min-app-version", fault->minAppVersion);
        if (fault->bytesPerSecond)
            res.set_header(H::PaceHeader, std::to_string(*fault->bytesPerSecond));
        if (fault->drop) {
            // The status line goes out, then the connection closes before any body.
            res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->malformed) {
            res.status = 200;
            // The text breaks off inside a string value, so a JSON parser must fail on it although
            // the status and content type look right.
            res.set_content(R"({"data": [{"id": 1, "title": "trunc)", "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->body) {
            // Here the status only accompanies the body: a rule with both 422 and a body sends
            // that body with 422, and without a status it goes out with 200.
            res.status = fault->status.value_or(200);
            res.set_content(fault->body->dump(), "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->truncate) {
            // The real answer follows, cut after routing.
            res.set_header(H::TruncateHeader, std::to_string(*fault->truncate));
            return httplib::Server::HandlerResponse::Unhandled;
        }
        // Reached only when the rule has no body, malformed answer, drop or truncation. The listed
        // codes have their own message and the others share the last one.
        if (fault->status) {
            const int status = *fault->status;
            H::SendError(res, status,
                         status == 401   ? "Unauthenticated."
                         : status == 402 ? "Subscription required."
                         : status == 404 ? "Not found."
                         : status == 503 ? "Service unavailable."
                                         : "Injected failure.");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A rule that only delays, holds or adds headers ends here, and the real route gives the
        // answer.
        return httplib::Server::HandlerResponse::Unhandled;
    };
    server.set_pre_routing_handler([&server, intercept](const httplib::Request& req, httplib::Response& res) {
        // The body check runs first, so a refused request takes no fault and leaves its "times"
        // count alone. The intercept lambda is captured by copy because it has to live on after
        // Guard returns.
        const auto handled =
            server.RefuseBody(req, res) ? httplib::Server::HandlerResponse::Handled : intercept(req, res);
        // Only an answer completed at this stage is encoded now; an unhandled one has no body yet.
        if (handled == httplib::Server::HandlerResponse::Handled)
            H::EncodeBody(req, res);
        return handled;
    });

    httplib::Server::HandlerWithResponse onError = [](const httplib::Request& req, httplib::Response& res) {
        // A non-zero status means that reading the request failed. This is looked at before the
        // response, so it replaces whatever answer is there: 413 for an oversized body, otherwise
        // the timeout message.
        if (const int status = GuardedServer::ReadFailureStatus()) {
            H::SendError(res, status, status == 413 ? "Request body too large." : "Request timed out.");
            H::EncodeBody(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        // A route's own answer (it has a content type) stands; only httplib's bare ones get a body.
        if (!res.body.empty() || res.has_header("Content-Type"))
            return httplib::Server::HandlerResponse::Unhandled;
        H::SendError(res, res.status, res.status == 404 ? "Not found." : "Request failed.");
        H::EncodeBody(req, res);
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(onError);
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        // The exception itself is not passed on; the client sees only this general text.
        H::SendError(res, 500, "Server error.");
        H::EncodeBody(req, res);
    });

    server.set_post_routing_handler([this, root](const httplib::Request& req, httplib::Response& res) {
        // Control calls stay out of the log, so a test that reads the log does not find its own
        // reads and resets in it. Requests answered by a fault are logged, because this hook runs
        // for them too.
        if (IsControl(req.path))
            return;
        if (req.path.rfind("/api/", 0) == 0) {
            res.set_header("x-asession", _session);
            res.set_header("x-ipcountry", "US");
            char ray[32];
            // Sixteen hex digits and "-DEV" make 20 characters, which fit the buffer with their
            // terminator. A count of 255 gives "00000000000000ff-DEV".
            std::snprintf(ray, sizeof ray, "%016llx-DEV", static_cast<unsigned long long>(++_rayCounter));
            res.set_header("Cf-Ray", ray);
        }
        LoggedRequest entry;
        entry.root = root;
        entry.method = req.method;
        entry.path = req.path;
        // The path has lost its query by now, so it is cut from the raw target: "/a?x=1" gives
        // "x=1", and a target without "?" leaves the field empty.
        if (auto q = req.target.find('?'); q != std::string::npos)
            entry.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers)
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
                entry.headers.emplace_back(name, value);
        entry.body = req.body;
        entry.status = res.status;
        _control->Log(std::move(entry));
    });
}

// Sets up the content root. The order of the calls counts, since httplib tries routes in the order
// of registration and the first pattern that matches wins.
void DevServer::Setup()
{
    GuardedServer& server = *_contentRoot.server;
    Guard(server, ContentRoot);
    _content->Register(server);
    _community->RegisterContent(server);
    _accounts->Register(server);
    _storeRoutes->Register(server);
    _validationRoutes->Register(server);
    RegisterFiles();
    RegisterControl();
}

void DevServer::SetupCommunity()
{
    GuardedServer& server = *_communityRoot.server;
    Guard(server, CommunityRoot);
    // The community is a single-page site: every page path gets its one document, which reads
    // the path itself; the scripts and styles it loads live under /pages/.
    server.Get(R"(/pages/([A-Za-z0-9_.-]+))",
               ServerContext::Handle([](const httplib::Request& req, httplib::Response& res) {
                   SendPage(res, req.matches[1].str(), false);
               }));
    _community->RegisterCommunity(server);
    // Has to stay last, as it matches nearly every path and would hide the GET routes registered
    // after it. It allows no dot, so a request for "/missing.js" gets a 404 instead of the HTML
    // page.
    server.Get(R"(/|/[A-Za-z0-9_/-]*)",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   const auto page = CommunityPages::Find(CommunityPages::Home);
                   if (!page)
                       throw ApiError(404, "Unknown page.");
                   _community->SendPage(req, res, std::string(page->text));
               }));
}

void DevServer::RegisterFiles()
{
    httplib::Server& server = *_contentRoot.server;
    server.Get(R"(/content/images/([^/]+))",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   std::string name;
                   int width = 0, height = 0;
                   // Fills the name and both sizes from the last part of the path. A name that
                   // cannot be parsed and a picture that cannot be made end in the same 404.
                   if (!ImageGenerator::ParseFileName(req.matches[1].str(), name, width, height))
                       throw ApiError(404, "Unknown image.");
                   auto bytes = _images->Webp(name, width, height);
                   if (!bytes)
                       throw ApiError(404, "Unknown image.");
                   res.set_content(*bytes, "image/webp");
               }));
    // A linked account's picture in its size variants, each a square of the variant's short side.
    server.Get(R"(/content/avatars/([a-z0-9]+)_(XXS|XS|S|M|L)\.webp)",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   static const std::map<std::string, int> sides{
                       {"XXS", 128}, {"XS", 256}, {"S", 512}, {"M", 1024}, {"L", 2048}};
                   // The pattern lets through only the five keys of the map, so the lookup cannot
                   // fail; a new variant has to be added in both places. "abc12_S.webp" asks for
                   // the picture "abc12" at 512 by 512.
                   const int side = sides.at(req.matches[2].str());
                   auto bytes = _images->Webp(req.matches[1].str(), side, side);
                   if (!bytes)
                       throw ApiError(404, "Unknown image.");
                   res.set_content(*bytes, "image/webp");
               }));
    server.Get(R"(/content/audio/(\d+)_([a-z-]+)\.wav)",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   const CatalogueEpisode* episode = _catalogue->FindEpisode(std::stoi(req.matches[1].str()));
                   // An unknown episode leads to a null title, so the test of the title below
                   // covers both, and the episode can be used after it.
                   const CatalogueToon* toon = episode ? _catalogue->FindToon(episode->toonId) : nullptr;
                   const std::string locale = req.matches[2].str();
                   if (!toon || toon->type != "audio" ||
                       std::find(episode->locales.begin(), episode->locales.end(), locale) == episode->locales.end())
                       throw ApiError(404, "Unknown audio.");
                   // The length follows the episode's last position, and the Spanish version has
                   // another pitch, so the two can be told apart when the language is switched.
                   res.set_content(ToneWav(episode->maxPosition, locale == "es" ? 660 : 440), "audio/wav");
               }));
    // Every show episode plays the one HLS fixture the build made; every show's preview is its clip.
    server.Get(R"(/content/video/(\d+)/([A-Za-z0-9_]+/)?([A-Za-z0-9_]+\.(m3u8|ts|vtt)))",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   // The number only has to belong to an episode of a show; it does not affect
                   // which file is sent.
                   const CatalogueEpisode* episode = _catalogue->FindEpisode(std::stoi(req.matches[1].str()));
                   const CatalogueToon* toon = episode ? _catalogue->FindToon(episode->toonId) : nullptr;
                   if (!toon || toon->type != "show")
                       throw ApiError(404, "Unknown video.");
                   const std::string kind = req.matches[4].str();
                   // The optional folder is captured with its slash and is empty when absent:
                   // "/content/video/7/en/part1.ts" reads "hls/en/part1.ts" and
                   // "/content/video/7/main.m3u8" reads "hls/main.m3u8". The fourth group is the
                   // extension inside the third and selects the content type.
                   SendFixture(res, "hls/" + req.matches[2].str() + req.matches[3].str(),
                               kind == "m3u8" ? "application/vnd.apple.mpegurl"
                               : kind == "ts" ? "video/mp2t"
                                              : "text/vtt");
               }));
    server.Get(R"(/content/preview/(\d+)\.mp4)",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   // Unlike the video route, the number here is that of the title, not of an
                   // episode.
                   const CatalogueToon* toon = _catalogue->FindToon(std::stoi(req.matches[1].str()));
                   if (!toon || toon->type != "show")
                       throw ApiError(404, "Unknown preview.");
                   SendFixture(res, "preview/clip.mp4", "video/mp4");
               }));
    // A page of another origin than the community's that posts what community pages post.
    server.Get(R"(/pages/([A-Za-z0-9_.-]+))",
               ServerContext::Handle([](const httplib::Request& req, httplib::Response& res) {
                   SendPage(res, req.matches[1].str(), true);
               }));
    server.Get("/files/localization.json",
               ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                   res.set_content(_store->Setting("localization").value_or(DefaultLocalization), "application/json");
               }));
    server.Get("/config/remote-config.json",
               ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                   res.set_content(_store->Setting("remote_config").value_or("{}"), "application/json");
               }));
    // What the local attribution SDK answers as conversion data; an organic install by default.
    server.Get("/config/attribution-conversion.json",
               ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                   // The constructor does not seed this setting, so the default comes from here
                   // until a control call or a reset stores one.
                   res.set_content(_store->Setting("attribution_conversion").value_or(DefaultAttributionConversion),
                                   "application/json");
               }));
}

// Registers the endpoints that tests use to steer the server. They exist on the content root only,
// and the guard has already turned away callers that are not on loopback. Each checks its input
// before it changes anything for that item, and reports bad input as an ApiError.
void DevServer::RegisterControl()
{
    httplib::Server& server = *_contentRoot.server;
    auto parse = [](const httplib::Request& req) {
        // The false argument makes the parser return a discarded value instead of throwing, so
        // malformed input gets the 400 below.
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded())
            throw ApiError(400, "The body is not valid JSON.");
        return body;
    };
    server.Post("/_control/faults",
                ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                    json body = parse(req);
                    json added = json::array();
                    // Accepts one rule or an array of them; a single one is wrapped so that the
                    // same loop serves both.
                    for (const auto& item : body.is_array() ? body : json::array({body})) {
                        FaultRule rule = FaultRule::FromJson(item);
                        // The reply is taken from the parsed rule, so it shows the defaults that
                        // were filled in. It has to be built before the rule is moved away on the
                        // next line.
                        added.push_back(rule.ToJson());
                        _control->AddFault(std::move(rule));
                    }
                    H::SendJson(res, json{{"data", added}}, 201);
                }));
    server.Post("/_control/faults/release",
                ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                    // The rules themselves stay: a later request that matches a "hold" rule waits
                    // for the next release.
                    _control->ReleaseHeld();
                    H::SendJson(res, json::object());
                }));
    server.Get("/_control/faults", ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                   json list = json::array();
                   // These are the live rules, so "times" shows the uses that are left and a
                   // used-up rule is gone from the list.
                   for (const auto& rule : _control->Faults())
                       list.push_back(rule.ToJson());
                   H::SendJson(res, json{{"data", list}});
               }));
    server.Delete("/_control/faults", ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                      _control->ClearFaults();
                      H::SendJson(res, json::object());
                  }));
    server.Get("/_control/requests", ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                   json list = json::array();
                   for (const auto& r : _control->Requests()) {
                       // The log keeps headers as pairs, but here they become an object, so a name
                       // that was sent more than once shows its last logged value.
                       json headers = json::object();
                       for (const auto& [name, value] : r.headers)
                           headers[name] = value;
                       list.push_back({{"sequence", r.sequence},
                                       {"root", r.root},
                                       {"method", r.method},
                                       {"path", r.path},
                                       {"query", r.query},
                                       {"headers", headers},
                                       {"body", r.body},
                                       {"status", r.status}});
                   }
                   H::SendJson(res, json{{"data", list}});
               }));
    server.Delete("/_control/requests", ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                      _control->ClearRequests();
                      H::SendJson(res, json::object());
                  }));
    server.Post("/_control/reset", ServerContext::Handle([this](const httplib::Request&, httplib::Response& res) {
                    // Also lets held requests go, so none of them stays waiting on a rule that the
                    // reset removes.
                    _control->Reset();
                    _store->Reset();
                    _community->Reset();
                    // The defaults are written after the store's own reset, so they are what
                    // remains. Unlike the constructor, this replaces values that are already
                    // there.
                    _store->SetSetting("localization", DefaultLocalization);
                    _store->SetSetting("remote_config", "{}");
                    _store->SetSetting("attribution_conversion", DefaultAttributionConversion);
                    H::SendJson(res, json::object());
                }));
    server.Put("/_control/episodes-page-size",
               ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                   json body = parse(req);
                   // The tests depend on their order: the member is read only once the body is
                   // known to be an object that has it, and compared only once it is an integer. 1
                   // and 100 are accepted, 0 is not.
                   if (!body.is_object() || !body.contains("per_page") || !body["per_page"].is_number_integer() ||
                       body["per_page"].get<int>() < 1 || body["per_page"].get<int>() > 100)
                       throw ApiError(400, "Give an integer \"per_page\" between 1 and 100.");
                   _control->SetDefaultPerPage(body["per_page"].get<int>());
                   H::SendJson(res, json::object());
               }));
    server.Put(R"(/_control/toons/(\d+))",
               ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                   json body = parse(req);
                   const int id = H::PathInt(req, 1, "title");
                   if (!_catalogue->FindToon(id))
                       throw ApiError(404, "Unknown title.");
                   if (!body.is_object())
                       throw ApiError(400, "The title's fields must be a JSON object.");
                   // Adds to the fields set by earlier calls for this title; only a reset removes
                   // them.
                   _control->SetToonFields(id, std::move(body));
                   H::SendJson(res, json::object());
               }));
    server.Put("/_control/blocks",
               ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                   json body = parse(req);
                   if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
                       throw ApiError(400, "Give the blocks as an object under \"data\".");
                   // Stores only the object inside "data", without its wrapper, and replaces the
                   // previous one as a whole.
                   _control->SetBlocksData(std::move(body["data"]));
                   H::SendJson(res, json::object());
               }));
    server.Put("/_control/attribution-conversion",
               ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                   json body = parse(req);
                   if (!body.is_object())
                       throw ApiError(400, "The conversion data must be a JSON object.");
                   // Settings are stored as text, and the matching GET route sends that text as it
                   // is.
                   _store->SetSetting("attribution_conversion", body.dump());
                   H::SendJson(res, json::object());
               }));
    server.Put("/_control/remote-config",
               ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                   json body = parse(req);
                   if (!body.is_object())
                       throw ApiError(400, "The remote configuration must be a JSON object.");
                   // Each value has to be a string: {"flag":"true"} passes and {"flag":true} does
                   // not. Only the type is checked, not whether the string parses. The loop ends
                   // before anything is stored, so a refused body leaves the old configuration in
                   // place.
                   for (const auto& [key, value] : body.items())
                       if (!value.is_string())
                           throw ApiError(400, "The value of '" + key + "' must be JSON text in a string.");
                   _store->SetSetting("remote_config", body.dump());
                   H::SendJson(res, json::object());
               }));
    server.Put("/_control/localization",
               ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                   json body = parse(req);
                   if (!body.is_object() || !body.contains("timestamp") || !body["timestamp"].is_number_integer() ||
                       !body.contains("localizationDictionary") || !body["localizationDictionary"].is_object())
                       throw ApiError(
                           400,
                           "The localization needs an integer \"timestamp\" and a \"localizationDictionary\" object.");
                   // The whole body is stored, so members beyond the two that were checked are
                   // served as well.
                   _store->SetSetting("localization", body.dump());
                   H::SendJson(res, json::object());
               }));
    server.Post(R"(/_control/accounts/(\d+)/balances)",
                ServerContext::Handle([this, parse](const httplib::Request& req, httplib::Response& res) {
                    json body = parse(req);
                    const int id = H::PathInt(req, 1, "account");
                    auto account = _store->FindAccount(id);
                    if (!account)
                        throw ApiError(404, "Unknown account.");
                    // A missing amount counts as 0 and passes, so {"coins":5} adds five coins and
                    // no tokens. The amounts are added to the balances and do not replace them.
                    if (!body.is_object() || !body.value("coins", json(0)).is_number_integer() ||
                        !body.value("ad_pass_tokens", json(0)).is_number_integer())
                        throw ApiError(400, "Give integer \"coins\" and \"ad_pass_tokens\" amounts to add.");
                    _store->Credit(id, body.value("coins", 0), body.value("ad_pass_tokens", 0));
                    // Read again so that the reply has the balances after the credit, not those
                    // found before it.
                    account = _store->FindAccount(id);
                    H::SendJson(res, json{{"coins", account->coins}, {"ad_pass_tokens", account->adPassTokens}});
                }));
    // The reader opened the confirmation link of the mail.
    server.Post(R"(/_control/accounts/(\d+)/mailer-verified)",
                ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                    const int id = H::PathInt(req, 1, "account");
                    // The subscription is JSON text in a setting of its own for each account.
                    // Without one the empty object has no "subscribedAt", which leads to the 404
                    // below.
                    json mailer = json::parse(_store->Setting(MailerKey(id)).value_or("{}"));
                    if (!mailer.contains("subscribedAt"))
                        throw ApiError(404, "The account has subscribed no address.");
                    // Changes this one member of the parsed document, so the rest of the
                    // subscription is written back with its values kept.
                    mailer["emailVerified"] = true;
                    _store->SetSetting(MailerKey(id), mailer.dump());
                    H::SendJson(res, mailer);
                }));
}

} // namespace Quillora::DevServer
