#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture2D.h"

namespace Orvane::UI {

// The memory the loaders' decoded pictures share. Each texture counts from its making until it is
// destroyed; when a new one passes the budget, the pictures no one shows are given up, the one
// hidden longest first. A texture counts as shown until its holder says otherwise (SetShown),
// so only holders that can load their picture again are ever asked to give it up. Main thread only.
class DecodedPictureBudget {
public:
    static constexpr std::uint64_t DefaultBudgetBytes = std::uint64_t{64} << 20;

    explicit DecodedPictureBudget(std::uint64_t budgetBytes = DefaultBudgetBytes);
    ~DecodedPictureBudget();
    DecodedPictureBudget(const DecodedPictureBudget&) = delete;
    DecodedPictureBudget& operator=(const DecodedPictureBudget&) = delete;

    void SetBudgetBytes(std::uint64_t bytes);
    std::uint64_t BudgetBytes() const { return _budgetBytes; }

    // Counts a new texture, then evicts hidden pictures while the total passes the budget.
    void Admit(const Platform::Texture& texture);
    // While hidden the texture may be evicted: onEvict is then called once, and the holder must
    // drop the texture. Unknown textures are ignored.
    void SetShown(const Platform::Texture& texture, bool shown, std::function<void()> onEvict = {});

    std::uint64_t UsedBytes() const { return _usedBytes; }
    std::uint64_t PeakBytes() const { return _peakBytes; }
    void ResetPeak() { _peakBytes = _usedBytes; }

private:
    struct Entry {
        std::uint64_t bytes = 0;
        bool shown = true;
        std::uint64_t hiddenAt = 0;
        std::function<void()> onEvict;
    };

    static void OnTextureReleased(std::uint64_t textureId, void* context);
    void Forget(std::uint64_t textureId);
    void Evict();

    std::uint64_t _budgetBytes;
    std::uint64_t _usedBytes = 0;
    std::uint64_t _peakBytes = 0;
    std::uint64_t _clock = 0;
    std::unordered_map<std::uint64_t, Entry> _entries;
};

} // namespace Orvane::UI
