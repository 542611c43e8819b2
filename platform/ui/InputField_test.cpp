/*
 * Drives a text field through typing, keys, presses and focus changes, and checks its text, its
 * label and the events it raises. The first fixture calls the field's input methods directly and
 * counts the starts and stops sent to a text input host. The second builds a canvas on a 400 by
 * 300 screen and sends taps and keys through an event system, so hit testing and selection take
 * part too. In both, subscribed handlers append reported values to vectors, which lets a test
 * catch an extra event as well as a missing one.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ITextInputHost.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchScreenKeyboard.h"

namespace Platform {
namespace {

class RecordingHost : public ITextInputHost {
public:
    void StartTextInput(const Rect&) override { ++starts; }
    void StopTextInput() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

// Holds a field without a canvas or event system. The loop and the scene are declared first
// because the scene is built from the loop, and the node from the scene.
class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest()
    {
        node.Transform().SetSizeDelta(Vector2(400, 60));
        Node& label = node.CreateChild("Text");
        label.Transform().SetSizeDelta(Vector2(400, 60));
        text = &label.AddComponent<Text>();
        text->SetFontSize(30);
        Node& hint = node.CreateChild("Placeholder");
        placeholder = &hint.AddComponent<Text>();
        field = &node.AddComponent<InputField>();
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->SetTextInputHost(&host);
        subscriptions.push_back(
            field->OnValueChanged().Subscribe([this](const std::string& v) { changes.push_back(v); }));
        subscriptions.push_back(field->OnEndEdit().Subscribe([this](const std::string& v) { endEdits.push_back(v); }));
        subscriptions.push_back(field->OnSubmit().Subscribe([this](const std::string& v) { submits.push_back(v); }));
    }

    Loop loop;
    Scene scene{loop};
    Node& node = scene.CreateNode("field");
    Text* text = nullptr;
    Text* placeholder = nullptr;
    InputField* field = nullptr;
    RecordingHost host;
    std::vector<Subscription> subscriptions;
    std::vector<std::string> changes, endEdits, submits;
};

TEST_F(InputFieldTest, TypedTextIsShownAndEachChangeIsReported)
{
    EXPECT_TRUE(placeholder->Enabled());
    field->OnPointerDown(Vector2(0, 0));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(TouchScreenKeyboard::Visible());
    EXPECT_EQ(host.starts, 1);
    field->OnTextInput("Hé");
    field->OnTextInput("llo");
    field->OnKeyDown(EditKey::Backspace);
    EXPECT_EQ(field->GetText(), "Héll");
    EXPECT_EQ(text->GetText(), "Héll");
    EXPECT_FALSE(placeholder->Enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"Hé", "Héllo", "Héll"}));
    field->OnKeyDown(EditKey::Home);
    // The caret is at 0, so there is nothing before it to delete and the count stays at 3.
    field->OnKeyDown(EditKey::Backspace);
    EXPECT_EQ(changes.size(), 3u) << "nothing deleted, nothing reported";
    field->OnKeyDown(EditKey::Delete);
    EXPECT_EQ(field->GetText(), "éll") << "the two bytes of the accented letter go together";
}

TEST_F(InputFieldTest, TheLimitCountsUtf16UnitsAndCutsWholeCharacters)
{
    struct Case {
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    // Each case is a limit, the chunks typed and the text left. With limit 5, "abc" leaves two
    // units, so "defg" adds only "de"; with limit 2, "a" leaves one unit and the emoji needs two,
    // so it is dropped whole. A limit of 0 cuts nothing.
    const Case cases[] = {
        {5, {"abc", "defg"}, "abcde"},
        {3, {"a😀", "b"}, "a😀"}, // the emoji takes two units
        {2, {"a😀"}, "a"}, // half an emoji never goes in
        {4, {"ж", "ёжик"}, "жёжи"}, // Cyrillic letters are one unit each
        {0, {"no limit at all"}, "no limit at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Text left by the case before would use up part of the next limit, so each one starts
        // empty.
        field->SetText("");
        field->SetCharacterLimit(c.limit);
        field->ActivateInputField();
        for (const std::string& t : c.typed) {
            field->OnTextInput(t);
        }
        EXPECT_EQ(field->GetText(), c.expected);
        field->DeactivateInputField();
    }
    field->SetCharacterLimit(3);
    field->SetText("abcdef");
    EXPECT_EQ(field->GetText(), "abc") << "set text is cut to the limit too";
}

TEST_F(InputFieldTest, EnterSubmitsAndEndsEditing)
{
    field->ActivateInputField();
    field->OnTextInput("query");
    field->OnKeyDown(EditKey::Enter);
    EXPECT_EQ(submits, (std::vector<std::string>{"query"}));
    EXPECT_EQ(endEdits, (std::vector<std::string>{"query"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(TouchScreenKeyboard::Visible());
    EXPECT_EQ(host.stops, 1);
}

TEST_F(InputFieldTest, FocusLossEndsEditingWithoutSubmit)
{
    // The text is kept from round to round, so the three ways of losing focus report "x", "xx" and
    // "xxx" in turn.
    for (const auto& lose : std::vector<std::function<void()>>{[this] { field->OnPointerDownElsewhere(); },
                                                               [this] { field->OnApplicationFocus(false); },
                                                               [this] { field->SetEnabled(false); }}) {
        field->SetEnabled(true);
        field->ActivateInputField();
        field->OnTextInput("x");
        lose();
        EXPECT_FALSE(field->IsFocused());
    }
    EXPECT_EQ(endEdits, (std::vector<std::string>{"x", "xx", "xxx"}));
    EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, MultiLineEnterInsertsANewLine)
{
    field->SetLineType(InputField::LineType::MultiLineNewline);
    field->ActivateInputField();
    field->OnTextInput("a");
    // The line type turns Enter into a typed line break; editing goes on, so "b" lands on the
    // second line.
    field->OnKeyDown(EditKey::Enter);
    field->OnTextInput("b");
    EXPECT_EQ(field->GetText(), "a\nb");
    EXPECT_TRUE(submits.empty());
    EXPECT_EQ(text->Layout().lines.size(), 2u);
}

TEST_F(InputFieldTest, SingleLineDropsPastedLineBreaks)
{
    field->ActivateInputField();
    field->OnTextInput("one\ntwo\r\n");
    EXPECT_EQ(field->GetText(), "onetwo");
}

TEST_F(InputFieldTest, CompositionIsShownAtTheCaretUntilCommitted)
{
    field->ActivateInputField();
    field->OnTextInput("ab");
    // Moves the caret between "a" and "b", so composed text that was merely appended would fail
    // the test.
    field->OnKeyDown(EditKey::Left);
    field->OnTextEditing("にほ");
    EXPECT_EQ(text->GetText(), "aにほb");
    EXPECT_EQ(field->GetText(), "ab") << "not part of the value yet";
    EXPECT_TRUE(changes.size() == 1u);
    // Committed text takes the place of the composition, so にほ does not remain and the composition
    // is empty again.
    field->OnTextInput("日本");
    EXPECT_EQ(field->GetText(), "a日本b");
    EXPECT_EQ(field->CompositionText(), "");
}

TEST_F(InputFieldTest, SelectionIsReplacedByTypingAndEscapeRestoresTheOriginal)
{
    // Set before editing begins, as Escape goes back to the text the field had when it was
    // activated.
    field->SetText("hello world");
    field->ActivateInputField();
    field->OnKeyDown(EditKey::Home);
    // Shift keeps the anchor at 0 while the caret moves to 5, which selects "hello".
    for (int i = 0; i < 5; ++i) {
        field->OnKeyDown(EditKey::Right, true);
    }
    field->OnTextInput("HELLO");
    EXPECT_EQ(field->GetText(), "HELLO world");
    field->OnKeyDown(EditKey::SelectAll);
    field->OnKeyDown(EditKey::Backspace);
    EXPECT_EQ(field->GetText(), "");
    field->OnKeyDown(EditKey::Escape);
    EXPECT_EQ(field->GetText(), "hello world");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, InvalidUtf8BecomesReplacementCharacters)
{
    field->ActivateInputField();
    // The byte 0xFF cannot occur in UTF-8. It is stored as U+FFFD, whose three bytes one Backspace
    // removes together.
    field->OnTextInput("a\xff");
    EXPECT_EQ(field->GetText(), "a\xEF\xBF\xBD");
    field->OnKeyDown(EditKey::Backspace);
    EXPECT_EQ(field->GetText(), "a");
}

TEST_F(InputFieldTest, TappingPutsTheCaretBetweenTheNearestCharacters)
{
    field->SetText("abcdef");
    field->ActivateInputField();
    const TextLayout& layout = text->Layout();
    const Rect rect = text->Transform().GetRect();
    const LaidOutGlyph& d = layout.glyphs[3];
    // Aims 20 percent into the "d", glyph 3, so the nearest gap is the one before it, at caret 3.
    // Glyph positions count from the left and top edges of the label's rectangle, hence XMin and
    // YMax, and the point 5 above the baseline falls within the line. With one byte per letter,
    // the byte offset equals the glyph index.
    const Vector3 world = text->Transform().TransformPoint(
        Vector3(rect.XMin() + d.x + d.advance * 0.2f, rect.YMax() + layout.lines[0].baseline + 5.0f));
    field->OnPointerDown(world.XY());
    EXPECT_EQ(field->CaretPosition(), 3u);
    field->OnTextInput("-");
    EXPECT_EQ(field->GetText(), "abc-def");
}

} // namespace
} // namespace Platform

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

namespace Platform {
namespace {

// The field on a screen, driven through the event system as the window drives it.
class InputFieldEventsTest : public ::testing::Test {
protected:
    InputFieldEventsTest()
    {
        Screen::SetSize(400, 300);
        Node& canvasNode = scene.CreateNode("Canvas");
        canvasNode.AddComponent<Canvas>();
        canvasNode.AddComponent<GraphicRaycaster>();
        Node& background = canvasNode.CreateChild("Background");
        background.Transform().SetSizeDelta(Vector2(400, 300));
        background.AddComponent<Image>();
        Node& fieldNode = canvasNode.CreateChild("Field");
        fieldNode.Transform().SetSizeDelta(Vector2(300, 60));
        // Puts the centre of the field at y 150 + 80 = 230, so it spans 200 to 260; taps at 230
        // hit it and a tap at 40 hits only the background.
        fieldNode.Transform().SetAnchoredPosition(Vector2(0, 80));
        fieldNode.AddComponent<Image>();
        Node& label = fieldNode.CreateChild("Text");
        label.Transform().SetSizeDelta(Vector2(300, 60));
        text = &label.AddComponent<Text>();
        text->SetFontSize(30);
        field = &fieldNode.AddComponent<InputField>();
        field->SetTextComponent(text);
        field->SetCharacterLimit(8);
        subscriptions.push_back(field->OnEndEdit().Subscribe([this](const std::string& v) { endEdits.push_back(v); }));
        subscriptions.push_back(field->OnSubmit().Subscribe([this](const std::string& v) { submits.push_back(v); }));
        loop.RunFrames(1);
    }
    // The screen size is shared state, so it is put back for the tests that run later.
    ~InputFieldEventsTest() override { Screen::Reset(); }

    Loop loop;
    Scene scene{loop};
    EventSystem events{loop};
    TestInputDriver driver{loop, events};
    Text* text = nullptr;
    InputField* field = nullptr;
    std::vector<Subscription> subscriptions;
    std::vector<std::string> endEdits, submits;
};

TEST_F(InputFieldEventsTest, TapTypeAndReturnThroughTheEventSystem)
{
    driver.Tap(Vector2(200, 230));
    ASSERT_TRUE(field->IsFocused());
    driver.Type("hello world");
    EXPECT_EQ(field->GetText(), "hello wo") << "cut at the limit of 8";
    driver.Key(KeyCode::Backspace);
    driver.Key(KeyCode::Return);
    EXPECT_EQ(field->GetText(), "hello w");
    EXPECT_EQ(submits, (std::vector<std::string>{"hello w"}));
    EXPECT_EQ(endEdits, (std::vector<std::string>{"hello w"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events.CurrentSelected(), nullptr);
}

TEST_F(InputFieldEventsTest, ATapElsewhereOrLosingTheWindowEndsEditing)
{
    driver.Tap(Vector2(200, 230));
    driver.Type("ab");
    driver.Tap(Vector2(200, 40));
    EXPECT_FALSE(field->IsFocused());
    // The field still holds "ab", so the second edit ends with "abc" and not "c".
    driver.Tap(Vector2(200, 230));
    driver.Type("c");
    driver.Focus(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(endEdits, (std::vector<std::string>{"ab", "abc"}));
    EXPECT_TRUE(submits.empty());
    // With the focus gone, typed text no longer reaches the field.
    driver.Type("ignored");
    EXPECT_EQ(field->GetText(), "abc");
}

} // namespace
} // namespace Platform
