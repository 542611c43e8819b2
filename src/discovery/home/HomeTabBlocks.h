#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/TagResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/discovery/home/HomeCardsRow.h"
#include "src/discovery/home/HomeTabBlock.h"

namespace Platform {
class Button;
class Container;
class Text;
} // namespace Platform
namespace Orvane {
class IScreenManager;
}

namespace Orvane::Discovery {

class MainScreen;

// A card that wants to know its place in the list.
class IDataIndexReceiver {
public:
    virtual ~IDataIndexReceiver() = default;
    virtual void SetDataIndex(int index) = 0;
};

// What every home block with a header and a list is made of.
struct HomeTabListBlockParts {
    Platform::Text* header = nullptr;
    Platform::Button* seeAllButton = nullptr;
    Platform::Node* listContent = nullptr;
    std::string cardTemplate;
};

// Base of the blocks below: the header, the see-all button and the list of cards.
template <class TItem>
class HomeTabListBlock : public HomeTabBlock {
public:
    void SetParts(HomeTabListBlockParts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    HomeCardsRow<TItem>* List() const { return _list.get(); }
    void ClickSeeAll() { OnSeeAll(); }

protected:
    void Show(const std::string& title, const Protocol::RecordList<TItem>& items);
    virtual void OnSeeAll() { }
    virtual void OnSetDataViewValue(UI::ScrollerDataView<TItem>&, int) { }
    // The main screen when it is on the stack.
    MainScreen* FindMainScreen() const;

    HomeTabListBlockParts _parts;
    Platform::Container* _container = nullptr;
    IScreenManager* _screenManager = nullptr;
    std::unique_ptr<HomeCardsRow<TItem>> _list;

private:
    Platform::Subscription _seeAllClicked;
    Platform::Subscription _setDataViewValue;
};

// Editors' choice: v2 blocks before v1; its see-all hands the block's filter to the catalogue.
class HomeTabStaffPickedBlock : public HomeTabListBlock<Protocol::ToonResource> {
public:
    static constexpr std::string_view LogChannel = "HomeTabStaffPickedBlock";
    bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse, const std::string& slug,
                 Protocol::ToonTypeFlags contentType) override;

protected:
    void OnSeeAll() override;
    void OnSetDataViewValue(UI::ScrollerDataView<Protocol::ToonResource>& card, int index) override;

private:
    std::shared_ptr<Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseDataTypeSuffix>> _blockData;
};

// Spotlight: its see-all opens the spotlight screen with the whole list.
class HomeTabSpotlightBlock : public HomeTabListBlock<Protocol::ToonResource> {
public:
    bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse, const std::string& slug,
                 Protocol::ToonTypeFlags contentType) override;

protected:
    void OnSeeAll() override;

private:
    std::shared_ptr<Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseData>> _blockData;
};

// The ranking: each card shows its place.
class HomeTabWeeklyRankingsBlock : public HomeTabListBlock<Protocol::ToonResource> {
public:
    bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse, const std::string& slug,
                 Protocol::ToonTypeFlags contentType) override;

protected:
    void OnSetDataViewValue(UI::ScrollerDataView<Protocol::ToonResource>& card, int index) override;

private:
    std::shared_ptr<Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseData>> _blockData;
};

// Genres: a card opens the catalogue on its genre, see-all the catalogue's filters popup, both
// with the category's content types.
class HomeTabGenresBlock : public HomeTabListBlock<Protocol::TagResource> {
public:
    bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse, const std::string& slug,
                 Protocol::ToonTypeFlags contentType) override;

protected:
    void OnSeeAll() override;
    void OnSetDataViewValue(UI::ScrollerDataView<Protocol::TagResource>& card, int index) override;

private:
    std::shared_ptr<Protocol::BlockResponseData<Protocol::GenresResponseData>> _blockData;
    Protocol::ToonTypeFlags _contentType = Protocol::ToonTypeFlags::All;
};

} // namespace Orvane::Discovery
