#pragma once

#include "platform/runtime/WeakRef.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/INativeAlerts.h"

#include <string>
#include <vector>

namespace Platform {

// Alert dialogs drawn in the app's own window, over everything else, in the plain style of a
// desktop dialog; each shown alert is kept in a log.
class LocalNativeAlerts : public INativeAlerts {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::vector<std::string> labels;
    };

    explicit LocalNativeAlerts(Scene& scene) : _scene(scene) { }

    void ShowAlert(const std::string& title, const std::string& message, std::vector<Button> buttons) override;

    const std::vector<Shown>& Log() const { return _log; }
    // The dialog on screen, or null.
    Node* OpenDialog() const { return _dialog.Get(); }
    // Presses the button with that label on the open dialog, as a tap would.
    bool Press(const std::string& label);

private:
    Scene& _scene;
    std::vector<Shown> _log;
    WeakRef<Node> _dialog;
};

} // namespace Platform
