#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "devserver/Catalogue.h"
#include "devserver/JsonWriter.h"

namespace Quillora::DevServer {

// Title records as JSON text, the same bytes CatalogueJson::Toon dumps. The catalogue never
// changes while the server runs, so each title's text is kept per include set; only the like
// and favourite counts are filled in per answer.
class TitleTexts {
public:
    explicit TitleTexts(const Catalogue& catalogue) : _catalogue(catalogue) { }

    // `baseUrl`: the server's address in content addresses; kept texts are dropped when it
    // changes. Safe to call from several threads.
    void Write(JsonWriter& out, const CatalogueToon& toon, const std::vector<std::string>& include,
               bool episodeMetadata, const std::string& baseUrl, const std::map<int, int>& likes,
               const std::map<int, int>& favorites);

private:
    // A count the answer fills in at `offset` of the kept text.
    struct Hole {
        size_t offset;
        const CatalogueToon* toon;
        bool likes;
    };
    struct Text {
        std::string json;
        std::vector<Hole> holes;
    };

    std::shared_ptr<const Text> Find(const CatalogueToon& toon, uint32_t include, bool episodeMetadata,
                                     const std::string& baseUrl);
    void Compose(JsonWriter& out, std::vector<Hole>& holes, const CatalogueToon& toon, uint32_t include,
                 bool episodeMetadata, const std::string& baseUrl) const;

    const Catalogue& _catalogue;
    std::mutex _mutex;
    std::string _baseUrl;
    std::unordered_map<uint64_t, std::shared_ptr<const Text>> _texts;
};

} // namespace Quillora::DevServer
