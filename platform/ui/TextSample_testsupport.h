/*
 * Builds a ready-made text scene inside the given scene and returns its label, so a caller can
 * advance the loop and check the mesh, layout and link.
 */
#pragma once

#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/text/EmojiSpriteSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform::Testing {

// A phone-sized canvas with one label in English, Russian and Arabic, an emoji sprite and a
// link: the scene of the text screenshot.
inline Text& BuildTextSample(Scene& scene)
{
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<Canvas>();
    canvasNode.Transform().SetSizeDelta(Vector2(360, 240));
    Node& background = canvasNode.CreateChild("Background");
    background.Transform().SetAnchorMin(Vector2(0, 0));
    background.Transform().SetAnchorMax(Vector2(1, 1));
    // With the anchors at the parent's corners the size is a difference from the parent's: 0 fills
    // the 360 x 240 canvas, and the label's -24 leaves 336 x 216.
    background.Transform().SetSizeDelta(Vector2(0, 0));
    background.AddComponent<Image>().SetColor(Color(1, 1, 1, 1));
    Node& label = canvasNode.CreateChild("Label");
    label.Transform().SetAnchorMin(Vector2(0, 0));
    label.Transform().SetAnchorMax(Vector2(1, 1));
    label.Transform().SetSizeDelta(Vector2(-24, -24));
    Text& text = label.AddComponent<Text>();
    text.SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    text.SetFontSize(26);
    text.SetLineSpacing(20);
    text.SetSpriteAsset(EmojiSpriteSheet::Default());
    // Four lines, one sprite and one link: TextSampleTest expects just these counts.
    text.SetText("Hello <sprite name=emoji_u1f600> <b>world</b>\n"
                 "Привет, <color=#2060C0>мир</color>\n"
                 "مرحبا بالعالم\n"
                 "Read the <link=\"terms\"><color=#C03030>terms</color></link>");
    return text;
}

} // namespace Platform::Testing
