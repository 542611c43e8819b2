// The reader's model: a 40-paragraph novel chapter split and measured at phone width (font
// 42, line spacing 50) cold (new font asset, empty line-gap cache) and warm, next to bare
// layout of the same paragraphs; and the row model of three loaded comic episodes of 60
// slices each rebuilt, as every append and typography change does.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"
#include "src/backend/records/responses/GetChapterResponseV2.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/reader/GetChapterRequestController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReadPageViewModelProviders.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/TextSettings.h"
#include "src/reader/ToonResourceWrapper.h"

namespace {

using namespace Orvane;
using namespace Orvane::Reader;

// Shared by the chapter controller's width callback and the bare layout, so both wrap lines at the
// same width and their times can be compared.
constexpr float PhoneWidth = 680.0f;

// Paragraph p joins sentences p, p + 1 and p + 2, modulo 5: paragraph 3 takes 3, 4 and 0. The 40
// paragraphs are therefore five different texts, each occurring eight times.
std::string ChapterText()
{
    // The last sentence carries italic and bold markup and falls into three of every five
    // paragraphs, so 24 of the 40 need more than the regular face.
    const std::string sentences[] = {
        "The rain had not stopped for three days, and the harbour lights blurred into long yellow streaks. ",
        "She folded the letter twice, then a third time, as if it could be made small enough to forget. ",
        "\"You came back,\" he said, and it was not a question. ",
        "Somewhere below, a bell rang for the ferry that nobody would take tonight. ",
        "<i>Not yet</i>, she thought, <b>not like this</b>. ",
    };
    std::string text;
    for (int paragraph = 0; paragraph < 40; ++paragraph) {
        for (int s = 0; s < 3; ++s)
            text += sentences[(paragraph + s) % 5];
        text += "\n\n";
    }
    return text;
}

// Hands the text back unchanged, so replacing emoji adds no work of its own to the measured time.
class SameText final : public Localization::IEmojiTransform {
public:
    std::string Transform(std::string text) const override { return text; }
};

// A chapter source over stand-ins for everything but the measuring.
struct ChapterBench {
    // The settings are initialised before the chapter controller that was built over them; the
    // response is filled once and can then be parsed any number of times.
    ChapterBench()
    {
        settings.Initialize();
        response.data = std::make_shared<Protocol::ChapterResource>();
        response.data->textMeshPro = ChapterText();
        chapter.Initialize(Reader::Testing::MakeToon(7, "novel", 1));
    }
    // Members are built in this order and destroyed in reverse. The later ones take references to
    // the earlier ones, so a member must stay below everything named in its initialiser, with the
    // chapter controller after all it uses.
    Reader::Testing::ReaderLocalization localization;
    Orvane::Testing::FakeGameClient client;
    Reader::Testing::FakeUserProfile user;
    Reader::Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    Reader::Testing::ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    ReadPageNovelSettingsController settings{accountStorage, time, themes, user};
    std::unique_ptr<TextHeightCalculator> calculator = std::make_unique<TextHeightCalculator>();
    TextSettings look;
    SameText emoji;
    GetChapterRequestController chapter{client,
                                        *calculator,
                                        settings,
                                        look,
                                        [] { return PhoneWidth; },
                                        [] { return std::shared_ptr<NovelFormatConfig>(); },
                                        emoji};
    Protocol::GetChapterResponseV2 response;
};

void BM_ChapterMeasureWarm(benchmark::State& state)
{
    Platform::Loop loop;
    ChapterBench bench;
    // This untimed pass does the first measuring, so the loop finds the font asset and the
    // calculator already used on the same text.
    bench.chapter.ParseResponse(100, bench.response);
    for (auto _ : state) {
        // Drops the parsed chapter so that the next call parses it again, while the calculator
        // lives on in the bench object across iterations.
        bench.chapter.Reset();
        bench.chapter.ParseResponse(100, bench.response);
        // Index 39 is the last of the 40 paragraphs; using its height keeps the result from being
        // optimised away.
        benchmark::DoNotOptimize(bench.chapter.GetItemSize(100, 39).y);
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_ChapterMeasureWarm)->Unit(benchmark::kMicrosecond);

void BM_ChapterMeasureCold(benchmark::State& state)
{
    Platform::Loop loop;
    // Only the name is taken from the default asset; the asset under test is made anew in each
    // iteration.
    const auto base = Platform::FontAsset::Default();
    for (auto _ : state) {
        // Building the fixture, its text and the font asset stays out of the time, which covers
        // just the parse and one size lookup.
        state.PauseTiming();
        // A new asset over the same faces and a new calculator: nothing measured before.
        auto bench = std::make_unique<ChapterBench>();
        // The font must be replaced before ParseResponse, or the chapter would be measured with
        // the one the settings started with.
        bench->look._font = std::make_shared<Platform::FontAsset>(
            base->Name(), Platform::FontLibrary::Shared().Face("NotoSans-Regular.ttf"),
            Platform::FontLibrary::Shared().Face("NotoSans-Bold.ttf"),
            Platform::FontLibrary::Shared().Face("NotoSans-Italic.ttf"));
        state.ResumeTiming();
        bench->chapter.ParseResponse(100, bench->response);
        benchmark::DoNotOptimize(bench->chapter.GetItemSize(100, 39).y);
        state.PauseTiming();
        // Destruction is untimed too. Timing then resumes because the next iteration begins by
        // pausing it, which needs a running timer.
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_ChapterMeasureCold)->Unit(benchmark::kMicrosecond);

// The reference: laying out the same 40 paragraphs with nothing around it.
void BM_ChapterBareLayout(benchmark::State& state)
{
    const std::string text = ChapterText();
    std::vector<std::string> paragraphs;
    // Splits at each newline and skips empty pieces. For "ab\n\n" it stores "ab", finds nothing
    // between the two newlines, and stops at start 4. The std::min covers a last piece with no
    // newline, where find returns npos.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            paragraphs.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    Platform::TextLayoutSettings settings;
    settings.font = Platform::FontAsset::Default();
    settings.fontSize = 42.0f;
    settings.lineSpacing = 50.0f;
    // The split was done beforehand, so only the layout calls are timed; one iteration covers all
    // the paragraphs.
    for (auto _ : state)
        for (const std::string& paragraph : paragraphs)
            benchmark::DoNotOptimize(Platform::LayoutText(paragraph, settings, PhoneWidth, 0.0f).preferredHeight);
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_ChapterBareLayout)->Unit(benchmark::kMicrosecond);

// Gives the row model a count of 60 for any episode, with null content and zero sizes, so
// rebuilding rows involves no text, images or measuring.
class CountingSource final : public IReadPageRequestController {
public:
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { return Platform::Task<>::CompletedTask(); }
    int GetItemsCount(int) const override { return 60; }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    Platform::Vector2 GetItemSize(int, int) const override { return {}; }
    int GetCurrentPosition(int) const override { return 0; }
    int GetContentVersion(int) const override { return 0; }
};

void BM_ComicRowModelThreeEpisodes(benchmark::State& state)
{
    Platform::Loop loop;
    Reader::Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper(*localization.manager);
    // Opens the toon at 101; the two appends below then add 100 and 102, which makes three loaded
    // episodes.
    wrapper.Initialize(Reader::Testing::MakeToon(7, "comic", 5), 101);
    wrapper.AppendLoadedEpisode(100);
    wrapper.AppendLoadedEpisode(102);
    CountingSource source;
    ReadPageViewModelProviders episode;
    // The order of the providers is the order of the rows. This inner list describes one episode
    // and is applied to each loaded one, while the outer list adds the rows that frame them all.
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(ReadPageViewModelType::EpisodeTitle));
    episode.push_back(std::make_unique<ReadPageSliceViewModelProvider>());
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(ReadPageViewModelType::EndMessage, true));
    episode.push_back(std::make_unique<ReadPageNextEpisodeButtonViewModelProvider>());
    ReadPageViewModelProviders top;
    top.push_back(std::make_unique<ReadPageViewModelProvider>(ReadPageViewModelType::SafeAreaIndent));
    // The providers are held by unique_ptr, so the list is moved and the local one must not be
    // used afterwards; the same goes for the outer list below.
    top.push_back(std::make_unique<ReadPageEpisodeViewModelProvider>(std::move(episode), false));
    top.push_back(std::make_unique<ReadPageViewModelProvider>(ReadPageViewModelType::FooterButtons));
    ReadPageViewModelProviderController controller(std::move(top));
    // Must come before the first Reload, which works from this context. The wrapper and the source
    // are declared above the controller, so they outlive it.
    controller.Init({wrapper, source, nullptr});
    for (auto _ : state) {
        controller.Reload();
        // Looks up the last slice, index 59, of episode 102, so each pass also uses the rebuilt
        // index.
        benchmark::DoNotOptimize(controller.GetDataIndex(102, 59));
    }
    // The row count is read after the loop, from the last rebuild, so the rate is in rows rather
    // than rebuilds. The cast keeps the product signed, like the iteration count.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(controller.ViewModels().size()));
}
BENCHMARK(BM_ComicRowModelThreeEpisodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
