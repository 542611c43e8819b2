/*
 * Declares the novel variant of the state handler, which changes the base through its virtual
 * refresh and three text getters while the stored state stays in the base.
 */
#pragma once

#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"

namespace Orvane::Series {

// A novel card: its info dims while locked, and its unlock texts name no price.
class ItemCardEpisodeNovelStateHandler final : public ItemCardEpisodeStateHandlerBase {
public:
    static constexpr float DimmedAlpha = 0.5f;
    // Used in place of the configured ad key, so that setting has no effect on novel cards.
    static constexpr std::string_view AdUnlockKey = "unlock_btn";

    // Either pointer may be null: the info group is then skipped, and missing placeholders count
    // as hidden.
    void SetNovelParts(Platform::CanvasGroup* infoCanvasGroup, Platform::Node* loadablePlaceholders)
    {
        _infoCanvasGroup = infoCanvasGroup;
        _loadablePlaceholders = loadablePlaceholders;
    }

protected:
    void Refresh() override;
    std::string GetPayUnlockButtonText() const override;
    std::string GetPriceUnlockButtonText() const override;
    std::string GetAdUnlockButtonText() const override;

private:
    Platform::CanvasGroup* _infoCanvasGroup = nullptr;
    Platform::Node* _loadablePlaceholders = nullptr;
};

} // namespace Orvane::Series
