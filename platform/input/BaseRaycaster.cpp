/*
 * Keeps one shared list of enabled raycasters, without owning them: OnEnable adds a raycaster
 * once, OnDisable removes it.
 */
#include "platform/input/BaseRaycaster.h"

#include <algorithm>

namespace Platform {

namespace {

std::vector<BaseRaycaster*>& Registry()
{
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}

} // namespace

// A view of the live list; enabling or disabling a raycaster can invalidate it, so copy before
// calling out.
std::span<BaseRaycaster* const> BaseRaycaster::All()
{
    return Registry();
}

void BaseRaycaster::OnEnable()
{
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void BaseRaycaster::OnDisable()
{
    std::erase(Registry(), this);
}

} // namespace Platform
