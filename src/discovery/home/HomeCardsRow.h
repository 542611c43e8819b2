#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/records/RecordList.h"
#include "src/ui/ScrollerDataView.h"

namespace Orvane::Discovery {

// The cards of a short horizontal list, one per item under `content`: the home lists hold a
// handful of items each, so every card is made at once instead of being recycled.
template <class T>
class HomeCardsRow {
public:
    // card, data index, item.
    Platform::Event<UI::ScrollerDataView<T>&, int, const T*> OnSetDataViewValue;

    HomeCardsRow(Platform::Node* content, std::string cardTemplate, Platform::Container* container)
        : _content(content), _cardTemplate(std::move(cardTemplate)), _container(container)
    {
    }

    void SetData(const Protocol::RecordList<T>& items)
    {
        for (UI::ScrollerDataView<T>* card : _cards) {
            card->GetNode().SetActive(false);
            card->GetNode().Destroy();
        }
        _cards.clear();
        _items.clear();
        if (!items || !_content)
            return;
        for (const auto& item : *items) {
            if (!item)
                continue;
            auto* card = Platform::TemplateRegistry::Shared().Instantiate<UI::ScrollerDataView<T>>(
                _cardTemplate, _content, true, _container);
            if (!card)
                continue;
            _items.push_back(item);
            _cards.push_back(card);
            card->SetDataOrNull(item.get());
            OnSetDataViewValue.Invoke(*card, static_cast<int>(_cards.size()) - 1, item.get());
        }
    }

    const std::vector<UI::ScrollerDataView<T>*>& Cards() const { return _cards; }
    const std::vector<std::shared_ptr<T>>& Items() const { return _items; }

private:
    Platform::Node* _content;
    std::string _cardTemplate;
    Platform::Container* _container;
    std::vector<UI::ScrollerDataView<T>*> _cards;
    std::vector<std::shared_ptr<T>> _items;
};

} // namespace Orvane::Discovery
