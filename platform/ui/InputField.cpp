/*
 * Edits UTF-8 text held in _text, with the caret and the other end of the selection kept as byte
 * offsets. Keys, typed text and composition arrive through handlers that act only while the field
 * is focused, and edits end in UpdateLabel, which redraws text, placeholder, caret and selection
 * from the current state. Activation and deactivation bracket an editing session: they take and
 * drop system events, start and stop the host's text input, and keep the event system's selection
 * in step. The text layout counts UTF-16 units, so offsets are converted where layout and _text
 * meet.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/text/Utf.h"
#include "platform/ui/ITextInputHost.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchScreenKeyboard.h"

namespace Platform {

namespace {

// Valid UTF-8 only, so that every caret offset falls on a character boundary.
std::string Sanitize(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        AppendUtf8(out, DecodeUtf8(text, pos));
    }
    return out;
}

// The longest prefix of whole characters that fits in `units` UTF-16 units.
std::size_t PrefixFitting(std::string_view text, std::size_t units)
{
    std::size_t used = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Characters from 0x10000 up take a surrogate pair. With room for 2, an ASCII letter
        // followed by such a character stops after 1 byte, since the pair would bring the count to
        // 3.
        used += DecodeUtf8(text, pos) >= 0x10000 ? 2 : 1;
        if (used > units) {
            return start;
        }
    }
    return text.size();
}

// Turns a byte offset into the UTF-16 position that laid-out glyphs and lines use; an offset past
// the end counts the whole text.
std::uint32_t UnitsBefore(std::string_view text, std::size_t bytes)
{
    return static_cast<std::uint32_t>(Utf16Length(text.substr(0, std::min(bytes, text.size()))));
}

} // namespace

void InputFieldCaret::SetRects(std::vector<Rect> rects, Color32 caretColor, Color32 selectionColor, bool selection)
{
    _rects = std::move(rects);
    _caret = caretColor;
    _selection = selectionColor;
    _isSelection = selection;
    SetVerticesDirty();
}

void InputFieldCaret::OnPopulateMesh(VertexHelper& mesh)
{
    for (const Rect& r : _rects) {
        AddQuad(mesh, r, Vector2(0, 0), Vector2(1, 1), _isSelection ? _selection : _caret);
    }
}

void InputField::SetTextComponent(Text* text)
{
    _textComponent = text;
    _caretGraphic = nullptr;
    if (_textComponent != nullptr) {
        // Tags have to show as typed, and glyph positions have to match those in the edited text.
        _textComponent->SetRichText(false);
        Node& caret = _textComponent->GetNode().CreateChild("Caret");
        // Full anchors with no extra size, and the text's own pivot, give the caret the same local
        // coordinates as the text, so UpdateLabel can pass rectangles computed from the text's
        // rectangle.
        caret.Transform().SetAnchorMin(Vector2(0, 0));
        caret.Transform().SetAnchorMax(Vector2(1, 1));
        caret.Transform().SetSizeDelta(Vector2(0, 0));
        caret.Transform().SetPivot(_textComponent->Transform().Pivot());
        _caretGraphic = &caret.AddComponent<InputFieldCaret>();
    }
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::SetText(std::string text)
{
    const std::string before = _text;
    SetTextWithoutNotify(std::move(text));
    if (_text != before) {
        _onValueChanged.Invoke(_text);
    }
}

void InputField::SetTextWithoutNotify(std::string text)
{
    _text = Sanitize(text);
    if (_characterLimit > 0) {
        _text.resize(PrefixFitting(_text, static_cast<std::size_t>(_characterLimit)));
    }
    _caret = std::min(_caret, _text.size());
    _anchor = std::min(_anchor, _text.size());
    // Outside editing the caret rests at the end; during editing it is kept where it was if the
    // new text is long enough.
    if (_caret != _text.size() && !_focused) {
        _caret = _anchor = _text.size();
    }
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit)
{
    _characterLimit = std::max(0, limit);
    if (_characterLimit > 0 && Utf16Length(_text) > static_cast<std::size_t>(_characterLimit)) {
        SetText(_text);
    }
}

void InputField::SetCaretPosition(std::size_t position)
{
    _caret = _anchor = std::min(position, _text.size());
    // Bytes of the form 10xxxxxx continue a character. Position 1 inside a two-byte character
    // steps back to 0.
    while (_caret > 0 && _caret < _text.size() && (static_cast<unsigned char>(_text[_caret]) & 0xC0) == 0x80) {
        --_caret;
    }
    _anchor = _caret;
    UpdateLabel();
}

void InputField::SelectAll()
{
    _anchor = 0;
    _caret = _text.size();
    UpdateLabel();
}

void InputField::ActivateInputField()
{
    if (_focused || !_interactable || !IsActiveAndEnabled()) {
        return;
    }
    // Set before the event system is told, so an OnSelect raised by SetSelected returns at once
    // instead of activating twice.
    _focused = true;
    _originalText = _text;
    _caret = _anchor = _text.size();
    TouchScreenKeyboard::SetVisible(true);
    if (EventSystem* system = EventSystem::Current()) {
        _systemInput.push_back(system->OnKeyDown().Subscribe([this](KeyCode key) { OnKeyCode(key); }));
        _systemInput.push_back(system->OnTextInput().Subscribe([this](const std::string& text) { OnTextInput(text); }));
        _systemInput.push_back(system->OnApplicationFocus().Subscribe([this](bool f) { OnApplicationFocus(f); }));
    }
    if (_host != nullptr) {
        Rect screen;
        if (_textComponent != nullptr) {
            const auto corners = _textComponent->Transform().GetWorldCorners();
            screen = Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
        }
        _host->StartTextInput(screen);
    }
    UpdateLabel();
    // Activated from code: the event system must know, so a press elsewhere ends editing.
    if (EventSystem* system = EventSystem::Current(); system != nullptr && system->CurrentSelected() != &GetNode()) {
        system->SetSelected(&GetNode());
    }
    _onSelect.Invoke(_text);
}

void InputField::DeactivateInputField()
{
    if (!_focused) {
        return;
    }
    // Cleared first so that a deselect arriving from SetSelected below finds editing already over
    // and does not raise the end events twice.
    _focused = false;
    _composition.clear();
    _anchor = _caret;
    TouchScreenKeyboard::SetVisible(false);
    _systemInput.clear();
    if (_host != nullptr) {
        _host->StopTextInput();
    }
    if (EventSystem* system = EventSystem::Current(); system != nullptr && system->CurrentSelected() == &GetNode()) {
        system->SetSelected(nullptr);
    }
    UpdateLabel();
    _onEndEdit.Invoke(_text);
    _onDeselect.Invoke(_text);
}

void InputField::OnDisable()
{
    DeactivateInputField();
}

void InputField::OnApplicationFocus(bool focused)
{
    if (!focused) {
        DeactivateInputField();
    }
}

void InputField::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !_interactable) {
        return;
    }
    if (EventSystem* system = eventData.CurrentEventSystem()) {
        // Selecting can already activate the field through OnSelect; the overload then activates
        // it only if still needed and places the caret.
        system->SetSelected(&GetNode());
    }
    OnPointerDown(eventData.position);
}

void InputField::OnSelect(BaseEventData&)
{
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData&)
{
    DeactivateInputField();
}

// Returns whether the key was an editing key. A counts only with control, so a plain A is left to
// text input.
bool InputField::OnKeyCode(KeyCode key)
{
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    switch (key) {
    case KeyCode::Backspace:
        OnKeyDown(EditKey::Backspace);
        return true;
    case KeyCode::Delete:
        OnKeyDown(EditKey::Delete);
        return true;
    case KeyCode::LeftArrow:
        OnKeyDown(EditKey::Left, shift);
        return true;
    case KeyCode::RightArrow:
        OnKeyDown(EditKey::Right, shift);
        return true;
    case KeyCode::Home:
        OnKeyDown(EditKey::Home, shift);
        return true;
    case KeyCode::End:
        OnKeyDown(EditKey::End, shift);
        return true;
    case KeyCode::Return:
        OnKeyDown(EditKey::Enter);
        return true;
    case KeyCode::Escape:
        OnKeyDown(EditKey::Escape);
        return true;
    case KeyCode::A:
        if (control) {
            OnKeyDown(EditKey::SelectAll);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void InputField::OnPointerDown(Vector2 screenPoint)
{
    if (!_interactable) {
        return;
    }
    if (!_focused) {
        ActivateInputField();
    }
    // Activation can be refused, so focus is checked again. The caret is set after it because
    // activation moves the caret to the end.
    if (_focused && _textComponent != nullptr) {
        _caret = _anchor = PositionAt(screenPoint);
        UpdateLabel();
    }
}

void InputField::OnTextInput(std::string_view utf8)
{
    if (!_focused) {
        return;
    }
    _composition.clear();
    std::string clean = Sanitize(utf8);
    if (_lineType == LineType::SingleLine) {
        std::erase_if(clean, [](char c) { return c == '\n' || c == '\r'; });
    }
    Insert(clean);
}

void InputField::OnTextEditing(std::string_view composition)
{
    if (!_focused) {
        return;
    }
    // The composition stays out of _text: it is shown but raises no change event and is not held
    // to the limit.
    _composition = Sanitize(composition);
    UpdateLabel();
}

void InputField::OnKeyDown(EditKey key, bool shift)
{
    if (!_focused) {
        return;
    }
    switch (key) {
    case EditKey::Backspace:
    case EditKey::Delete: {
        const std::string before = _text;
        if (!HasSelection()) {
            // With nothing selected, one character is selected first so that DeleteSelection
            // serves both cases. Backspace at the start or Delete at the end gives an empty range,
            // and nothing changes.
            _anchor = key == EditKey::Backspace ? PreviousBoundary(_caret) : NextBoundary(_caret);
        }
        DeleteSelection();
        Changed(before);
        break;
    }
    case EditKey::Left:
    case EditKey::Right:
    case EditKey::Home:
    case EditKey::End: {
        std::size_t to = 0;
        if (key == EditKey::Left) {
            // A plain arrow on a selection collapses it to that side without a further step: caret
            // 5 and anchor 2 go to 2 on Left, 5 on Right.
            to = !shift && HasSelection() ? std::min(_caret, _anchor) : PreviousBoundary(_caret);
        } else if (key == EditKey::Right) {
            to = !shift && HasSelection() ? std::max(_caret, _anchor) : NextBoundary(_caret);
        } else {
            to = key == EditKey::Home ? 0 : _text.size();
        }
        _caret = to;
        if (!shift) {
            _anchor = to;
        }
        UpdateLabel();
        break;
    }
    case EditKey::SelectAll:
        SelectAll();
        break;
    case EditKey::Enter:
        if (_lineType == LineType::MultiLineNewline) {
            Insert("\n");
        } else {
            // Submit is raised while the field is still focused, before the end-edit event from
            // deactivation.
            _onSubmit.Invoke(_text);
            DeactivateInputField();
        }
        break;
    case EditKey::Escape: {
        const std::string original = _originalText;
        // Restoring raises a change event if the text differed, and the end-edit event then
        // carries the restored text.
        SetText(original);
        DeactivateInputField();
        break;
    }
    }
}

void InputField::Insert(std::string_view utf8)
{
    const std::string before = _text;
    // The selection goes first so its room can be reused: with limit 5, replacing "ell" in "hello"
    // by "abcd" leaves 2 used and room for 3, giving "habco".
    DeleteSelection();
    if (_characterLimit > 0) {
        const std::size_t used = Utf16Length(_text);
        // A plain subtraction would wrap round if the text were already over the limit.
        const std::size_t room =
            used >= static_cast<std::size_t>(_characterLimit) ? 0 : static_cast<std::size_t>(_characterLimit) - used;
        utf8 = utf8.substr(0, PrefixFitting(utf8, room));
    }
    _text.insert(_caret, utf8);
    _caret += utf8.size();
    _anchor = _caret;
    Changed(before);
}

void InputField::DeleteSelection()
{
    const std::size_t from = std::min(_caret, _anchor);
    const std::size_t to = std::max(_caret, _anchor);
    _text.erase(from, to - from);
    _caret = _anchor = from;
}

void InputField::Changed(const std::string& before)
{
    UpdateLabel();
    if (_text != before) {
        _onValueChanged.Invoke(_text);
    }
}

std::size_t InputField::PreviousBoundary(std::size_t at) const
{
    if (at == 0) {
        return 0;
    }
    // Steps over continuation bytes to the lead byte: after a one-byte and a two-byte character, 3
    // goes to 1.
    --at;
    while (at > 0 && (static_cast<unsigned char>(_text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

std::size_t InputField::NextBoundary(std::size_t at) const
{
    if (at >= _text.size()) {
        return _text.size();
    }
    DecodeUtf8(_text, at);
    return at;
}

// Goes from point to line, then to glyph, then from UTF-16 units to bytes. Needs a text component,
// and returns the present caret when no position can be found.
std::size_t InputField::PositionAt(Vector2 screenPoint) const
{
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(_textComponent->Transform(), screenPoint, local)) {
        return _caret;
    }
    const TextLayout& layout = _textComponent->Layout();
    // While composing, the layout holds characters that _text lacks, so its units would not match.
    if (layout.lines.empty() || !_composition.empty()) {
        return _caret;
    }
    const Rect rect = _textComponent->Transform().GetRect();
    const float x = local.x - rect.XMin();
    // Measured from the top edge, so y is negative going down, in the same sense as line tops.
    const float y = local.y - rect.YMax();
    std::size_t line = layout.lines.size() - 1;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (y >= layout.lines[i].top - layout.lines[i].height) {
            line = i;
            break;
        }
    }
    std::uint32_t unit = layout.lines[line].endUnit;
    if (line + 1 < layout.lines.size() && unit > layout.lines[line].firstUnit) {
        --unit; // before the break, not after it
    }
    for (const LaidOutGlyph& g : layout.glyphs) {
        // Left of a glyph's middle means before it. With glyphs 10 wide from 0, x of 12 is left of
        // the middles at 15 and 25, and the smaller unit picks the second glyph.
        if (g.line == line && x < g.x + g.advance * 0.5f) {
            unit = std::min(unit, g.unit);
        }
    }
    // Back from UTF-16 units to bytes.
    std::size_t bytes = 0;
    for (std::uint32_t units = 0; bytes < _text.size() && units < unit;) {
        units += DecodeUtf8(_text, bytes) >= 0x10000 ? 2 : 1;
    }
    return bytes;
}

void InputField::UpdateLabel()
{
    if (_textComponent == nullptr) {
        return;
    }
    std::string shown = _text;
    if (_focused && !_composition.empty()) {
        shown.insert(_caret, _composition);
    }
    _textComponent->SetText(shown);
    if (_placeholder != nullptr) {
        _placeholder->SetEnabled(shown.empty());
    }
    if (_caretGraphic == nullptr) {
        return;
    }
    if (!_focused) {
        _caretGraphic->SetRects({}, {}, {}, false);
        return;
    }
    const TextLayout& layout = _textComponent->Layout();
    const Rect rect = _textComponent->Transform().GetRect();
    const auto lineOf = [&](std::uint32_t unit) -> std::size_t {
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            // A unit equal to a line's end counts for a later line, except that the end of the
            // text falls to the last.
            if (unit < layout.lines[i].endUnit) {
                return i;
            }
        }
        return layout.lines.empty() ? 0 : layout.lines.size() - 1;
    };
    const auto xOf = [&](std::uint32_t unit, std::size_t line) {
        for (const LaidOutGlyph& g : layout.glyphs) {
            if (g.unit == unit && g.line == line) {
                return g.x;
            }
        }
        const TextLine& l = layout.lines[line];
        return l.x + l.width;
    };
    if (layout.lines.empty()) {
        return;
    }
    std::vector<Rect> rects;
    if (!HasSelection()) {
        // The caret sits after the composition while one is shown.
        const std::uint32_t unit = UnitsBefore(shown, _caret + (_composition.empty() ? 0 : _composition.size()));
        const std::size_t line = lineOf(unit);
        const TextLine& l = layout.lines[line];
        // Two units wide and centred on the position, hence the minus 1.
        rects.push_back(Rect(rect.XMin() + xOf(unit, line) - 1.0f, rect.YMax() + l.top - l.height, 2.0f, l.height));
        _caretGraphic->SetRects(std::move(rects), Color32{50, 50, 50, 255}, {}, false);
        return;
    }
    const std::uint32_t from = UnitsBefore(shown, std::min(_caret, _anchor));
    const std::uint32_t to = UnitsBefore(shown, std::max(_caret, _anchor));
    // One rectangle per glyph whose unit lies from the lower offset up to, but not including, the
    // higher; on each line they form a band.
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (g.unit >= from && g.unit < to) {
            const TextLine& l = layout.lines[g.line];
            rects.push_back(Rect(rect.XMin() + g.x, rect.YMax() + l.top - l.height, g.advance, l.height));
        }
    }
    _caretGraphic->SetRects(std::move(rects), {}, Color32{168, 206, 255, 192}, true);
}

} // namespace Platform
