/*
 * Offers suggestions for typed text by substring search in a fixed list. The search field passes
 * the text to UpdateSuggestions, which picks the matches, fades the panel in or out and fills the
 * rows. A tap on a row goes the other way, handing the row's text back to the field to be
 * searched.
 */
#include "src/discovery/toons/search/SearchHelper.h"

#include <unicode/unistr.h>

#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "src/discovery/toons/search/SearchInputField.h"

namespace Orvane::Discovery {

namespace {

// Lower-casing goes through ICU, so letters outside ASCII are folded too.
std::string Lower(const std::string& text)
{
    std::string lower;
    icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(lower);
    return lower;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

} // namespace

void SearchHelperElement::SetText(const std::string& text)
{
    _value = text;
    if (_text)
        _text->SetText(text);
    GetNode().SetActive(!text.empty());
}

void SearchHelperElement::OnEnable()
{
    // The handler reads the stored value when the tap comes, so a row refilled after it was
    // enabled still searches its latest text.
    if (_button)
        _click = _button->onClick.Subscribe([this] {
            if (_searchInputField)
                _searchInputField->OverrideInputAndSearch(_value);
        });
}

void SearchHelperElement::OnDisable()
{
    _click.Reset();
}

const std::vector<std::string>& SearchHelper::HelperDatabase()
{
    static const std::vector<std::string> database = {
        // Titles of the catalogue's own stories.
        "Wild Storm", "Paper Oath", "Paper Moon", "Ashen Orchard", "Golden Diner", "Hidden Archive", "vampires",
        "werewolves", "magic",      "dystopia",   "thriller",      "drama",        "adventures",     "mystery",
        "bisexual",   "spy",        "wedding",    "action",        "hot"};
    return database;
}

// An empty value would match each entry, since an empty needle is found at position 0;
// UpdateSuggestions turns blank text away before it gets here.
std::vector<std::string> SearchHelper::Matches(const std::vector<std::string>& database, const std::string& value)
{
    const std::string needle = Lower(value);
    std::vector<std::string> matches;
    for (const std::string& entry : database)
        if (Lower(entry).find(needle) != std::string::npos)
            matches.push_back(entry);
    return matches;
}

void SearchHelper::Awake()
{
    _helperDatabase = HelperDatabase();
    Fade(false, true);
}

bool SearchHelper::IsShown() const
{
    return _helpersContainer && _helpersContainer->ActiveSelf() && (!_canvasGroup || _canvasGroup->Alpha() > 0);
}

void SearchHelper::UpdateSuggestions(const std::string& value)
{
    if (IsBlank(value) || _helperDatabase.empty() || _elements.empty()) {
        if (_helpersContainer)
            _helpersContainer->SetActive(false);
        return;
    }
    const std::vector<std::string> matches = Matches(_helperDatabase, value);
    // With no matches the rows keep their old texts, so the panel does not go empty while it fades
    // out.
    Fade(!matches.empty(), false);
    if (matches.empty())
        return;
    // Rows beyond the matches get an empty text, which hides them: with one match and three rows,
    // the second and third go.
    for (std::size_t i = 0; i < _elements.size(); ++i)
        if (_elements[i])
            _elements[i]->SetText(i < matches.size() ? matches[i] : std::string());
}

void SearchHelper::Fade(bool isActive, bool isImmediately)
{
    // One fade at a time: an older one would go on pulling the alpha towards its own target.
    _fade.Kill();
    if (isImmediately || !_canvasGroup) {
        if (_helpersContainer)
            _helpersContainer->SetActive(isActive);
        if (_canvasGroup)
            _canvasGroup->SetAlpha(isActive ? 1.0f : 0.0f);
        return;
    }
    // The container has to be active for a fade-in to be seen, while on a fade-out it stays active
    // until the tween completes.
    if (isActive && _helpersContainer)
        _helpersContainer->SetActive(true);
    Platform::Node* container = _helpersContainer;
    _fade = Platform::TweenBindings::FadeTo(*_canvasGroup, isActive ? 1.0f : 0.0f, _fadeTime);
    _fade.SetLink(GetNode()).OnComplete([container, isActive] {
        if (container)
            container->SetActive(isActive);
    });
}

} // namespace Orvane::Discovery
