/*
 * Lays out reward items in rows that wrap when full. Each item is put into the current row first
 * and measured there; if the row is then over its limit, a new row is started and the item moves
 * into it. SetUp replaces the rows with a list of rewards, while AddCustomItem appends to the
 * current row.
 */
#include "src/commerce/store/CurrenciesContainer.h"

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "src/commerce/store/CurrencyItem.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

// Full means already over the limit, because the newest item is in the row when this is asked.
// With a limit of 3, the fourth child makes it true. For width, a 700 wide row with padding 20
// allows 660, so three 220 wide items with 16 between them, 692 in all, are too many.
bool CurrenciesContainerRow::IsFull() const
{
    const Platform::Node& node = GetNode();
    if (_mostElements > 0 && static_cast<int>(node.ChildCount()) > _mostElements)
        return true;
    const Platform::RectTransform& rect = node.Transform();
    return Platform::LayoutUtility::GetPreferredWidth(rect) > rect.GetRect().width - 2 * _padding;
}

void CurrenciesContainerRow::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName("CurrenciesContainerRow");
        // Stretched across the parent with no extra width, so the row takes its container's width,
        // which IsFull measures against.
        root.Transform().SetAnchorMin({0, 1});
        root.Transform().SetAnchorMax({1, 1});
        root.Transform().SetPivot({0.5f, 1});
        root.Transform().SetSizeDelta({0, 72});
        UI::PreferredSize(root, 0, 72);
        auto& layout = root.AddComponent<Platform::HorizontalLayoutGroup>();
        layout.SetSpacing(16);
        layout.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
        root.AddComponent<CurrenciesContainerRow>();
    });
}

void CurrenciesContainer::SetUp(const std::vector<Reward>& rewards)
{
    std::vector<CurrencyItem*> items;
    SetUp(rewards, items);
}

void CurrenciesContainer::SetUp(const std::vector<Reward>& rewards, std::vector<CurrencyItem*>& items)
{
    items.clear();
    // An empty list returns before Clear, so rows already shown stay.
    if (rewards.empty())
        return;
    Clear();
    StartRow();
    // Items that could not be created are left out, so positions in the result need not match
    // those in the rewards.
    for (const Reward& reward : rewards)
        if (CurrencyItem* item = AddItem(reward, nullptr))
            items.push_back(item);
}

CurrencyItem* CurrenciesContainer::AddCustomItem(const Reward& reward, std::shared_ptr<Platform::Sprite> customSprite)
{
    if (_currentRow == nullptr)
        StartRow();
    return AddItem(reward, std::move(customSprite));
}

void CurrenciesContainer::StartRow()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // Both branches give a temporary string, which the const reference keeps alive to the end of
    // the function.
    const std::string& path = _rowTemplate.empty() ? std::string(CurrenciesContainerRow::TemplatePath) : _rowTemplate;
    _currentRow = templates.Instantiate<CurrenciesContainerRow>(path, &GetNode(), true, _container);
    if (_currentRow != nullptr)
        _rows.push_back(_currentRow);
}

CurrencyItem* CurrenciesContainer::AddItem(const Reward& reward, std::shared_ptr<Platform::Sprite> customSprite)
{
    if (_currentRow == nullptr)
        return nullptr;
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    const std::string& path = _itemTemplate.empty() ? std::string(CurrencyItem::TemplatePath) : _itemTemplate;
    auto* item = templates.Instantiate<CurrencyItem>(path, &_currentRow->GetNode(), true, _container);
    if (item == nullptr)
        return nullptr;
    item->SetReward(reward, true, std::move(customSprite));
    // The item is laid out before its row, and both before IsFull, which needs a preferred width
    // that includes the new item.
    Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(item->GetNode().Transform());
    Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(_currentRow->GetNode().Transform());
    if (_currentRow->IsFull()) {
        StartRow();
        item->GetNode().SetParent(&_currentRow->GetNode(), false);
        Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(_currentRow->GetNode().Transform());
    }
    return item;
}

void CurrenciesContainer::Clear()
{
    for (auto it = _rows.rbegin(); it != _rows.rend(); ++it)
        (*it)->GetNode().Destroy();
    _rows.clear();
    // Makes the next AddCustomItem start a fresh row instead of using a destroyed one.
    _currentRow = nullptr;
}

} // namespace Orvane::Commerce
