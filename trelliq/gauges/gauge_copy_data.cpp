// Gauge copy data: the copy session, grouping, new identities, the bytes and the paste.
#include "trelliq/gauges/gauge_copy_data.h"

#include <cstring>

#include "trelliq/gauges/app_log.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/sys/uuid.h"

namespace {

// Copied gauges travel through a private store session: one copy-data item holds a group for each
// outermost grouping scope, and each group holds copies of setup items. Copying opens a scope,
// adds items and closes it, after which the session can be saved as bytes. Pasting starts from
// loaded bytes and hands the copied gauges to the owning model. The session's current item is
// shared state: the grouping, renewing and paste steps first move it to the copy-data item, and
// the helpers they call rely on that.
vork::String lastError(const Calbrin5::Session& session)
{
    const char* text = session.handle() ? CBX_lastErrorString(session.handle()) : nullptr;
    return vork::String::fromUtf8(text ? text : "", text ? std::strlen(text) : 0);
}

// The buffer holds 32 hexadecimal digits and the terminating zero.
std::string newUuidText()
{
    char hex[33];
    vork::uuidToHex(vork::Uuid(true).data(), hex);
    return std::string(hex);
}

} // namespace

void UuidRemap::renew(ValueInterface& item)
{
    std::string old;
    if (!item.hasValue(VID_UUID_STR))
        return;
    item.getString(VID_UUID_STR, old);
    // Indexing the map creates an empty text for an old UUID not met before, so empty means "no
    // replacement yet". When a gauge and a later reference both hold the same old text, the first
    // call makes the new text and the second finds it, which keeps the two linked.
    std::string& mapped = map_[old];
    if (mapped.empty())
        mapped = newUuidText();
    item.insertUtf8(VID_UUID_STR, mapped.c_str());
}

GaugeCopyData::GaugeCopyData(GaugeModel& owner)
    : owner_(&owner)
{
    session_.setCurrentItem(session_.root());
    if (!session_.appendChild(TID_COPY_DATA)) {
        // The error text is read before the session closes, because lastError asks the store
        // through the session's handle.
        const vork::String text = vork::translate("Could not add TID_COPY_DATA: ") + lastError(session_);
        session_.close();
        throw vork::Exception(text);
    }
}

GaugeCopyData::~GaugeCopyData() = default;

// Moves the current item as a side effect: to the copy-data item on success, to the root
// otherwise. Callers use session_.currentItem() right after it.
bool GaugeCopyData::findCopyDataRoot()
{
    StoreItem* root = session_.root();
    session_.setCurrentItem(root);
    if (!root)
        return false;
    StoreItem* copy = CBX_getItem(root, TID_COPY_DATA, 0);
    if (!copy)
        return false;
    session_.setCurrentItem(copy);
    return true;
}

void GaugeCopyData::beginGroup()
{
    if (depth_++ > 0)
        return;
    // Going back to the copy-data item puts the new group directly below it, wherever the previous
    // group left the current item.
    if (!findCopyDataRoot()) {
        // A failed begin takes its depth back, so the caller owes no endGroup for it.
        --depth_;
        throw vork::InternalException("GaugeCopyData::beginGroup called for item without a TID_COPY_DATA root");
    }
    if (!session_.appendChild(TID_GROUP)) {
        --depth_;
        throw vork::Exception(vork::translate("Could not add group: ") + lastError(session_));
    }
    // Minus one marks the group as still empty; the first item added sets the starting index.
    nextIndex_ = -1;
}

void GaugeCopyData::endGroup()
{
    if (depth_ == 0)
        throw vork::InternalException(
            "GaugeCopyData::endGroup called more times than GaugeCopyData::beginGroup");
    --depth_;
}

void GaugeCopyData::addCurrentItem(SetupItem& item)
{
    if (depth_ == 0)
        throw vork::InternalException("GaugeCopyData::addCurrentItem called without a grouping scope");
    const std::int32_t index = item.index();
    // The group stores just its first item's index, and the rest must follow without a gap. Items
    // 4, 5, 6 store 4 and then match 5 and 6; with 4, 5, 7 the last one meets an expected 6 and
    // throws before it is copied.
    if (nextIndex_ < 0) {
        nextIndex_ = index;
        session_.insertValueT<std::int32_t>(VID_INDEX_32, index);
    } else {
        ++nextIndex_;
        if (index != nextIndex_)
            throw vork::InternalException(
                "GaugeCopyData::addCurrentItem unexpected index value due to non-consecutive items");
    }
    item.copyTo(session_.currentItem());
}

void GaugeCopyData::regenerateCalbrinUuids()
{
    if (!findCopyDataRoot())
        throw vork::InternalException(
            "GaugeCopyData::regenerateCalbrinUuids called for item without a TID_COPY_DATA root");
    // One map serves the whole session, so a reference in one group still matches a gauge renewed
    // in another.
    UuidRemap remap;
    std::vector<StoreItem*> groups;
    StoreItem* copy = session_.currentItem();
    // Pushed last to first, so that popping from the back visits the groups in their stored order.
    for (std::uint32_t g = CBX_getItemCount(copy, TID_GROUP); g > 0; --g)
        groups.push_back(CBX_getItem(copy, TID_GROUP, g - 1));
    while (!groups.empty()) {
        StoreItem* group = groups.back();
        groups.pop_back();
        for (std::uint32_t i = 0, n = CBX_getItemCount(group, TID_GAUGE); i < n; ++i) {
            StoreItem* gauge = CBX_getItem(group, TID_GAUGE, i);
            SetupItemAdaptor values(gauge);
            remap.renew(values);
            if (StoreItem* xref = CBX_getItem(gauge, TID_XREF, 0)) {
                for (std::uint32_t r = 0, m = CBX_getItemCount(xref, TID_REFERENCE); r < m; ++r) {
                    SetupItemAdaptor entry(CBX_getItem(xref, TID_REFERENCE, r));
                    // References with another VID_RID, or with none (read as 0), keep their UUID.
                    if (entry.getValueT<std::uint16_t>(VID_RID, 0) == 95)
                        remap.renew(entry);
                }
            }
        }
        // Nested groups go on the same stack, so gauges at every depth are reached without
        // recursion.
        for (std::uint32_t g = CBX_getItemCount(group, TID_GROUP); g > 0; --g)
            groups.push_back(CBX_getItem(group, TID_GROUP, g - 1));
    }
}

std::vector<std::uint8_t> GaugeCopyData::saveBytes()
{
    std::vector<std::uint8_t> bytes;
    const StoreOpenParams sizeQuery = Calbrin5::sizeParams();
    const std::uint64_t size = CBX_saveSize(session_.handle(), &sizeQuery);
    // A size of zero gives an empty result, not an exception.
    if (size == 0)
        return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    if (!session_.save(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok())
        throw vork::Exception(vork::translate("Calbrin Error: ") + lastError(session_));
    return bytes;
}

bool GaugeCopyData::loadBytes(const void* bytes, std::size_t size)
{
    std::vector<std::uint8_t> block(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
    if (!session_.open(Calbrin5::memoryParams(block.data(), block.size())).ok()) {
        logError(vork::translate("Calbrin could not deserialize data object"));
        return false;
    }
    if (!findCopyDataRoot()) {
        logError(vork::translate("Calbrin data does not appear to be valid copy data"));
        return false;
    }
    // Scopes counted before the load don't belong to the new contents, so grouping starts afresh.
    depth_ = 0;
    nextIndex_ = -1;
    return true;
}

void GaugeCopyData::collectPasteSelection(vork::ModelSelection& selection)
{
    StoreItem* copy = session_.currentItem();
    for (std::uint32_t g = 0, groups = CBX_getItemCount(copy, TID_GROUP); g < groups; ++g) {
        StoreItem* group = CBX_getItem(copy, TID_GROUP, g);
        bool first = true;
        for (std::uint32_t i = 0, n = CBX_getItemCount(group, TID_GAUGE); i < n; ++i) {
            std::shared_ptr<Gauge> gauge = owner_->pasteItem(CBX_getItem(group, TID_GAUGE, i));
            // Every gauge of the group is pasted, but the selection gets one index per group: that
            // of the first item for which pasteItem returned a gauge.
            if (gauge && first) {
                selection.select(owner_->indexOf(gauge.get()));
                first = false;
            }
        }
    }
}

vork::ModelSelection GaugeCopyData::paste(const vork::ModelIndex& target)
{
    if (!findCopyDataRoot())
        throw vork::InternalException("GaugeCopyData::paste called for item without a TID_COPY_DATA root");
    // Opened before the first insertion, so that pasting and the move to the target share one undo
    // macro.
    SetupUndoScope macro(owner_->setup(), vork::translate("Paste Gauge(s)"));
    vork::ModelSelection pasted;
    collectPasteSelection(pasted);
    const std::int32_t mode = target.isValid() ? GaugeModel::DropAfter : GaugeModel::DropInto;
    vork::ModelSelection result;
    // The caller gets the selection dropGauges fills in, not the indexes collected before the
    // move.
    owner_->dropGauges(mode, target, vork::ModelSelection(pasted), &result);
    return result;
}
