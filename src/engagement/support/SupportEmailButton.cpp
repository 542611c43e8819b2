/*
 * Passes its source to the support e-mail sender when pressed, and registers a template that
 * builds the button in code. The template puts an image, a label and a button under one root and
 * hands the button to the component. Awake subscribes to the click, Inject supplies the sender,
 * and OnDestroy ends the subscription.
 */
#include "src/engagement/support/SupportEmailButton.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <string>

namespace Orvane::Analytics {

namespace {

const Platform::Color SupportButtonFill{0.95f, 0.95f, 0.97f, 1.0f};
const Platform::Color SupportButtonInk{0.36f, 0.27f, 0.93f, 1.0f};

} // namespace

void SupportEmailButton::Inject(Platform::Container& container)
{
    _sender = &container.Resolve<ISupportEmailSender>();
}

void SupportEmailButton::Awake()
{
    // A button set beforehand wins; otherwise the one on the same node is used. With neither,
    // there is no click to react to.
    if (_button == nullptr)
        _button = GetNode().GetComponent<Platform::Button>();
    // The handler captures this, so the subscription has to end before the component does.
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { Press(); });
}

void SupportEmailButton::OnDestroy()
{
    _click.Reset();
}

void SupportEmailButton::Press()
{
    // A press before Inject does nothing.
    if (_sender != nullptr)
        _sender->Send(_source, {});
}

void SupportEmailButton::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName("SupportEmailButton");
        root.Transform().SetSizeDelta({900, 150});
        auto& fill = root.AddComponent<Platform::Image>();
        fill.SetColor(SupportButtonFill);
        Platform::Node& label = root.CreateChild("Label");
        // Lets the label cover the whole 900 by 150 root, so the centred text sits in the middle
        // of the button.
        label.Transform().FillParent();
        auto& localizer = UI::MiddleLabel(label, 48, SupportButtonInk, Platform::HorizontalTextAlignment::Center);
        localizer.SetLocalizationKey(std::string(LabelKey));
        localizer.SetAutoLocalize(true);
        auto& button = root.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&fill);
        // Added after the button, so Awake finds it on the node even if it runs before SetButton.
        root.AddComponent<SupportEmailButton>().SetButton(&button);
    });
}

} // namespace Orvane::Analytics
