/*
 * Turns a text with rich-text tags into lines of positioned glyphs and inline sprites. LayoutText
 * has the tags parsed, then a Layouter takes the paragraphs one by one: it finds directions,
 * splits the text into runs, shapes them and chooses line breaks from the summed advances. Lines
 * are placed only after the last paragraph, because vertical alignment and truncation need the
 * total height. The y axis points up from the top of the box, so lines run towards negative y.
 * LinkAt and SumOfLineHeights read the finished result.
 */
#include "platform/text/TextLayout.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Slack for width and height comparisons, so that rounding in a sum of advances does not push out
// text that fits exactly.
constexpr float Epsilon = 0.001f;
constexpr char16_t Ellipsis = u'\u2026';

enum class RunKind : std::uint8_t { Glyphs, Missing, Control, Sprite };

// A stretch of the paragraph shaped in one go: one kind, face, direction level and shaping style.
// Its glyphs are those from firstGlyph up to, but not including, endGlyph in the paragraph's list.
struct TextRun {
    std::uint32_t start = 0; // paragraph-relative units
    std::uint32_t end = 0;
    // An odd level runs right to left, an even one left to right.
    std::uint8_t level = 0;
    UScriptCode script = USCRIPT_COMMON;
    RunKind kind = RunKind::Glyphs;
    FaceChoice face;
    // The style of the first unit. Later units may differ in colour, alpha or link, so Emit looks
    // the style up again for each glyph.
    std::uint32_t style = 0;
    std::uint32_t firstGlyph = 0;
    std::uint32_t endGlyph = 0;
};

// One shaped glyph, with advance and offsets already scaled to canvas units.
struct Shaped {
    std::uint32_t cluster = 0; // paragraph-relative unit
    std::uint32_t glyph = 0;
    float advance = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    std::uint32_t run = 0;
};

// Reads the character at i and sets length to the units it takes. The pair D83D DE00 gives 0x10000
// + (0x3D << 10) + 0x200 = 0x1F600 with length 2. A high half whose partner lies at or past end
// counts as lone.
char32_t CodePointAt(const std::u16string& text, std::size_t i, std::size_t end, int& length)
{
    const char16_t u = text[i];
    length = 1;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        length = 2;
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
        return 0xFFFD; // lone surrogate
    }
    return u;
}

// Blanks that may hang past the end of a line without counting in its width. A no-break space is
// not among them and does count.
bool IsBlank(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\u3000' || u == u'\u200B' || u == u'\r';
}

// Weak characters, such as digits, punctuation, spaces and marks, have no say in the script of a
// run and join the one around them.
bool IsWeak(char32_t cp, UScriptCode script)
{
    if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) {
        return true;
    }
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(cp)));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

// Colour, alpha and link are left out, so that a run, with its ligatures and kerning, goes on
// across a change of colour.
bool SameShapingStyle(const TextStyle& a, const TextStyle& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}

// A line-break iterator is costly to open; one per thread is reused.
UBreakIterator* LineBreaker(const std::string& language)
{
    // The iterator stays owned here and callers must not close it. It still points at the text of
    // its last user, so each caller sets its own text first.
    thread_local UBreakIterator* breaker = nullptr;
    thread_local std::string breakerLanguage;
    if (breaker == nullptr || breakerLanguage != language) {
        if (breaker != nullptr) {
            ubrk_close(breaker);
        }
        UErrorCode status = U_ZERO_ERROR;
        breaker = ubrk_open(UBRK_LINE, language.c_str(), nullptr, 0, &status);
        // With no iterator the paragraph stays on one line. The null pointer makes the next call
        // try to open one again, even for the same language.
        if (U_FAILURE(status)) {
            breaker = nullptr;
        }
        breakerLanguage = language;
    }
    return breaker;
}

// The line object refers to data in the paragraph object, so it is closed first.
struct BidiHandles {
    UBiDi* paragraph = nullptr;
    UBiDi* line = nullptr;
    BidiHandles()
    {
        paragraph = ubidi_open();
        line = ubidi_open();
    }
    ~BidiHandles()
    {
        ubidi_close(line);
        ubidi_close(paragraph);
    }
};

struct HbBuffer {
    hb_buffer_t* buffer = hb_buffer_create();
    ~HbBuffer() { hb_buffer_destroy(buffer); }
};

// Does one layout: construct it, then call Run once. The constructor already reads the font and
// the parsed sprite names, so settings.font must not be null and out.styled must be filled
// beforehand. Both references must outlive the object.
class Layouter {
public:
    Layouter(TextLayout& out, const TextLayoutSettings& settings, float width, float height)
        : _out(out), _settings(settings), _height(height), _primary(&settings.font->Regular())
    {
        _available = width - settings.margins.left - settings.margins.right;
        // A width of zero or less, or margins that use up the whole width, means no wrapping
        // rather than one character per line.
        _wrap = settings.wrapping == TextWrappingMode::Normal && width > 0.0f && _available > 0.0f;
        _language =
            settings.language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(settings.language.c_str(), -1);
        const std::uint32_t spaceGlyph = _primary->GlyphIndex(U' ');
        // Kept as a fraction of the em, to be multiplied by a text size: a space 256 units wide in
        // a face of 1024 units per em gives 0.25.
        _spaceAdvance = static_cast<float>(hb_font_get_glyph_h_advance(_primary->HarfBuzzFont(), spaceGlyph)) /
                        static_cast<float>(_primary->UnitsPerEm());
        if (settings.spriteAsset) {
            // Runs parallel to styled.sprites, with null where no asset has the name. With no
            // sprite asset the list stays empty, which SpriteAt checks before indexing.
            _sprites.resize(out.styled.sprites.size());
            for (std::size_t i = 0; i < _sprites.size(); ++i) {
                _sprites[i] = settings.spriteAsset->Find(out.styled.sprites[i].name);
            }
        }
    }

    void Run()
    {
        const std::u16string& text = _out.styled.text;
        _out.glyphs.reserve(text.size());
        std::size_t start = 0;
        // The loop goes one step past the last unit to close the last paragraph. An empty text
        // thus gives one empty paragraph, and "a" followed by a newline gives two, the second
        // empty. The separator itself belongs to neither side.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\n' || text[i] == u'\u2028' || text[i] == u'\u2029') {
                Paragraph(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i));
                start = i + 1;
            }
        }
        Place();
    }

private:
    // A stretch of one line in visual order, paragraph-relative units.
    struct VisualRun {
        std::uint32_t from;
        std::uint32_t to;
        bool rightToLeft;
    };
    // A line chosen but not yet placed, in paragraph-relative units. It covers start to end; width
    // goes only as far as trimmedEnd, where the trailing blanks begin.
    struct PendingLine {
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t trimmedEnd;
        float width;
        float ascent;
        float descent;
        // Filled for bidirectional lines while their paragraph is still the one the bidi
        // handle holds: lines are placed only after every paragraph has been read.
        std::vector<VisualRun> visualRuns;
    };
    // What Place and Emit need of a paragraph once the shared buffers have moved on to the next
    // one.
    struct ParagraphLines {
        std::uint32_t paragraphStart;
        std::vector<PendingLine> lines;
        std::vector<TextRun> runs;
        std::vector<Shaped> glyphs;
        bool bidi;
        std::vector<UBiDiLevel> levels;
    };

    // Factor from font units to canvas units: size 32 in a face of 1024 units per em gives
    // 0.03125, so an advance of 512 becomes 16.
    float Scale(float size, const FontFace& face) const { return size / static_cast<float>(face.UnitsPerEm()); }

    const TextStyle& StyleAt(std::uint32_t unit) const { return _out.styled.StyleAt(unit); }

    // The unit counts from the start of the whole text. The binary search needs the references
    // sorted by position. Null means either that no tag stands here or that its sprite is absent
    // or fails IsAlive; IsSpriteTag tells the two cases apart.
    const std::shared_ptr<Sprite>* SpriteAt(std::uint32_t unit) const
    {
        const auto& refs = _out.styled.sprites;
        auto it = std::lower_bound(refs.begin(), refs.end(), unit,
                                   [](const StyledText::SpriteRef& r, std::uint32_t u) { return r.position < u; });
        if (it == refs.end() || it->position != unit || _sprites.empty()) {
            return nullptr;
        }
        const auto& sprite = _sprites[static_cast<std::size_t>(it - refs.begin())];
        return IsAlive(sprite) ? &sprite : nullptr;
    }

    // A U+FFFC typed in the text is not a sprite: only positions recorded by the parser count.
    bool IsSpriteTag(std::uint32_t unit) const
    {
        const auto& refs = _out.styled.sprites;
        auto it = std::lower_bound(refs.begin(), refs.end(), unit,
                                   [](const StyledText::SpriteRef& r, std::uint32_t u) { return r.position < u; });
        return it != refs.end() && it->position == unit;
    }

    // Handles the units from ps up to pe, without the separator. Text indexes count from the start
    // of the whole text, while runs, glyphs and lines count from ps. The advance tables and bidi
    // handles are overwritten by the next paragraph, so what is needed later goes into para.
    void Paragraph(std::uint32_t ps, std::uint32_t pe)
    {
        const std::u16string& text = _out.styled.text;
        ParagraphLines para;
        para.paragraphStart = ps;
        const std::uint32_t length = pe - ps;

        // Bidirectional levels, skipped for plain left-to-right paragraphs.
        para.bidi = _settings.rightToLeft;
        for (std::uint32_t i = ps; i < pe && !para.bidi; ++i) {
            const char16_t u = text[i];
            // The test looks at single UTF-16 units, so characters above U+FFFF are recognised by
            // their high half alone, without decoding.
            if (u >= 0x0590 &&
                (u <= 0x08FF || (u >= 0xFB1D && u <= 0xFEFC) || (u >= 0x200E && u <= 0x202E) ||
                 (u >= 0x2066 && u <= 0x2069) || (u >= 0xD802 && u <= 0xD803) || u == 0xD83A || u == 0xD83B)) {
                para.bidi = true;
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        if (para.bidi && length > 0) {
            // ICU keeps a pointer to this text instead of a copy, so the text must stay unchanged
            // until the paragraph's lines have been ordered.
            ubidi_setPara(_bidi.paragraph, reinterpret_cast<const UChar*>(text.data() + ps),
                          static_cast<int32_t>(length), _settings.rightToLeft ? UBIDI_RTL : UBIDI_LTR, nullptr,
                          &status);
            const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(_bidi.paragraph, &status) : nullptr;
            if (levels != nullptr && U_SUCCESS(status)) {
                // Copied, because the handle's own array is lost when the next paragraph is set.
                para.levels.assign(levels, levels + length);
            } else {
                // If ICU fails, the paragraph is laid out as plain left-to-right text.
                para.bidi = false;
            }
        }

        para.glyphs.reserve(length);
        // Itemize needs the levels found above, Shape needs the runs, and the widths below need
        // the glyphs.
        Itemize(para, ps, pe);
        Shape(para, ps, pe);

        // Advance of each unit (a cluster's advance sits on its first unit).
        _advance.assign(length, 0.0f);
        for (const Shaped& g : para.glyphs) {
            if (g.cluster < length) {
                // Glyphs of one cluster add up on its first unit. The later units of a ligature
                // keep 0, which NextCharacter takes as a sign not to cut there.
                _advance[g.cluster] += g.advance;
            }
        }
        // Running sums make the width of any range one subtraction. Advances 10, 12 and 8 give 0,
        // 10, 22, 30, so units 1 to 3 measure 30 - 10 = 20.
        _prefix.assign(length + 1, 0.0f);
        for (std::uint32_t i = 0; i < length; ++i) {
            _prefix[i + 1] = _prefix[i] + _advance[i];
        }
        // Stops at from, so a range of nothing but blanks becomes empty and measures 0.
        const auto trim = [&](std::uint32_t from, std::uint32_t to) {
            while (to > from && IsBlank(text[ps + to - 1])) {
                --to;
            }
            return to;
        };
        const auto widthOf = [&](std::uint32_t from, std::uint32_t to) { return _prefix[to] - _prefix[from]; };
        // The line keeps its trailing blanks in its range but not in its width. Ascent and descent
        // stay 0 until Measure fills them in.
        const auto emit = [&](std::uint32_t from, std::uint32_t to) {
            const std::uint32_t trimmed = trim(from, to);
            para.lines.push_back({from, to, trimmed, widthOf(from, trimmed), 0.0f, 0.0f, {}});
        };

        // The widest paragraph as it would be without wrapping; Place adds the margins.
        _out.preferredWidth = std::max(_out.preferredWidth, widthOf(0, trim(0, length)));

        std::uint32_t lineStart = 0;
        UBreakIterator* breaker = _wrap && length > 0 ? LineBreaker(_settings.language) : nullptr;
        if (breaker != nullptr) {
            status = U_ZERO_ERROR;
            ubrk_setText(breaker, reinterpret_cast<const UChar*>(text.data() + ps), static_cast<int32_t>(length),
                         &status);
            if (U_FAILURE(status)) {
                breaker = nullptr;
            }
        }
        if (breaker != nullptr) {
            std::uint32_t segmentStart = 0;
            // Starts after offset 0, so the first boundary is already the end of a segment. Each
            // boundary is a place where the line may break.
            for (int32_t b = ubrk_following(breaker, 0); b != UBRK_DONE; b = ubrk_next(breaker)) {
                const auto segmentEnd = static_cast<std::uint32_t>(b);
                // Lines are filled greedily. With 100 available, "hello " of 60 and "world" of 50
                // make 110, so the line ends before "world", which starts the next one. Blanks are
                // trimmed before measuring, so a space at the edge does not force a break.
                if (widthOf(lineStart, trim(lineStart, segmentEnd)) > _available + Epsilon) {
                    // If the segment already starts the line there is nothing to emit before it,
                    // and only cutting can help.
                    if (segmentStart > lineStart) {
                        emit(lineStart, segmentStart);
                        lineStart = segmentStart;
                    }
                    // A word wider than the line is cut between characters.
                    while (widthOf(lineStart, trim(lineStart, segmentEnd)) > _available + Epsilon) {
                        // One character is taken even when it is wider than the line, so each pass
                        // moves forward and the loop ends.
                        std::uint32_t cut = NextCharacter(para, ps, lineStart, segmentEnd);
                        // Grows the cut while the next character still fits. With 25 available and
                        // characters of 10, a word of five is cut after 2 and after 4, and the
                        // last one stays as the start of the current line.
                        for (std::uint32_t next = NextCharacter(para, ps, cut, segmentEnd);
                             cut < segmentEnd && widthOf(lineStart, next) <= _available + Epsilon;
                             next = NextCharacter(para, ps, cut, segmentEnd)) {
                            cut = next;
                        }
                        // Only blanks, or nothing, would be left after this cut. Breaking here
                        // would make a line without visible text, so the piece stays whole even if
                        // it is too wide.
                        if (cut >= trim(lineStart, segmentEnd)) {
                            break;
                        }
                        emit(lineStart, cut);
                        lineStart = cut;
                    }
                }
                segmentStart = segmentEnd;
            }
        }
        // Emits what is left, or the whole paragraph when there was no breaker. An empty paragraph
        // still gets its line here, so blank lines keep their height.
        emit(lineStart, length);

        for (PendingLine& line : para.lines) {
            Measure(para, line);
            if (para.bidi) {
                OrderVisually(line);
            }
        }
        _paragraphs.push_back(std::move(para));
    }

    // Asks ICU for the line's runs from left to right as seen on screen. Trailing blanks are left
    // out of the range, and run starts are relative to the line, hence the added line.start.
    void OrderVisually(PendingLine& line)
    {
        if (line.trimmedEnd == line.start) {
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setLine(_bidi.paragraph, static_cast<int32_t>(line.start), static_cast<int32_t>(line.trimmedEnd),
                      _bidi.line, &status);
        const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(_bidi.line, &status) : 0;
        for (int32_t v = 0; v < count && U_SUCCESS(status); ++v) {
            int32_t start = 0;
            int32_t length = 0;
            const UBiDiDirection direction = ubidi_getVisualRun(_bidi.line, v, &start, &length);
            const std::uint32_t from = line.start + static_cast<std::uint32_t>(start);
            line.visualRuns.push_back({from, from + static_cast<std::uint32_t>(length), direction == UBIDI_RTL});
        }
    }

    // The unit after the character at `from` (marks and the low half of a pair stay with it).
    std::uint32_t NextCharacter(const ParagraphLines&, std::uint32_t ps, std::uint32_t from, std::uint32_t end) const
    {
        const std::u16string& text = _out.styled.text;
        std::uint32_t i = from;
        int length = 1;
        CodePointAt(text, ps + i, ps + end, length);
        i += static_cast<std::uint32_t>(length);
        while (i < end) {
            const char32_t cp = CodePointAt(text, ps + i, ps + end, length);
            const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(cp)));
            // A break needs a character that is not a mark and has an advance of its own. In a
            // ligature of "ffi" the second and third units have advance 0, so the three stay
            // together. This reads _advance, which must already belong to this paragraph.
            if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_COMBINING_SPACING_MARK &&
                _advance[i] != 0.0f) {
                break;
            }
            i += static_cast<std::uint32_t>(length);
        }
        // The cutting loop also asks from end itself, where the step would go too far.
        return std::min(i, end);
    }

    // Walks the characters once, and each one either lengthens the last run or starts a new one.
    // The runs therefore cover the paragraph in order and without gaps, which Emit's searches
    // depend on.
    void Itemize(ParagraphLines& para, std::uint32_t ps, std::uint32_t pe)
    {
        const std::u16string& text = _out.styled.text;
        const FontAsset& font = *_settings.font;
        for (std::uint32_t i = ps; i < pe;) {
            int length = 1;
            const char32_t cp = CodePointAt(text, i, pe, length);
            const std::uint32_t style = _out.styled.styleOfUnit[i];
            const TextStyle& st = _out.styled.styles[style];
            const std::uint8_t level = para.bidi ? para.levels[i - ps] : 0;
            TextRun item;
            item.start = i - ps;
            item.end = item.start + static_cast<std::uint32_t>(length);
            item.level = level;
            item.style = style;
            UErrorCode status = U_ZERO_ERROR;
            item.script = uscript_getScript(static_cast<UChar32>(cp), &status);
            const bool weak = IsWeak(cp, item.script);
            TextRun* current = para.runs.empty() ? nullptr : &para.runs.back();
            // Requires an equal level as well, since a run is shaped in a single direction. True
            // here also implies that current is not null, which the tests below use.
            const bool sameStyle = current != nullptr && SameShapingStyle(_out.styled.styles[current->style], st) &&
                                   current->level == level;

            if (cp == StyledText::SpriteMark && IsSpriteTag(i)) {
                // A sprite no asset has is drawn as the placeholder box.
                item.kind = SpriteAt(i) != nullptr ? RunKind::Sprite : RunKind::Missing;
            } else if (cp < 0x20 || cp == 0x7F) {
                item.kind = RunKind::Control;
            } else {
                // Tried before the font's own choice of face: a comma after a word in a fallback
                // face stays in that face if it has one. Otherwise each space or comma could
                // switch faces and split the run.
                if (weak && sameStyle && current->kind == RunKind::Glyphs && current->face.face->HasGlyph(cp)) {
                    current->end = item.end;
                    i += static_cast<std::uint32_t>(length);
                    continue;
                }
                item.face = font.FindFace(cp, st.bold, st.italic);
                item.kind = item.face.face != nullptr ? RunKind::Glyphs : RunKind::Missing;
            }
            // A run of common characters can still take a script. In "(abc" the bracket starts a
            // common run, "a" makes it Latin, and a Cyrillic letter after it would start another
            // run.
            const bool scriptFits =
                current != nullptr && (weak || current->script == USCRIPT_COMMON ||
                                       current->script == USCRIPT_INHERITED || current->script == item.script);
            // Sprites are not merged, because Shape makes one sprite per run.
            if (sameStyle && item.kind != RunKind::Sprite && current->kind == item.kind &&
                current->face.face == item.face.face && current->face.embolden == item.face.embolden &&
                current->face.slant == item.face.slant && scriptFits) {
                current->end = item.end;
                if (!weak && (current->script == USCRIPT_COMMON || current->script == USCRIPT_INHERITED)) {
                    current->script = item.script;
                }
            } else {
                // Reset even for a mark that has a script of its own, so that the next letter
                // decides the script of the run.
                if (weak) {
                    item.script = USCRIPT_COMMON;
                }
                para.runs.push_back(item);
            }
            i += static_cast<std::uint32_t>(length);
        }
    }

    void Shape(ParagraphLines& para, std::uint32_t ps, std::uint32_t pe)
    {
        const std::u16string& text = _out.styled.text;
        for (std::uint32_t r = 0; r < para.runs.size(); ++r) {
            TextRun& run = para.runs[r];
            run.firstGlyph = static_cast<std::uint32_t>(para.glyphs.size());
            const TextStyle& st = _out.styled.styles[run.style];
            switch (run.kind) {
            case RunKind::Glyphs: {
                hb_buffer_t* buffer = _hb.buffer;
                hb_buffer_clear_contents(buffer);
                // HarfBuzz gets the whole paragraph but shapes only the run's part. It sees the
                // neighbouring letters as context, which joining scripts need at run edges, and
                // the clusters count from the start of the paragraph.
                hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data() + ps),
                                    static_cast<int>(pe - ps), run.start, static_cast<int>(run.end - run.start));
                hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
                if (run.script != USCRIPT_COMMON && run.script != USCRIPT_INHERITED) {
                    hb_buffer_set_script(buffer, hb_script_from_string(uscript_getShortName(run.script), -1));
                }
                if (_language != HB_LANGUAGE_INVALID) {
                    hb_buffer_set_language(buffer, _language);
                }
                // Fills in only what is still unset, such as the script of a purely common run, so
                // it must come after the setters above.
                hb_buffer_guess_segment_properties(buffer);
                hb_shape(run.face.face->HarfBuzzFont(), buffer, nullptr, 0);
                unsigned int count = 0;
                const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
                const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
                const float scale = Scale(st.size, *run.face.face);
                for (unsigned int g = 0; g < count; ++g) {
                    // After shaping, the codepoint field holds a glyph index, no longer a
                    // character.
                    para.glyphs.push_back({infos[g].cluster, infos[g].codepoint,
                                           static_cast<float>(positions[g].x_advance) * scale,
                                           static_cast<float>(positions[g].x_offset) * scale,
                                           static_cast<float>(positions[g].y_offset) * scale, r});
                }
                break;
            }
            case RunKind::Missing:
            case RunKind::Control:
                for (std::uint32_t u = run.start; u < run.end; ++u) {
                    const char16_t c = text[ps + u];
                    if (c >= 0xDC00 && c <= 0xDFFF && u > run.start) {
                        continue; // the low half of a pair
                    }
                    float advance = 0.0f;
                    if (run.kind == RunKind::Missing) {
                        // One box for each missing character: at size 20 it is 12 wide.
                        advance = 0.6f * st.size;
                    } else if (c == u'\t') {
                        // A tab is a fixed gap of four spaces and not a jump to a tab stop. With a
                        // space of 0.25 em at size 20 it is 20 wide. Other control characters take
                        // no room.
                        advance = 4.0f * _spaceAdvance * st.size;
                    }
                    para.glyphs.push_back({u, 0, advance, 0.0f, 0.0f, r});
                }
                break;
            case RunKind::Sprite: {
                // Relies on Itemize, which gives a run this kind only when SpriteAt found a
                // sprite.
                const Sprite& sprite = **SpriteAt(ps + run.start);
                const Rect rect = sprite.GetRect();
                // The sprite is as tall as the text size and keeps its proportions: 64 by 32 at
                // size 20 becomes 40 wide. A height of zero gives no width instead of a division
                // by zero.
                const float advance = rect.height > 0 ? st.size * rect.width / rect.height : 0.0f;
                para.glyphs.push_back({run.start, 0, advance, 0.0f, 0.0f, r});
                break;
            }
            }
            run.endGlyph = static_cast<std::uint32_t>(para.glyphs.size());
        }
    }

    // The height comes from the primary face at the largest size on the line, even where fallback
    // faces supply the glyphs, so fallback text does not make lines uneven. With ascender 800,
    // descender -200 and 1000 units per em, size 20 gives ascent 16 and descent 4.
    void Measure(const ParagraphLines& para, PendingLine& line) const
    {
        float size = 0.0f;
        for (std::uint32_t u = line.start; u < line.end; ++u) {
            size = std::max(size, StyleAt(para.paragraphStart + u).size);
        }
        // An empty line has no units of its own. It takes the size at the separator that ends it,
        // else that of the last unit of the text, else the label's.
        if (size == 0.0f) {
            const std::uint32_t at = para.paragraphStart + line.start;
            size = at < _out.styled.text.size() ? StyleAt(at).size
                   : !_out.styled.text.empty()  ? StyleAt(static_cast<std::uint32_t>(_out.styled.text.size() - 1)).size
                                                : _settings.fontSize;
        }
        const float scale = Scale(size, *_primary);
        line.ascent = static_cast<float>(_primary->Ascender()) * scale;
        line.descent = -static_cast<float>(_primary->Descender()) * scale;
    }

    // Works in two passes. The first stacks all lines to learn the height of the content; the
    // second moves the lines that are kept and has Emit fill them.
    void Place()
    {
        const TextMargins& m = _settings.margins;
        // Line spacing is in hundredths of the label's size: 10 at size 20 adds 2 between lines,
        // and nothing before the first.
        const float spacing = _settings.lineSpacing * 0.01f * _settings.fontSize;
        float y = -m.top;
        bool first = true;
        for (const ParagraphLines& para : _paragraphs) {
            for (const PendingLine& pending : para.lines) {
                if (!first) {
                    y -= spacing;
                }
                first = false;
                TextLine line;
                line.top = y;
                line.height = pending.ascent + pending.descent;
                line.baseline = y - pending.ascent;
                line.width = pending.width;
                line.firstUnit = para.paragraphStart + pending.start;
                line.endUnit = para.paragraphStart + pending.end;
                _out.lines.push_back(line);
                y -= line.height;
            }
        }
        // With a top margin of 5, two lines of 20 and spacing 2, y ends at -47 and the content is
        // 42 high. The preferred sizes are set before any line is dropped, so they describe the
        // whole text.
        const float content = -y - m.top;
        _out.preferredHeight = content + m.top + m.bottom;
        _out.preferredWidth += m.left + m.right;

        float shift = 0.0f;
        const float availableHeight = _height - m.top - m.bottom;
        if (_height > 0.0f && _settings.vertical != VerticalTextAlignment::Top) {
            // With 100 available and 40 of content, Middle moves the text down by 30 and Bottom by
            // 60. Content taller than the box gives a negative shift, so it moves up.
            shift = _settings.vertical == VerticalTextAlignment::Middle ? (availableHeight - content) * 0.5f
                                                                        : availableHeight - content;
        }
        std::size_t kept = _out.lines.size();
        if (_settings.overflow != TextOverflowMode::Overflow && _height > 0.0f) {
            const float limit = -(_height - m.bottom) - Epsilon;
            kept = 0;
            // A line stays if its bottom, after the shift, is not below the bottom margin. In a
            // height of 50 without margins, lines of 20 end at -20, -40 and -60, so two are kept.
            // Counting stops at the first line that does not fit.
            while (kept < _out.lines.size() && _out.lines[kept].top - _out.lines[kept].height - shift >= limit) {
                ++kept;
            }
            _out.truncated = kept < _out.lines.size();
        }

        std::uint32_t index = 0;
        for (const ParagraphLines& para : _paragraphs) {
            for (const PendingLine& pending : para.lines) {
                if (index >= kept) {
                    break;
                }
                TextLine& line = _out.lines[index];
                // Must happen before Emit, which takes the height of glyphs and sprites from the
                // baseline.
                line.top -= shift;
                line.baseline -= shift;
                const bool ellipsis =
                    _out.truncated && index + 1 == kept && _settings.overflow == TextOverflowMode::Ellipsis;
                Emit(para, pending, line, index, ellipsis);
                ++index;
            }
        }
        // Only kept lines were emitted, so no glyph or sprite refers to a line removed here.
        _out.lines.resize(kept);
    }

    void Emit(const ParagraphLines& para, const PendingLine& pending, TextLine& line, std::uint32_t index,
              bool ellipsis)
    {
        // Marks where this line's items begin in the shared output lists, for the ellipsis and for
        // the alignment offset at the end.
        const std::size_t firstGlyph = _out.glyphs.size();
        const std::size_t firstSprite = _out.sprites.size();
        float pen = 0.0f;
        const auto visit = [&](const TextRun& run, const Shaped& g) {
            const std::uint32_t unit = para.paragraphStart + g.cluster;
            const TextStyle& st = StyleAt(unit);
            if (run.kind == RunKind::Sprite) {
                const auto& sprite = *SpriteAt(unit);
                // The sprite hangs a tenth of the text size below the baseline: 2 at size 20.
                const float bottom = line.baseline - 0.1f * st.size;
                _out.sprites.push_back(
                    {Rect(pen, bottom, g.advance, st.size), sprite, _out.styled.styleOfUnit[unit], unit, index});
            } else if (run.kind != RunKind::Control) {
                LaidOutGlyph out;
                out.x = pen + g.dx;
                out.y = line.baseline + g.dy;
                out.advance = g.advance;
                out.size = st.size;
                out.face = run.face;
                out.glyph = g.glyph;
                out.placeholder = run.kind == RunKind::Missing;
                out.style = _out.styled.styleOfUnit[unit];
                out.unit = unit;
                out.line = index;
                _out.glyphs.push_back(out);
            }
            // Control characters draw nothing but still move the pen, which is how a tab leaves
            // its gap.
            pen += g.advance;
        };
        // Runs are in logical order and each run's glyphs in cluster order (descending for
        // right-to-left runs), so a line finds its glyphs by binary search.
        const auto visitRun = [&](const TextRun& run, std::uint32_t from, std::uint32_t to) {
            // A run may spread over several lines. It was shaped once as a whole, and each line
            // takes only the glyphs whose cluster falls within its own range.
            if (run.end <= from || run.start >= to) {
                return;
            }
            const auto begin = para.glyphs.begin() + run.firstGlyph;
            const auto end = para.glyphs.begin() + run.endGlyph;
            if ((run.level & 1) == 0) {
                for (auto it = std::partition_point(begin, end, [from](const Shaped& g) { return g.cluster < from; });
                     it != end && it->cluster < to; ++it) {
                    visit(run, *it);
                }
            } else {
                // With clusters 5, 4, 3, 2 and the range 2 to 4, the search skips 5 and 4, and the
                // loop visits 3 and then 2.
                for (auto it = std::partition_point(begin, end, [to](const Shaped& g) { return g.cluster >= to; });
                     it != end && it->cluster >= from; ++it) {
                    visit(run, *it);
                }
            }
        };
        // Finds the runs that touch a range, from first up to but not including last. For runs
        // 0-4, 4-9 and 9-12, the range 4-10 gives the second and the third.
        const auto runsIn = [&](std::uint32_t from, std::uint32_t to) {
            const auto first = std::partition_point(para.runs.begin(), para.runs.end(),
                                                    [from](const TextRun& r) { return r.end <= from; });
            const auto last =
                std::partition_point(first, para.runs.end(), [to](const TextRun& r) { return r.start < to; });
            return std::pair(first, last);
        };
        float trimmedWidth = 0.0f;
        if (!para.bidi || pending.trimmedEnd == pending.start) {
            // Trailing blanks are placed (a caret goes after them) but do not count for alignment.
            for (const auto& [from, to] :
                 {std::pair(pending.start, pending.trimmedEnd), std::pair(pending.trimmedEnd, pending.end)}) {
                const auto [first, last] = runsIn(from, to);
                for (auto run = first; run != last; ++run) {
                    visitRun(*run, from, to);
                }
                if (from == pending.start) {
                    trimmedWidth = pen;
                }
            }
        } else {
            for (const auto& [from, to, rightToLeft] : pending.visualRuns) {
                const auto [first, last] = runsIn(from, to);
                if (rightToLeft) {
                    // Runs are stored in logical order, so a right-to-left stretch takes them from
                    // the last to the first. The glyphs inside each run already come from HarfBuzz
                    // in left-to-right screen order.
                    for (auto run = last; run != first;) {
                        --run;
                        visitRun(*run, from, to);
                    }
                } else {
                    for (auto run = first; run != last; ++run) {
                        visitRun(*run, from, to);
                    }
                }
            }
        }
        if (para.bidi && pending.trimmedEnd != pending.start) {
            trimmedWidth = pen;
        }
        float width = trimmedWidth;
        if (ellipsis) {
            // Done before the offset is added, while positions still start at 0; the new glyph is
            // then moved along with the rest.
            width = AddEllipsis(line, index, firstGlyph, firstSprite, pen);
        }
        line.width = width;
        float offset = _settings.margins.left;
        // With 200 available and a width of 120, Center adds 40 and Right adds 80. Without a
        // usable width the line stays at the left margin.
        if (_available > 0.0f) {
            if (_settings.horizontal == HorizontalTextAlignment::Center) {
                offset += (_available - width) * 0.5f;
            } else if (_settings.horizontal == HorizontalTextAlignment::Right) {
                offset += _available - width;
            }
        }
        line.x = offset;
        for (std::size_t g = firstGlyph; g < _out.glyphs.size(); ++g) {
            _out.glyphs[g].x += offset;
        }
        for (std::size_t s = firstSprite; s < _out.sprites.size(); ++s) {
            _out.sprites[s].rect.x += offset;
        }
    }

    // Drops glyphs from the line's end until "…" fits, then appends it; gives the new width.
    float AddEllipsis(const TextLine& line, std::uint32_t index, std::size_t firstGlyph, std::size_t firstSprite,
                      float width)
    {
        // The ellipsis uses the label's own size and asks for neither bold nor italic, whatever
        // tags are in force at the cut.
        const FaceChoice face = _settings.font->FindFace(Ellipsis, false, false);
        const float size = _settings.fontSize;
        std::uint32_t glyph = 0;
        // Width of the placeholder box when no face has the ellipsis, the same as for other
        // missing characters.
        float advance = 0.6f * size;
        if (face.face != nullptr) {
            glyph = face.face->GlyphIndex(Ellipsis);
            advance = static_cast<float>(hb_font_get_glyph_h_advance(face.face->HarfBuzzFont(), glyph)) *
                      Scale(size, *face.face);
        }
        // Without a usable width the limit is exactly what is needed, so nothing is dropped and
        // the ellipsis is just appended.
        const float limit = _available > 0.0f ? _available : width + advance;
        while (width + advance > limit + Epsilon &&
               (_out.glyphs.size() > firstGlyph || _out.sprites.size() > firstSprite)) {
            // Glyphs and sprites are in separate lists, so the one further right is dropped first.
            // A value of -1 stands for a list with nothing left on this line.
            const float lastGlyph = _out.glyphs.size() > firstGlyph ? _out.glyphs.back().x : -1.0f;
            const float lastSprite = _out.sprites.size() > firstSprite ? _out.sprites.back().rect.x : -1.0f;
            if (lastGlyph >= lastSprite) {
                // The line now ends where the dropped glyph began. With a limit of 100, a width of
                // 95 and an ellipsis of 12, dropping a glyph at 86 gives 98, which fits.
                width = _out.glyphs.back().x;
                _out.glyphs.pop_back();
            } else {
                width = _out.sprites.back().rect.x;
                _out.sprites.pop_back();
            }
        }
        LaidOutGlyph out;
        out.x = width;
        out.y = line.baseline;
        out.advance = advance;
        out.size = size;
        out.face = face;
        out.glyph = glyph;
        out.placeholder = face.face == nullptr;
        // The ellipsis matches no unit of the text, so it carries the unit where the line ends.
        out.unit = line.endUnit;
        out.line = index;
        _out.glyphs.push_back(out);
        return width + advance;
    }

    TextLayout& _out;
    const TextLayoutSettings& _settings;
    float _height;
    // The font's regular face, which gives the width of a space and the height of lines.
    const FontFace* _primary;
    float _available = 0.0f;
    bool _wrap = false;
    hb_language_t _language = HB_LANGUAGE_INVALID;
    float _spaceAdvance = 0.25f;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::vector<ParagraphLines> _paragraphs;
    // Advances by unit and their running sums, for the paragraph being read only.
    std::vector<float> _advance;
    std::vector<float> _prefix;
    BidiHandles _bidi;
    HbBuffer _hb;
};

} // namespace

// Gives the id of the link under a point, or an empty string. The glyphs are tried first, then the
// sprites, and the first hit with a link wins.
std::string TextLayout::LinkAt(float x, float y) const
{
    const auto hit = [&](float left, float width, std::uint32_t line, std::uint32_t style) -> const std::string* {
        const TextLine& l = lines[line];
        // The target is as wide as the item's advance and as high as the whole line, edges
        // included, so a point just above a small letter still hits it.
        if (x < left || x > left + width || y > l.top || y < l.top - l.height) {
            return nullptr;
        }
        const int link = styled.styles[style].link;
        return link >= 0 ? &styled.links[static_cast<std::size_t>(link)] : nullptr;
    };
    for (const LaidOutGlyph& g : glyphs) {
        if (g.line < lines.size()) {
            if (const std::string* id = hit(g.x, g.advance, g.line, g.style)) {
                return *id;
            }
        }
    }
    for (const LaidOutSprite& s : sprites) {
        if (s.line < lines.size()) {
            if (const std::string* id = hit(s.rect.x, s.rect.width, s.line, s.style)) {
                return *id;
            }
        }
    }
    return {};
}

// Counts the kept lines only, without line spacing or margins.
float TextLayout::SumOfLineHeights() const
{
    float sum = 0.0f;
    for (const TextLine& line : lines) {
        sum += line.height;
    }
    return sum;
}

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, float width, float height)
{
    TextLayout out;
    // Without a font the result is empty, not even parsed, because Layouter uses the font as soon
    // as it is constructed.
    if (!settings.font) {
        return out;
    }
    // Has to come before the Layouter, whose constructor reads the sprite names found here.
    out.styled = ParseRichText(text, settings.fontSize, settings.richText);
    Layouter(out, settings, width, height).Run();
    return out;
}

} // namespace Platform
