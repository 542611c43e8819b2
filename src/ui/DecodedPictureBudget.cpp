/*
 * Keeps a running total of the bytes of admitted textures and asks holders to drop hidden ones
 * when it passes the budget. Admit adds an entry, SetShown makes it evictable or protects it, and
 * the release listener removes it when the texture goes. Evict may run holder code that comes back
 * into Forget, which shapes its order of steps.
 */
#include "src/ui/DecodedPictureBudget.h"

#include <algorithm>
#include <utility>

namespace Orvane::UI {

DecodedPictureBudget::DecodedPictureBudget(std::uint64_t budgetBytes) : _budgetBytes(budgetBytes)
{
    Platform::Texture::AddReleaseListener(&DecodedPictureBudget::OnTextureReleased, this);
}

DecodedPictureBudget::~DecodedPictureBudget()
{
    Platform::Texture::RemoveReleaseListener(&DecodedPictureBudget::OnTextureReleased, this);
}

void DecodedPictureBudget::SetBudgetBytes(std::uint64_t bytes)
{
    _budgetBytes = bytes;
    Evict();
}

void DecodedPictureBudget::Admit(const Platform::Texture& texture)
{
    if (texture.IsDestroyed() || _entries.contains(texture.Id()))
        return;
    // Four bytes a pixel, widened to 64 bits before multiplying: 1024 x 1024 counts as 4 MiB.
    const std::uint64_t bytes = static_cast<std::uint64_t>(texture.Width()) * texture.Height() * 4;
    _entries.emplace(texture.Id(), Entry{bytes, true, 0, {}});
    _usedBytes += bytes;
    // Taken before evicting, so the peak can lie above the budget.
    _peakBytes = std::max(_peakBytes, _usedBytes);
    Evict();
}

void DecodedPictureBudget::SetShown(const Platform::Texture& texture, bool shown, std::function<void()> onEvict)
{
    const auto found = _entries.find(texture.Id());
    if (found == _entries.end())
        return;
    Entry& entry = found->second;
    entry.shown = shown;
    // Each call gets a new clock value, so no two entries tie. Hiding an already hidden texture
    // again makes it the most recent.
    entry.hiddenAt = ++_clock;
    entry.onEvict = shown ? std::function<void()>() : std::move(onEvict);
    if (!shown)
        Evict();
}

void DecodedPictureBudget::OnTextureReleased(std::uint64_t textureId, void* context)
{
    static_cast<DecodedPictureBudget*>(context)->Forget(textureId);
}

void DecodedPictureBudget::Forget(std::uint64_t textureId)
{
    const auto found = _entries.find(textureId);
    if (found == _entries.end())
        return;
    _usedBytes -= found->second.bytes;
    _entries.erase(found);
}

void DecodedPictureBudget::Evict()
{
    while (_usedBytes > _budgetBytes) {
        auto oldest = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (!it->second.shown && it->second.onEvict &&
                (oldest == _entries.end() || it->second.hiddenAt < oldest->second.hiddenAt))
                oldest = it;
        if (oldest == _entries.end())
            return; // everything left is on screen
        const std::uint64_t id = oldest->first;
        // Moved out first: the callback can destroy the texture, which erases this entry and would
        // destroy the function while it runs. The iterator is not used afterwards for the same
        // reason, only the copied id.
        std::function<void()> onEvict = std::move(oldest->second.onEvict);
        // The holder destroys the texture, which takes it off the books; when it does not, the
        // texture stops counting here anyway so the loop ends.
        onEvict();
        Forget(id);
    }
}

} // namespace Orvane::UI
