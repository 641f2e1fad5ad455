// The properties of a screen page as the property panel shows them.
#pragma once

#include "trelliq/gauges/gauge_properties.h"
#include "vork/property/property_key.h"

class ScreenPage;

/// The keys of the screen properties, interned in this order on first use.
struct ScreenPropertyKeys
{
    vork::PropertyKey screenId;
    vork::PropertyKey name;
    vork::PropertyKey colour;
    vork::PropertyKey enabled;
    vork::PropertyKey tags;
    vork::PropertyKey favourite;
    vork::PropertyKey splashDuration;
    vork::PropertyKey alarmTriggers;
    vork::PropertyKey onChangeTriggers;
    vork::PropertyKey defaultBgColour;
    vork::PropertyKey defaultLineColour;
    vork::PropertyKey defaultFillColour;
    vork::PropertyKey defaultTextColour;
    vork::PropertyKey defaultWarningColour;
    vork::PropertyKey defaultFont;
};

const ScreenPropertyKeys& screenPropertyKeys();
/// The program's property key groups, once, in their fixed order ("App" first, then the screen's).
void registerPropertyKeyGroups();

/// Fills the list with the page's properties: screen id, name, colour, enabled (where the screen
/// supports it), tags, favourite, splash duration (splash screen), alarm or on-change triggers
/// (those screens), then the defaults of new gauges. The properties watch the page: once it is gone
/// they read as expired.
void buildPageProperties(ScreenPage& page, Properties& properties);
