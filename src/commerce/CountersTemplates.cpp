/*
 * Hands one registry to three classes that each register their own template, so callers need a
 * single call and none of the class names.
 */
#include "src/commerce/CountersTemplates.h"

#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CoinsTrail.h"
#include "src/commerce/DefaultCurrencyCounter.h"

namespace Orvane::Commerce {

void CountersTemplates::Register(Platform::TemplateRegistry& templates)
{
    DefaultCurrencyCounter::RegisterTemplate(templates);
    CoinsTrail::RegisterTemplate(templates);
    AnimationBackground::RegisterTemplate(templates);
}

} // namespace Orvane::Commerce
