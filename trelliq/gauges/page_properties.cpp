// Screen page properties: the screen's own settings and the defaults of its new gauges.
#include "trelliq/gauges/page_properties.h"

#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"

namespace {

// Builds the property list of a screen page from getter and setter lambdas over that page. The
// keys are interned once as a static set, and the texts of a key come from PropInfo::find();
// info() copies that shared record before it sets group and caption, so groups given here do not
// reach other users of the key. The lambdas outlive the call that makes them, so they hold page
// and setup as plain pointers and capture the rest by value. Some properties are added only for
// certain page numbers, special names or pages that can be enabled.
std::shared_ptr<PropInfo> info(const vork::PropertyKey& key, const char* group, const char* caption)
{
    auto out = std::make_shared<PropInfo>(*PropInfo::find(key.name()));
    out->groupKey = vork::String(group);
    out->groupCaption = vork::translate(vork::String(caption));
    return out;
}

GaugeFont toGaugeFont(const FontChoice& font)
{
    return GaugeFont { font.face, font.pointSize, font.style };
}

// The keys are interned one statement at a time, which fixes their order; moving a line changes
// it.
ScreenPropertyKeys internScreenKeys()
{
    const auto key = [](const char* name) { return vork::internPropertyKey(vork::String(name)); };
    ScreenPropertyKeys k;
    k.screenId = key("screen/screenId");
    k.name = key("screen/name");
    k.colour = key("screen/colour");
    k.enabled = key("screen/enabled");
    k.tags = key("screen/tags");
    k.favourite = key("screen/favourite");
    k.splashDuration = key("screen/splashDuration");
    k.alarmTriggers = key("screen/alarmTriggers");
    k.onChangeTriggers = key("screen/onChangeTriggers");
    k.defaultBgColour = key("screen/defaultBgColour");
    k.defaultLineColour = key("screen/defaultLineColour");
    k.defaultFillColour = key("screen/defaultFillColour");
    k.defaultTextColour = key("screen/defaultTextColour");
    k.defaultWarningColour = key("screen/defaultWarningColour");
    k.defaultFont = key("screen/defaultFont");
    return k;
}

} // namespace

const ScreenPropertyKeys& screenPropertyKeys()
{
    // Initialised on the first call only, so later calls hand out the same keys without interning
    // again.
    static const ScreenPropertyKeys keys = internScreenKeys();
    return keys;
}

void registerPropertyKeyGroups()
{
    // Has to come before any other call of screenPropertyKeys(), which would intern the screen
    // keys ahead of "App".
    vork::internPropertyKey(vork::String("App"));
    screenPropertyKeys();
}

void buildPageProperties(ScreenPage& page, Properties& properties)
{
    const ScreenPropertyKeys& keys = screenPropertyKeys();
    using Text = GaugePropertyT<vork::String>;
    using Flag = GaugePropertyT<bool>;
    using Colour = GaugePropertyT<GaugeColour>;
    using Real = GaugePropertyT<double>;
    using Font = GaugePropertyT<GaugeFont>;
    Setup* setup = &page.item()->setup();
    ScreenPage* p = &page;
    const std::uint16_t number = page.number();
    // Adds a read-only row with a fixed text and an empty setter. The text is translated once and
    // copied into the getter, since the references this lambda captures end with the call.
    const auto placeholder = [&](const vork::PropertyKey& key, const char* group, const char* caption, const char* text) {
        const vork::String shown = vork::translate(vork::String(text));
        properties.add(std::make_shared<Text>(info(key, group, caption), GaugePropertyKind::ReadOnlyText, setup, p,
            [shown] { return shown; }, Text::Setter()));
    };

    properties.add(std::make_shared<Text>(info(keys.screenId, "screen", "Screen"), GaugePropertyKind::ReadOnlyText,
        setup, p, [setup, number] { return Screen::shortName(*setup, number); }, Text::Setter()));
    // an unnamed screen is shown by its number ("Screen 2"): its empty name field says so
    auto name = std::make_shared<Text>(info(keys.name, "screen", "Screen"), GaugePropertyKind::Text, setup, p,
        [p] { return p->name(); }, [p](const vork::String& v) { p->setName(v); });
    name->setEmptyHint([setup, number] { return Screen::displayName(*setup, nullptr, number); });
    properties.add(name);
    properties.add(std::make_shared<Colour>(info(keys.colour, "screen", "Screen"), GaugePropertyKind::Colour, setup,
        p, [p] { return p->screenColour(); }, [p](const GaugeColour& v) { p->setColour(0, v); }));
    if (page.supportsEnable())
        properties.add(std::make_shared<Flag>(info(keys.enabled, "screen", "Screen"), GaugePropertyKind::Flag,
            setup, p, [p] { return p->isEnabled(); }, [p](const bool& v) { p->setEnabled(v); }));
    properties.add(std::make_shared<TagsGaugeProperty>(info(keys.tags, "tags", "Tags"), setup, p, page.item()));
    properties.add(std::make_shared<Flag>(info(keys.favourite, "tags", "Tags"), GaugePropertyKind::Flag, setup, p,
        [p] { return p->isFavourite(); }, [p](const bool& v) { p->setFavourite(v); }));
    if (number == 253)
        properties.add(std::make_shared<Real>(info(keys.splashDuration, "splash_screen", "Splash Screen"),
            GaugePropertyKind::Real, setup, p, [p] { return p->splashDuration(); },
            [p](const double& v) { p->setSplashDuration(v); }));
    // Both sides are translated texts, so a special page is recognised only while specialName()
    // gives the same translation as the literals here.
    const vork::String special = Screen::specialName(*setup, number);
    if (special == vork::translate(vork::String("Alarm Screen")))
        placeholder(keys.alarmTriggers, "alarm_triggers", "Alarm Triggers", "{alarms}");
    if (special == vork::translate(vork::String("On Change Screen")))
        placeholder(keys.onChangeTriggers, "on_change_triggers", "On Change Triggers", "{triggers}");

    const struct
    {
        const vork::PropertyKey& key;
        // Picks the getter in the table below and is the number passed to setColour().
        int which;
    } defaults[] = {
        { keys.defaultBgColour, 1 },
        { keys.defaultLineColour, 2 },
        { keys.defaultFillColour, 3 },
        { keys.defaultTextColour, 4 },
        { keys.defaultWarningColour, 5 },
    };
    for (const auto& d : defaults) {
        const int which = d.which;
        // Indexed by the number setColour() takes: 3 reads fillColour() and writes through
        // setColour(3, v). Entry 0 is the screen colour, which was added above, so the loop starts
        // at 1.
        const GaugeColour& (ScreenPage::*colours[6])() const = { &ScreenPage::screenColour, &ScreenPage::backgroundColour,
            &ScreenPage::lineColour, &ScreenPage::fillColour, &ScreenPage::textColour, &ScreenPage::warningColour };
        const auto getter = colours[which];
        properties.add(std::make_shared<Colour>(info(d.key, "defaults", "Defaults"), GaugePropertyKind::Colour, setup, p,
            [p, getter] { return (p->*getter)(); }, [p, which](const GaugeColour& v) { p->setColour(which, v); }));
    }
    // The font is converted both ways, by toGaugeFont() on reading and into a new FontChoice on
    // writing, so a part added to the types has to be added in both places.
    properties.add(std::make_shared<Font>(info(keys.defaultFont, "defaults", "Defaults"), GaugePropertyKind::Font,
        setup, p, [p] { return toGaugeFont(p->defaultFont()); },
        [p](const GaugeFont& v) { p->setDefaultFont(FontChoice { v.face, v.pointSize, v.style }); }));
}
