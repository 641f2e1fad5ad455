// The default setup builder: cursor primitives, screen pages, internal items, name migrations, CAN
// connections and the gauge value-order repair. The predefined channels and the trip computer, timer
// and lap timing steps are in setup_builder_channels.cpp.
#include "trelliq/setup/setup_builder.h"

#include <cstring>
#include <stdexcept>

#include "trelliq/setup/internal/setup_builder_steps.h"
#include "vork/base/format.h"

SetupBuilder::SetupBuilder(
    Calbrin5::LegacySession& session, std::uint16_t topType, const DisplayModelInfo& display)
    : session_(session)
    , topType_(topType)
    , display_(display)
{
}

void SetupBuilder::buildNew()
{
    Steps(*this).buildNew();
}

void SetupBuilder::addPredefined()
{
    Steps(*this).addPredefined();
}

void SetupBuilder::addAllScreens()
{
    Steps(*this).addAllScreens();
}

namespace builder {

std::string nameOf(StoreItem* item)
{
    std::string name;
    storevalues::getUtf8(item, VID_NAME, name);
    return name;
}

// A null item, and an item whose read returns 0, count as having the empty name. For "x1 scalar"
// size is 10, the 9 characters plus the terminator, and only a read of exactly 10 bytes can match.
bool hasName(StoreItem* item, const std::string& name)
{
    if (!item)
        return name.empty();
    // a name of another length does not fit the buffer exactly and is not read
    char small[64];
    // Stays empty for names of up to 63 bytes, which fit in the stack buffer with their
    // terminator, so the usual comparison allocates nothing.
    std::string large;
    char* buffer = small;
    const auto size = static_cast<std::uint32_t>(name.size() + 1);
    if (size > sizeof small) {
        large.resize(size);
        buffer = large.data();
    }
    const std::uint32_t n = CBX_getUtf8(item, VID_NAME, buffer, size);
    if (n == 0)
        return name.empty();
    // The length check has to come first: it ensures that the buffer holds the whole name before
    // the bytes are compared.
    return n == size && std::memcmp(buffer, name.data(), name.size()) == 0;
}

void setName(StoreItem* item, const std::string& name)
{
    if (item)
        CBX_setUtf8(item, VID_NAME, name.c_str());
}

void setText(StoreItem* item, std::uint16_t vid, const std::string& text)
{
    if (item)
        CBX_setUtf8(item, vid, text.c_str());
}

std::uint32_t count(StoreItem* item, std::uint16_t tid)
{
    return item ? CBX_getItemCount(item, tid) : 0;
}

// Since count gives 0 for a null item, a null item or an index past the end yields null without a
// call to CBX_getItem. Callers can therefore chain lookups and test only the last result.
StoreItem* childAt(StoreItem* item, std::uint16_t tid, std::uint32_t index)
{
    return index < count(item, tid) ? CBX_getItem(item, tid, index) : nullptr;
}

StoreItem* findNamed(StoreItem* parent, std::uint16_t tid, const std::string& name)
{
    return parent ? CBX_findShallowUtf8(parent, tid, VID_NAME, name.c_str()) : nullptr;
}

std::string number(long n)
{
    return std::to_string(n);
}

} // namespace builder

using namespace builder;

// --- cursor and lookups

SetupBuilder::Steps::Steps(SetupBuilder& b)
    : s_(b.session_)
    , topType_(b.topType_)
    , display_(b.display_)
    , pageZero_(b.pageZero_)
    , x1Fixed_(b.x1Fixed_)
{
}

// Moves the cursor to the root first, so when there is no top item the result is null and the
// cursor stays on the root, not on wherever the previous step left it. topItem makes the same
// lookup without moving the cursor.
StoreItem* SetupBuilder::Steps::gotoTop()
{
    StoreItem* root = s_.root();
    setCurrent(root);
    StoreItem* top = childAt(root, topType_, 0);
    if (top)
        setCurrent(top);
    return top;
}

StoreItem* SetupBuilder::Steps::topItem() const
{
    return childAt(s_.root(), topType_, 0);
}

// On success the cursor stands on the new child, which is how the name reaches the right item.
// Callers that want to add a sibling next must move it back up.
bool SetupBuilder::Steps::appendNamed(std::uint16_t tid, const std::string& name)
{
    if (!s_.appendChild(tid))
        return false;
    setName(current(), name);
    return true;
}

// Appends without looking for an existing gauge, and leaves the cursor on the new one so that the
// caller can add values or references. findOrCreateGauge is the counterpart for setups that may
// already have the gauge.
void SetupBuilder::Steps::createGaugeNode(const std::string& name, std::uint16_t code)
{
    if (!appendNamed(TID_GAUGE, name))
        throw vork::Exception(vork::translate("Failed to create Gauge node"));
    put<std::uint16_t>(current(), VID_GAUGE, code);
}

void SetupBuilder::Steps::createOutputNode(const std::string& name, std::uint16_t outputType)
{
    if (!appendNamed(TID_OUTPUT, name))
        throw vork::Exception(vork::translate("Failed to create Output node"));
    put<std::uint16_t>(current(), VID_OUTPUT_TYPE, outputType);
}

// Takes the first child of the type whatever it is called; the name is used only when a child has
// to be made. It works below the cursor, so the cursor must stand on the intended parent. With
// stepOut the cursor ends where it began, otherwise on the child.
StoreItem* SetupBuilder::Steps::ensureChild(std::uint16_t tid, const std::string& name, bool stepOut)
{
    StoreItem* parent = current();
    StoreItem* child = childAt(parent, tid, 0);
    if (child)
        setCurrent(child);
    else if (appendNamed(tid, name))
        child = current();
    // only a cursor that went down steps out again
    if (stepOut && child)
        setCurrent(parent);
    return child;
}

// Works on the given parent and leaves the cursor alone. The created flag lets callers write
// defaults into new items only, so values already stored in a setup survive. A failed append gives
// an empty result.
SetupBuilder::Steps::Found SetupBuilder::Steps::findOrCreate(
    StoreItem* parent, std::uint16_t tid, const std::string& name)
{
    if (StoreItem* item = findNamed(parent, tid, name))
        return { item, false };
    StoreItem* item = Calbrin5::appendItem(parent, tid);
    if (!item)
        return {};
    setName(item, name);
    return { item, true };
}

SetupBuilder::Steps::Found SetupBuilder::Steps::findOrCreate(std::uint16_t tid, const std::string& name)
{
    return findOrCreate(topItem(), tid, name);
}

// The output type is written only to a new output, but the predefined mark is also put on an
// output that existed before without it.
SetupBuilder::Steps::Found SetupBuilder::Steps::ensureOutput(
    const std::string& name, std::uint16_t outputType)
{
    const Found o = findOrCreate(TID_OUTPUT, name);
    if (o.created) {
        put<std::uint16_t>(o.item, VID_OUTPUT_TYPE, outputType);
        setName(o.item, name);
    }
    if (o.item && get<std::uint8_t>(o.item, VID_PREDEFINED, 0) != 1)
        put<std::uint8_t>(o.item, VID_PREDEFINED, 1);
    return o;
}

StoreItem* SetupBuilder::Steps::findOutput(const std::string& name) const
{
    return findNamed(topItem(), TID_OUTPUT, name);
}

// A match needs both the code and the name. A gauge with the same code under another name is left
// as it is, and a new one is appended beside it.
StoreItem* SetupBuilder::Steps::findOrCreateGauge(
    StoreItem* page, const std::string& name, std::uint16_t code)
{
    if (!page)
        return nullptr;
    for (std::uint32_t i = 0, n = count(page, TID_GAUGE); i < n; ++i) {
        StoreItem* g = CBX_getItem(page, TID_GAUGE, i);
        if (get<std::uint16_t>(g, VID_GAUGE, 0) == code && hasName(g, name))
            return g;
    }
    StoreItem* g = Calbrin5::appendItem(page, TID_GAUGE);
    setName(g, name);
    if (g)
        put<std::uint16_t>(g, VID_GAUGE, code);
    return g;
}

// Writes only when the key does not lead to the target yet, so running the step again on a
// complete setup changes nothing. References are made by VID_NAME, which is why renaming a target
// also needs renameReferences.
void SetupBuilder::Steps::ensureReference(StoreItem* item, std::uint16_t key, StoreItem* target)
{
    if (!item || !target)
        return;
    if (CBX_getReference(item, key) != target)
        CBX_createReference(item, key, VID_NAME, target);
}

// The size check tells a missing value from a stored one: without it, a missing value would look
// like the initial 0 of stored, and a wanted 0 would never be written.
void SetupBuilder::Steps::setIfDifferent(StoreItem* item, std::uint16_t vid, std::uint16_t value)
{
    std::uint16_t stored = 0;
    if (item && !(CBX_getValue(item, vid, &stored, 2) == 2 && stored == value))
        put<std::uint16_t>(item, vid, value);
}

// Pairs are rebuilt only when their number is wrong; otherwise each is compared and corrected in
// place, so a table that already matches is not written to. Both arrays must hold at least n
// entries.
void SetupBuilder::Steps::setFunctionTable(
    StoreItem* item, const std::uint16_t* inputs, const double* outputs, std::uint32_t n)
{
    if (!item)
        return;
    if (count(item, TID_FT_IOPAIR) != n) {
        CBX_deleteItems(item, TID_FT_IOPAIR);
        // The page cached by pageZero() must not outlive a deletion in the tree, so it is dropped
        // here as in deleteItem.
        forgetPageZero();
        CBX_appendItems(item, TID_FT_IOPAIR, n);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        StoreItem* pair = childAt(item, TID_FT_IOPAIR, i);
        // Reached when fewer than n pairs could be appended; the pairs before this one are already
        // filled.
        if (!pair)
            return;
        setIfDifferent(pair, VID_FTI_WORD, inputs[i]);
        double stored = 0;
        // a NaN on either side never compares equal, so it is written again
        if (!(CBX_getValue(pair, VID_FTO_DOUBLE, &stored, 8) == 8 && stored == outputs[i]))
            put<double>(pair, VID_FTO_DOUBLE, outputs[i]);
    }
}

// An existing scalar of that name keeps its own multiplier, offset and sign, even if they differ
// from the arguments. The sign flag is stored inverted: isUnsigned true writes 0 to VID_SIGNED.
StoreItem* SetupBuilder::Steps::makeScalar(
    const std::string& name, double multiplier, double offset, bool isUnsigned)
{
    const Found s = findOrCreate(TID_SCALAR, name);
    if (s.created) {
        put<double>(s.item, VID_MULTIPLIER, multiplier);
        put<double>(s.item, VID_OFFSET, offset);
        put<std::uint8_t>(s.item, VID_SIGNED, isUnsigned ? 0 : 1);
    }
    return s.item;
}

// The repair runs before the first lookup, so that a scalar stored as "x1 Scalar" already has the
// name searched for below and duplicates are reduced to one.
StoreItem* SetupBuilder::Steps::x1Scalar()
{
    if (!x1Fixed_) {
        x1Fixed_ = true;
        fixX1Scalars();
    }
    const Found s = findOrCreate(TID_SCALAR, "x1 scalar");
    if (s.created)
        put<double>(s.item, VID_MULTIPLIER, 1.0);
    return s.item;
}

void SetupBuilder::Steps::gotoX1Scalar()
{
    setCurrent(x1Scalar());
}

void SetupBuilder::Steps::deleteItem(StoreItem* item)
{
    if (!item)
        return;
    // Forgotten before the deletion because the item may be page 0 itself or contain it.
    forgetPageZero();
    CBX_deleteItem(item);
}

// --- screens

bool SetupBuilder::Steps::addScreen(std::uint32_t n)
{
    if (!s_.appendChild(TID_SCREEN_PAGES))
        return false;
    put<std::uint16_t>(current(), VID_IDNUM, static_cast<std::uint16_t>(n));
    fillScreen(n);
    return true;
}

namespace {

/// The logger gauge's type: the display hands its screen's logging set-up to the log recorder, and
/// the logger settings page keeps this code.
constexpr std::uint16_t kLoggerGaugeCode = 30;

// Packs red into the lowest byte: rgb(253, 184, 19) is 253 + 47104 + 1245184 = 1292541. Components
// must stay within 0 to 255, or they spill into the next colour.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r + 256 * g + 65536 * b;
}

} // namespace

// Adds a text gauge to the page at the cursor and returns the cursor to that page, so several
// calls in a row make siblings.
void SetupBuilder::Steps::pageGauge(const std::string& text, std::uint16_t x, std::uint16_t y,
    std::uint32_t colour, const std::string& varstr, std::uint16_t pointSize)
{
    StoreItem* page = current();
    createGaugeNode(text, 7);
    StoreItem* g = current();
    put<std::uint16_t>(g, VID_POSX, x);
    put<std::uint16_t>(g, VID_POSY, y);
    put<std::uint32_t>(g, VID_TEXT_RGB, colour);
    setText(g, VID_VARSTR, varstr);
    put<std::uint8_t>(g, VID_DIRECTION, 0);
    // setFont is given no item, so it has to run while the cursor is still on the gauge.
    s_.setFont(FontChoice { "Arial", pointSize, 0 });
    setCurrent(page);
}

void SetupBuilder::Steps::fillScreen(std::uint32_t n)
{
    StoreItem* page = current();
    // Page 1 is the exception: it gets no VID_ITEM_IN_USE value here, while the other pages start
    // with 0.
    if (n != 1)
        put<std::uint8_t>(page, VID_ITEM_IN_USE, 0);
    // Page 0 carries no colours, font or text; buildNew puts its LOGGER and EVENTMGR gauges there
    // instead.
    if (n == 0)
        return;
    put<std::uint32_t>(page, VID_SCREEN_RGB, rgb(0, 0, 0));
    put<std::uint32_t>(page, VID_BK_RGB, rgb(22, 29, 31));
    put<std::uint32_t>(page, VID_LINE_RGB, rgb(192, 192, 192));
    put<std::uint32_t>(page, VID_FILL_RGB, rgb(253, 184, 19));
    put<std::uint32_t>(page, VID_TEXT_RGB, rgb(192, 192, 192));
    put<std::uint32_t>(page, VID_WARNING_RGB, rgb(255, 0, 0));
    s_.setFont(FontChoice { "Arial", 18, 0 });
    // Page 3 of a display 320 wide and 240 high gets the text "3." at 298, 225.
    if (n <= display_.lastPage()) {
        // the page's number in its corner, named for what it shows (not by its text, "1.")
        const std::string text = number(n) + ".";
        pageGauge("Screen Number", static_cast<std::uint16_t>(display_.width - 22),
            static_cast<std::uint16_t>(display_.height - 15), rgb(192, 192, 192), text, 14);
    }
    if (n == 253)
        pageGauge("Splash", 10, 10, rgb(255, 0, 0),
            "Set the splash screen Duration property to a non-zero value to display", 18);
    if (n == 252)
        pageGauge("No CAN", 40, 40, rgb(255, 0, 0), "NO CAN DATA RECEIVED", 36);
}

// Creates the page when no direct child of the top item has the number, so a call may write to the
// setup. Either way the cursor ends on the page.
void SetupBuilder::Steps::gotoScreen(std::uint32_t n)
{
    gotoTop();
    const auto id = static_cast<std::uint16_t>(n);
    if (StoreItem* page = CBX_findShallow(current(), TID_SCREEN_PAGES, VID_IDNUM, &id))
        setCurrent(page);
    else
        addScreen(n);
}

StoreItem* SetupBuilder::Steps::screenItem(std::uint32_t n)
{
    gotoScreen(n);
    return current();
}

// Unlike screenItem(0), this neither creates the page nor moves the cursor. Only a successful
// search is remembered; a missing page is searched for again on the next call.
StoreItem* SetupBuilder::Steps::pageZero()
{
    if (!pageZero_) {
        const std::uint16_t zero = 0;
        if (StoreItem* top = topItem())
            pageZero_ = CBX_find(top, TID_SCREEN_PAGES, VID_IDNUM, &zero);
    }
    return pageZero_;
}

void SetupBuilder::Steps::addAllScreens()
{
    gotoTop();
    // Page numbers are how gotoScreen finds a page, and adding the whole set to existing pages
    // would duplicate them.
    if (count(current(), TID_SCREEN_PAGES) > 0)
        throw std::runtime_error(
            "SetupBuilder::addAllScreens(): Expected there to be no screens already defined");
    StoreItem* parent = current();
    auto add = [&](std::uint32_t n) {
        // Back to the parent, or the next page would be made inside this one.
        if (addScreen(n))
            setCurrent(parent);
    };
    // The last page is included: a lastPage() of 10 gives the eleven pages 0 to 10.
    for (std::uint32_t n = 0; n <= display_.lastPage(); ++n)
        add(n);
    add(253);
    if (display_.hasNoCanPage)
        add(252);
}

// --- the two passes

void SetupBuilder::Steps::buildNew()
{
    setCurrent(s_.root());
    if (s_.appendChild(topType_))
        put<std::uint16_t>(current(), VID_DISPLAY_TYPE, static_cast<std::uint16_t>(display_.code));
    // Here the top item is itself of the screen page type, and a single page 0 is placed inside it
    // instead of the full set.
    if (topType_ == TID_SCREEN_PAGES) {
        gotoTop();
        addScreen(0);
    } else {
        addAllScreens();
    }
    // The ensureChild calls below work at the cursor, which the page steps have moved.
    gotoTop();
    ensureIntegrator();
    ensureChild(TID_IF_SENSOR, "If sensor", true);
    ensureChild(TID_CASE, "Case sensor", true);
    ensureChild(TID_HISTORY_STRING, "History string", true);

    gotoScreen(0);
    StoreItem* page = current();
    createGaugeNode("LOGGER", kLoggerGaugeCode);
    setCurrent(page);

    gotoTop();
    const bool appended = appendNamed(TID_EVENT_MGR, "EVENT MGR");
    // Keeps hold of the event manager while the cursor moves on to make the output that refers to
    // it.
    Mark a(s_, appended ? current() : nullptr);
    gotoTop();
    createOutputNode("EVENT MGR", 1);
    Mark b(s_, current());
    // Builds a chain: the EVENTMGR gauge on page 0 leads through key 1 to the output, and the
    // output through key 65 to the event manager. The far end is made first because a reference
    // needs an existing target.
    ensureReference(current(), 65, a.item());
    a.release();

    gotoScreen(0);
    createGaugeNode("EVENTMGR", 10);
    ensureReference(current(), 1, b.item());

    gotoTop();
    if (display_.analogueInputs != 0) {
        addAnalogueInputs();
        addScreenSelector();
    }
}

// Brings an existing setup up to the predefined set. The steps visible here look for an item
// before making it, so it can run on a setup that already has some or all of them. A setup whose
// top item is a screen page is left unchanged.
void SetupBuilder::Steps::addPredefined()
{
    if (topType_ == TID_SCREEN_PAGES)
        return;
    gotoTop();
    StoreItem* p0 = screenItem(0);
    StoreItem* top = topItem();
    // Any gauge named LOGGER is enough, whatever its code. findOrCreateGauge alone also compares
    // the code and would add a second LOGGER beside one with another code.
    if (!findNamed(p0, TID_GAUGE, "LOGGER"))
        findOrCreateGauge(p0, "LOGGER", kLoggerGaugeCode);

    StoreItem* e = findOrCreate(top, TID_EVENT_MGR, "EVENT MGR").item;
    gotoTop();
    StoreItem* o = ensureOutput("EVENT MGR", 1).item;
    if (o) {
        setIfDifferent(o, VID_IDNUM, 1);
        if (get<std::uint32_t>(o, VID_EXT_CAN_CODE, 0) != 0x1801)
            put<std::uint32_t>(o, VID_EXT_CAN_CODE, 0x1801);
        ensureReference(o, 65, e);
    }
    ensureReference(findOrCreateGauge(p0, "EVENTMGR", 10), 1, o);

    // The cursor must be on the top item for all the ensure steps up to ensureEta; each of them
    // steps out again and so leaves it there for the next.
    gotoTop();
    ensureIntegrator();
    ensureChild(TID_IF_SENSOR, "If sensor", true);
    ensureChild(TID_CASE, "Case sensor", true);
    ensureChild(TID_HISTORY_STRING, "History string", true);
    ensureChild(TID_TOGGLE_SSR, "TOGGLE_SENSOR", true);
    ensureTimeout(display_.code == 8 ? " Operation" : " Sensor");
    ensureEta();

    if (display_.code == -1) {
        ensureConnections();
        return;
    }
    addAnalogueInputs();
    addSpeedInputs();
    addLapTiming();
    addTripComputer();
    addButtons();
    addThermocouple();
    addInternalTemperature();
    addBatteryVolts();
    addLogMemory();
    ensureConnections();
    // Runs after ensureConnections, which only tops up the number of connections; this step then
    // looks at the kind of the second one.
    checkSecondConnection();
    addTextMessageAlert();
    addStatusFlags();
    addScreenSelector();
    addDisplayInfoChannels();
    addGps();
    if (display_.hasShiftLed())
        addShiftLed();
    if (display_.code == 8) {
        addTimeOfDay();
        addPageKeys();
        addMinMaxAverage();
        if (!timerEventsPresent())
            addTimers();
        addInternalBatteryVolts();
    }
    // Comes last so that gauges added by the steps above are checked as well.
    fixGaugeValueOrder();
}

// --- internal items and repairs

void SetupBuilder::Steps::ensureIntegrator()
{
    ensureChild(TID_INTEGRATOR, "Integrator", true);
    if (StoreItem* integrator = childAt(topItem(), TID_INTEGRATOR, 0))
        setIfDifferent(integrator, VID_OUTPUT_TYPE, 1);
}

// Reference entries store the type and name of their target, so both must match before the name is
// replaced; an item of another type with the same name keeps its references.
void SetupBuilder::Steps::renameReferences(
    StoreItem* from, std::uint16_t tid, const std::string& oldName, const std::string& newName)
{
    // an explicit stack: stored trees may be thousands of levels deep
    std::vector<StoreItem*> pending;
    if (from)
        pending.push_back(from);
    std::vector<std::uint16_t> tids;
    std::vector<StoreItem*> children;
    while (!pending.empty()) {
        StoreItem* item = pending.back();
        pending.pop_back();
        // The first call only asks for the number of types; the second fills the list and trims it
        // to what was returned.
        tids.assign(CBX_getTypeList(item, nullptr, 0), 0);
        if (!tids.empty())
            tids.resize(CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size())));
        // children are visited in type-list and index order
        children.clear();
        for (std::uint16_t t : tids) {
            for (std::uint32_t i = 0, n = count(item, t); i < n; ++i) {
                StoreItem* child = CBX_getItem(item, t, i);
                if (t != TID_REFERENCE) {
                    children.push_back(child);
                } else if (get<std::uint16_t>(child, VID_REF, 0) == tid && hasName(child, oldName)) {
                    setName(child, newName);
                }
            }
        }
        // Pushed in reverse because the stack hands out the last entry first: for children A and
        // B, A is popped next and its whole subtree is visited before B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// References are renamed even when no item has the old name, which also catches entries left over
// from an earlier rename.
void SetupBuilder::Steps::renameItem(
    StoreItem* parent, std::uint16_t tid, const std::string& oldName, const std::string& newName)
{
    setName(findNamed(parent, tid, oldName), newName);
    renameReferences(s_.root(), tid, oldName, newName);
}

// With both names present the old item goes and its references pass to the new one; with only the
// old, it is renamed in place and keeps its values. Otherwise ensureChild supplies the item, and
// as that works at the cursor, the cursor must be on the parent.
StoreItem* SetupBuilder::Steps::migrateName(
    StoreItem* parent, std::uint16_t tid, const std::string& newName, const std::string& oldName)
{
    StoreItem* n = findNamed(parent, tid, newName);
    StoreItem* d = findNamed(parent, tid, oldName);
    if (n && d) {
        deleteItem(d);
        renameReferences(s_.root(), tid, oldName, newName);
        return n;
    }
    if (d) {
        renameItem(topItem(), tid, oldName, newName);
        return d;
    }
    ensureChild(tid, newName, true);
    return findNamed(parent, tid, newName);
}

void SetupBuilder::Steps::ensureEta()
{
    migrateName(topItem(), TID_ETA_SSR, "ETA_SSR", "ETA SSR");
}

void SetupBuilder::Steps::ensureTimeout(const std::string& suffix)
{
    // The suffix brings its own space: " Sensor" gives the new name "Timeout Sensor" and the old
    // one with two spaces between the words.
    migrateName(topItem(), TID_TIMEOUT_SSR, "Timeout" + suffix, "Timeout " + suffix);
}

void SetupBuilder::Steps::fixX1Scalars()
{
    StoreItem* top = topItem();
    renameItem(top, TID_SCALAR, "x1 Scalar", "x1 scalar");
    bool kept = false;
    // Counts down so that a deletion does not shift the indices still to be visited. The last
    // match is kept: with matches at 1 and 4, 4 stays and 1 is deleted. References go by name and
    // need no change.
    for (std::uint32_t i = count(top, TID_SCALAR); i-- > 0;) {
        StoreItem* scalar = CBX_getItem(top, TID_SCALAR, i);
        if (!hasName(scalar, "x1 scalar"))
            continue;
        if (kept)
            deleteItem(scalar);
        kept = true;
    }
}

// Connections and the root's EQUIP_EXTERNAL children are added in pairs, one per CAN port. With
// two ports and one connection, the loop runs once and adds one of each; surplus connections are
// not removed.
void SetupBuilder::Steps::ensureConnections()
{
    if (display_.canPorts == 0)
        return;
    gotoTop();
    for (std::uint32_t n = count(topItem(), TID_CONNECTION); n < display_.canPorts; ++n) {
        Calbrin5::appendItem(s_.root(), EQUIP_EXTERNAL);
        // After the first round the cursor is on the connection just made, and the next one
        // belongs beside it, not inside it.
        gotoTop();
        if (s_.appendChild(TID_CONNECTION))
            put<std::uint8_t>(current(), VID_CONNECTION, 2);
    }
}

void SetupBuilder::Steps::checkSecondConnection()
{
    if (display_.canPorts < 2)
        return;
    StoreItem* top = topItem();
    const std::uint32_t n = count(top, TID_CONNECTION);
    if (n > 2)
        return;
    if (n == 2) {
        StoreItem* second = CBX_getItem(top, TID_CONNECTION, 1);
        switch (get<std::uint8_t>(second, VID_CONNECTION, 0)) {
        case 1:
        case 2:
        case 4:
        case 6:
        case 7:
        case 8:
            return;
        // Any other kind, including a missing value read as 0, falls through to be replaced.
        default:
            break;
        }
        deleteItem(second);
        // Deleted along with its connection because the position among the EQUIP_EXTERNAL items
        // stands for the CAN port; both are appended again below.
        deleteItem(childAt(s_.root(), EQUIP_EXTERNAL, 1));
    }
    Calbrin5::appendItem(s_.root(), EQUIP_EXTERNAL);
    while (top && count(top, TID_CONNECTION) < 2)
        if (!Calbrin5::appendItem(top, TID_CONNECTION))
            return;
    StoreItem* second = childAt(top, TID_CONNECTION, 1);
    if (!second)
        return;
    if (display_.code == 8) {
        put<std::uint8_t>(second, VID_CAN_LOAD_ENABLED, 1);
        put<std::uint8_t>(second, VID_CONNECTION, 4);
    } else {
        put<std::uint8_t>(second, VID_CONNECTION, 2);
    }
}

// Makes VID_GAUGE the first stored value of a gauge, apart from a name or VID_REL_RATE that may
// precede it. Name, POSX, GAUGE, POSY fails the test because POSX comes first, and is rewritten as
// GAUGE, name, POSX, POSY. Gauges without a code are skipped.
void SetupBuilder::Steps::fixGaugeValueOrder()
{
    StoreItem* top = topItem();
    std::vector<std::uint16_t> vids;
    for (std::uint32_t p = 0, pages = count(top, TID_SCREEN_PAGES); p < pages; ++p) {
        StoreItem* page = CBX_getItem(top, TID_SCREEN_PAGES, p);
        for (std::uint32_t g = 0, gauges = count(page, TID_GAUGE); g < gauges; ++g) {
            StoreItem* gauge = CBX_getItem(page, TID_GAUGE, g);
            storevalues::getVids(gauge, vids);
            const auto first = std::find_if(
                vids.begin(), vids.end(), [](std::uint16_t v) { return v != VID_NAME && v != VID_REL_RATE; });
            const auto code = std::find(vids.begin(), vids.end(), std::uint16_t(VID_GAUGE));
            if (first == vids.end() || *first == VID_GAUGE || code == vids.end())
                continue;
            vids.erase(code);
            vids.insert(vids.begin(), VID_GAUGE);
            // The values are parked on a gauge in a temporary session, since they are about to be
            // deleted from the original. If the copy fails, the gauge is skipped before anything
            // has been removed.
            Calbrin5::LegacySession temp;
            StoreItem* copy = Calbrin5::appendItem(temp.root(), TID_GAUGE);
            if (!copy || CBX_copyValues(gauge, copy) != 0)
                continue;
            // All values must be gone before the first is copied back, so that the new order comes
            // from the sequence of the copies alone.
            for (std::uint16_t v : vids)
                CBX_deleteValue(gauge, v);
            for (std::uint16_t v : vids)
                CBX_copyValue(v, copy, gauge);
        }
    }
}
