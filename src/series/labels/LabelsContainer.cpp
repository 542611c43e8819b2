/*
 * Turns the ids a derived container requests into visible badge nodes. Apply trims the ids to the
 * limit, ApplyLabels hides, reuses or creates instances, and UpdateEndTimes then feeds the
 * countdowns. Instances are remembered by id in two maps, one for plain badges and one for
 * countdowns.
 */
#include "src/series/labels/LabelsContainer.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/core/util/DateExtensions.h"
#include "src/series/labels/TimeLeftLabel.h"

namespace Orvane::Series {

void LabelsContainerBase::Apply()
{
    _requestedLabels.clear();
    for (std::string_view id : GetRequestedLabelIds()) {
        // Ids past the limit are dropped from the end, so a derived class must list the most
        // important first.
        if (static_cast<int>(_requestedLabels.size()) >= _labelsLimit)
            break;
        _requestedLabels.emplace_back(id);
    }
    ApplyLabels();
    // Countdown instances must exist before they can take an end time, and one whose end has
    // passed hides itself here. The visibility check below therefore has to come last, or the
    // strip could stay on with nothing in it.
    UpdateEndTimes();
    Platform::Node& parent = LabelsParent();
    const auto& children = parent.Children();
    const bool anyShown =
        std::any_of(children.begin(), children.end(), [](const auto& child) { return child->ActiveSelf(); });
    GetNode().SetActive(anyShown);
}

void LabelsContainerBase::SetEndTime(std::string_view labelId, std::int64_t unixTimeStamp)
{
    // An id without a countdown instance is ignored, so callers need not check what was requested
    // or cut by the limit.
    const auto found = _instantiatedTimeLeftLabels.find(labelId);
    if (found != _instantiatedTimeLeftLabels.end())
        found->second->SetEndTime(DateExtensions::FromUnixTimeSeconds(unixTimeStamp));
}

Platform::Node& LabelsContainerBase::LabelsParent()
{
    return _labelsParent ? *_labelsParent : GetNode();
}

void LabelsContainerBase::ApplyLabels()
{
    const auto requested = [this](const std::string& id) {
        return std::find(_requestedLabels.begin(), _requestedLabels.end(), id) != _requestedLabels.end();
    };
    // Instances no longer requested are switched off first; they stay in the maps for a later
    // record.
    for (auto& [id, label] : _instantiatedTimeLeftLabels)
        if (!requested(id))
            label->GetNode().SetActive(false);
    for (auto& [id, node] : _instantiatedRegularLabels)
        if (!requested(id))
            node->SetActive(false);

    Platform::Node& parent = LabelsParent();
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    for (std::size_t i = 0; i < _requestedLabels.size(); ++i) {
        const std::string& id = _requestedLabels[i];
        if (!_labelTemplates)
            return;
        // The countdown template wins when an id has both kinds.
        if (const std::string* path = _labelTemplates->GetTimeLeftTemplate(id)) {
            const auto existing = _instantiatedTimeLeftLabels.find(id);
            if (existing != _instantiatedTimeLeftLabels.end()) {
                ShowAt(existing->second->GetNode(), parent, static_cast<int>(i));
            } else {
                Platform::Node& node = templates.Instantiate(*path, &parent, true, _instantiator);
                // A countdown template without the component cannot be driven, so its node is
                // discarded and not remembered; the next Apply tries again.
                if (auto* label = node.GetComponent<TimeLeftLabel>())
                    _instantiatedTimeLeftLabels.emplace(id, label);
                else
                    node.Destroy();
            }
        } else if (const std::string* regular = _labelTemplates->GetRegularTemplate(id)) {
            const auto existing = _instantiatedRegularLabels.find(id);
            if (existing != _instantiatedRegularLabels.end())
                ShowAt(*existing->second, parent, static_cast<int>(i));
            else
                _instantiatedRegularLabels.emplace(id, &templates.Instantiate(*regular, &parent, true, _instantiator));
        }
    }
}

void LabelsContainerBase::ShowAt(Platform::Node& instance, Platform::Node& parent, int index)
{
    instance.SetActive(true);
    if (instance.Parent() == &parent)
        instance.SetSiblingIndex(index + 1);
}

} // namespace Orvane::Series
