// A 10 000-character novel chapter at phone width (font 42, line spacing 50): shaping,
// wrapping and measuring it cold (empty glyph atlas) and warm, next to HarfBuzz shaping the
// same paragraphs alone; and the relayout of a label whose text did not change.
#include <hb.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Text.h"

namespace {

using namespace Platform;

// Used both as the wrapping width given to LayoutText and as the width of the label's rectangle,
// so the direct layouts and the label break lines against the same limit.
constexpr float PhoneWidth = 680.0f;

// Repeats the five sentences until there are at least 10000 bytes, then cuts to exactly 10000,
// possibly in mid-word. The sentences are plain ASCII, so bytes equal characters and no cut can
// split a UTF-8 sequence.
std::string Chapter()
{
    const std::string sentences[] = {
        "The rain had not stopped for three days, and the harbour lights blurred into long yellow streaks. ",
        "She folded the letter twice, then a third time, as if it could be made small enough to forget. ",
        "\"You came back,\" he said, and it was not a question. ",
        "Somewhere below, a bell rang for the ferry that nobody would take tonight. ",
        "<i>Not yet</i>, she thought, <b>not like this</b>. ",
    };
    std::string text;
    for (int i = 0; text.size() < 10000; ++i) {
        text += sentences[i % 5];
        // Ends a paragraph after every fourth sentence. Four does not divide the five-sentence
        // cycle, so successive paragraphs start at sentence 0, 4, 3, 2, 1 and differ in text until
        // the pattern repeats after 20 sentences.
        if (i % 4 == 3) {
            text += '\n';
        }
    }
    text.resize(10000);
    return text;
}

TextLayoutSettings Settings()
{
    TextLayoutSettings settings;
    settings.font = FontAsset::Default();
    // TouchGlyphs asks the atlas for size 42 as a literal, so the two must change together or the
    // lookups would be for a size the layout did not use.
    settings.fontSize = 42.0f;
    settings.lineSpacing = 50.0f;
    return settings;
}

// What a label's mesh does with a layout: find (or render) every glyph in the atlas.
void TouchGlyphs(const TextLayout& layout, GlyphAtlas& atlas)
{
    for (const LaidOutGlyph& g : layout.glyphs) {
        // A glyph without a face has nothing to look up, and dereferencing its face would be
        // invalid.
        if (g.face.face != nullptr) {
            benchmark::DoNotOptimize(atlas.Get(*g.face.face, g.glyph, 42, g.face.embolden, g.face.slant));
        }
    }
}

void BM_HarfBuzzShapingAlone(benchmark::State& state)
{
    const std::string text = Chapter();
    const FontFace& face = FontAsset::Default()->Regular();
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<std::string> paragraphs;
    // Splits at newlines as "a\nb" shows: start 0 gives "a", start 2 finds no newline, so npos is
    // clamped to the size 3 and gives "b", and start 4 ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        paragraphs.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (auto _ : state) {
        for (const std::string& p : paragraphs) {
            // Clearing also drops the direction, script and language, so they must be guessed
            // again for each paragraph before hb_shape.
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, p.data(), static_cast<int>(p.size()), 0, static_cast<int>(p.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(face.HarfBuzzFont(), buffer, nullptr, 0);
            benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
        }
    }
    hb_buffer_destroy(buffer);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_HarfBuzzShapingAlone)->Unit(benchmark::kMicrosecond);

void BM_LayoutWarm(benchmark::State& state)
{
    const std::string text = Chapter();
    TextLayoutSettings settings = Settings();
    // One untimed pass puts the chapter's glyphs into the atlas, so the timed passes find them
    // there.
    TouchGlyphs(LayoutText(text, settings, PhoneWidth, 0.0f), settings.font->Atlas());
    for (auto _ : state) {
        const TextLayout layout = LayoutText(text, settings, PhoneWidth, 0.0f);
        TouchGlyphs(layout, settings.font->Atlas());
        benchmark::DoNotOptimize(layout.preferredHeight);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LayoutWarm)->Unit(benchmark::kMicrosecond);

void BM_LayoutCold(benchmark::State& state)
{
    const std::string text = Chapter();
    TextLayoutSettings settings = Settings();
    // Refers to the asset, not to settings.font, so its name can still be read after the loop
    // replaces settings.font.
    const FontAsset& base = *settings.font;
    for (auto _ : state) {
        // A new asset over the same faces: an empty atlas, so every glyph is rendered again.
        state.PauseTiming();
        auto fresh = std::make_shared<FontAsset>(base.Name(), FontLibrary::Shared().Face("NotoSans-Regular.ttf"),
                                                 FontLibrary::Shared().Face("NotoSans-Bold.ttf"),
                                                 FontLibrary::Shared().Face("NotoSans-Italic.ttf"));
        // Replacing the font here lets go of the previous pass's asset while the timer is paused.
        settings.font = fresh;
        state.ResumeTiming();
        const TextLayout layout = LayoutText(text, settings, PhoneWidth, 0.0f);
        TouchGlyphs(layout, fresh->Atlas());
        benchmark::DoNotOptimize(layout.preferredHeight);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LayoutCold)->Unit(benchmark::kMicrosecond);

void BM_UnchangedLabelRelayout(benchmark::State& state)
{
    Loop loop;
    Scene scene(loop);
    Node& node = scene.CreateNode("paragraph");
    node.Transform().SetSizeDelta(Vector2(PhoneWidth, 400.0f));
    Text& text = node.AddComponent<Text>();
    text.SetFontSize(42.0f);
    text.SetLineSpacing(50.0f);
    const std::string chapter = Chapter();
    text.SetText(chapter);
    // The first mesh is built before the timing starts, leaving the loop only repeated assignments
    // of equal text.
    text.ForceMeshUpdate();
    for (auto _ : state) {
        text.SetText(chapter);
        benchmark::DoNotOptimize(text.Layout().preferredHeight);
        benchmark::DoNotOptimize(text.PreferredHeight());
    }
}
BENCHMARK(BM_UnchangedLabelRelayout)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
