// ScreenMgr and GaugeList: screen loading, screen changes, status texts and the gauge factory.
#include "displaysim/screen_mgr.h"

#include "displaysim/bar_gauges.h"
#include "displaysim/control_gauges.h"
#include "displaysim/data_mgr.h"
#include "displaysim/event_mgr.h"
#include "displaysim/graphics.h"
#include "displaysim/indicator_gauges.h"
#include "displaysim/needle_gauges.h"
#include "displaysim/output_mgr.h"
#include "displaysim/picture_gauges.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"
#include "displaysim/value_gauges.h"

#include "setupvocab/vocabulary.h"

#include <cstdio>
#include <new>

namespace displaysim {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF0000;
// Counts a terminator, so at most 255 characters of the name are kept.
constexpr std::size_t kFileNameSize = 256;

// The first value of a gauge record, whatever its id, as a type code.
std::int16_t typeCodeOf(const TagValue& value)
{
    // A one-byte value is read as such; any other size is read as 16 bits.
    return value.size == 1 ? static_cast<std::int16_t>(value.u8()) : static_cast<std::int16_t>(value.u16());
}

} // namespace

GaugeList::~GaugeList() { destroyAll(); }

Gauge* GaugeList::createGauge(std::int16_t typeCode, std::int16_t screen)
{
    // The data manager belongs to fw() and not to this list, so removeScreen and destroyAll never
    // delete it and drawScreen never draws it. The result is null while fw() holds no data
    // manager.
    if (typeCode == GaugeDataLogger)
        return fw().dataMgr.get();
    try {
        std::unique_ptr<Gauge> gauge;
        switch (typeCode) {
        case GaugeVTBar:
            gauge = std::make_unique<VTBar>(screen, typeCode);
            break;
        case GaugeHTBar:
            gauge = std::make_unique<HTBar>(screen, typeCode);
            break;
        case GaugeVSBar:
            gauge = std::make_unique<VSBar>(screen, typeCode);
            break;
        case GaugeHSBar:
            gauge = std::make_unique<HSBar>(screen, typeCode);
            break;
        case GaugeBarTacho:
            gauge = std::make_unique<BarTacho>(screen, typeCode);
            break;
        case GaugeValue:
            // Gauges built with screenColour_ get the colour as it is at this moment, so
            // setScreenColour must run before the gauges of a screen are created, as loadScreen
            // does.
            gauge = std::make_unique<ValueGauge>(screen, typeCode, screenColour_);
            break;
        case GaugeText:
            gauge = std::make_unique<TextGauge>(screen, typeCode, screenColour_);
            break;
        case GaugeLimiter:
            gauge = std::make_unique<LimiterGauge>(screen, typeCode);
            break;
        case GaugeBitmap:
            gauge = std::make_unique<BitmapGauge>(screen, typeCode);
            break;
        case GaugeHidden:
        case GaugeHiddenToo:
            gauge = std::make_unique<HiddenGauge>(screen, typeCode);
            break;
        case GaugeRoundTacho:
            gauge = std::make_unique<RoundTacho>(screen, typeCode);
            break;
        case GaugeWarning:
            gauge = std::make_unique<WarningGauge>(screen, typeCode);
            break;
        case GaugeEcuText:
            gauge = std::make_unique<ECUTextGauge>(screen, typeCode, screenColour_);
            break;
        case GaugeShape:
            gauge = std::make_unique<ShapeGauge>(screen, typeCode);
            break;
        case GaugeCrossHair:
            gauge = std::make_unique<XHairGauge>(screen, typeCode);
            break;
        case GaugeEvent:
            gauge = std::make_unique<EventGauge>(screen, typeCode);
            break;
        case GaugeGraph:
            gauge = std::make_unique<GraphGauge>(screen, typeCode);
            break;
        case GaugeLight:
            gauge = std::make_unique<Vx25LightGauge>(screen, typeCode);
            break;
        case GaugeSetup:
            gauge = std::make_unique<Vx25SetupGauge>(screen, typeCode);
            break;
        case GaugeNeedleTacho:
            gauge = std::make_unique<RTachoBMP>(screen, typeCode);
            break;
        case GaugeMonochromeLed:
            gauge = std::make_unique<MonochromeLEDGauge>(screen, typeCode);
            break;
        case GaugeBit:
            gauge = std::make_unique<BitGauge>(screen, typeCode);
            break;
        case GaugeTextMessage:
            gauge = std::make_unique<TxtMsgGauge>(screen, typeCode, screenColour_);
            break;
        case GaugeLoggerControl:
            gauge = std::make_unique<Kx10_LoggerGauge>(screen, typeCode);
            break;
        case GaugeMenu:
            gauge = std::make_unique<MenuGauge>(screen, typeCode, screenColour_);
            break;
        default:
            return nullptr;
        }
        // Taken before the move below, which leaves the unique_ptr empty.
        Gauge* created = gauge.get();
        // Room is made in both lists before either changes. If a reserve fails, the new gauge is
        // destroyed and the lists stay as they were; a failing push_back after the first one would
        // leave a gauge that never gets its ticks.
        all_.reserve(all_.size() + 1);
        if (created->wantsTick())
            tick_.reserve(tick_.size() + 1);
        all_.push_back(std::move(gauge));
        if (created->wantsTick())
            tick_.push_back(created);
        return created;
    } catch (const std::bad_alloc&) {
        // Running out of memory looks to the caller like an unknown type code: loadGauge reads
        // past the record and goes on.
        return nullptr;
    }
}

// Walks from the back, so the entry moved into a freed place has been looked at already. With
// gauges of screens 0, 2, 0, 2 and n = 2, entry 3 goes first, then entry 1 is replaced by entry 2,
// leaving the two gauges of screen 0. The order of the remaining gauges can change, and with it
// their drawing order.
void GaugeList::removeScreen(std::int16_t n)
{
    for (std::size_t i = all_.size(); i-- > 0;) {
        // The loop itself removes no more than entry i, so the bounds test matters only if
        // destroying a gauge shortens the list further.
        if (i >= all_.size() || all_[i]->screen() != n)
            continue;
        Gauge* gauge = all_[i].get();
        // wantsTick must answer as it did in createGauge; otherwise tick_ would keep a pointer to
        // a destroyed gauge.
        if (gauge->wantsTick())
            for (std::size_t k = tick_.size(); k-- > 0;)
                if (tick_[k] == gauge) {
                    tick_[k] = tick_.back();
                    tick_.pop_back();
                    break;
                }
        // The gauge leaves both lists before gone.reset() runs its destructor, so that code never
        // meets a half-removed entry. When i is the last entry, the move below only assigns an
        // already empty pointer to itself.
        std::unique_ptr<Gauge> gone = std::move(all_[i]);
        all_[i] = std::move(all_.back());
        all_.pop_back();
        gone.reset();
    }
}

void GaugeList::drawScreen(std::int16_t n)
{
    // Two passes over the same list: backgrounds must be down before the other gauges, or they
    // would paint over them. Within a pass the list order decides what lies on top.
    for (std::size_t i = 0; i < all_.size(); ++i)
        if (all_[i]->screen() == n && all_[i]->isBackground())
            all_[i]->draw();
    for (std::size_t i = 0; i < all_.size(); ++i)
        if (all_[i]->screen() == n && !all_[i]->isBackground())
            all_[i]->draw();
}

void GaugeList::tickAll(std::uint32_t nowMs)
{
    // An index and a fresh size in each round keep the loop valid if a tick changes the list,
    // which would invalidate an iterator.
    for (std::size_t i = 0; i < tick_.size(); ++i)
        tick_[i]->tick(nowMs);
}

void GaugeList::broadcastRedrawArea(
    std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint32_t colour)
{
    // Goes to the gauges of both loaded screens, without the screen test of drawScreen, since an
    // area can touch either.
    for (std::size_t i = 0; i < all_.size(); ++i)
        all_[i]->redrawArea(left, top, right, bottom, colour);
}

void GaugeList::destroyAll()
{
    // The tick list holds bare pointers, so it is emptied before the gauges they point to go away.
    // Each gauge is then taken out of all_ before it is destroyed, from the back.
    tick_.clear();
    while (!all_.empty()) {
        std::unique_ptr<Gauge> gone = std::move(all_.back());
        all_.pop_back();
    }
}

ScreenMgr::ScreenMgr()
    : InfoGauge(0, 0)
{
    // loadScreen and leaveScreen do nothing until this is set, so it has to come before the first
    // load.
    ready_ = true;
    loadScreen(0);
    // Comes after screen 0 has been loaded, so the events of that screen are registered by the
    // time the events start.
    if (OutputMgr* outputs = fw().outputMgr.get())
        outputs->startEvents();
    if (SystemClock* clock = fw().clock)
        clock->enablePageRequests();
}

ScreenMgr::~ScreenMgr()
{
    if (ready_) {
        // The page goes before the permanent screen. The test avoids leaving screen 0 twice when
        // no page is loaded.
        if (currentScreen_ != 0)
            leaveScreen(currentScreen_);
        leaveScreen(0);
    }
    gauges_.destroyAll();
}

void ScreenMgr::leaveScreen(std::uint16_t n)
{
    if (!ready_)
        return;
    // Gauges go before the output manager drops the screen's events. currentScreen_ is left alone;
    // the caller sets it.
    gauges_.removeScreen(static_cast<std::int16_t>(n));
    if (OutputMgr* outputs = fw().outputMgr.get())
        outputs->leaveScreenEvents(n);
}

void ScreenMgr::pollScreenRequest()
{
    // 0 means no request, so screen 0 cannot be asked for this way.
    if (requestedScreen == 0)
        return;
    const std::uint16_t screen = requestedScreen;
    // Cleared before the load, so a request that arrives during it is kept for the next poll
    // instead of being wiped.
    requestedScreen = 0;
    command(CommandLoadScreen, static_cast<std::int16_t>(screen));
}

void ScreenMgr::redrawScreen()
{
    gfxFillScreen(screenColour_);
    gauges_.drawScreen(static_cast<std::int16_t>(currentScreen_));
}

int ScreenMgr::command(std::int16_t code, std::int16_t argument)
{
    char text[32] = "";
    std::uint32_t colour = kYellow;
    switch (code) {
    case CommandLoadScreen:
        // A negative argument becomes a large number, -1 for instance 65535, which loadScreen
        // refuses. loadScreen calls back into command, but only with status codes, so this does
        // not recurse further.
        loadScreen(static_cast<std::uint16_t>(argument));
        screenChanged = true;
        return 0;
    case CommandQuitting:
        quitting_ = true;
        std::snprintf(text, sizeof text, "QUITTING");
        colour = kWhite;
        break;
    case CommandNoSetup:
        std::snprintf(text, sizeof text, "NO SETUP FILE");
        break;
    case CommandNoScreen:
        // A missing screen 0 is passed over without a text; screen 5 would show "NO SCREEN 5".
        if (argument == 0)
            return 0;
        if (argument == kSplashScreen)
            std::snprintf(text, sizeof text, "NO SPLASH SCREEN");
        else
            std::snprintf(text, sizeof text, "NO SCREEN %d", argument);
        break;
    case CommandNoGaugeType:
        std::snprintf(text, sizeof text, "NO GAUGE TYPE");
        break;
    case CommandCommsError:
        std::snprintf(text, sizeof text, "COMMS ERROR");
        break;
    case CommandCommsFailure:
        std::snprintf(text, sizeof text, "COMMS FAILURE");
        break;
    case CommandEcuOnline:
        std::snprintf(text, sizeof text, "ECU ONLINE");
        break;
    case CommandEcuOffline:
        std::snprintf(text, sizeof text, "ECU OFFLINE");
        break;
    case CommandBadMessage:
        std::snprintf(text, sizeof text, "BAD MESSAGE");
        colour = kRed;
        break;
    case CommandUnexpectedEnd:
        std::snprintf(text, sizeof text, "UNEXPECTED END OF FILE");
        break;
    case CommandExpected:
        // The argument numbers match the missing fields of the table in loadGauge and have to
        // change together with it.
        if (argument == 0)
            std::snprintf(text, sizeof text, "RATE CODE EXPECTED");
        else if (argument == 1)
            std::snprintf(text, sizeof text, "RID EXPECTED");
        else if (argument == 2)
            std::snprintf(text, sizeof text, "REF INDEX EXPECTED");
        else
            return 0;
        break;
    default:
        return 0;
    }
    // Reached only by the cases that break with a text; those that return 0 leave the status row
    // untouched.
    gfxTextCentred8x14(text, kStatusRow, colour);
    return 0;
}

void ScreenMgr::loadScreen(std::uint16_t n)
{
    // Accepts 0 to 6 and the splash screen 253. Anything else returns before the current page is
    // touched.
    if (!ready_ || (n > 6 && n != kSplashScreen))
        return;
    SystemClock* clock = fw().clock;
    // Page requests stay off while gauges are destroyed and created, and are allowed again at the
    // end.
    if (clock)
        clock->disablePageRequests();
    // Only the page is dropped; the gauges of screen 0 stay in the list beside those of the new
    // page.
    if (currentScreen_ != 0)
        leaveScreen(currentScreen_);
    // Set before the setup is read, so n is the current screen even when the load fails and only a
    // status text appears.
    currentScreen_ = n;

    [&] {
        // The reader lives inside a lambda so that each early return below ends just the load and
        // still reaches enablePageRequests.
        SetupReader reader;
        if (!reader.checkHeader()) {
            command(CommandNoSetup, 0);
            return;
        }
        if (!reader.findScreen(n)) {
            command(CommandNoScreen, static_cast<std::int16_t>(n));
            return;
        }
        TagValue value;
        // First pass over the screen's own values. The position is restored afterwards so that the
        // search for the gauge list starts from the same place, and likewise later for the event
        // list.
        reader.pushPosition();
        while (reader.next(value)) {
            switch (value.tag) {
            case VID_SCREEN_COLOUR:
                screenColour_ = rgb565To888(value.u16());
                // The gauge list needs the colour before the second pass creates text gauges, and
                // the fill must precede their drawing or it would erase them.
                gauges_.setScreenColour(screenColour_);
                gfxFillScreen(screenColour_);
                break;
            case VID_LOCAL_FILENAME:
                // Only screen 0 names the setup; pages leave the name unchanged.
                if (n == 0)
                    fileName_.assign(value.text(), std::min<std::size_t>(value.size, kFileNameSize - 1));
                break;
            case VID_SETUP_VER_MAJOR:
                setupVersionNumber_ = value.u32();
                break;
            case VID_SETUP_VER_MINOR:
                setupVersionLabel_ = value.u32();
                break;
            default:
                break;
            }
        }
        reader.popPosition();

        reader.pushPosition();
        if (reader.findGaugeList()) {
            do {
                // A damaged gauge record ends the whole load: later gauges, the events and the
                // saved background are skipped. Gauges loaded so far remain. The saved position
                // needs no pop, as the reader is discarded.
                if (!loadGauge(reader, n))
                    return;
            } while (reader.nextGauge());
        }
        reader.popPosition();

        if (reader.findEventList()) {
            do
                loadEvent(reader, n);
            while (reader.nextEvent());
        }
        // Must follow the gauge loop, in which each gauge has drawn itself.
        gfxSaveBackground();
    }();

    if (clock)
        clock->enablePageRequests();
}

bool ScreenMgr::loadGauge(SetupReader& reader, std::uint16_t n)
{
    TagValue value;
    if (!reader.next(value)) {
        command(CommandNoGaugeType, 0);
        return false;
    }
    // May be null. The record is still read to its end, so the next one is found and a malformed
    // input is still reported.
    Gauge* gauge = gauges_.createGauge(typeCodeOf(value), static_cast<std::int16_t>(n));
    while (reader.next(value)) {
        // Everything that is not an input name is a property and goes to the gauge as raw data;
        // setProperty has to read it in the width its id implies.
        if (value.tag != VID_STR_REF) {
            if (gauge)
                gauge->setProperty(value.tag, value.data());
            continue;
        }
        const std::string name = value.text();
        // An empty name ends the record early, but the gauge is still drawn.
        if (name.empty())
            break;
        TagValue index, role, rate;
        const struct {
            TagValue* value;
            std::uint16_t id;
            std::int16_t missing;
        } expected[3] = { { &index, VID_REF_INDEX, 2 }, { &role, VID_RID, 1 }, { &rate, VID_REL_RATE, 0 } };
        // A name must be followed by exactly these three values in this order. If the role comes
        // directly after the name, the first check fails with argument 2 and "REF INDEX EXPECTED"
        // is shown.
        for (const auto& e : expected) {
            if (!reader.next(*e.value)) {
                command(CommandUnexpectedEnd, 0);
                return false;
            }
            if (e.value->tag != e.id) {
                command(CommandExpected, e.missing);
                return false;
            }
        }
        OutputMgr* outputs = fw().outputMgr.get();
        // Without an output for the name the gauge simply stays without that source; this is no
        // load error.
        if (gauge && outputs)
            if (Output* output = outputs->outputForGauge(gauge, name.c_str(), index.u16(), rate.u8(), role.u16()))
                gauge->addSource(output);
    }
    // Drawn last, when its properties and sources are all in place.
    if (gauge)
        gauge->draw();
    return true;
}

void ScreenMgr::loadEvent(SetupReader& reader, std::uint16_t n)
{
    // -1 marks a value the record did not contain. The fields read are unsigned 8 or 16 bits wide,
    // so none of them can produce it.
    std::int32_t id = -1, count = -1, type = -1, key = -1, index = -1;
    TagValue value;
    if (!reader.next(value))
        return;
    const auto take = [&](const TagValue& v) {
        switch (v.tag) {
        case VID_IDNUM:
            id = v.u16();
            break;
        case VID_COUNT:
            count = v.u16();
            break;
        case VID_EVENT_TYPE:
            type = v.u8();
            break;
        case VID_KEY_ID:
            key = v.u8();
            if (key > 3)
                id = 3;
            break;
        case VID_REF_INDEX:
            index = v.u16();
            break;
        default:
            break;
        }
    };
    // The first value decides the kind: a name makes it an event of an output, anything else a
    // page event.
    if (value.tag == VID_STR_REF) {
        const std::string name = value.text();
        while (reader.next(value))
            if (value.tag != VID_COUNT)
                take(value);
        OutputMgr* outputs = fw().outputMgr.get();
        // Type, key and id are required, and a record lacking one is dropped without a status
        // text. The index may be missing and is then passed as -1.
        if (type >= 0 && key >= 0 && id >= 0 && outputs)
            outputs->eventOutput(name.c_str(), index, static_cast<std::uint16_t>(type),
                static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(id), n);
        return;
    }
    // The value read to tell the two kinds apart is already part of the event, so it is taken
    // before the loop reads on.
    take(value);
    while (reader.next(value))
        if (value.tag != VID_REF_INDEX)
            take(value);
    EventMgr* events = fw().eventMgr;
    // A missing count is passed as 0, since the cast would turn -1 into 65535.
    if (type >= 0 && key >= 0 && id >= 0 && events)
        events->addPageEvent(static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(type),
            static_cast<std::uint16_t>(id), n, static_cast<std::uint16_t>(count < 0 ? 0 : count));
}

} // namespace displaysim
