/*
 * Fetches the text of a novel episode, cuts it into paragraphs, measures each one and keeps the
 * result by episode id. Initialize comes first, as it supplies the toon id, the format settings
 * and the subscriptions that trigger new measurements. SendRequest then passes its answer to
 * ParseResponse, which fills the map that the getters read through Find. The height calculator is
 * held by reference and set up again before each round of measuring. Reset empties the map for
 * further use, whereas Dispose removes it for good.
 */
#include "src/reader/GetChapterRequestController.h"

#include <exception>

#include "platform/runtime/ListPool.h"
#include "src/backend/requests/catalogue/GetChapterRequestV2.h"
#include "src/core/config/records/NovelFormatConfig.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/TextSettings.h"

namespace Orvane::Reader {

namespace {
// Handed out by address and bound to a reference, so it must live as long as the program rather
// than be a temporary.
const std::string NoText;
} // namespace

// The client, calculator, settings and emoji transform are kept as references and must outlive
// this object. The entry map is created here and nowhere else, so a null map later means that
// Dispose has run.
GetChapterRequestController::GetChapterRequestController(Protocol::IGameClient& client,
                                                         TextHeightCalculator& textHeightCalculator,
                                                         ReadPageNovelSettingsController& novelSettingsController,
                                                         const TextSettings& paragraphViewSettings,
                                                         ScreenWidthSource screenWidth,
                                                         FormatConfigSource novelFormatConfig,
                                                         const Localization::IEmojiTransform& emojiTransform)
    : _client(client), _textHeightCalculator(textHeightCalculator), _novelSettingsController(novelSettingsController),
      _paragraphViewSettings(paragraphViewSettings), _screenWidth(std::move(screenWidth)),
      _formatConfigSource(std::move(novelFormatConfig)), _emojiTransform(emojiTransform),
      _chapterEntries(std::make_unique<std::unordered_map<int, ChapterEntry>>())
{
}

// Running after an explicit Dispose is fine for the entries: ClearEntries returns early once the
// map is gone.
GetChapterRequestController::~GetChapterRequestController()
{
    Dispose();
}

// A null toon gives id 0. Stored entries are left alone, so call Reset first if those of a former
// toon are not wanted.
void GetChapterRequestController::Initialize(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    _toonId = toonResource ? toonResource->id : 0;
    _novelFormatConfig = _formatConfigSource ? _formatConfigSource() : nullptr;
    // A default record stands in for a missing one, so prefix and separator multiplier have values
    // to read.
    if (!_novelFormatConfig)
        _novelFormatConfig = std::make_shared<NovelFormatConfig>();
    _fontSizeChanged = _novelSettingsController.OnFontSizeChanged().Subscribe([this] { RecalculateHeight(); });
    _lineSpacingChanged = _novelSettingsController.OnLineSpacingChanged().Subscribe([this] { RecalculateHeight(); });
}

// True once one episode is stored, whichever it is; it does not tell whether a particular episode
// has arrived.
bool GetChapterRequestController::IsReady() const
{
    return _chapterEntries && !_chapterEntries->empty();
}

void GetChapterRequestController::ClearEntries()
{
    if (!_chapterEntries)
        return;
    // The vectors go back to the pool before the map is cleared; otherwise they would be destroyed
    // with their entries and the pool would have nothing to reuse.
    for (auto& [id, entry] : *_chapterEntries)
        Platform::ListPool<ParagraphEntry>::Release(entry.Paragraphs);
    _chapterEntries->clear();
}

// Keeps the map, the toon id and the subscriptions. Requests on their way are not cancelled and
// store their entry when they arrive.
void GetChapterRequestController::Reset()
{
    ClearEntries();
}

// Cancels first, so a request that resumes later stops at its token check instead of reaching the
// entries. Afterwards the getters find no entry, log, and return their defaults.
void GetChapterRequestController::Dispose()
{
    _lifetime.Cancel();
    ClearEntries();
    _chapterEntries.reset();
    _fontSizeChanged.Reset();
    _lineSpacingChanged.Reset();
}

Platform::Task<> GetChapterRequestController::SendRequest(int episodeId)
{
    // The token is copied into the coroutine's own frame, so it can still be checked after the
    // await even if this object has been destroyed meanwhile.
    const Platform::CancellationToken token = _lifetime.Token();
    auto request = std::make_shared<Protocol::GetChapterRequestV2>(_toonId, episodeId);
    request->includeTextMesh = true;
    try {
        Platform::Task<std::shared_ptr<Protocol::GetChapterResponseV2>> sending = request->SendAsync(_client, token);
        std::shared_ptr<Protocol::GetChapterResponseV2> response = co_await sending;
        // Must stay ahead of ParseResponse, the first use of this object after the await: an
        // answer may arrive although the source is gone.
        token.ThrowIfCancellationRequested();
        ParseResponse(episodeId, *response);
    } catch (const std::exception& exception) {
        // Cancellation is a normal end and is passed on without a log line. Other failures are
        // logged and rethrown, so the caller's task fails too.
        if (token.IsCancellationRequested())
            throw;
        Vessik::LogError(std::string("Unable to get chapter data, exception = ") + exception.what(), LogChannel);
        throw;
    }
}

// Call before each batch of CalculateSize calls, because the calculator keeps whatever width and
// text settings it was last given. Without a width source the width is 0.
void GetChapterRequestController::SetTextHeightCalculatorParams()
{
    _textHeightCalculator.SetWidth(_screenWidth ? _screenWidth() : 0.0f);
    _paragraphViewSettings.ApplyTo(
        _textHeightCalculator.TextField(),
        TextSettings::Overrides{_novelSettingsController.FontSize(), _novelSettingsController.LineSpacing()});
}

// Only the height is measured; x stays 0. The flag passed on is true for all paragraphs but the
// last, so a height depends on the paragraph's place as well as its text.
Platform::Vector2 GetChapterRequestController::CalculateSize(std::string_view text, bool lastParagraph) const
{
    const float multiplier = _novelFormatConfig ? _novelFormatConfig->separatorHeightMultiplier : 1.0f;
    return {0.0f, _textHeightCalculator.GetPreferredHeight(text, !lastParagraph, multiplier)};
}

void GetChapterRequestController::ParseResponse(int episodeId, const Protocol::GetChapterResponseV2& response)
{
    if (!_chapterEntries)
        return;
    // The first stored answer wins. Leaving here, before a pooled vector is taken, means there is
    // nothing to give back.
    if (_chapterEntries->contains(episodeId)) {
        Vessik::LogError("Parsing response when an entry with the same episode id already exists, episodeId = " +
                             std::to_string(episodeId),
                         LogChannel);
        return;
    }
    std::vector<ParagraphEntry> paragraphs = Platform::ListPool<ParagraphEntry>::Get();
    SetTextHeightCalculatorParams();

    // The pieces are views into the response text, not copies, so they hold good only while the
    // response is alive.
    Platform::ListPool<std::string_view>::Lease pieces;
    if (response.data) {
        const std::string_view text = response.data->textMeshPro;
        std::size_t start = 0;
        // For "ab\n\ncd", of size 6, the ranges are 0-2, 3-3 and 4-6: "ab" is kept, the empty one
        // skipped, "cd" kept, and start becomes 7, which ends the loop. Capping end at the text
        // size is what closes the last piece when no marker follows.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find(SplitMarker, start), text.size());
            // Empty lines are dropped; a line of blanks stays a paragraph.
            if (end > start)
                pieces->push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    const std::string& prefix = _novelFormatConfig ? _novelFormatConfig->paragraphPrefix : NoText;
    paragraphs.reserve(pieces->size());
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        std::string paragraph;
        paragraph.reserve(prefix.size() + (*pieces)[i].size());
        paragraph.append(prefix).append((*pieces)[i]);
        // Prefix and emoji changes are applied before measuring, so the stored height belongs to
        // the very text that GetItemContent returns.
        paragraph = _emojiTransform.Transform(std::move(paragraph));
        const Platform::Vector2 size = CalculateSize(paragraph, i + 1 == pieces->size());
        paragraphs.push_back({std::move(paragraph), size, 0.0f});
    }
    // An answer without data or text still gets an entry, with no paragraphs; IsReady is then true
    // while the count is 0.
    _chapterEntries->emplace(episodeId, ChapterEntry{response.data, std::move(paragraphs)});
}

// Runs on each font size or line spacing change. It measures the stored text again without a new
// request and replaces just Size, using the same last-paragraph rule as ParseResponse.
void GetChapterRequestController::RecalculateHeight()
{
    if (!_chapterEntries)
        return;
    SetTextHeightCalculatorParams();
    for (auto& [id, entry] : *_chapterEntries) {
        for (std::size_t i = 0; i < entry.Paragraphs.size(); ++i) {
            ParagraphEntry& paragraph = entry.Paragraphs[i];
            paragraph.Size = CalculateSize(paragraph.Text, i + 1 == entry.Paragraphs.size());
        }
    }
}

// Null means either an unknown episode or a disposed source. The pointer is good until the entries
// are cleared; the getters do the logging.
const GetChapterRequestController::ChapterEntry* GetChapterRequestController::Find(int episodeId) const
{
    if (!_chapterEntries)
        return nullptr;
    const auto it = _chapterEntries->find(episodeId);
    return it == _chapterEntries->end() ? nullptr : &it->second;
}

int GetChapterRequestController::GetItemsCount(int episodeId) const
{
    const ChapterEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("GetItemsCount: chapter resource is not loaded, episodeId = " + std::to_string(episodeId),
                         LogChannel);
        return 0;
    }
    return static_cast<int>(entry->Paragraphs.size());
}

// A missing episode gives the address of an empty string, not null. For a loaded one, an index out
// of range makes at() throw std::out_of_range; a negative index turns into a huge unsigned value
// and throws too.
const std::string* GetChapterRequestController::GetItemContent(int episodeId, int index) const
{
    const ChapterEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("GetItemContent: chapter resource is not loaded, episodeId = " + std::to_string(episodeId) +
                             ", index = " + std::to_string(index),
                         LogChannel);
        return &NoText;
    }
    return &entry->Paragraphs.at(static_cast<std::size_t>(index)).Text;
}

// y is the measured height and x is 0. A missing episode gives zeros, but a bad index throws as in
// GetItemContent.
Platform::Vector2 GetChapterRequestController::GetItemSize(int episodeId, int index) const
{
    const ChapterEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("GetItemSize: chapter resource is not loaded, episodeId = " + std::to_string(episodeId) +
                             ", index = " + std::to_string(index),
                         LogChannel);
        return {0, 0};
    }
    return entry->Paragraphs.at(static_cast<std::size_t>(index)).Size;
}

// 0 can mean a missing episode, an answer without data, an unset position or a real position of 0;
// just the first is logged.
int GetChapterRequestController::GetCurrentPosition(int episodeId) const
{
    const ChapterEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("Unable to get current position, chapter resource is not loaded, episodeId = " +
                             std::to_string(episodeId),
                         LogChannel);
        return 0;
    }
    return entry->Resource ? entry->Resource->currentPosition.value_or(0) : 0;
}

int GetChapterRequestController::GetContentVersion(int episodeId) const
{
    const ChapterEntry* entry = Find(episodeId);
    if (!entry) {
        Vessik::LogError("Unable to get content version, chapter resource is not loaded, episodeId = " +
                             std::to_string(episodeId),
                         LogChannel);
        return 0;
    }
    return entry->Resource ? entry->Resource->version : 0;
}

} // namespace Orvane::Reader
