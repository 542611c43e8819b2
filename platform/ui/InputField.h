#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/input/EventHandlers.h"
#include "platform/input/KeyCode.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class ITextInputHost;
class Text;

// The editing keys an input field reacts to (the window turns its key events into these).
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape, SelectAll };

// Draws the caret and the selection of an input field over its text.
class InputFieldCaret : public Graphic {
public:
    InputFieldCaret() { SetRaycastTarget(false); }
    void SetRects(std::vector<Rect> rects, Color32 caretColor, Color32 selectionColor, bool selection);

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    std::vector<Rect> _rects;
    Color32 _caret{50, 50, 50, 255};
    Color32 _selection{168, 206, 255, 192};
    bool _isSelection = false;
};

// A text box the user types into: a caret and a selection, typed and pasted text, the IME's
// composition shown at the caret until it is committed, a character limit counted in UTF-16
// units, and the value-changed, submit, end-edit, select and deselect events. It shows its
// text through a Text label (rich text off) and a placeholder while empty.
class InputField : public Component, public IPointerDownHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class LineType { SingleLine, MultiLineNewline };

    Text* TextComponent() const { return _textComponent; }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder; }
    void SetPlaceholder(Graphic* placeholder);
    // Where text-input start and stop go; none in tests that drive the field directly.
    void SetTextInputHost(ITextInputHost* host) { _host = host; }

    const std::string& GetText() const { return _text; }
    // Raises OnValueChanged when the text changes (cut to the limit first).
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // 0 for no limit; counted in UTF-16 units, as the phone counts them.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    LineType GetLineType() const { return _lineType; }
    void SetLineType(LineType type) { _lineType = type; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    bool IsFocused() const { return _focused; }
    // Caret and selection anchor as byte offsets into the text, on character boundaries.
    std::size_t CaretPosition() const { return _caret; }
    std::size_t SelectionAnchor() const { return _anchor; }
    void SetCaretPosition(std::size_t position);
    void SelectAll();
    const std::string& CompositionText() const { return _composition; }

    void ActivateInputField();
    // Ends editing: OnEndEdit and OnDeselect, keyboard hidden.
    void DeactivateInputField();

    // From the event system: a press selects the field and places the caret; while it is being
    // edited the system's keys and typed text go to it; losing the selection ends editing.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Input, as the window delivers it.
    void OnPointerDown(Vector2 screenPoint);
    // A press anywhere else, or the window losing focus, ends editing.
    void OnPointerDownElsewhere() { DeactivateInputField(); }
    void OnApplicationFocus(bool focused);
    void OnTextInput(std::string_view utf8);
    void OnTextEditing(std::string_view composition);
    void OnKeyDown(EditKey key, bool shift = false);
    // A key of the event system; false when it is no editing key.
    bool OnKeyCode(KeyCode key);

    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }
    Event<const std::string&>& OnSubmit() { return _onSubmit; }
    Event<const std::string&>& OnSelect() { return _onSelect; }
    Event<const std::string&>& OnDeselect() { return _onDeselect; }

    void OnDisable() override;

private:
    void Insert(std::string_view utf8);
    void DeleteSelection();
    bool HasSelection() const { return _caret != _anchor; }
    void Changed(const std::string& before);
    void UpdateLabel();
    std::size_t PreviousBoundary(std::size_t at) const;
    std::size_t NextBoundary(std::size_t at) const;
    std::size_t PositionAt(Vector2 screenPoint) const;

    Text* _textComponent = nullptr;
    Graphic* _placeholder = nullptr;
    InputFieldCaret* _caretGraphic = nullptr;
    ITextInputHost* _host = nullptr;
    std::string _text;
    std::string _originalText;
    std::string _composition;
    int _characterLimit = 0;
    LineType _lineType = LineType::SingleLine;
    bool _interactable = true;
    bool _focused = false;
    std::size_t _caret = 0;
    std::size_t _anchor = 0;
    std::vector<Subscription> _systemInput;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
    Event<const std::string&> _onSubmit;
    Event<const std::string&> _onSelect;
    Event<const std::string&> _onDeselect;
};

} // namespace Platform
