/*
 * Converts a single content type from its text and to its flag, by explicit cases rather than
 * arithmetic.
 */
#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Protocol {

std::optional<ToonTypeSingle> ToonTypeSingleExtensions::FromString(std::string_view text)
{
    if (text == "comic")
        return ToonTypeSingle::Comic;
    if (text == "novel")
        return ToonTypeSingle::Novel;
    if (text == "show")
        return ToonTypeSingle::Show;
    if (text == "audio")
        return ToonTypeSingle::Audio;
    // Comic is 0, so an unknown text needs an empty optional to stay distinct from it.
    return std::nullopt;
}

ToonTypeFlags ToonTypeSingleExtensions::ToToonTypeFlags(ToonTypeSingle value)
{
    // Each number n maps to the bit 1 << n, so Show goes from 2 to 4. There is no default label,
    // so out-of-range values reach the return below.
    switch (value) {
    case ToonTypeSingle::Comic:
        return ToonTypeFlags::Comic;
    case ToonTypeSingle::Novel:
        return ToonTypeFlags::Novel;
    case ToonTypeSingle::Show:
        return ToonTypeFlags::Show;
    case ToonTypeSingle::Audio:
        return ToonTypeFlags::Audio;
    }
    return ToonTypeFlags::Unknown;
}

} // namespace Orvane::Protocol
