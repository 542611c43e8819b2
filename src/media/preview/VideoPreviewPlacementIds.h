#pragma once

// The placement ids sit with the view's interface, where the cards of lower subsystems read them.
#include "src/media/IVideoPreviewView.h"
