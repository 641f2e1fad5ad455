/*
 * Reads and writes a calibration as a tree of typed store items, and hands the finished block out
 * as a file or a memory buffer. Loading parses the header, matches the identity against the
 * description and then lets readStore copy each section into the Calibration; saving runs the
 * other way, from saveToFile through saveToBuffer to writeStore. readStore and writeStore mirror
 * each other, so a change to the item layout in one needs the same change in the other. Regions
 * are paired by position, log maps by name where one is stored. Fatal problems surface as
 * exceptions or a save code, while lesser ones are added to the caller's messages.
 */
#include "trelliq/ecu/calibration_block.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>

#include "calbrin/calbrin.h"
#include "platform/codepage/codepage.h"
#include "platform/files/atomic_save.h"
#include "trelliq/ecu/calibration.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/base/translator.h"
#include "vork/xml/archive_xml.h"

namespace vorkcom {

using vork::String;

namespace {

// Nine characters, matching the nine header bytes compared in the constructor; the terminating
// zero takes no part.
const char kStoreMagic[] = "CALBRIN v";

String fromUtf8(const std::string& text)
{
    return String::fromUtf8(text.data(), text.size());
}

// Takes an explicit count, so fixed-width fields without a terminating zero can be passed.
String ansiText(const std::uint8_t* bytes, std::size_t count)
{
    return String(platform::codepage::toWide(
        platform::codepage::ansi, std::string_view(reinterpret_cast<const char*>(bytes), count)));
}

// The format is translated before the name goes in, so the lookup key is the constant text.
BadCalibration badCalibration(const char* format, const String& name)
{
    return BadCalibration(vork::FormatArgs(vork::translate(format)).arg(name).str());
}

// The index-th child of a type; null when there are fewer (the store would answer the last one).
StoreItem* child(StoreItem* item, std::uint16_t tid, std::uint32_t index = 0)
{
    // A null parent gives null, which lets callers chain lookups through optional items without
    // testing each step.
    if (!item || index >= CBX_getItemCount(item, tid))
        return nullptr;
    return CBX_getItem(item, tid, index);
}

// Asks for the length first, then reads into a buffer with one spare byte. The final cut at the
// first zero keeps a terminator out of the string even if the store counted it. Absent items and
// absent values both give an empty string.
std::string utf8Value(StoreItem* item, std::uint16_t vid)
{
    if (!item)
        return std::string();
    const std::uint32_t count = CBX_getUtf8(item, vid, nullptr, 0);
    if (count == 0)
        return std::string();
    std::string text(count + 1, '\0');
    const std::uint32_t got = CBX_getUtf8(item, vid, text.data(), count + 1);
    text.resize(std::min<std::size_t>(got, count));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Tells a value that is present but empty from one that is absent, which a size of 0 alone cannot
// do.
bool hasValue(StoreItem* item, std::uint16_t vid)
{
    return item && CBX_valueHandle(item, vid) != nullptr;
}

// The 4-byte VID_DATA_SIZE of an item; false when it is absent.
bool dataSize(StoreItem* item, std::uint32_t& size)
{
    size = 0;
    return item && CBX_getValue(item, VID_DATA_SIZE, &size, sizeof size) == sizeof size;
}

// The raw block of an item, at most limit bytes copied into out (which is resized to what was read).
bool readData(StoreItem* item, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (!item)
        return false;
    const std::uint32_t size = CBX_getValueSize(item, VID_DATA);
    // A present block of length 0 is a success with an empty vector; only a missing value fails.
    if (size == 0)
        return hasValue(item, VID_DATA);
    out.resize(size);
    // A short read discards what arrived, so a failed call leaves out empty rather than partly
    // filled.
    if (CBX_getValue(item, VID_DATA, out.data(), size) != size) {
        out.clear();
        return false;
    }
    return true;
}

void setData(StoreItem* item, const void* bytes, std::size_t count)
{
    StoreDataDescriptor descriptor {};
    descriptor.flags = 8;
    descriptor.size = static_cast<std::uint32_t>(count);
    // An empty vector may return a null data(), so a count of 0 passes the address of a literal
    // instead.
    descriptor.data = count ? bytes : "";
    CBX_insertData(item, &descriptor, 0);
}

void setUtf8(StoreItem* item, std::uint16_t vid, const String& text)
{
    CBX_setUtf8(item, vid, vork::toUtf8(text).c_str());
}

// Range check for 16-bit counts: 65535 passes, 65536 throws. writeStore calls it only for the
// throw and drops the result.
std::uint16_t checkedCount(std::size_t count)
{
    if (count > 65535)
        throw std::range_error("bad numeric conversion: positive overflow");
    return static_cast<std::uint16_t>(count);
}

// Turns a refused item into an exception, so writeStore can use the result unchecked. saveToBuffer
// reports that exception as SaveFailed.
StoreItem* append(StoreItem* parent, std::uint16_t tid)
{
    StoreItem* item = Calbrin5::appendItem(parent, tid);
    if (!item)
        throw std::runtime_error("store refused an item");
    return item;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The block reader

CalibrationBlock::CalibrationBlock(const std::uint8_t* data, std::size_t length)
    : data_(data)
    , length_(length)
    , name_(L"buffer")
{
    const std::size_t headerLength = std::min<std::size_t>(length, 256);
    // Null data with length 0 gets past this test and is rejected by the size check below.
    if (!data && length)
        throw badCalibration("Failed to read file header from \"%1\"", name_);
    header_.assign(data, data + headerLength);
    // Nine bytes are the least that both forms need: the whole magic, or 8 name bytes and one
    // version byte.
    if (headerLength < 9)
        throw badCalibration("Failed to read file - size is too small to be a valid calibration file: %0", name_);
    storeForm_ = std::memcmp(header_.data(), kStoreMagic, 9) == 0;
    if (storeForm_) {
        session_ = std::make_unique<Calbrin5::LegacySession>();
        // memoryParams also describes the output buffer in saveToBuffer and takes a writable
        // pointer, hence the cast.
        const bool opened
            = session_->open(Calbrin5::memoryParams(const_cast<std::uint8_t*>(data), length)).ok();
        if (!opened || !readStoredIdentity(session_->root(), identity_))
            throw badCalibration("Failed to read calbrin name / version from \"%1\"", name_);
        return;
    }
    // Old style: 8 name bytes and up to 5 version bytes; a short header gives a shorter version.
    identity_.setText("Name", vork::toUtf8(ansiText(header_.data(), 8)));
    // A 10-byte header gives 2 version bytes; from 13 bytes on, the version has its full 5.
    const std::size_t versionBytes = std::min<std::size_t>(5, headerLength - 8);
    identity_.setText("Version", vork::toUtf8(ansiText(header_.data() + 8, versionBytes)));
}

CalibrationBlock::~CalibrationBlock() = default;

// Prefers the JSON identity, which holds the complete description, and uses the separate name and
// version values only when there is no JSON. Fails when the root item is missing or no identity
// field was found.
bool readStoredIdentity(StoreItem* root, EcuIdentity& identity)
{
    StoreItem* item = child(root, TID_ROOT);
    if (!item)
        return false;
    const std::string json = utf8Value(item, VID_LONG_VARSTR);
    if (!json.empty()) {
        identity.fromJsonText(json);
    } else {
        const std::string name = utf8Value(item, VID_NAME);
        if (!name.empty())
            identity.setText("Name", name);
        std::uint8_t version[5] = {};
        const std::uint32_t size = CBX_getValueSize(item, VID_VERSION);
        // A version longer than the 5-byte buffer is ignored, not cut.
        if (size > 0 && size <= sizeof version && CBX_getValue(item, VID_VERSION, version, size) == size) {
            // The stored version is zero-padded and has no terminator at full length. The bytes
            // '1', '2', 0, 0, 0 give n = 2 and "12"; five non-zero bytes give n = 5.
            const std::size_t n = std::find(version, version + size, 0) - version;
            if (n > 0)
                identity.setText("Version", vork::toUtf8(ansiText(version, n)));
        }
    }
    return !identity.empty();
}

// Shared by reader and writer so that a template kind maps to the same item type both ways. 0
// means the kind has no stored form.
std::uint16_t templateKindTypeId(std::int32_t kind)
{
    switch (kind) {
    case 7:
        return TID_OPTION;
    case 9:
        return TID_TABLE;
    case 10:
        return TID_MAP;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

vork::RefCountedGuardedPtr<Calibration> Calibration::load(
    const std::uint8_t* data, std::size_t length, Qin& qin, Messages& messages)
{
    CalibrationBlock block(data, length);
    // Compared before a Calibration is created, so a block for another description costs no
    // allocation of region images and changes nothing.
    if (!qin.matchesIdentity(block.identity()))
        throw IncorrectCalibration();
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(qin));
    calibration->loadBlock(block, messages);
    return calibration;
}

// Old-style blocks get an identity from their header but are refused here, so load rejects them
// even when that identity matches.
void Calibration::loadBlock(CalibrationBlock& block, Messages& messages)
{
    if (!block.isStoreForm() || !block.session())
        throw badCalibration("Failed to load calibration: \"%1\"", block.name());
    readStore(*block.session(), messages);
    filePath_ = block.name();
}

// Fills this object in place and returns true in each case that does not throw. Sections missing
// from the store mostly leave the members as they were, and output names merge into the existing
// list; the user-scalar text is cleared first.
bool Calibration::readStore(Calbrin5::LegacySession& session, Messages& messages)
{
    StoreItem* root = session.root();
    Qin& qin = *qin_;
    auto warn = [&messages](const String& text) { messages.push_back(text); };

    // Template references.
    if (StoreItem* references = child(root, TID_REF_TEMPLATE)) {
        for (std::int32_t kind : { 7, 9, 10 }) {
            const std::uint16_t tid = templateKindTypeId(kind);
            const std::uint32_t count = CBX_getItemCount(references, tid);
            // A store error while counting skips this kind, and names already held for it stay.
            if (CBX_lastError(session.handle()) != 0)
                continue;
            auto& names = templateReferences_[kind];
            names.resize(count);
            for (std::uint32_t i = 0; i < count; ++i)
                names[i] = fromUtf8(utf8Value(child(references, tid, i), VID_NAME));
        }
    }

    // Template text.
    if (StoreItem* item = child(root, TID_TEMPLATE)) {
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;
        // The recorded size and the raw block are separate values, and both must be present. With
        // a size of 10, a block of 12 bytes and a zero at index 6, the text is the first 6 bytes.
        if (dataSize(item, size) && size != 0 && readData(item, bytes)) {
            bytes.resize(std::min<std::size_t>(bytes.size(), size));
            const auto end = std::find(bytes.begin(), bytes.end(), 0);
            templateText_ = String::fromUtf8Bytes(bytes.data(), bytes.data() + (end - bytes.begin()));
        }
    }

    // Regions.
    for (std::size_t i = 0; i < regionData_.size(); ++i) {
        // The index still advances past an empty region, because stored items are matched to
        // regions by position.
        if (regionData_[i].empty())
            continue;
        Region& region = *qin.regionAt(static_cast<std::int32_t>(i));
        StoreItem* item = child(root, TID_REGION, static_cast<std::uint32_t>(i));
        const String stored = fromUtf8(utf8Value(item, VID_NAME));
        const String& own = region.name(nullptr);
        // A different name only warns; the data at this position is loaded all the same. A missing
        // item yields an empty name and no warning.
        if (!stored.empty() && stored != own)
            warn(vork::FormatArgs(vork::translate("Region name mismatch (%0 vs %1)")).arg(stored).arg(own).str());
        // Regions in this mode are stored by name alone, so their image, reference copy and flags
        // are left untouched.
        if (region.writeMode == 5)
            continue;
        StoreItem* dataItem = child(item, TID_DATA);
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;
        if (dataSize(dataItem, size) && readData(dataItem, bytes)) {
            auto& image = regionData_[i];
            if (size != image.size())
                warn(vork::FormatArgs(vork::translate("Size of region #%0 in calibration file does not match size defined in QIN."))
                        .argInt(static_cast<int>(i))
                        .str());
            // The smallest of the three sizes bounds the copy. If 4096 bytes are stored for an
            // 8192-byte image, the first 4096 are replaced and the rest keep their previous
            // content.
            const std::size_t n = std::min({ bytes.size(), image.size(), static_cast<std::size_t>(size) });
            std::copy_n(bytes.begin(), n, image.begin());
        }
        // Must follow the copy above: the reference becomes the image as loaded, so later edits
        // can be compared with it. It is also refreshed when no data was read.
        referenceData_[i] = regionData_[i];
        // TID_FLAGS holds the full flag bytes, TID_STATE only their low seven bits, so the latter
        // is just a fallback.
        StoreItem* flagsItem = child(item, TID_FLAGS);
        if (!flagsItem)
            flagsItem = child(item, TID_STATE);
        // Unlike the image, flags are taken only when the size matches exactly; otherwise the
        // present flags remain.
        if (dataSize(flagsItem, size) && size == regionFlags_[i].size() && readData(flagsItem, bytes)
            && bytes.size() >= size)
            std::copy_n(bytes.begin(), size, regionFlags_[i].begin());
    }

    // User-scalar text.
    userScalarText_ = String();
    if (StoreItem* item = child(root, TID_USER_SCALAR))
        userScalarText_ = fromUtf8(utf8Value(item, VID_LONG_VARSTR));

    // Log maps.
    const std::uint32_t logCount = CBX_getItemCount(root, TID_LOG);
    for (std::uint32_t i = 0; i < logCount; ++i) {
        StoreItem* item = child(root, TID_LOG, i);
        if (!item)
            continue;
        const String name = fromUtf8(utf8Value(item, VID_NAME));
        LogMap* map = nullptr;
        // An item without a name belongs to the log map at the same position in the description.
        if (name.empty()) {
            map = qin.logMapAt(static_cast<std::int32_t>(i));
        } else {
            std::string definition = utf8Value(item, VID_LONG_VARSTR);
            if (definition.empty())
                definition = utf8Value(item, VID_VARSTR);
            // The stored definition goes into a separate object first. If the description has a
            // log map of this name, that one is used and this object is dropped.
            auto loaded = std::make_unique<LogMap>(&qin, name);
            if (!definition.empty()) {
                try {
                    vork::ArchiveXml archive(vork::ArchiveLoad);
                    if (archive.fromString(fromUtf8(definition)).ok) {
                        if (archive.beginGroup(L"logmap"))
                            loaded->serialize(archive);
                        archive.endGroup();
                    }
                } catch (const std::exception& error) {
                    // A definition that cannot be parsed costs only a warning; the map goes on
                    // with whatever was read before the error.
                    warn(String::fromUtf8(error.what(), std::strlen(error.what())));
                }
            }
            map = qin.findLogMap(name);
            if (!map) {
                // The raw pointer is taken before the move. It stays valid because moving a
                // unique_ptr does not move the object, and ownedLogMaps_ must keep it alive since
                // logMapData_ uses the address as its key.
                map = loaded.get();
                ownedLogMaps_.push_back(std::move(loaded));
            }
        }
        if (!map)
            continue;
        LogMapData& record = logMapDataFor(*map);
        // Shaping fits the buffers to the map, and the size checks that follow depend on it.
        record.shape(*map, this);
        const std::size_t cells = record.cellCount();
        // Only adds the warning. The break after each call ends the log map loop, so later maps
        // are not loaded, but parts already copied stay and the notes and output names are still
        // read.
        auto abort = [&](const char* text) { warn(vork::translate(text)); };
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;
        StoreItem* cellItem = child(item, TID_DATA);
        // A cell takes 8 bytes, so a map of 40 cells needs exactly 320. Each block must match its
        // expected size before anything is copied from it.
        if (!dataSize(cellItem, size) || size != 8 * cells || !readData(cellItem, bytes) || bytes.size() < size) {
            abort("Size of log map in calibration file does not match size defined in QIN.  Loading of log map data aborted.");
            break;
        }
        if (size > 0) // a map of no cells has no buffers to copy between
            std::memcpy(record.cells.data(), bytes.data(), size);
        StoreItem* stateItem = child(item, TID_STATE);
        // One state byte per cell.
        if (!dataSize(stateItem, size) || size != cells || !readData(stateItem, bytes) || bytes.size() < size) {
            abort("Size of log map state data in calibration file does not match size defined in QIN.  Loading of log map data aborted.");
            break;
        }
        std::copy_n(bytes.begin(), size, record.state.begin());
        if (!map->useModMap)
            continue;
        StoreItem* mod = child(item, TID_MOD_MAP);
        StoreItem* targetItem = child(mod, TID_DATA);
        std::uint8_t storedType = 0;
        // Without a stored type, one is derived from the record's own value type: 9 if bit 0x80 is
        // set, else 7. It still has to pass the type comparison below.
        if (!targetItem || CBX_getValue(targetItem, VID_DATA_TYPE, &storedType, 1) != 1)
            storedType = (record.valueType & 0x80) ? 9 : 7;
        if (!dataSize(targetItem, size) || size != record.target.size() || !readData(targetItem, bytes)
            || bytes.size() < size) {
            abort("Size of log map target data in calibration file does not match size defined in QIN.  Loading of log map data aborted.");
            break;
        }
        // Checked in addition to the size, because values of different types can fill the same
        // number of bytes.
        if (storedType != storeTypeOfValueType(record.valueType)) {
            abort("Type of log map target data in calibration file does not match type defined in QIN.  Loading of log map data aborted.");
            break;
        }
        std::copy_n(bytes.begin(), size, record.target.begin());
        StoreItem* modState = child(mod, TID_STATE);
        // One 32-bit integer per cell, so 40 cells need 160 bytes.
        if (!dataSize(modState, size) || size != 4 * cells || !readData(modState, bytes) || bytes.size() < size) {
            abort("Size of log map mod map data in calibration file does not match size defined in QIN.  Loading of log map data aborted.");
            break;
        }
        if (size > 0)
            std::memcpy(record.modMap.data(), bytes.data(), size);
    }

    // Notes.
    if (StoreItem* item = child(root, TID_NOTES)) {
        notes_ = String();
        StoreItem* holder = child(item, TID_DATA);
        // The text may sit in a nested data item or on the notes item itself; writeStore uses the
        // second form.
        if (!holder)
            holder = item;
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;
        if (dataSize(holder, size) && readData(holder, bytes)) {
            bytes.resize(std::min<std::size_t>(bytes.size(), size));
            // Drops the terminator that writeStore adds, along with anything after it.
            bytes.resize(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
            std::uint8_t utf8 = 0;
            // A missing or zero marker means the bytes are in the ANSI code page.
            const bool isUtf8 = CBX_getValue(holder, VID_UTF8_ENCODED, &utf8, 1) == 1 && utf8 != 0;
            notes_ = isUtf8 ? String::fromUtf8Bytes(bytes.data(), bytes.data() + bytes.size())
                            : ansiText(bytes.data(), bytes.size());
        }
    }

    // Output names.
    const std::uint32_t outputs = CBX_getItemCount(root, TID_OUTPUT_NAME);
    for (std::uint32_t i = 0; i < outputs; ++i) {
        StoreItem* item = child(root, TID_OUTPUT_NAME, i);
        const String name = fromUtf8(utf8Value(item, VID_NAME));
        const String text = fromUtf8(utf8Value(item, VID_VARSTR));
        // A repeated name replaces the text but keeps its place in the list, so names stay unique
        // and positions stable.
        auto found = std::find_if(outputNames_.begin(), outputNames_.end(), [&](const auto& p) { return p.first == name; });
        if (found != outputNames_.end())
            found->second = text;
        else
            outputNames_.emplace_back(name, text);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool Calibration::writeStore(Calbrin5::LegacySession& session, Messages& messages)
{
    // Has to come before the regions are copied, so that the stored images contain the current
    // checksums.
    updateChecksums();
    session.create();
    StoreItem* root = session.root();
    Qin& qin = *qin_;

    StoreItem* identity = append(root, TID_ROOT);
    std::string name = vork::toUtf8(qin.name);
    // The limit counts UTF-8 bytes, not characters. The JSON value written below carries the
    // identity without this cut.
    if (name.size() > 8)
        name.resize(8);
    CBX_setUtf8(identity, VID_NAME, name.c_str());
    char version[5] = {};
    const std::string versionBytes = platform::codepage::fromWide(platform::codepage::ansi, qin.versionText().ToStdWstring());
    // Copies at most 5 bytes into a zeroed array: "12" is stored with three zeros behind it, while
    // a five-byte version has no terminator.
    std::memcpy(version, versionBytes.data(), std::min<std::size_t>(5, versionBytes.size()));
    CBX_setValue(identity, VID_VERSION, version, 5);
    CBX_setUtf8(identity, VID_LONG_VARSTR, qin.identity.toJsonText().c_str());

    bool anyReference = false;
    // Counts only kinds that have an item type and at least one name, which avoids writing an
    // empty container.
    for (const auto& [kind, names] : templateReferences_)
        anyReference = anyReference || (templateKindTypeId(kind) != 0 && !names.empty());
    if (anyReference) {
        StoreItem* references = append(root, TID_REF_TEMPLATE);
        for (std::int32_t kind : { 7, 9, 10 }) {
            const auto found = templateReferences_.find(kind);
            if (found == templateReferences_.end())
                continue;
            checkedCount(found->second.size());
            for (const String& referenced : found->second)
                setUtf8(append(references, templateKindTypeId(kind)), VID_NAME, referenced);
        }
    }

    if (!templateText_.empty()) {
        const std::string text = vork::toUtf8(templateText_);
        setData(append(root, TID_TEMPLATE), text.data(), text.size());
    }

    // Each region gets an item, even if empty or stored by name only. Skipping one would shift the
    // positions readStore relies on.
    for (std::size_t i = 0; i < regionData_.size(); ++i) {
        Region& region = *qin.regionAt(static_cast<std::int32_t>(i));
        StoreItem* item = append(root, TID_REGION);
        setUtf8(item, VID_NAME, region.name(nullptr));
        if (region.writeMode == 5)
            continue;
        setData(append(item, TID_DATA), regionData_[i].data(), regionData_[i].size());
        // Works on a copy so that the live flags keep bit 7. A flag of 0x81 is stored as 0x01
        // under TID_STATE and as 0x81 under TID_FLAGS.
        std::vector<std::uint8_t> sevenBits = regionFlags_[i];
        for (std::uint8_t& f : sevenBits)
            f &= 0x7F;
        setData(append(item, TID_STATE), sevenBits.data(), sevenBits.size());
        setData(append(item, TID_FLAGS), regionFlags_[i].data(), regionFlags_[i].size());
    }

    if (!userScalarText_.empty())
        setUtf8(append(root, TID_USER_SCALAR), VID_LONG_VARSTR, userScalarText_);

    // The description's maps come first, in its order, followed by maps that only have a record
    // here, such as those owned after a load. The list is complete before writing starts, as
    // logMapDataFor may add records.
    std::vector<LogMap*> logMaps;
    for (std::size_t i = 0; i < qin.logMapCount(); ++i)
        logMaps.push_back(qin.logMapAt(static_cast<std::int32_t>(i)));
    for (const auto& [map, record] : logMapData_)
        if (std::find(logMaps.begin(), logMaps.end(), map) == logMaps.end())
            logMaps.push_back(const_cast<LogMap*>(map));
    checkedCount(logMaps.size());
    for (LogMap* map : logMaps) {
        LogMapData& record = logMapDataFor(*map);
        StoreItem* item = append(root, TID_LOG);
        try {
            setUtf8(item, VID_NAME, map->name(nullptr));
            vork::ArchiveXml archive(vork::ArchiveMode(0));
            // The group name must equal the one readStore opens, or the definition is not found on
            // loading.
            archive.beginGroup(L"logmap");
            map->serialize(archive);
            archive.endGroup();
            setUtf8(item, VID_LONG_VARSTR, archive.toString(false));
            // readStore expects 8 bytes per cell, so the size of Cell is part of the stored
            // format.
            setData(append(item, TID_DATA), record.cells.data(), record.cells.size() * sizeof(LogMapData::Cell));
            setData(append(item, TID_STATE), record.state.data(), record.state.size());
            if (map->useModMap) {
                StoreItem* mod = append(item, TID_MOD_MAP);
                StoreItem* target = append(mod, TID_DATA);
                const std::uint8_t type = storeTypeOfValueType(record.valueType);
                CBX_setValue(target, VID_DATA_TYPE, &type, 1);
                setData(target, record.target.data(), record.target.size());
                setData(append(mod, TID_STATE), record.modMap.data(), record.modMap.size() * sizeof(std::int32_t));
            }
        } catch (const vork::Exception& error) {
            // A vork error in one map becomes a message and the next map is written; the item
            // already appended stays with what it received. Other exceptions, such as those from
            // append, end the whole save.
            messages.push_back(error.message());
        }
    }

    if (!notes_.empty()) {
        StoreItem* item = append(root, TID_NOTES);
        const std::uint8_t one = 1;
        // Marks the text as UTF-8; without it readStore would decode the bytes as ANSI.
        CBX_setValue(item, VID_UTF8_ENCODED, &one, 1);
        const std::string text = vork::toUtf8(notes_);
        // The extra byte stores the terminating zero.
        setData(item, text.c_str(), text.size() + 1);
    }

    for (const auto& [outputName, text] : outputNames_) {
        StoreItem* item = append(root, TID_OUTPUT_NAME);
        setUtf8(item, VID_NAME, outputName);
        setUtf8(item, VID_VARSTR, text);
    }
    return true;
}

// Builds the complete block in memory before touching the target, so a failure while building
// leaves an existing file as it was. Relative paths and files without a write bit are turned away
// first, each with its own code.
int Calibration::saveToFile(const String& path, Messages& messages)
{
    const std::filesystem::path target(vork::toUtf8(path));
    if (!target.is_absolute())
        return SaveNotAbsolute;
    struct stat info {};
    // A file without any write permission bit is a read-only file.
    if (::stat(target.c_str(), &info) == 0 && (info.st_mode & 0222) == 0)
        return SaveReadOnly;
    std::vector<std::uint8_t> bytes;
    if (saveToBuffer(bytes, messages) != SaveOk)
        return SaveFailed;
    // The helper returns a value that tests true on failure, hence the reversed order of results.
    return platform::files::trySaveFileAtomically(
               target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        ? SaveFailed
        : SaveOk;
}

// Asks the store for the size, then saves into a buffer of exactly that length. The buffer is not
// touched until the size is known; if the save itself fails, it keeps its new length and its
// content should not be used.
int Calibration::saveToBuffer(std::vector<std::uint8_t>& buffer, Messages& messages)
{
    try {
        Calbrin5::LegacySession session;
        writeStore(session, messages);
        StoreOpenParams params {};
        params.flags = CBX_TARGET_MEMORY;
        const std::uint64_t size = CBX_saveSize(session.handle(), &params);
        if (size == 0)
            return SaveFailed;
        // Grows to at least twice the old capacity, so reusing one buffer seldom reallocates: with
        // a capacity of 1000 and a size of 1200, 2000 bytes are reserved.
        if (size > buffer.capacity())
            buffer.reserve(std::max<std::size_t>(size, 2 * buffer.capacity()));
        buffer.resize(size);
        if (!session.save(Calbrin5::memoryParams(buffer.data(), buffer.size())).ok())
            return SaveFailed;
        return SaveOk;
    } catch (const std::exception&) {
        // Callers get a code instead of an exception, and the error text is not added to messages.
        return SaveFailed;
    }
}

} // namespace vorkcom
