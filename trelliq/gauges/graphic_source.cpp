// The null, file and selector graphic sources.
#include "trelliq/gauges/graphic_source.h"

#include <cmath>
#include <mutex>

#include "setupvocab/vocabulary.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/files/paths.h"

namespace {

// Supplies the picture a gauge shows, from one file element or from a selector that maps a channel
// value to one of several entries. A gauge item records its choice under one of two reference
// keys; storeReference writes them and graphicSourceOfItem reads them back. A selector resolves in
// steps: value to entry index, index to reference key, key to picture element, and the element's
// file name to a source in the setup's graphic model. Pictures are handed out as guarded pointers,
// so callers must test them before use.
constexpr std::uint16_t kPictureKey = 69;
constexpr std::uint16_t kSelectorKey = 1;
constexpr std::uint16_t kSensorKey = 65;

void clearReference(SetupItem& item, std::uint16_t key)
{
    if (item.hasReference(key))
        item.removeReference(key);
}

/// Truncated toward zero to 64 bits, compared in the low 32 bits; NaN and values out of range
/// compare as 0.
std::uint32_t selectorKey(double value)
{
    // The bound lies just below 2 to the power of 63, so the cast that follows is defined for
    // every value that gets there.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    // 2.9 becomes 2, -1.7 becomes 0xFFFFFFFF, and 4294967297.0 wraps to 1.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

} // namespace

// Index 0 gives 69, index 1 gives 1000 and index 3 gives 1002. A selector item thus keeps entry 0
// under the same key a gauge uses for its single picture, and -1 from a failed search also lands
// on entry 0.
std::uint16_t graphicReferenceKey(int index)
{
    return index <= 0 ? kPictureKey : static_cast<std::uint16_t>(index + 999);
}

GraphicSource::~GraphicSource() = default;

// --- nothing

void GraphicSourceNull::storeReference(const SetupItemPtr& item)
{
    if (!item)
        return;
    clearReference(*item, kPictureKey);
    clearReference(*item, kSelectorKey);
}

vork::GuardedPtr<GraphicSource> nullGraphicSource()
{
    static GraphicSourceNull* source = new GraphicSourceNull; // lives until exit
    return vork::GuardedPtr<GraphicSource>(source);
}

// --- one picture

GraphicSourceFile::GraphicSourceFile(std::unique_ptr<Graphic> graphic)
    : item_(graphic ? graphic->item() : SetupItemPtr())
    , path_(graphic && graphic->item() ? graphic->item()->getString(VID_FILE_NAME) : vork::String())
    , graphic_(std::move(graphic))
{
}

GraphicSourceFile::~GraphicSourceFile() = default;

vork::String GraphicSourceFile::name() const
{
    return vork::fileNameOf(path_);
}

// The selector key is cleared so that the item holds one choice. Once the picture has been
// released, key 69 is left as it was.
void GraphicSourceFile::storeReference(const SetupItemPtr& item)
{
    if (!item)
        return;
    clearReference(*item, kSelectorKey);
    refresh();
    if (graphic_ && graphic_->item())
        item->createReference(kPictureKey, VID_FILE_NAME, graphic_->item().get());
}

vork::GuardedPtr<Graphic> GraphicSourceFile::graphicAt(int)
{
    refresh();
    return vork::GuardedPtr<Graphic>(graphic_.get());
}

// Only the picture goes. The element and path stay, so name, fullName and setupItem still answer,
// while graphicAt gives an empty pointer and text an empty string.
void GraphicSourceFile::release()
{
    graphic_.reset();
}

void GraphicSourceFile::refresh()
{
    // When the element is no longer valid, the last path read is kept.
    if (item_ && item_->isValid())
        path_ = item_->getString(VID_FILE_NAME);
}

vork::String GraphicSourceFile::text(int kind) const
{
    if (!graphic_)
        return vork::String();
    switch (kind) {
    case 17:
        return graphic_->fileRef().path;
    case 5:
        return graphic_->fileRef().fileName;
    case 6:
        return graphic_->fileRef().displayPath;
    default:
        return vork::String();
    }
}

// --- selector

GraphicSourceInput::GraphicSourceInput(SetupItemPtr selector)
    : item_(std::move(selector))
{
}

vork::String GraphicSourceInput::name() const
{
    return item_ ? item_->getString(VID_NAME) : vork::String();
}

void GraphicSourceInput::storeReference(const SetupItemPtr& item)
{
    if (!item)
        return;
    // Key 69 has to go first of all, because graphicSourceOfItem looks at it before key 1 and
    // would go on finding the old picture.
    clearReference(*item, kPictureKey);
    if (item_ && item_->isValid())
        item->createReference(kSelectorKey, VID_NAME, item_.get());
    else
        clearReference(*item, kSelectorKey);
}

SetupItemPtr GraphicSourceInput::sensorItem() const
{
    if (!item_ || !item_->isValid())
        return nullptr;
    return item_->getReference(kSensorKey);
}

// For callers that want to change the sensor without affecting other channels. When the selector
// has no setup channel, or that channel no sensor, the plain reference is returned, which may be
// null.
SetupItemPtr GraphicSourceInput::ownSensorItem()
{
    if (!item_ || !item_->isValid())
        return nullptr;
    vork::GuardedPtr<Channel> channel = item_->setup().channelForItem(item_.get());
    SetupChannel* setupChannel = channel ? channel->asSetupChannel() : nullptr;
    if (!setupChannel || !setupChannel->getSensor())
        return sensorItem();
    return setupChannel->unshareSensor();
}

int GraphicSourceInput::graphicCount() const
{
    SetupItemPtr sensor = sensorItem();
    return sensor ? sensor->childCount(TID_GROUP) : 0;
}

double GraphicSourceInput::channelValueAt(int index) const
{
    SetupItemPtr sensor = sensorItem();
    SetupItemPtr entry = sensor ? sensor->childAt(TID_GROUP, index) : SetupItemPtr();
    return entry ? entry->getValueT<double>(VID_DOUBLE, 0.0) : 0.0;
}

int GraphicSourceInput::indexForValue(double value) const
{
    SetupItemPtr sensor = sensorItem();
    if (!sensor)
        return -1;
    const std::uint32_t wanted = selectorKey(value);
    for (int i = 0, n = sensor->childCount(TID_GROUP); i < n; ++i) {
        SetupItemPtr entry = sensor->childAt(TID_GROUP, i);
        // An entry without a stored value is passed over; otherwise its default of 0.0 would match
        // channel value 0. With entries 0, 0 and 1, value 0 gives index 0 and 1.9 gives index 2.
        if (entry && entry->hasValue(VID_DOUBLE) && selectorKey(entry->getValueT<double>(VID_DOUBLE, 0.0)) == wanted)
            return i;
    }
    return -1;
}

// The reference leads only to the picture element; the picture itself comes from the graphic model
// by file name. Any missing link on the way gives an empty pointer.
vork::GuardedPtr<Graphic> GraphicSourceInput::graphicAt(int index)
{
    if (!item_ || !item_->isValid())
        return {};
    SetupItemPtr target = item_->getReference(graphicReferenceKey(index));
    if (!target)
        return {};
    const vork::String fileName = target->getString(VID_FILE_NAME);
    if (fileName.empty())
        return {};
    vork::GuardedPtr<GraphicSource> source = item_->setup().graphicModel().findByName(fileName);
    return source ? source->graphicAt(0) : vork::GuardedPtr<Graphic>();
}

// An empty result is not remembered, so it is looked up again on the next call. Changing entries
// or their pictures does not reset the cache: the remembered picture stays for the same value
// until refresh or release is called or the picture ends.
vork::GuardedPtr<Graphic> GraphicSourceInput::graphicForValue(double value)
{
    // NaN never equals the value kept, so it is looked up every time
    if (!cached_ || !(value == cachedValue_)) {
        cached_ = sensorItem() ? graphicAt(indexForValue(value)) : vork::GuardedPtr<Graphic>();
        cachedValue_ = value;
    }
    return cached_;
}

void GraphicSourceInput::release()
{
    cached_.reset();
    cachedValue_ = 0.0;
}

void GraphicSourceInput::refresh()
{
    // The kept value may stay, because an empty cached_ alone forces a new lookup.
    cached_.reset();
}

void GraphicSourceInput::setGraphicAt(int index, const vork::GuardedPtr<Graphic>& graphic)
{
    if (!item_ || !item_->isValid())
        return;
    if (graphic && graphic->item())
        item_->createReference(graphicReferenceKey(index), VID_FILE_NAME, graphic->item().get());
    else
        clearReference(*item_, graphicReferenceKey(index));
}

void GraphicSourceInput::appendEntry()
{
    SetupItemPtr sensor = sensorItem();
    if (!sensor)
        return;
    const int count = graphicCount();
    // Starting from an empty sensor the entries get 0, 0, 1, 2 and so on. With two entries, the
    // last one's 0 gives the third the value 1.
    const double value = count <= 1 ? 0.0 : channelValueAt(count - 1) + 1.0;
    SetupItemPtr entry = sensor->insertChild(TID_GROUP, -1);
    if (!entry)
        return;
    entry->insertValueT<double>(VID_DOUBLE, value);
    entry->insertValueT<double>(VID_DURATION, 0.0);
    entry->insertValueT<double>(VID_ON_TIME, 0.0);
    entry->insertValueT<double>(VID_OFF_TIME, 0.0);
}

void GraphicSourceInput::removeLastEntry()
{
    SetupItemPtr sensor = sensorItem();
    const int count = graphicCount();
    if (!sensor || count <= 2)
        return;
    sensor->removeChild(TID_GROUP, count - 1);
    // At least three entries existed, so the index is 2 or more and its key is always index + 999,
    // never 69. Removing index 2 clears key 1001.
    clearReference(*item_, static_cast<std::uint16_t>(count - 1 + 999));
}

// Works one entry at a time from the end, so the entries that remain keep their values and
// pictures.
void GraphicSourceInput::setGraphicCount(int n)
{
    if (n < 2 || n == graphicCount())
        return;
    while (n < graphicCount()) {
        const int before = graphicCount();
        removeLastEntry();
        // A step that changed nothing, for example because a child could not be removed, would
        // otherwise repeat forever.
        if (graphicCount() == before)
            return;
    }
    while (graphicCount() < n) {
        const int before = graphicCount();
        appendEntry();
        // The same guard for growing: without a sensor item appendEntry returns at once and the
        // count stays 0.
        if (graphicCount() == before)
            return;
    }
}

std::pair<int, int> GraphicSourceInput::requiredSize()
{
    for (int i = 0, n = graphicCount(); i < n; ++i)
        if (vork::GuardedPtr<Graphic> graphic = graphicAt(i))
            return { graphic->width(), graphic->height() };
    return { 0, 0 };
}

bool GraphicSourceInput::noOtherGraphic(int index)
{
    if (!graphicAt(index))
        return false;
    for (int i = 0, n = graphicCount(); i < n; ++i)
        if (i != index && graphicAt(i))
            return false;
    return true;
}

// --- free functions

vork::GuardedPtr<GraphicSource> graphicSourceOfItem(const SetupItemPtr& item)
{
    if (!item)
        return nullGraphicSource();
    // The picture key is tested first and wins if an item holds both.
    if (SetupItemPtr picture = item->getReference(kPictureKey))
        return item->setup().graphicModel().fileSource(picture);
    if (SetupItemPtr selector = item->getReference(kSelectorKey))
        return item->setup().graphicInputModel().sourceForItem(selector);
    return nullGraphicSource();
}

wxImage sourceBitmap(GraphicSource& source, int width, int height)
{
    // For a selector this is entry 0, not the picture of the current channel value.
    vork::GuardedPtr<Graphic> graphic = source.graphicAt(0);
    return graphic ? graphic->thumbnail(width, height) : wxImage();
}
