// The properties of a screen page as the property panel shows them.
#pragma once

#include "trelliq/gauges/gauge_properties.h"

class ScreenPage;

/// Fills the list with the page's properties: screen id, name, colour, enabled (where the screen
/// supports it), tags, favourite, splash duration (splash screen), alarm or on-change triggers
/// (those screens), then the defaults of new gauges. The properties watch the page: once it is gone
/// they read as expired.
void buildPageProperties(ScreenPage& page, Properties& properties);
