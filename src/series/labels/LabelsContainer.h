#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "src/series/labels/LabelTemplates.h"

namespace Orvane::Series {

class TimeLeftLabel;

// The part of a badge strip that does not depend on its record: which ids are requested, and
// one lazily made instance per id under the labels parent, reused and only ever hidden.
class LabelsContainerBase : public Platform::Component {
public:
    static constexpr int DefaultLabelsLimit = 2;

    // Template settings. The parent defaults to the container's own node.
    void SetTemplates(std::shared_ptr<const LabelTemplates> templates) { _labelTemplates = std::move(templates); }
    void SetLabelsParent(Platform::Node* labelsParent) { _labelsParent = labelsParent; }
    void SetLabelsLimit(int limit) { _labelsLimit = limit; }

    void Inject(Platform::Container& container) override { _instantiator = &container; }

    // Gives the strip's instance of that countdown label a Unix time (seconds, UTC) to count to.
    void SetEndTime(std::string_view labelId, std::int64_t unixTimeStamp);

    const std::vector<std::string>& RequestedLabels() const { return _requestedLabels; }

protected:
    // The ids that apply to the record, in priority order.
    virtual std::vector<std::string_view> GetRequestedLabelIds() const = 0;
    virtual void UpdateEndTimes() { }

    // Recomputes and shows the strip for the record just stored.
    void Apply();

private:
    Platform::Node& LabelsParent();
    void ApplyLabels();
    static void ShowAt(Platform::Node& instance, Platform::Node& parent, int index);

    std::shared_ptr<const LabelTemplates> _labelTemplates;
    Platform::Node* _labelsParent = nullptr;
    int _labelsLimit = DefaultLabelsLimit;
    Platform::Container* _instantiator = nullptr;
    std::map<std::string, Platform::Node*, std::less<>> _instantiatedRegularLabels;
    std::map<std::string, TimeLeftLabel*, std::less<>> _instantiatedTimeLeftLabels;
    std::vector<std::string> _requestedLabels;
};

// A badge strip describing one T.
template <class T>
class LabelsContainer : public LabelsContainerBase {
public:
    void SetData(std::shared_ptr<const T> data)
    {
        _data = std::move(data);
        Apply();
    }

protected:
    std::shared_ptr<const T> _data;
};

} // namespace Orvane::Series
