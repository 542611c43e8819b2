/*
 * Deactivates the node that carries the component when it wakes.
 */
#include "src/engagement/CCPAButton.h"

#include "platform/scene/Node.h"

namespace Orvane::Analytics {

void CCPAButton::Awake()
{
    GetNode().SetActive(false);
}

} // namespace Orvane::Analytics
