/*
 * Declares the base from which a screen's hint controller derives. A derived class gives the
 * screen id and the mode, then calls ProcessScreenOpen; the screen's template supplies the
 * container node and the hint templates. The service may be set by hand or come from injection.
 * Node, container and service are plain pointers and must outlive their use here, while the mode
 * is owned.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/screens/hints/IHintController.h"
#include "src/screens/hints/IHintControllerMode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Container;
}

namespace Orvane {

class Hint;
class HintService;

// A hint type and the template its coach mark is built from.
struct HintTemplate {
    HintType Type = HintType::ReadPageScrollHint;
    // An empty builder is treated like a missing template: the hint is logged and skipped.
    Platform::TemplateRegistry::Builder Template;
};

// The hints of one screen: its mode queues the due hint types, and they are shown one at a
// time from the screen's templates, each counted as viewed once it is closed.
class HintControllerBase : public Platform::Component, public IHintController {
public:
    static constexpr std::string_view LogChannel = "HintControllerBase";

    void Inject(Platform::Container& container) override;

    void TryEnqueueHint(HintType type, int screenViewCount) override;

    // Template settings.
    void SetHintContainer(Platform::Node* container) { _hintContainer = container; }
    void SetHintTemplates(std::vector<HintTemplate> templates) { _hintTemplates = std::move(templates); }
    void SetHintService(HintService* service) { _hintService = service; }

    const std::vector<HintType>& HintQueue() const { return _hintQueue; }
    std::optional<HintType> CurrentHint() const { return _currentHint; }
    bool IsHintShowing() const { return _isHintShowing; }
    Hint* CurrentHintView() const { return _currentHintView; }

protected:
    void SetParentScreenId(std::string analyticsScreenId) { _analyticsScreenId = std::move(analyticsScreenId); }
    void ShowNextHint();
    void ProcessScreenOpen();
    IHintControllerMode* ControllerMode() const { return _controllerMode.get(); }
    // Destroys the previous mode, so pointers got from ControllerMode() end here.
    void SetControllerMode(std::unique_ptr<IHintControllerMode> mode) { _controllerMode = std::move(mode); }
    HintService* GetHintService() const { return _hintService; }

private:
    void OnHintClosed(HintType type);
    const HintTemplate* FindHintTemplate(HintType type) const;
    bool IsHintQueuedOrAlreadyShowing(HintType type) const;
    Hint* Instantiate(const HintTemplate& hintTemplate);

    Platform::Node* _hintContainer = nullptr;
    std::vector<HintTemplate> _hintTemplates;
    Platform::Container* _instantiator = nullptr;
    HintService* _hintService = nullptr;
    // Types still waiting, in order; the one on screen has already left it.
    std::vector<HintType> _hintQueue;
    std::string _analyticsScreenId;
    // Set together with _isHintShowing, but cleared later on close, after the service has been
    // told.
    std::optional<HintType> _currentHint;
    bool _isHintShowing = false;
    std::unique_ptr<IHintControllerMode> _controllerMode;
    // Not owned: the hint destroys its own node on closing, so this is cleared when the close is
    // reported.
    Hint* _currentHintView = nullptr;
    Platform::Subscription _hintClosed;
};

} // namespace Orvane
