// Every request of the endpoint catalogue: method, address and own headers as the server sees them.
#include "src/backend/requests/catalogue/AddLikeRequest.h"
#include "src/backend/requests/catalogue/AddToonToFavoritesRequest.h"
#include "src/backend/requests/catalogue/CheckPvsStatusRequest.h"
#include "src/backend/requests/catalogue/ClaimDailyCoinsRequest.h"
#include "src/backend/requests/catalogue/CreateGhostRequestV2.h"
#include "src/backend/requests/catalogue/DeleteAccountRequest.h"
#include "src/backend/requests/catalogue/GetApplovinStatusRequest.h"
#include "src/backend/requests/catalogue/GetAudioRequest.h"
#include "src/backend/requests/catalogue/GetAuthTokenRequest.h"
#include "src/backend/requests/catalogue/GetBlocksRequest.h"
#include "src/backend/requests/catalogue/GetChapterRequestV2.h"
#include "src/backend/requests/catalogue/GetEpisodeByIdRequest.h"
#include "src/backend/requests/catalogue/GetEpisodeWithContentRequest.h"
#include "src/backend/requests/catalogue/GetInfoRequestV2.h"
#include "src/backend/requests/catalogue/GetLegalDocumentsConsentStatusRequest.h"
#include "src/backend/requests/catalogue/GetLocalizationRequest.h"
#include "src/backend/requests/catalogue/GetPingRequest.h"
#include "src/backend/requests/catalogue/GetProgressRequestV2.h"
#include "src/backend/requests/catalogue/GetSkuListRequest.h"
#include "src/backend/requests/catalogue/GetStoryToonsRequestV2.h"
#include "src/backend/requests/catalogue/GetStripWithSlicesRequest.h"
#include "src/backend/requests/catalogue/GetStripWithSlicesRequestV2.h"
#include "src/backend/requests/catalogue/GetSubscriptionsListRequest.h"
#include "src/backend/requests/catalogue/GetTagByIdRequest.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/requests/catalogue/GetUserAccessRequest.h"
#include "src/backend/requests/catalogue/GetUsersLibraryRequest.h"
#include "src/backend/requests/catalogue/GetVideoRequest.h"
#include "src/backend/requests/catalogue/LegalDocumentsRequest.h"
#include "src/backend/requests/catalogue/ListAllTagsRequest.h"
#include "src/backend/requests/catalogue/ListFavoritesRequest.h"
#include "src/backend/requests/catalogue/ListLikesRequest.h"
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/backend/requests/catalogue/ListSpeakersRequest.h"
#include "src/backend/requests/catalogue/LoginAppleRequest.h"
#include "src/backend/requests/catalogue/LoginFacebookRequest.h"
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"
#include "src/backend/requests/catalogue/LoginOAuth2Request.h"
#include "src/backend/requests/catalogue/LoginRequest.h"
#include "src/backend/requests/catalogue/MailerGetSubscriptionsRequest.h"
#include "src/backend/requests/catalogue/MailerSubscribeRequest.h"
#include "src/backend/requests/catalogue/MarkableToonsPageRequest.h"
#include "src/backend/requests/catalogue/PostLegalDocumentConsentRequest.h"
#include "src/backend/requests/catalogue/RemoveLikeRequest.h"
#include "src/backend/requests/catalogue/RemoveToonFromFavoritesRequest.h"
#include "src/backend/requests/catalogue/RequestPath.h"
#include "src/backend/requests/catalogue/RestoreUserRequest.h"
#include "src/backend/requests/catalogue/SearchRequest.h"
#include "src/backend/requests/catalogue/ShowToonsInAStoryGroupRequestV2.h"
#include "src/backend/requests/catalogue/UnlockAllEpisodesRequest.h"
#include "src/backend/requests/catalogue/UnlockAnEpisodeRequest.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/backend/requests/catalogue/SortingValues.h"

#include "platform/device/LogCapture_testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvane::Protocol {
namespace {

using Network::HttpMethod;

constexpr HttpMethod GET = HttpMethod::Get;
constexpr HttpMethod POST = HttpMethod::Post;
constexpr HttpMethod DELETE = HttpMethod::Delete;

// One row of the table: how to build a request, and what the built request must then say about
// itself. The rows are aggregates, so the order of the fields here is the order of the values in
// each row.
struct RequestCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique among the rows
    // and made of letters, digits and underscores. The row named `Restore` is also looked up by
    // this text in the test body.
    const char* name;
    // A factory rather than a finished request: the table is shared and constant, while a request
    // is built anew for the test that uses it.
    std::function<std::unique_ptr<ClientRequestBase>()> make;
    HttpMethod method;
    // Path and query exactly as GetUrl returns them, without host or the `/api` prefix. The
    // comparison is on the whole string, so the order of the query pairs counts too.
    std::string url;
    // Rows leave this out for the usual case. The two strip requests and the access request pass
    // false, since they start with the popup switched off.
    bool showPopupOnFailure = true;
};

// Returns a factory that constructs a T from `args` and then lets `configure` set its public
// fields. T has to be named by the caller, because it cannot be deduced from a lambda; once it is
// known, a generic `[](auto& r)` converts to `std::function<void(T&)>`. The types of the
// constructor arguments are deduced.
template <class T, class... Args>
std::function<std::unique_ptr<ClientRequestBase>()> Make(std::function<void(T&)> configure, Args... args)
{
    // Captures by copy, because the factory is stored in the table and called long after this
    // function has returned. The arguments stay in the closure, so a further call would build an
    // equal request again.
    return [=] {
        auto request = std::make_unique<T>(args...);
        // An empty std::function tests as false, which is how Plain says that there is nothing to
        // configure.
        if (configure)
            configure(*request);
        // Converts to the base pointer by hand, so that the lambda returns the very type the
        // factory promises.
        return std::unique_ptr<ClientRequestBase>(std::move(request));
    };
}

// A factory for a request in the state its constructor leaves it in, so its row pins down the
// default values: ListPublishedToonsRequest, for example, filters by `comic` unless told
// otherwise.
template <class T, class... Args>
std::function<std::unique_ptr<ClientRequestBase>()> Plain(Args... args)
{
    return Make<T>(std::function<void(T&)>{}, args...);
}

// The expected addresses are written out as literals and not put together from the request's own
// constants, so a changed endpoint, key or pair order shows up as a failed row. The table is a
// function-local static: it is built on the first call and the returned reference stays valid from
// then on. A new request needs a row here and a response type check further down.
const std::vector<RequestCase>& Cases()
{
    // Several rows pin the encoding. A free-text value is percent-encoded, so `R&D #1` becomes
    // `R%26D%20%231`, while the comma in `coins.100,coins_500` stays as it is. An id in the path
    // is encoded too: `..` becomes `%2E%2E`, and the percent sign of `a%2Fb` becomes `%25`, which
    // gives `a%252Fb`. Fields that are not set leave no pair behind, and without any pair there is
    // no `?` either.
    static const std::vector<RequestCase> cases = {
        // Titles, episodes and content
        {"TitleById", Plain<GetToonByIdRequest>(5), GET, "/v2/toons/toons/5"},
        {"TitleByIdWithIncludesAndFields",
         Make<GetToonByIdRequest>(
             [](auto& r) {
                 // Combined flags are sent as one pair with comma-separated names: Media and Tags
                 // give `include=media,tags`.
                 r.includeFlags = ToonIncludeFlags::Media | ToonIncludeFlags::Tags;
                 // On title requests this flag goes out under `fields[episodes]`, whereas the
                 // episode requests below use the bare key `fields`.
                 r.fieldsFlags = ToonFieldsFlags::Metadata;
             },
             5),
         GET, "/v2/toons/toons/5?include=media,tags&fields[episodes]=metadata"},
        {"TitlesDefault", Plain<ListPublishedToonsRequest>(), GET, "/v2/toons/toons?filter[type]=comic"},
        {"TitlesTypeFilterCleared",
         Make<ListPublishedToonsRequest>([](auto& r) { r.typeFilter = ToonTypeFlags::Unknown; }), GET,
         "/v2/toons/toons"},
        {"TitlesAllTypes", Make<ListPublishedToonsRequest>([](auto& r) { r.typeFilter = ToonTypeFlags::All; }), GET,
         "/v2/toons/toons?filter[type]=comic,novel,show,audio"},
        {"TitlesTagPage", Make<ListPublishedToonsRequest>([](auto& r) {
             // A list of ids becomes one pair, `filter[tag_id]=3,7`, not one pair per id.
             r.tagsIdFilter = {3, 7};
             r.typeFilter = ToonTypeFlags::Comic | ToonTypeFlags::Novel;
             r.includeFlags = ToonIncludeFlags::Media | ToonIncludeFlags::Tags;
             // The leading minus is part of the value and is sent unchanged, giving `sort=-views`.
             r.sort = "-" + std::string(SortingValues::Views);
             r.page = 2;
             r.perPage = 20;
         }),
         GET,
         "/v2/toons/toons?filter[tag_id]=3,7&filter[type]=comic,novel&include=media,tags&sort=-views&page=2&per_page=20"},
        {"TitlesEveryPair", Make<ListPublishedToonsRequest>([](auto& r) {
             // The fields are set in exactly the reverse of the order in which the pairs are
             // expected: `perPage` is set first and `per_page=5` comes last, `idFilter` is set
             // last and `filter[id]=1,2` comes first. The row thus shows that the request decides
             // the order, not the caller.
             r.perPage = 5;
             r.page = 1;
             r.sort = "title";
             r.fieldsFlags = ToonFieldsFlags::Metadata;
             r.includeFlags = ToonIncludeFlags::Episodes;
             r.typeFilter = ToonTypeFlags::Audio;
             r.tagsIdFilter = {9};
             r.slugFilter = {"sky-high"};
             r.storyGroupIdFilter = {"g1", "g2"};
             r.semanticIdFilter = {"s-1"};
             r.idFilter = {1, 2};
         }),
         GET,
         "/v2/toons/toons?filter[id]=1,2&filter[semantic_id]=s-1&filter[story_group_id]=g1,g2&filter[slug]=sky-high"
         "&filter[tag_id]=9&filter[type]=audio&include=episodes&fields[episodes]=metadata&sort=title&page=1&per_page=5"},
        {"Episodes", Plain<ListPublishedEpisodesRequest>(9), GET, "/v2/toons/9/episodes"},
        {"EpisodesFieldsAfterPerPage",
         Make<ListPublishedEpisodesRequest>(
             [](auto& r) {
                 // Set first but expected last: for episodes `fields=metadata` follows `per_page`,
                 // while the title list puts its `fields[episodes]` before `sort`. Keep the two
                 // orders apart when sharing code between the requests.
                 r.fieldsFlags = EpisodeFieldsFlags::Metadata;
                 r.perPage = 50;
                 r.page = 3;
                 // Flag names keep their inner capitals in the address: ToonExists is sent as
                 // `toonExists`.
                 r.includeFlags = EpisodeIncludeFlags::Media | EpisodeIncludeFlags::ToonExists;
                 r.idFilter = {11, 12};
             },
             9),
         GET, "/v2/toons/9/episodes?filter[id]=11,12&include=media,toonExists&page=3&per_page=50&fields=metadata"},
        {"EpisodeById",
         Make<GetEpisodeByIdRequest>(
             [](auto& r) {
                 // Here too `include` comes before `fields`. The constructor arguments 3 and 4 are
                 // the title and then the episode, as the path `/v2/toons/3/episodes/4` shows;
                 // being different, they would reveal a swap.
                 r.fieldsFlags = EpisodeFieldsFlags::Metadata;
                 r.includeFlags = EpisodeIncludeFlags::Toon;
             },
             3, 4),
         GET, "/v2/toons/3/episodes/4?include=toon&fields=metadata"},
        {"ChapterWithoutTextMesh", Plain<GetChapterRequestV2>(1, 2), GET,
         "/v2/toons/1/episodes/2/chapter?includeTextMesh=0"},
        {"ChapterWithTextMesh", Make<GetChapterRequestV2>([](auto& r) { r.includeTextMesh = true; }, 1, 2), GET,
         "/v2/toons/1/episodes/2/chapter?includeTextMesh=1"},
        {"StripV2", Plain<GetStripWithSlicesRequestV2>(1, 2), GET, "/v2/toons/1/episodes/2/strip", false},
        {"Audio", Plain<GetAudioRequest>(6, 60), GET, "/v2/toons/6/episodes/60/audio"},
        {"Video", Plain<GetVideoRequest>(7, 70), GET, "/v2/toons/7/episodes/70/video"},
        {"BlocksWithoutSlugs", Plain<GetBlocksRequest>(), GET, "/v1/blocks"},
        {"BlocksWithSlugs", Make<GetBlocksRequest>([](auto& r) {
             // The slugs are joined with a comma into a single `slugs=a,b`. The row before this
             // one shows that an empty list drops the pair.
             r.slugs = {"a", "b"};
         }),
         GET, "/v1/blocks?slugs=a,b"},
        {"Search", Plain<SearchRequest>(std::string("cat")), GET, "/v2/toons/search?searchQuery=cat"},
        {"SearchFreeText", Plain<SearchRequest>(std::string("R&D #1")), GET,
         "/v2/toons/search?searchQuery=R%26D%20%231"},
        {"SearchEmptyQueryPaged", Make<SearchRequest>([](auto& r) { r.page = 1; }, std::string()), GET,
         "/v2/toons/search?page=1"},
        {"SearchEveryPair",
         Make<SearchRequest>(
             [](auto& r) {
                 // Paging and include are set in reverse again. The query text comes from the
                 // constructor and leads the address; when it is empty, `searchQuery` is left out
                 // altogether, as the row above with only `page=1` shows.
                 r.perPage = 20;
                 r.page = 2;
                 r.includeFlags = ToonIncludeFlags::Media | ToonIncludeFlags::Tags;
             },
             std::string("cat")),
         GET, "/v2/toons/search?searchQuery=cat&include=media,tags&page=2&per_page=20"},
        {"StoryGroup", Plain<ShowToonsInAStoryGroupRequestV2>(std::string("f3a9-77")), GET,
         "/v2/stories/f3a9-77/toons?filter[type]=comic"},
        {"StoryGroupWithInclude",
         Make<ShowToonsInAStoryGroupRequestV2>(
             [](auto& r) {
                 // The type filter stays ahead of `include`, although it is set after it.
                 r.includeFlags = ToonIncludeFlags::Media;
                 // `All` is written out as its four names, `comic,novel,show,audio`, instead of
                 // dropping the filter; `Unknown` is the value that drops it, as the row with the
                 // cleared type filter shows.
                 r.typeFilter = ToonTypeFlags::All;
             },
             std::string("g")),
         GET, "/v2/stories/g/toons?filter[type]=comic,novel,show,audio&include=media"},
        {"StoryGroupIdTraversal",
         Plain<ShowToonsInAStoryGroupRequestV2>(std::string("../../v1/account/self-destroy?x=1#")), GET,
         "/v2/stories/..%2F..%2Fv1%2Faccount%2Fself-destroy%3Fx%3D1%23/toons?filter[type]=comic"},
        {"StoryGroupIdDotDot", Plain<ShowToonsInAStoryGroupRequestV2>(std::string("..")), GET,
         "/v2/stories/%2E%2E/toons?filter[type]=comic"},
        {"StoryGroupIdPercent", Plain<ShowToonsInAStoryGroupRequestV2>(std::string("a%2Fb")), GET,
         "/v2/stories/a%252Fb/toons?filter[type]=comic"},
        {"Tags", Plain<ListAllTagsRequest>(), GET, "/v1/tags"},
        {"TagsEveryPair", Make<ListAllTagsRequest>([](auto& r) {
             r.perPage = 100;
             r.page = 1;
             // Tag types are a list of strings and not flags, so they are sent in list order:
             // `genre,generic`.
             r.typeFilter = {std::string(ListAllTagsRequest::GenreType), std::string(ListAllTagsRequest::GenericType)};
             r.idFilter = {4};
         }),
         GET, "/v1/tags?filter[id]=4&filter[type]=genre,generic&page=1&per_page=100"},
        {"LocalizationFirstTime", Plain<GetLocalizationRequest>(), GET, "/v1/system/localization-file?timestamp=0"},
        {"LocalizationAfter", Make<GetLocalizationRequest>([](auto& r) { r.timestamp = 1700000000123; }), GET,
         "/v1/system/localization-file?timestamp=1700000000123"},
        {"EpisodeWithContent", Plain<GetEpisodeWithContentRequest>(3, 4), GET, "/v2/toons/3/episodes/4/content"},
        {"StripV1", Plain<GetStripWithSlicesRequest>(1, 2), GET, "/v1/toons/1/episodes/2/strip", false},
        {"TagById", Plain<GetTagByIdRequest>(17), GET, "/v1/tags/17"},
        {"Speakers", Plain<ListSpeakersRequest>(), GET, "/v2/speakers"},
        {"SpeakersWithMedia", Make<ListSpeakersRequest>([](auto& r) {
             // Two separate flags, each with its own name in the address:
             // `include=media,mediaExists`.
             r.includeFlags = SpeakerIncludeFlags::Media | SpeakerIncludeFlags::MediaExists;
         }),
         GET, "/v2/speakers?include=media,mediaExists"},
        {"StoryToons", Plain<GetStoryToonsRequestV2>(8), GET, "/v2/toons/8/story-group?filter[type]=comic"},
        {"StoryToonsEveryPair",
         Make<GetStoryToonsRequestV2>(
             [](auto& r) {
                 // This request uses the title keys, so the flag becomes
                 // `fields[episodes]=metadata`, at the end of the address.
                 r.fieldsFlags = ToonFieldsFlags::Metadata;
                 r.includeFlags = ToonIncludeFlags::NextToon | ToonIncludeFlags::ContentLocales;
                 // Replaces the default `comic` instead of adding to it: only `novel,show` is
                 // sent.
                 r.typeFilter = ToonTypeFlags::Novel | ToonTypeFlags::Show;
             },
             8),
         GET,
         "/v2/toons/8/story-group?filter[type]=novel,show&include=nextToon,contentLocales&fields[episodes]=metadata"},

        // Account, login and system
        {"CreateGhost", Plain<CreateGhostRequestV2>(std::string("d1")), POST,
         "/v2/account/mobile/create-ghost?ghost_id=d1"},
        {"LoginGoogle", Make<LoginGoogleRequest>([](auto& r) { r.idToken = "a+b/c="; }), POST,
         "/v2/account/mobile/login/google?idToken=a%2Bb%2Fc%3D"},
        {"LoginGoogleWithoutToken", Plain<LoginGoogleRequest>(), POST, "/v2/account/mobile/login/google"},
        {"LoginApple", Make<LoginAppleRequest>([](auto& r) { r.idToken = "t"; }), POST,
         "/v2/account/mobile/login/apple?idToken=t"},
        {"LoginOAuth2Facebook",
         Make<LoginOAuth2Request>([](auto& r) { r.accessToken = "t"; },
                                  std::string(LoginOAuth2Request::FacebookProvider)),
         POST, "/v2/account/mobile/login/oauth2/facebook?access_token=t"},
        {"AccountInfo", Plain<GetInfoRequestV2>(), GET, "/v2/account/info"},
        {"AccountInfoWithSubscriptions",
         Make<GetInfoRequestV2>([](auto& r) { r.includeFlags = AccountIncludeFlags::Subscriptions; }), GET,
         "/v2/account/info?include=subscriptions"},
        {"DeleteAccount", Plain<DeleteAccountRequest>(), POST, "/v1/account/self-destroy"},
        {"Ping", Plain<GetPingRequest>(), GET, "/v1/system/ping"},
        {"ConsentStatus", Plain<GetLegalDocumentsConsentStatusRequest>(), GET, "/v2/legal-documents/consent"},
        {"PostConsent", Plain<PostLegalDocumentConsentRequest>(std::vector<std::string>{"terms", "privacy"}), POST,
         "/v2/legal-documents/consent"},
        {"MailerSubscriptions", Plain<MailerGetSubscriptionsRequest>(), GET, "/v1/mailer/account/subscriptions"},
        {"MailerSubscribeUnset", Plain<MailerSubscribeRequest>(), POST, "/v1/mailer/account/subscribe"},
        {"MailerSubscribe", Make<MailerSubscribeRequest>([](auto& r) { r.email = "ann+news@example.org"; }), POST,
         "/v1/mailer/account/subscribe?email=ann%2Bnews%40example.org"},
        {"CommunityToken", Plain<Ugmc::GetAuthTokenRequest>(), GET, "/v2/ugmc/auth-token"},
        {"LoginFacebookOld", Make<LoginFacebookRequest>([](auto& r) { r.authenticationToken = "t"; }), POST,
         "/v2/account/mobile/login/facebook?access_token=t"},
        {"LoginV1", Plain<LoginRequest>(std::string("t")), POST, "/v1/account/mobile/login?access_token=t"},
        {"LegalDocuments", Plain<LegalDocumentsRequest>(), GET, "/v2/legal-documents"},

        // Library, marks and progress
        {"LibraryDefault", Plain<GetUsersLibraryRequest>(), GET, "/v2/library?filter[type]=comic&filter[expiring]=1"},
        {"LibraryFavorites", Make<GetUsersLibraryRequest>([](auto& r) { r.libraryFilter = LibraryFilter::Favorites; }),
         GET, "/v2/library?filter[type]=comic&filter[favorites]=1"},
        {"LibraryOpened", Make<GetUsersLibraryRequest>([](auto& r) {
             // The library has an order of its own: `sort` comes before `include`, and the pair
             // for the library filter stands between `include` and `page`.
             r.typeFilter = ToonTypeFlags::All;
             r.include = GetUsersLibraryIncludeFlags::Tags;
             r.sort = "-" + std::string(SortingValues::LastOpened);
             // The chosen filter becomes a key with the value 1: Viewed gives `filter[viewed]=1`.
             // It takes the place of `filter[expiring]=1`, which the default row expects.
             r.libraryFilter = LibraryFilter::Viewed;
             r.perPage = 10;
             r.page = 1;
         }),
         GET,
         "/v2/library?filter[type]=comic,novel,show,audio&sort=-lastOpened&include=tags&filter[viewed]=1&page=1&per_page=10"},
        {"LibraryEveryPair", Make<GetUsersLibraryRequest>([](auto& r) {
             // `libraryFilter` is left alone here, so the default `filter[expiring]=1` still
             // appears, now as the last pair because no page is set.
             r.include = GetUsersLibraryIncludeFlags::Genres | GetUsersLibraryIncludeFlags::Tags;
             r.sort = std::string(SortingValues::AccessExpire);
             // The four id lists hold 4, 3, 2 and 1, one value each, so a list sent under the
             // wrong key would be noticed. In this request slugs and semantic ids are given as
             // numbers, whereas the title list takes them as strings.
             r.tagsIdFilter = {4};
             r.slugFilter = {3};
             r.semanticIdFilter = {2};
             r.idFilter = {1};
         }),
         GET,
         "/v2/library?filter[id]=1&filter[semantic_id]=2&filter[slug]=3&filter[tag_id]=4&filter[type]=comic"
         "&sort=accessExpire&include=genres,tags&filter[expiring]=1"},
        {"FavoritesDefault", Plain<ListFavoritesRequest>(), GET,
         "/v1/toons/favorites?filter[toon_type]=comic,novel,show,audio"},
        {"FavoritesOfTitles", Make<ListFavoritesRequest>([](auto& r) {
             // Favourites cover all four types by default, unlike the title list, and their keys
             // are `filter[toon_id]` and `filter[toon_type]`.
             r.perPage = 2;
             r.page = 1;
             // A nested include is written with a dot: ToonMedia is sent as `toon.media`, next to
             // the plain `toon`.
             r.includeFlags = LikesFavoritesIncludeFlags::Toon | LikesFavoritesIncludeFlags::ToonMedia;
             r.toonIdFilter = {5, 9};
         }),
         GET,
         "/v1/toons/favorites?filter[toon_id]=5,9&filter[toon_type]=comic,novel,show,audio&include=toon,toon.media&page=1&per_page=2"},
        {"LikesDefault", Plain<ListLikesRequest>(), GET, "/v1/toons/likes?filter[toon_type]=comic,novel,show,audio"},
        {"LikesOfTitles", Make<ListLikesRequest>([](auto& r) {
             // Narrows the default of all four types down to `comic`; likes use the same keys as
             // favourites.
             r.typeFilter = ToonTypeFlags::Comic;
             // ToonTags can be asked for without Toon: the address then has `toon.tags` alone.
             r.includeFlags = LikesFavoritesIncludeFlags::ToonTags;
             r.toonIdFilter = {5};
         }),
         GET, "/v1/toons/likes?filter[toon_id]=5&filter[toon_type]=comic&include=toon.tags"},
        {"AddFavorite", Plain<AddToonToFavoritesRequest>(21), POST, "/v1/toons/21/favorite"},
        {"RemoveFavorite", Plain<RemoveToonFromFavoritesRequest>(21), DELETE, "/v1/toons/21/favorite"},
        {"AddLike", Plain<AddLikeRequest>(21), POST, "/v1/toons/21/like"},
        {"RemoveLike", Plain<RemoveLikeRequest>(21), DELETE, "/v1/toons/21/like"},
        {"ProgressAtStart", Plain<UpdateProgressRequestV2>(1, 2), POST,
         "/v2/toons/1/episodes/2/progress?current_position=0"},
        {"Progress", Make<UpdateProgressRequestV2>([](auto& r) { r.currentPosition = 4321; }, 1, 2), POST,
         "/v2/toons/1/episodes/2/progress?current_position=4321"},
        {"ReadProgress", Plain<GetProgressRequestV2>(7), GET, "/v2/toons/7/progress"},
        {"ReadProgressWithEpisodes", Make<GetProgressRequestV2>([](auto& r) { r.includeEpisodeProgress = true; }, 7),
         GET, "/v2/toons/7/progress?include=episodeProgress"},

        // Access and commerce
        {"Access", Plain<GetUserAccessRequest>(3), GET, "/v1/toons/3/access", false},
        {"UnlockWithDailyPass", Plain<UnlockAnEpisodeRequest>(12, 345, AccessType::DailyPass), POST,
         "/v1/toons/12/episodes/345/unlock/daily_pass?episode=345&toon=12&type=daily_pass"},
        {"UnlockWithAdPass", Plain<UnlockAnEpisodeRequest>(12, 345, AccessType::AddPass), POST,
         "/v1/toons/12/episodes/345/unlock/ad_pass?episode=345&toon=12&type=ad_pass"},
        {"UnlockWithCoins", Plain<UnlockAnEpisodeRequest>(1, 2, AccessType::Coins), POST,
         "/v1/toons/1/episodes/2/unlock/coins?episode=2&toon=1&type=coins"},
        {"UnlockAll", Plain<UnlockAllEpisodesRequest>(12), POST, "/v1/toons/12/unlock?toon=12"},
        {"SkusUnset", Plain<GetSkuListRequest>(), GET, "/v1/billing/skus"},
        {"Skus", Make<GetSkuListRequest>([](auto& r) { r.productId = "coins.100,coins_500"; }), GET,
         "/v1/billing/skus?product_id=coins.100,coins_500"},
        {"Subscriptions", Plain<GetSubscriptionsListRequest>(), GET, "/v2/account/subscriptions"},
        {"AdReward", Make<GetApplovinStatusRequest>([](auto& r) { r.guid = "9b1c-ff"; }), GET,
         "/v2/applovin/status?guid=9b1c-ff"},
        {"PurchaseValidation", Make<Pvs::CheckPvsStatusRequest>([](auto& r) { r.transactionId = "GPA.33-12"; }), GET,
         "/v2/pvs/status?transaction_id=GPA.33-12"},
        {"Restore", Plain<RestoreUserRequest>(std::string("restore token")), POST, "/v2/pvs/user/restore"},
        {"ClaimDailyCoins", Plain<ClaimDailyCoinsRequest>(31), POST, "/v2/account/subscriptions/31/claim"},
    };
    return cases;
}

// Carries no state of its own; GoogleTest makes a separate test, with a new fixture, out of each
// row.
class EndpointCatalogue : public ::testing::TestWithParam<RequestCase> { };

// Checks a freshly built request without sending it: method, address, popup default, parsing mode,
// body and headers are all read from the object through its base class.
TEST_P(EndpointCatalogue, BuildsMethodAddressAndDefaults)
{
    const RequestCase& c = GetParam();
    const std::unique_ptr<ClientRequestBase> request = c.make();
    // Compared as names and not as enum values, which keeps a failure message readable.
    EXPECT_EQ(Network::HttpMethodName(request->HttpMethod()), Network::HttpMethodName(c.method));
    EXPECT_EQ(request->GetUrl(), c.url);
    EXPECT_EQ(request->showPopupOnFailure, c.showPopupOnFailure);
    // No row may start with parsing on a separate thread; there is no column for it because the
    // expectation is the same for the whole table.
    EXPECT_FALSE(request->parseResponseInASeparateThread);
    // Only the account restore carries a body; the catalogue adds no header of its own.
    const bool restore = std::string(c.name) == "Restore";
    // Ties the body to the row in both directions: `Restore` must have one, and any other row,
    // POST or not, must have none.
    EXPECT_EQ(request->Body().has_value(), restore);
    // The list is compared as a whole, order included, so `Accept` has to come first and an
    // unexpected extra header fails the test.
    RequestHeaders expected{{"Accept", "application/json"}};
    if (restore)
        expected.emplace_back("Content-Type", "text/plain");
    EXPECT_EQ(request->GetHeaders(), expected);
}

// Gives each row a full test name such as
// `Requests/EndpointCatalogue.BuildsMethodAddressAndDefaults/TitleById`, so that a single request
// can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Requests, EndpointCatalogue, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                             return std::string(info.param.name);
                         });

// What each request is read into, as the server's answers are shaped.
static_assert(std::is_same_v<GetToonByIdRequest::ResponseType, GetToonByIdResponse>);
// These checks run in the compiler, so a wrong response type stops the build instead of failing a
// test. For requests that return pages, the base class names both the response and the type of one
// entry, and checking the base covers the two at once.
static_assert(
    std::is_base_of_v<IPaginationRequest<ListPublishedToonsResponse, ToonResource>, ListPublishedToonsRequest>);
static_assert(std::is_base_of_v<IPaginationRequest<ListPublishedEpisodesResponse, EpisodeResource>,
                                ListPublishedEpisodesRequest>);
static_assert(std::is_base_of_v<IPaginationRequest<SearchResponse, ToonResource>, SearchRequest>);
static_assert(std::is_base_of_v<IPaginationRequest<ListAllTagsResponse, TagResource>, ListAllTagsRequest>);
static_assert(
    std::is_base_of_v<IPaginationRequest<GetUsersLibraryResponse, LibraryToonResource>, GetUsersLibraryRequest>);
// Favourites and likes have a response type each but share the entry type MarkableToonResource, so
// a change to that entry reaches both lists.
static_assert(std::is_base_of_v<IPaginationRequest<ListFavoritesResponse, MarkableToonResource>, ListFavoritesRequest>);
static_assert(std::is_base_of_v<IPaginationRequest<ListLikesResponse, MarkableToonResource>, ListLikesRequest>);
// An exact match is demanded here: a type derived from the expected response would not pass.
static_assert(std::is_same_v<GetEpisodeByIdRequest::ResponseType, GetEpisodeByIdResponse>);
static_assert(std::is_same_v<GetChapterRequestV2::ResponseType, GetChapterResponseV2>);
static_assert(std::is_same_v<GetStripWithSlicesRequestV2::ResponseType, GetStripWithSlicesResponseV2>);
static_assert(std::is_same_v<GetStripWithSlicesRequest::ResponseType, GetStripWithSlicesResponse>);
static_assert(std::is_same_v<GetAudioRequest::ResponseType, GetAudioResponse>);
static_assert(std::is_same_v<GetVideoRequest::ResponseType, GetVideoResponse>);
static_assert(std::is_same_v<GetBlocksRequest::ResponseType, GetBlocksResponse>);
static_assert(std::is_same_v<ShowToonsInAStoryGroupRequestV2::ResponseType, ShowToonsInAStoryGroupResponseV2>);
static_assert(std::is_same_v<GetLocalizationRequest::ResponseType, GetLocalizationResponse>);
static_assert(std::is_same_v<GetEpisodeWithContentRequest::ResponseType, GetEpisodeWithContentResponse>);
static_assert(std::is_same_v<GetTagByIdRequest::ResponseType, GetTagByIdResponse>);
static_assert(std::is_same_v<ListSpeakersRequest::ResponseType, ListSpeakersResponse>);
static_assert(std::is_same_v<GetStoryToonsRequestV2::ResponseType, GetStoryToonsResponseV2>);
static_assert(std::is_same_v<CreateGhostRequestV2::ResponseType, CreateGhostResponseV2>);
// Five login requests and, further down, RestoreUserRequest are read into the same LoginResponse,
// so changing that type affects six requests. Account creation has its own type,
// CreateGhostResponseV2.
static_assert(std::is_same_v<LoginGoogleRequest::ResponseType, LoginResponse>);
static_assert(std::is_same_v<LoginAppleRequest::ResponseType, LoginResponse>);
static_assert(std::is_same_v<LoginOAuth2Request::ResponseType, LoginResponse>);
static_assert(std::is_same_v<LoginFacebookRequest::ResponseType, LoginResponse>);
static_assert(std::is_same_v<LoginRequest::ResponseType, LoginResponse>);
static_assert(std::is_same_v<RestoreUserRequest::ResponseType, LoginResponse>);
static_assert(std::is_same_v<GetInfoRequestV2::ResponseType, GetInfoResponseV2>);
static_assert(std::is_same_v<DeleteAccountRequest::ResponseType, EmptyResponse>);
static_assert(std::is_same_v<GetPingRequest::ResponseType, GetPingResponse>);
static_assert(std::is_same_v<GetLegalDocumentsConsentStatusRequest::ResponseType, LegalConsentResponseData>);
static_assert(std::is_same_v<PostLegalDocumentConsentRequest::ResponseType, EmptyResponse>);
static_assert(std::is_same_v<MailerGetSubscriptionsRequest::ResponseType, MailerGetSubscriptionsResponse>);
static_assert(std::is_same_v<MailerSubscribeRequest::ResponseType, MailerSubscribeResponse>);
static_assert(std::is_same_v<Ugmc::GetAuthTokenRequest::ResponseType, Ugmc::AuthTokenData>);
static_assert(std::is_same_v<LegalDocumentsRequest::ResponseType, LegalDocumentsResponse>);
// Setting and removing a mark and saving progress have no answer data to read, which is why they
// share EmptyResponse with account deletion and consent.
static_assert(std::is_same_v<AddToonToFavoritesRequest::ResponseType, EmptyResponse>);
static_assert(std::is_same_v<RemoveToonFromFavoritesRequest::ResponseType, EmptyResponse>);
static_assert(std::is_same_v<AddLikeRequest::ResponseType, EmptyResponse>);
static_assert(std::is_same_v<RemoveLikeRequest::ResponseType, EmptyResponse>);
static_assert(std::is_same_v<UpdateProgressRequestV2::ResponseType, EmptyResponse>);
// The progress and access data are read from the top level of the answer and not from inside a
// `data` object, as WholeBodyAnswersAreReadWithoutADataWrapper shows.
static_assert(std::is_same_v<GetProgressRequestV2::ResponseType, ToonProgressData>);
static_assert(std::is_same_v<GetUserAccessRequest::ResponseType, ToonAccessData>);
// Unlocking one episode and unlocking all of them are answered with the same type, so callers can
// treat both results alike.
static_assert(std::is_same_v<UnlockAnEpisodeRequest::ResponseType, UnlockResponseData>);
static_assert(std::is_same_v<UnlockAllEpisodesRequest::ResponseType, UnlockResponseData>);
static_assert(std::is_same_v<GetSkuListRequest::ResponseType, GetSkuListResponse>);
static_assert(std::is_same_v<GetSubscriptionsListRequest::ResponseType, GetSubscriptionsListResponse>);
static_assert(std::is_same_v<GetApplovinStatusRequest::ResponseType, GetApplovinStatusResponse>);
static_assert(std::is_same_v<Pvs::CheckPvsStatusRequest::ResponseType, Pvs::CheckPvsStatusResponse>);
static_assert(std::is_same_v<ClaimDailyCoinsRequest::ResponseType, ClaimDailyCoinsResponse>);

// Uses one object for several addresses, because a caller may change the page and ask again.
// GetUrl has to read the fields each time; an address stored at construction or at the first call
// would fail here.
TEST(EndpointCatalogueRequests, PairsFollowTheFieldsAtEverySend)
{
    ListPublishedToonsRequest titles;
    titles.page = 1;
    EXPECT_EQ(titles.GetUrl(), "/v2/toons/toons?filter[type]=comic&page=1");
    titles.page = 2;
    // `Unknown` means no type filter at all, so the default `filter[type]=comic` seen above
    // disappears from the address.
    titles.typeFilter = ToonTypeFlags::Unknown;
    titles.sort = "-likes";
    EXPECT_EQ(titles.GetUrl(), "/v2/toons/toons?sort=-likes&page=2");
    // An empty string and a reset optional both drop their pair. With the type filter still at
    // `Unknown` nothing remains, and the bare path is expected, without a trailing `?`.
    titles.sort.clear();
    titles.page.reset();
    EXPECT_EQ(titles.GetUrl(), "/v2/toons/toons");
}

// A filter value outside the enum must not break the request: the address is still built, without
// a library key, and the problem is logged.
TEST(EndpointCatalogueRequests, UnknownLibraryFilterSendsNoLibraryKeyAndLogs)
{
    Platform::Testing::LogCapture log;
    GetUsersLibraryRequest library;
    // A cast is the way to get such a value; 7 must match none of the filters the request can
    // name.
    library.libraryFilter = static_cast<LibraryFilter>(7);
    // Set so that the test also sees the pairs after the skipped one: `page=4` follows
    // `filter[type]=comic` directly, and the default `filter[expiring]=1` is not put in as a
    // substitute.
    library.page = 4;
    EXPECT_EQ(library.GetUrl(), "/v2/library?filter[type]=comic&page=4");
    const std::vector<std::string> errors = log.Errors();
    // Must be an ASSERT, since the next check reads `errors[0]`. One GetUrl call is expected to
    // log exactly one error, with the numeric value in its text.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[ClientRequest] Unknown LibraryFilter: 7"), std::string::npos) << errors[0];
}

// The access type is part of the path, as in `/unlock/coins`, so it has to be known when the
// request is built. The constructor throws for any unknown value, which means that no request
// object exists that could be sent.
TEST(EndpointCatalogueRequests, UnknownAccessTypeIsRefusedInsteadOfSpendingCoins)
{
    EXPECT_THROW(UnlockAnEpisodeRequest(1, 2, static_cast<AccessType>(3)), std::invalid_argument);
}

// Looks at the request object alone; that the server receives the same text and type is tested
// with the real client elsewhere.
TEST(EndpointCatalogueRequests, RestoreSendsItsTokenUnencodedAsPlainText)
{
    const RestoreUserRequest restore("tok en/+=&?");
    // Body returns an optional, and comparing it with the text also fails when it is empty. Space,
    // `/`, `+`, `=`, `&` and `?` must come back unchanged.
    EXPECT_EQ(restore.Body(), "tok en/+=&?");
    EXPECT_EQ(restore.ContentType(), "text/plain");
}

// Feeds answers straight into DeserializeResponse, with no client involved, to show at which level
// of the JSON the fields are looked up.
TEST(EndpointCatalogueRequests, WholeBodyAnswersAreReadWithoutADataWrapper)
{
    const GetUserAccessRequest access(3);
    EXPECT_EQ(access.DeserializeResponse(R"({"episode_price":5,"daily_pass":true})").episodePrice, 5);
    // The same values one level deeper are not found. This does not throw: the price stays unset
    // and the pass flag false, so a wrapped answer would look like a title without price or pass.
    const ToonAccessData wrapped = access.DeserializeResponse(R"({"data":{"episode_price":5,"daily_pass":true}})");
    EXPECT_FALSE(wrapped.episodePrice.has_value());
    EXPECT_FALSE(wrapped.isDailyPass);

    const GetProgressRequestV2 progress(7);
    // A field absent from the answer is no error either; `{}` yields data whose episode progress
    // is unset.
    EXPECT_FALSE(progress.DeserializeResponse("{}").episodeProgress.has_value());
}

// Neither text is valid JSON, so this request must not run its answer through the JSON parser; if
// it did, a consent the server had accepted would be reported as failed.
TEST(EndpointCatalogueRequests, ConsentAcceptsAnyAnswerText)
{
    const PostLegalDocumentConsentRequest consent({"terms"});
    EXPECT_NO_THROW(consent.DeserializeResponse("<html>OK</html>"));
    EXPECT_NO_THROW(consent.DeserializeResponse(""));
}

} // namespace
} // namespace Orvane::Protocol
