/*
 * Builds an alert as a canvas of its own in the scene: a shade over everything and a centred panel
 * with title, message and a row of buttons. One dialog is tracked at a time through a weak
 * reference, and showing another destroys the former. A tap and a call of `Press` run the same
 * click handler, which closes the dialog before it runs the button's action.
 */
#include "platform/sdk/LocalNativeAlerts.h"

#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <memory>

namespace Platform {

namespace {

// Above every canvas of the app.
constexpr int DialogSortingOrder = 30000;

// Labels take no raycasts, so a tap on a button's text reaches the button behind it.
Text& AddLabel(Node& node, const std::string& value, float size, HorizontalTextAlignment alignment)
{
    auto& text = node.AddComponent<Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    text.SetAlignment(alignment, VerticalTextAlignment::Middle);
    text.SetRaycastTarget(false);
    return text;
}

} // namespace

void LocalNativeAlerts::ShowAlert(const std::string& title, const std::string& message, std::vector<Button> buttons)
{
    Shown shown{title, message, {}};
    for (const Button& button : buttons)
        shown.labels.push_back(button.label);
    _log.push_back(shown);
    // A dialog replaced here runs none of its button actions.
    if (Node* old = _dialog.Get())
        old->Destroy();

    Node& root = _scene.CreateNode("NativeAlert");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(DialogSortingOrder);
    root.AddComponent<GraphicRaycaster>();
    Node& shade = root.CreateChild("Shade");
    // Anchors in opposite corners with no size delta make the shade fill its parent.
    shade.Transform().SetAnchorMin({0, 0});
    shade.Transform().SetAnchorMax({1, 1});
    shade.Transform().SetSizeDelta({0, 0});
    shade.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.4f));

    Node& panel = root.CreateChild("Dialog");
    panel.Transform().SetAnchorMin({0.5f, 0.5f});
    panel.Transform().SetAnchorMax({0.5f, 0.5f});
    // With both anchors at the centre the size delta is the size itself: 280 wide, and a height of
    // 0 that the fitter below replaces with the preferred height of the content.
    panel.Transform().SetSizeDelta({280, 0});
    panel.AddComponent<Image>().SetColor(Color(0.96f, 0.96f, 0.96f, 1.0f));
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({16, 16, 16, 12});
    column.SetSpacing(10);
    column.SetChildForceExpandHeight(false);
    panel.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    AddLabel(panel.CreateChild("Title"), title, 17, HorizontalTextAlignment::Left);
    AddLabel(panel.CreateChild("Message"), message, 14, HorizontalTextAlignment::Left);

    Node& row = panel.CreateChild("Buttons");
    row.AddComponent<LayoutElement>().SetPreferredHeight(34);
    auto& buttonRow = row.AddComponent<HorizontalLayoutGroup>();
    buttonRow.SetSpacing(8);
    buttonRow.SetChildAlignment(TextAnchor::MiddleRight);
    buttonRow.SetChildForceExpandWidth(false);
    for (Button& button : buttons) {
        // `Press` finds a button by this node name, so it must stay equal to the label.
        Node& node = row.CreateChild(button.label);
        // Two buttons take 96 + 8 + 96 = 200 of the panel's 280.
        node.AddComponent<LayoutElement>().SetPreferredWidth(96);
        node.AddComponent<Image>().SetColor(button.isCancel ? Color(0.88f, 0.88f, 0.88f, 1.0f)
                                                            : Color(0.24f, 0.46f, 0.86f, 1.0f));
        // Qualified because plain `Button` means the alert's button description in this class.
        auto& press = node.AddComponent<Platform::Button>();
        Node& label = node.CreateChild("Label");
        label.Transform().SetAnchorMin({0, 0});
        label.Transform().SetAnchorMax({1, 1});
        label.Transform().SetSizeDelta({0, 0});
        Text& text = AddLabel(label, button.label, 14, HorizontalTextAlignment::Center);
        if (!button.isCancel)
            text.SetColor(Color::White());
        // Copies of the click handler share this one action. The handler also keeps `this`, so the
        // alerts object must outlive an open dialog.
        auto action = std::make_shared<std::function<void()>>(std::move(button.onPress));
        press.onClick.Add([this, action] {
            // The dialog goes first, so an action may show the next one.
            if (Node* open = _dialog.Get())
                open->Destroy();
            // Cleared before the action runs: an action that shows another alert sets `_dialog`
            // anew, and clearing it afterwards would lose track of that dialog.
            _dialog = WeakRef<Node>();
            if (*action)
                (*action)();
        });
    }
    _dialog = root.Weak();
}

bool LocalNativeAlerts::Press(const std::string& label)
{
    Node* dialog = _dialog.Get();
    if (dialog == nullptr)
        return false;
    // If labels repeat, the first match is pressed.
    for (Platform::Button* button : dialog->GetComponentsInChildren<Platform::Button>()) {
        if (button->GetNode().Name() == label) {
            button->onClick.Invoke();
            // Leaves at once, as the handler has just destroyed the dialog whose buttons are being
            // walked.
            return true;
        }
    }
    return false;
}

} // namespace Platform
