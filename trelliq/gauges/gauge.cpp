// The gauge base class: geometry on the display, common values, names, references, updates, the
// tree links, properties and node events.
#include "trelliq/gauges/gauge.h"

#include <algorithm>
#include <stdexcept>

#include "trelliq/display/display_model.h"
#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/format.h"

namespace {

// Wraps instead of saturating: a value outside -32768..32767 keeps its low 16 bits, so 40000
// becomes -25536. Geometry that must stay on the display has to be clamped separately.
std::int16_t narrow16(std::int32_t v)
{
    return static_cast<std::int16_t>(v);
}

} // namespace

// Accepts two spellings, 32 plain hex digits or whatever Uuid::parse() takes. A missing, empty or
// unreadable text gives a default Uuid, so callers get no error to handle.
vork::Uuid readItemUuid(ValueInterface& item)
{
    std::string text;
    if (!item.getString(VID_UUID_STR, text) || text.empty())
        return vork::Uuid();
    vork::Uuid id;
    if (text.size() == 32 && vork::uuidFromHex(id.data(), text.c_str()))
        return id;
    // A second variable, so that a failed hex attempt cannot leave some of its bytes in the
    // result.
    vork::Uuid parsed;
    if (vork::Uuid::parse(parsed, text))
        return parsed;
    return vork::Uuid();
}

// --- construction

Gauge::PropertyChangeMacro::PropertyChangeMacro(Gauge& gauge)
    : scope_(gauge.setup(), vork::translate("Gauge Property Change"))
{
}

// Sets defaults and starts listening; no geometry or name is read from the item here. Those values
// arrive through createAt(), loadExisting(), readExisting() or reload(). Without an item the gauge
// takes its setup from the model.
Gauge::Gauge(GaugeModel& model, SetupItemPtr item, std::uint16_t typeCode)
    : model_(&model)
    , item_(std::move(item))
    , typeCode_(typeCode)
    , properties_(item_ ? &item_->setup() : &model.setup())
{
    x.value = x.defaultValue = 0;
    y.value = y.defaultValue = 0;
    width.value = width.defaultValue = 30;
    height.value = height.defaultValue = 30;
    sizeValue.value = sizeValue.defaultValue = 30;
    // Decides how updateAutoName() treats a name: an editable one is kept once it is filled, any
    // other is regenerated on each call.
    nameEditable = model.pageNumber() == 0;
    if (item_) {
        item_->addListener(this);
        listening_ = true;
    }
}

Gauge::~Gauge()
{
    // The item holds a bare pointer to this gauge and may outlive it, so the registration has to
    // end here.
    unlisten();
}

void Gauge::unlisten()
{
    // Both the destructor and onNodeEvent() come here. The flag makes the second call do nothing,
    // and it is cleared before the removal so that a nested call finds the work already done.
    if (listening_ && item_) {
        listening_ = false;
        item_->removeListener(this);
    }
}

// --- context

Setup& Gauge::setup() const
{
    return item_ ? item_->setup() : model_->setup();
}

ScreenPage& Gauge::page() const
{
    return model_->page();
}

const DisplayModelInfo& Gauge::displayInfo() const
{
    return setup().displayModel();
}

GaugeSize Gauge::displaySize() const
{
    const DisplayModelInfo& info = displayInfo();
    return { info.width, info.height };
}

// Selectors 0 to 4 pick a named page colour; any other number, negative ones included, gives the
// warning colour.
GaugeColour Gauge::pageColour(int which) const
{
    ScreenPage& p = page();
    switch (which) {
    case 0:
        return p.screenColour();
    case 1:
        return p.backgroundColour();
    case 2:
        return p.lineColour();
    case 3:
        return p.fillColour();
    case 4:
        return p.textColour();
    default:
        return p.warningColour();
    }
}

FontChoice Gauge::pageFont() const
{
    return page().defaultFont();
}

std::shared_ptr<PropInfo> Gauge::info(const char* key)
{
    return GaugeModel::propertyInfo(vork::String(key));
}

// --- default virtual operations

void Gauge::buildProperties(MultiProperties& properties)
{
    addNameProperty(properties);
    addPositionProperties(properties);
}

void Gauge::drawOverlay(GaugeRenderer&) { }

bool Gauge::isEnabled() const
{
    return true;
}

bool Gauge::isAnimated() const
{
    return false;
}

// Distance from the stored x to the left edge of the gauge at the given width. With 0, x is the
// left edge itself; an override can anchor x elsewhere, and topLeft(), setRect() and
// clampPosition() then follow it.
std::int16_t Gauge::anchorOffset(std::int16_t) const
{
    return 0;
}

void Gauge::removeFromSetup()
{
    // An item that is already gone must not be removed twice, but the property list is emptied
    // either way.
    if (item_ && item_->isValid())
        item_->remove();
    properties_.clear();
}

GaugeGroup* Gauge::asGroup()
{
    return nullptr;
}

Gauge* Gauge::child(int) const
{
    return nullptr;
}

int Gauge::childCount() const
{
    return 0;
}

// The number that follows this gauge in the depth order. A single gauge takes up one number.
std::uint16_t Gauge::depthOrderNext() const
{
    return static_cast<std::uint16_t>(depthOrder_ + 1);
}

void Gauge::copyTo(GaugeCopyData& data)
{
    if (!item_)
        return;
    // The group is closed on the failing path too, so the copy data stays balanced when adding the
    // item throws.
    data.beginGroup();
    try {
        data.addCurrentItem(*item_);
    } catch (...) {
        data.endGroup();
        throw;
    }
    data.endGroup();
}

// Runs the body inside an insert of the setup and an update of the gauge, closed in reverse order.
// The collected change is therefore announced while the insert is still open. Brackets may nest:
// the previous loading state is put back, not simply cleared.
void Gauge::insertBracket(bool setLoading, const std::function<void()>& body)
{
    Setup& s = setup();
    s.beginInsert();
    beginUpdate();
    const bool previous = loading;
    if (setLoading)
        loading = true;
    try {
        body();
    } catch (...) {
        loading = previous;
        // The exception of the body is the one to report, so failures while closing are swallowed.
        // The separate try blocks make sure endInsert() runs even when endUpdate() throws.
        try {
            endUpdate();
        } catch (...) {
        }
        try {
            s.endInsert();
        } catch (...) {
        }
        throw;
    }
    loading = previous;
    try {
        // Ending the update can notify the model and so can throw; the insert must still be closed
        // before the exception goes on.
        endUpdate();
    } catch (...) {
        s.endInsert();
        throw;
    }
    s.endInsert();
}

// Reads the item again after an outside change. Unlike loadExisting(), it neither renews the
// automatic name nor posts a change itself.
void Gauge::reload()
{
    insertBracket(true, [this] {
        load();
        updateLayout();
    });
}

void Gauge::createAt(const GaugeRect& rect)
{
    // The layout comes before writeSize(), so that a size settled by an updateLayout() override is
    // the one stored.
    insertBracket(true, [this, &rect] {
        add(rect);
        updateLayout();
        writeSize();
        notifyChanged();
    });
}

void Gauge::loadExisting()
{
    insertBracket(true, [this] {
        load();
        updateLayout();
        updateAutoName();
        notifyChanged();
    });
}

// Loads like loadExisting() but without announcing it. The extra update level keeps the inner
// bracket from reaching depth 0 (the depth goes 1, 2, 1), which leaves the change pending; it is
// dropped before the last endUpdate().
void Gauge::readExisting()
{
    beginUpdate();
    try {
        loadExisting();
    } catch (...) {
        changePending_ = false;
        endUpdate();
        throw;
    }
    changePending_ = false;
    endUpdate();
}

void Gauge::updateLayout() { }

bool Gauge::isExpanded() const
{
    return false;
}

void Gauge::setExpanded(bool) { }

std::shared_ptr<Gauge> Gauge::findByItem(SetupItem* item)
{
    // A null argument finds nothing, even for a gauge without an item. The gauge has to be owned
    // by a shared_ptr, or shared_from_this() throws.
    if (item_ && item_.get() == item)
        return shared_from_this();
    return nullptr;
}

bool Gauge::supportsDirectColour()
{
    return false;
}

void Gauge::checkSetup(SetupCheckModel&) { }

bool Gauge::refreshOutputReferences()
{
    if (!item_ || !item_->isValid())
        return false;
    return unshareReferencedChains(*item_);
}

// Takes n for this gauge and returns the next free number: 5 is kept here and 6 goes back to the
// caller. The item is not touched until writeDepthOrder().
std::uint16_t Gauge::setDepthOrder(std::uint16_t n)
{
    depthOrder_ = n;
    return static_cast<std::uint16_t>(n + 1);
}

void Gauge::writeDepthOrder()
{
    if (!item_)
        return;
    // An item already in place is left alone, so renumbering a page writes nothing for gauges that
    // did not move.
    if (item_->index() == depthOrder_)
        return;
    if (!item_->setIndex(depthOrder_))
        throw vork::Exception(vork::FormatArgs(vork::translate("Failed to set depth order on \"%0\" to %1"))
                                  .arg(name_)
                                  .argNumber(depthOrder_)
                                  .str());
}

// The writes of a geometry change are one step: the item's events reach the gauge once, after all.
void Gauge::setRect(const GaugeRect& rect)
{
    PropertyChangeMacro macro(*this);
    // The size goes first because the anchor offset depends on the width. With an offset of -20, a
    // rectangle starting at 100 gives x = 120, and topLeft() returns 100 again.
    width.assign(narrow16(rect.width));
    height.assign(narrow16(rect.height));
    recomputeSizeValue();
    const std::int16_t off = anchorOffset(width);
    x.assign(narrow16(rect.x - off));
    y.assign(narrow16(rect.y));
    updateLayout();
    storePosition();
    storeSize();
    parentLayoutChanged();
}

void Gauge::moveBy(GaugePoint offset)
{
    const GaugePoint d = clampDelta(offset);
    x.assign(narrow16(x + d.x));
    y.assign(narrow16(y + d.y));
    storePosition();
}

GaugeSize Gauge::size() const
{
    return { width.value, height.value };
}

// Reads the same cross-reference that resolveParentGroup() follows. No valid item or no group
// gives a default Uuid.
vork::Uuid Gauge::parentGroupUuid()
{
    if (!item_ || !item_->isValid())
        return vork::Uuid();
    SetupItemPtr group = item_->xrefTarget(95);
    return group ? readItemUuid(*group) : vork::Uuid();
}

void Gauge::updateAutoName()
{
    if (nameEditable && !name_.empty())
        return;
    setName(automaticName());
}

void Gauge::setInput(const vork::GuardedPtr<Channel>& channel)
{
    setReference(inputKey, channel);
    updateAutoName();
}

// Does nothing for a gauge of fixed size, or for a single-size gauge whose one size is its width.
// setWidth() mirrors this for the other axis.
void Gauge::setHeight(std::int16_t h)
{
    if (!resizable)
        return;
    PropertyChangeMacro macro(*this);
    if (singleSize) {
        if (!sizeIsHeight)
            return;
        sizeValue.assign(h);
    }
    height.assign(h);
    // storeSize() limits the new height, then storePosition() moves the gauge back onto the
    // display if it grew past the edge: at y = 200 and height 100 on a display 272 high, y becomes
    // 172. The size value is taken last, from the limited height.
    storeSize();
    storePosition();
    recomputeSizeValue();
    notifyChanged();
}

void Gauge::setWidth(std::int16_t w)
{
    if (!resizable)
        return;
    PropertyChangeMacro macro(*this);
    if (singleSize) {
        if (sizeIsHeight)
            return;
        sizeValue.assign(w);
    }
    width.assign(w);
    storeSize();
    storePosition();
    recomputeSizeValue();
    notifyChanged();
}

// Changes the values in memory and reports whether there was a change; writing to the item is left
// to storeSize(). setPosition() and storePosition() divide the work the same way.
bool Gauge::setSize(GaugeSize s)
{
    if (!resizable || s == size())
        return false;
    width.assign(narrow16(s.width));
    height.assign(narrow16(s.height));
    recomputeSizeValue();
    return true;
}

// --- geometry

bool Gauge::setPosition(GaugePoint p)
{
    if (p == position())
        return false;
    x.assign(narrow16(p.x));
    y.assign(narrow16(p.y));
    return true;
}

bool Gauge::setGeometry(const GaugeRect& rect)
{
    // Both calls are made before the results are combined; joined directly with ||, a successful
    // move would skip the resize.
    const bool moved = setPosition(rect.topLeft());
    const bool sized = setSize(rect.size());
    return moved || sized;
}

GaugePoint Gauge::topLeft() const
{
    return { x + anchorOffset(width), y.value };
}

GaugeRect Gauge::boundingRect() const
{
    const GaugePoint p = topLeft();
    const GaugeSize s = size();
    return { p.x, p.y, s.width, s.height };
}

bool Gauge::isInside(const GaugeRect& rect) const
{
    return rect.contains(boundingRect());
}

// Takes and returns an anchor position, not a left edge. With width 30, offset -15 and a display
// 480 wide, x is held within 15..465.
GaugePoint Gauge::clampPosition(GaugePoint p) const
{
    const GaugeSize s = size();
    const GaugeSize display = displaySize();
    // An axis on which the gauge is larger than the display is left as it is, since no position
    // could satisfy both edges.
    if (s.width <= display.width) {
        const std::int32_t off = anchorOffset(narrow16(s.width));
        if (p.x + off < 0)
            p.x = -off;
        if (off + s.width + p.x > display.width)
            p.x = display.width - off - s.width;
    }
    if (s.height <= display.height) {
        if (p.y < 0)
            p.y = 0;
        if (p.y + s.height > display.height)
            p.y = display.height - s.height;
    }
    return p;
}

// The part of a move that fits on the display: from x = 5 with offset 0, a step of -20 comes back
// as -5. moveBy() thus stops at the edge.
GaugePoint Gauge::clampDelta(GaugePoint d) const
{
    const GaugePoint p = clampPosition({ x + d.x, y + d.y });
    return { p.x - x, p.y - y };
}

// Limits the position, then writes it if it differs from the item. The parent group is laid out
// again even when nothing was written, because the values in memory may have changed.
void Gauge::storePosition()
{
    const GaugePoint p = clampPosition(position());
    x.assign(narrow16(p.x));
    y.assign(narrow16(p.y));
    writePositionIfChanged();
    parentLayoutChanged();
}

void Gauge::storeSize()
{
    const GaugeSize display = displaySize();
    GaugeSize s = size();
    // Each side is kept between 1 and the display size, so 0 or a negative size is stored as 1.
    s.width = std::min(std::max(s.width, 1), display.width);
    s.height = std::min(std::max(s.height, 1), display.height);
    width.assign(narrow16(s.width));
    height.assign(narrow16(s.height));
    writeSizeIfChanged();
    parentLayoutChanged();
}

bool Gauge::writePositionIfChanged()
{
    if (!item_ || !item_->isValid())
        return false;
    // Coordinates are stored unsigned and cast back: -5 is kept as 65531 and reads as -5 again. A
    // missing value counts as 0, so a gauge at 0 without a stored position writes nothing.
    const auto storedX = static_cast<std::int16_t>(item_->getValueT<std::uint16_t>(VID_POSX, 0));
    const auto storedY = static_cast<std::int16_t>(item_->getValueT<std::uint16_t>(VID_POSY, 0));
    if (storedX == x.value && storedY == y.value)
        return false;
    {
        // The inner block ends the undo step before notifyChanged(), so the change is announced
        // after the writes are complete.
        PropertyChangeMacro macro(*this);
        if (storedX != x.value)
            item_->insertValueT<std::uint16_t>(VID_POSX, static_cast<std::uint16_t>(x.value));
        if (storedY != y.value)
            item_->insertValueT<std::uint16_t>(VID_POSY, static_cast<std::uint16_t>(y.value));
    }
    notifyChanged();
    return true;
}

bool Gauge::writeSizeIfChanged()
{
    if (!item_ || !item_->isValid() || !sizeStored)
        return false;
    if (storedSize() == size())
        return false;
    {
        PropertyChangeMacro macro(*this);
        writeSize();
    }
    notifyChanged();
    return true;
}

// A single-size gauge stores one number, its height or width as sizeIsHeight says; others store
// both sides. No change is announced here, which is up to the caller.
void Gauge::writeSize()
{
    if (!sizeStored || !item_ || !item_->isValid())
        return;
    if (singleSize) {
        recomputeSizeValue();
        item_->insertValueT<std::uint16_t>(VID_SIZE, static_cast<std::uint16_t>(sizeValue.value));
        return;
    }
    item_->insertValueT<std::uint16_t>(VID_SIZEX, static_cast<std::uint16_t>(width.value));
    item_->insertValueT<std::uint16_t>(VID_SIZEY, static_cast<std::uint16_t>(height.value));
}

GaugeSize Gauge::storedSize()
{
    if (!item_)
        return {};
    // Returning the current size makes the comparison in writeSizeIfChanged() come out equal for a
    // gauge that keeps no size in its item.
    if (!sizeStored)
        return size();
    const GaugeSize defaults = defaultSize();
    if (singleSize) {
        const auto v = static_cast<std::int16_t>(
            item_->getValueT<std::uint16_t>(VID_SIZE, static_cast<std::uint16_t>(defaults.width)));
        // The axis that is not stored is filled from memory, so a comparison with size() depends
        // on the stored axis alone.
        return sizeIsHeight ? GaugeSize { width.value, v } : GaugeSize { v, height.value };
    }
    const auto w = static_cast<std::int16_t>(
        item_->getValueT<std::uint16_t>(VID_SIZEX, static_cast<std::uint16_t>(defaults.width)));
    const auto h = static_cast<std::int16_t>(
        item_->getValueT<std::uint16_t>(VID_SIZEY, static_cast<std::uint16_t>(defaults.height)));
    return { w, h };
}

void Gauge::recomputeSizeValue()
{
    sizeValue.assign(sizeIsHeight ? height.value : width.value);
}

// --- common values

void Gauge::loadName()
{
    if (item_)
        name_ = item_->getString(VID_NAME);
}

// The two flags tell whether x and y were present in the item, which lets a caller tell a stored
// default from a missing value.
std::pair<bool, bool> Gauge::loadPosition()
{
    if (!item_)
        return { false, false };
    bool foundX = false;
    bool foundY = false;
    const auto px = item_->getValueT<std::uint16_t>(VID_POSX, static_cast<std::uint16_t>(x.defaultValue), &foundX);
    const auto py = item_->getValueT<std::uint16_t>(VID_POSY, static_cast<std::uint16_t>(y.defaultValue), &foundY);
    x.assign(static_cast<std::int16_t>(px));
    y.assign(static_cast<std::int16_t>(py));
    return { foundX, foundY };
}

void Gauge::loadSize()
{
    if (sizeStored) {
        const GaugeSize s = storedSize();
        width.assign(narrow16(s.width));
        height.assign(narrow16(s.height));
    }
    recomputeSizeValue();
}

void Gauge::loadCommon()
{
    loadName();
    loadPosition();
    loadSize();
}

void Gauge::writeCommon()
{
    if (!item_)
        return;
    item_->insertValueT<std::uint16_t>(VID_GAUGE, typeCode_);
    updateAutoName();
    // Written even when updateAutoName() changed nothing: a name given by assignUniqueName() is so
    // far held in name_ alone.
    item_->insertUtf16(VID_NAME, name_);
}

void Gauge::writeUInt16(std::uint16_t vid, std::uint16_t value)
{
    if (!item_)
        return;
    {
        PropertyChangeMacro macro(*this);
        item_->insertValueT<std::uint16_t>(vid, value);
    }
    notifyChanged();
}

void Gauge::writeUInt32(std::uint16_t vid, std::uint32_t value)
{
    if (!item_)
        return;
    {
        PropertyChangeMacro macro(*this);
        item_->insertValueT<std::uint32_t>(vid, value);
    }
    notifyChanged();
}

void Gauge::setColour(std::uint16_t vid, GaugeColour& field, const GaugeColour& colour)
{
    // An equal colour ends here, so setting the same value again adds no undo step and no
    // notification.
    if (field == colour)
        return;
    field = colour;
    writeUInt32(vid, ValueInterface::packColour(colour));
}

// Without an item the fallback is returned fully opaque, whatever its own alpha.
GaugeColour Gauge::readColour(std::uint16_t vid, const GaugeColour& fallback)
{
    if (!item_)
        return { fallback.red, fallback.green, fallback.blue, 255 };
    return item_->getColour(vid, fallback);
}

void Gauge::setVarText(vork::String& field, const vork::String& text)
{
    if (field == text)
        return;
    field = text;
    if (!item_)
        return;
    {
        PropertyChangeMacro macro(*this);
        item_->insertUtf16(VID_VARSTR, text);
    }
    notifyChanged();
}

void Gauge::setFont(GaugeFont& field, const GaugeFont& font)
{
    // An empty font is ignored, not stored as a reset. Without an item the new font is still kept
    // in the field.
    if (font.isEmpty() || font == field)
        return;
    field = font;
    if (!item_)
        return;
    {
        PropertyChangeMacro macro(*this);
        item_->setFont(FontChoice { font.face, font.pointSize, font.style });
    }
    notifyChanged();
}

// --- names

vork::String Gauge::classDisplayName() const
{
    const vork::String label = PropInfo::find(classKey())->label;
    return label.empty() ? vork::translate("Gauge") : label;
}

vork::String Gauge::classDescription() const
{
    return PropInfo::find(classKey())->description;
}

// Prefers the class label with the input, as in "Bar: RPM". Without an input it keeps the name
// stored in the item, and falls back to the bare class label when there is none.
vork::String Gauge::automaticName()
{
    const vork::String input = inputName();
    const vork::String cls = classDisplayName();
    if (!input.empty())
        return cls + ": " + input;
    vork::String stored;
    if (item_ && item_->isValid())
        stored = item_->getString(VID_NAME);
    return stored.empty() ? cls : stored;
}

void Gauge::setName(const vork::String& text)
{
    if (!item_)
        return;
    vork::String name = text;
    // Clearing the name asks for the automatic one; the exception is left for the case where that
    // is empty too.
    if (name.empty())
        name = automaticName();
    if (name.empty())
        throw PropertyError(vork::translate("Name may not be empty."));
    // updateAutoName() comes through here on every reference event, so an unchanged name must not
    // cause another write.
    if (name == name_)
        return;
    const vork::String old = name_;
    name_ = name;
    if (nameEditable) {
        item_->insertUtf16(VID_NAME, name);
    } else {
        SetupUndoScope scope(setup(), vork::String());
        item_->insertUtf16(VID_NAME, name);
    }
    // The model keeps the names in use that containsName() searches, so it needs the old name as
    // well as the new one.
    model_->replaceName(old, name);
    notifyChanged();
    properties_.refresh();
}

// Tries the base, then numbers from 1: with "Bar" and "Bar1" taken the result is "Bar2". The name
// is registered at once, so the next gauge cannot get it; the item is not written.
void Gauge::assignUniqueName(const vork::String& base)
{
    vork::String candidate = base;
    for (int n = 1; model_->containsName(candidate); ++n)
        candidate = base + vork::String::number(n);
    name_ = candidate;
    model_->registerName(candidate);
}

// --- references

vork::GuardedPtr<Channel> Gauge::resolveReference(std::uint16_t key) const
{
    return reference(key).resolve();
}

void Gauge::setReference(std::uint16_t key, const vork::GuardedPtr<Channel>& channel)
{
    if (!item_)
        return;
    // Both sides are reduced to the channel that would be stored, so two forms of the same channel
    // compare equal and cause no write.
    const vork::GuardedPtr<Channel> wanted = ChannelReference::storedChannel(channel);
    const vork::GuardedPtr<Channel> current = ChannelReference::storedChannel(resolveReference(key));
    if (wanted.get() == current.get())
        return;
    {
        PropertyChangeMacro macro(*this);
        reference(key).repoint(wanted);
    }
    notifyChanged();
}

void Gauge::setInputFilter(const PreModifierChain& chain)
{
    if (!item_)
        return;
    {
        PropertyChangeMacro macro(*this);
        // The chain names the reference it belongs to, so one setter serves the input and the
        // other references alike.
        reference(chain.key()).copyChainFrom(chain);
    }
    load();
}

void Gauge::refreshInputBinding()
{
    if (!item_ || isItemDeleted())
        return;
    // The name is renewed after the reload, since an automatic name is built from the input just
    // read.
    reload();
    updateAutoName();
}

vork::String Gauge::inputChannelName() const
{
    const vork::GuardedPtr<Channel> channel = resolveInput();
    return channel ? channel->getDisplayName() : vork::String();
}

// --- setup checks

void Gauge::checkInput(SetupCheckModel& model)
{
    if (!resolveInput())
        addCheckWarning(model, vork::translate("Missing input"));
}

namespace {

// Puts the place before the message: page, gauge, then text, as in "Page 1: Bar: Missing input".
vork::String checkText(Gauge& gauge, const vork::String& text)
{
    ScreenPage& page = gauge.page();
    const vork::String pageName = Screen::displayName(gauge.setup(), page.item().get(), page.number());
    return pageName + ": " + gauge.name() + ": " + text;
}

} // namespace

void Gauge::addCheckWarning(SetupCheckModel& model, const vork::String& text)
{
    model.addWarning(checkText(*this, text), item_, false);
}

void Gauge::addCheckError(SetupCheckModel& model, const vork::String& text)
{
    model.addError(checkText(*this, text), item_, false);
}

// --- updates

void Gauge::beginUpdate()
{
    ++updateDepth_;
}

// Updates nest, and only the outermost end announces the change, once for however many were
// collected. An end without a begin throws.
void Gauge::endUpdate()
{
    if (updateDepth_ == 0)
        throw std::logic_error("Gauge::endUpdate() mismatch");
    if (--updateDepth_ == 0 && changePending_) {
        // Cleared before the call, so that an update begun and ended by a listener does not
        // announce the same change again.
        changePending_ = false;
        notifyChanged();
    }
}

void Gauge::notifyChanged()
{
    if (updateDepth_ > 0) {
        changePending_ = true;
        return;
    }
    model_->gaugeChanged(this);
}

void Gauge::structureChanged()
{
    if (isItemDeleted())
        return;
    // Marked before anything is announced, so the model already knows that the properties changed
    // when notifyChanged() reaches it.
    model_->markGaugeChanged(this, GaugeModel::ChangedProperties);
    updateLayout();
    parentLayoutChanged();
    notifyChanged();
}

void Gauge::parentLayoutChanged()
{
    if (GaugeGroup* parent = parent_.get())
        parent->updateLayout();
}

// --- tree

bool Gauge::isItemDeleted() const
{
    return item_ && !item_->isValid();
}

// Walks up through the parents, starting above this gauge, so a gauge is not its own descendant.
bool Gauge::isDescendantOf(const Gauge& group) const
{
    for (const Gauge* p = parent_.get(); p; p = p->parent_.get())
        if (p == &group)
            return true;
    return false;
}

void Gauge::resolveParentGroup()
{
    if (isItemDeleted() || !item_)
        return;
    SetupItemPtr target = item_->xrefTarget(95);
    // Nothing to do when the parent already matches. A parent without an item matches a missing
    // target, as both pointers are null, so a gauge there is not regrouped again and again.
    if (GaugeGroup* parent = parent_.get())
        if (parent->item_.get() == target.get())
            return;
    model_->regroupGauge(shared_from_this(), target.get());
}

GaugeModelPrivate* Gauge::modelNode()
{
    // Made on first request and owned by the gauge.
    if (!modelNode_)
        modelNode_.reset(new GaugeModelPrivate(this));
    return modelNode_.get();
}

bool Gauge::isSelected() const
{
    return model_->isSelected(this);
}

// Two ways to fail: a gauge without an item gives null, while an index with no such group throws.
SetupItemPtr Gauge::openGroup(int index)
{
    if (!item_)
        return nullptr;
    SetupItemPtr group = item_->childAt(TID_GROUP, index);
    if (!group)
        throw vork::Exception(vork::String("Gauge::openGroup: invalid group index"));
    return group;
}

// The order among siblings belongs to the parent group, so this and the other move calls pass the
// request on. Without a parent they return false.
bool Gauge::moveUp()
{
    GaugeGroup* p = parent_.get();
    return p && p->moveUp(this);
}

bool Gauge::moveDown()
{
    GaugeGroup* p = parent_.get();
    return p && p->moveDown(this);
}

bool Gauge::moveToFront()
{
    GaugeGroup* p = parent_.get();
    return p && p->moveToFront(this);
}

bool Gauge::moveToBack()
{
    GaugeGroup* p = parent_.get();
    return p && p->moveToBack(this);
}

bool Gauge::canMoveUp() const
{
    const GaugeGroup* p = parent_.get();
    return p && p->canMoveUp(this);
}

bool Gauge::canMoveDown() const
{
    const GaugeGroup* p = parent_.get();
    return p && p->canMoveDown(this);
}

// --- properties

void Gauge::addNameProperty(MultiProperties& properties)
{
    using Text = GaugePropertyT<vork::String>;
    // A name that cannot be edited gets the read-only kind together with an empty setter; the two
    // must change together.
    properties.add(std::make_shared<Text>(info("gauge/name"),
        nameEditable ? GaugePropertyKind::Text : GaugePropertyKind::ReadOnlyText, properties.setup(), this,
        [this] { return name_; },
        nameEditable ? Text::Setter([this](const vork::String& v) { setName(v); }) : Text::Setter()));
}

void Gauge::addPositionProperties(MultiProperties& properties)
{
    using Int = GaugePropertyT<std::int16_t>;
    // Shows and sets the anchor x, which differs from topLeft() when there is an offset. Input is
    // limited by storePosition(): 900 for a gauge 30 wide with offset 0 on a display 480 wide ends
    // as 450.
    properties.add(std::make_shared<Int>(info("gauge/left"), GaugePropertyKind::Int16, properties.setup(), this,
        [this] { return x.value; },
        [this](const std::int16_t& v) {
            x.assign(v);
            storePosition();
        }));
    properties.add(std::make_shared<Int>(info("gauge/top"), GaugePropertyKind::Int16, properties.setup(), this,
        [this] { return y.value; },
        [this](const std::int16_t& v) {
            y.assign(v);
            storePosition();
        }));
}

void Gauge::addWidthProperty(MultiProperties& properties)
{
    using Int = GaugePropertyT<std::int16_t>;
    properties.add(std::make_shared<Int>(info("gauge/width"), GaugePropertyKind::Int16, properties.setup(), this,
        [this] { return narrow16(size().width); }, [this](const std::int16_t& v) { setWidth(v); }));
}

void Gauge::addHeightProperty(MultiProperties& properties)
{
    using Int = GaugePropertyT<std::int16_t>;
    properties.add(std::make_shared<Int>(info("gauge/height"), GaugePropertyKind::Int16, properties.setup(),
        this, [this] { return narrow16(size().height); }, [this](const std::int16_t& v) { setHeight(v); }));
}

void Gauge::addSizeProperties(MultiProperties& properties)
{
    addWidthProperty(properties);
    addHeightProperty(properties);
}

void Gauge::addInputFilterProperty(MultiProperties& properties)
{
    addReferenceFilterProperty(properties, inputKey, info("gauge/inputFilter"));
}

void Gauge::addReferenceFilterProperty(MultiProperties& properties, std::uint16_t key, std::shared_ptr<PropInfo> propInfo)
{
    using Filter = GaugePropertyT<PreModifierChain>;
    properties.add(std::make_shared<Filter>(std::move(propInfo), GaugePropertyKind::InputFilter,
        properties.setup(), this, [this, key] { return PreModifierChain(item_, key); },
        [this](const PreModifierChain& chain) { setInputFilter(chain); }));
}

void Gauge::rebuildProperties()
{
    // announced once it is whole: a form that rebuilds the list when it finds it empty would
    // otherwise build it inside the clear, and this build would add every property a second time
    Properties::ContentBatch batch(properties_);
    properties_.clear();
    // After a deletion the list stays empty, as its properties would read an item that is gone.
    if (!isItemDeleted())
        buildProperties(properties_);
}

void Gauge::refreshPropertiesIfShown()
{
    // An empty list has not been built yet, so there is nothing to refresh and the build is left
    // until someone asks for it.
    if (!properties_.empty())
        rebuildProperties();
}

// --- node events

void Gauge::onNodeEvent(const SetupNodeEvent& event)
{
    // Once the item is invalid the gauge stops listening and reads nothing more from it.
    if (isItemDeleted()) {
        unlisten();
        return;
    }
    // The removal of the gauge's own item can be reported while the item still counts as valid; a
    // reload would then read an item on its way out. The removal of a node below it still leads to
    // a reload.
    const bool ownRemoval = (event.flags & NodeItem) && (event.flags & NodeRemoved)
        && event.node.get() == static_cast<SetupNode*>(item_.get());
    // A reference can carry the group or the input, so both the parent and the automatic name are
    // worked out again.
    if (event.tid() == TID_REFERENCE) {
        resolveParentGroup();
        updateAutoName();
    }
    if (!ownRemoval)
        reload();
}
