#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "src/commerce/Reward.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Commerce {

class CurrencyItem;

// One row of reward items; it is full past its element limit or its width.
class CurrenciesContainerRow : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "Store/CurrenciesContainerRow";

    void SetPadding(float padding) { _padding = padding; }
    // 0 or less: no limit.
    void SetMostElements(int mostElements) { _mostElements = mostElements; }
    bool IsFull() const;

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    float _padding = 0;
    int _mostElements = 0;
};

// Rows of reward items, a new row started whenever the current one fills up.
class CurrenciesContainer : public Platform::Component {
public:
    void Inject(Platform::Container& container) override { _container = &container; }

    void SetUp(const std::vector<Reward>& rewards);
    void SetUp(const std::vector<Reward>& rewards, std::vector<CurrencyItem*>& items);
    CurrencyItem* AddCustomItem(const Reward& reward, std::shared_ptr<Platform::Sprite> customSprite);
    void Clear();
    int RowsCount() const { return static_cast<int>(_rows.size()); }
    const std::vector<CurrenciesContainerRow*>& Rows() const { return _rows; }

    // Template paths of the item and the row.
    void SetTemplates(std::string itemTemplate, std::string rowTemplate)
    {
        _itemTemplate = std::move(itemTemplate);
        _rowTemplate = std::move(rowTemplate);
    }

private:
    CurrencyItem* AddItem(const Reward& reward, std::shared_ptr<Platform::Sprite> customSprite);
    void StartRow();

    Platform::Container* _container = nullptr;
    std::string _itemTemplate;
    std::string _rowTemplate;
    CurrenciesContainerRow* _currentRow = nullptr;
    std::vector<CurrenciesContainerRow*> _rows;
};

} // namespace Orvane::Commerce
