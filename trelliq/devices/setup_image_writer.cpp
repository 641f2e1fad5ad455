#include "trelliq/devices/setup_image_writer.h"

#include "platform/codepage/codepage.h"
#include "platform/files/atomic_save.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/common/code_page.h"
#include "trelliq/setup/calbrin_session.h"
#include "vork/base/format.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kNoRecord = 0x7FFF;

std::uint32_t childCount(StoreItem* item, std::uint16_t tid)
{
    return item ? CBX_getItemCount(item, tid) : 0;
}

StoreItem* childAt(StoreItem* item, std::uint16_t tid, std::uint32_t index)
{
    return index < childCount(item, tid) ? CBX_getItem(item, tid, index) : nullptr;
}

std::vector<std::uint16_t> valueIds(StoreItem* item)
{
    std::vector<std::uint16_t> ids(CBX_getValueList(item, nullptr, 0));
    if (!ids.empty())
        CBX_getValueList(item, ids.data(), static_cast<std::uint32_t>(ids.size()));
    return ids;
}

/// The value ids without long-count ids and without the given ones.
std::vector<std::uint16_t> valueIdsExcept(StoreItem* item, std::initializer_list<std::uint16_t> skip)
{
    std::vector<std::uint16_t> ids = valueIds(item);
    std::erase_if(ids, [&](std::uint16_t vid) {
        return CBX_isLongVariableSize(vid) || std::find(skip.begin(), skip.end(), vid) != skip.end();
    });
    return ids;
}

Bytes readValue(StoreItem* item, std::uint16_t vid)
{
    Bytes bytes(CBX_getValueSize(item, vid));
    if (!bytes.empty() && CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

bool hasValue(StoreItem* item, std::uint16_t vid)
{
    return item && CBX_valueHandle(item, vid) != nullptr;
}

/// A fixed-size value of exactly sizeof(T) bytes.
template <class T> std::optional<T> fixedValue(StoreItem* item, std::uint16_t vid)
{
    if (!item || CBX_getValueSize(item, vid) != sizeof(T))
        return std::nullopt;
    T value {};
    if (CBX_getValue(item, vid, &value, sizeof(T)) != sizeof(T))
        return std::nullopt;
    return value;
}

std::uint16_t tidOf(StoreItem* item, std::int32_t* index = nullptr)
{
    return static_cast<std::uint16_t>(CBX_getTid(item, index));
}

/// The reference child with that key, or null.
StoreItem* referenceChild(StoreItem* owner, std::uint16_t key)
{
    for (std::uint32_t i = 0; i < childCount(owner, TID_REFERENCE); ++i) {
        StoreItem* child = CBX_getItem(owner, TID_REFERENCE, i);
        if (fixedValue<std::uint16_t>(child, VID_RID) == key)
            return child;
    }
    return nullptr;
}

bool isCanConnectionType(std::uint8_t type)
{
    return type == 1 || type == 2 || type == 4 || type == 6 || type == 7 || type == 8;
}

/// One reference to an item record; -1 is unset. Placeholders start with source index 0x7FFF.
struct RecordRef
{
    std::size_t position = 0;
    std::int32_t output = -1;
    std::int32_t source = -1;
    std::int32_t flags = -1;
    std::int32_t others = -1;
};

enum class ListKind { Output, Source, Flags, Others };

class Writer
{
public:
    Writer(StoreItem* display, const SetupExporter::Warning& warn)
        : display_(display)
        , warn_(warn)
    {
    }

    /// The image, or nothing when the setup has no screen.
    std::optional<Bytes> run();

private:
    // Output buffer.
    std::size_t pos() const { return out_.size(); }
    std::uint32_t pos32() const
    {
        if (out_.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::domain_error("File position truncation.");
        return static_cast<std::uint32_t>(out_.size());
    }
    void put8(std::uint8_t v) { out_.push_back(v); }
    void put16(std::uint16_t v)
    {
        put8(static_cast<std::uint8_t>(v));
        put8(static_cast<std::uint8_t>(v >> 8));
    }
    void put32(std::uint32_t v)
    {
        put16(static_cast<std::uint16_t>(v));
        put16(static_cast<std::uint16_t>(v >> 16));
    }
    void putBytes(const Bytes& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void patch16(std::size_t at, std::uint16_t v)
    {
        out_[at] = static_cast<std::uint8_t>(v);
        out_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void patch32(std::size_t at, std::uint32_t v)
    {
        patch16(at, static_cast<std::uint16_t>(v));
        patch16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    std::size_t openRecord()
    {
        const std::size_t start = pos();
        put32(0);
        return start;
    }
    void closeRecord(std::size_t start)
    {
        const std::size_t length = pos() - start - 4;
        if (length > std::numeric_limits<std::uint32_t>::max())
            throw std::domain_error("File position truncation.");
        patch32(start, static_cast<std::uint32_t>(length));
    }

    // Values.
    void writeValue(StoreItem* item, std::uint16_t vid);
    Bytes convertText(StoreItem* item, std::uint16_t vid, const Bytes& stored);
    void writeEntry(StoreItem* item, std::uint16_t vid)
    {
        put16(vid);
        writeValue(item, vid);
    }
    void writeColour(StoreItem* item, std::uint16_t vid);
    void writeFontAddress(StoreItem* item);
    /// Colours, font addresses and plain entries.
    void writeItemValue(StoreItem* item, std::uint16_t vid);
    void writeSwappedWord(StoreItem* item, std::uint16_t vid);
    void writeExtCanCode(StoreItem* item, std::uint16_t vid);

    // Records.
    void loadCodePage();
    void collectConnectionTypes();
    void writeConnections();
    void writeBackupRecords();
    void writeScreen(StoreItem* screen);
    void writeGauge(StoreItem* gauge);
    void writeKeyEvents(StoreItem* screen);
    std::size_t addPlaceholder();
    void writeStringRef(StoreItem* item, std::uint16_t vid);
    /// A string reference, a placeholder and the reference's key (and the gauge's rate).
    std::size_t writeRefEntry(StoreItem* reference, std::uint16_t vid, bool withRate);
    void registerTarget(StoreItem* target, std::optional<std::size_t> placeholder);
    void writeFontTables();

    // Referenced items.
    void collectReferences();
    void collectFromOutput(StoreItem* output);
    void collectGroupReferences(StoreItem* output);
    void addReference(ListKind kind, StoreItem* referenceItem, StoreItem* owner, std::uint16_t key);
    std::int32_t findOrAdd(std::vector<StoreItem*>& list, StoreItem* target);
    std::uint8_t connectionTypeOf(StoreItem* input, std::int32_t& index) const;
    void writeSourceRecords();
    void writeFlagsRecords();
    void writeOtherRecords();
    void writeOutputRecords();
    void writeCanFields(StoreItem* input, std::uint8_t port);
    void writeSensor(StoreItem* source, std::uint16_t type);
    void writeFunctionTable(StoreItem* source);
    void writeBitStrings(StoreItem* source);
    void writeRows(StoreItem* source);
    void writeDataItem(StoreItem* source);
    void writeOutputRefs(StoreItem* output, std::uint16_t type);
    void writeStringSourceFields(StoreItem* output);
    void writeCaseRefs(StoreItem* output);
    void writeEventRefs(StoreItem* output);
    void writeRefs(StoreItem* output);
    void writeErrorStrings(StoreItem* output, StoreItem* source);
    /// u16 8000 and the record index of the reference child's collected entry.
    void writeCollectedIndex(StoreItem* referenceItem, StoreItem* owner, std::uint16_t key);
    void writeTargetIndex(StoreItem* target);
    std::int32_t recordIndex(const RecordRef& ref) const;
    std::optional<std::int32_t> recordIndexOf(StoreItem* target) const;

    StoreItem* display_;
    const SetupExporter::Warning& warn_;
    Bytes out_;
    std::vector<std::uint8_t> connectionTypes_;
    std::vector<StoreItem*> outputs_, sources_, flags_, others_;
    /// Position of the value, font index.
    std::vector<std::pair<std::size_t, std::uint32_t>> fontSlots_;
    std::vector<RecordRef> placeholders_;
    /// Each collected reference by the reference child it was collected from.
    std::map<StoreItem*, RecordRef> collected_;
    std::uint8_t gaugeRate_ = 0;
    std::optional<CustomCodePage> codePage_;
};

std::optional<Bytes> Writer::run()
{
    loadCodePage();
    const std::uint32_t screens = childCount(display_, TID_SCREEN_PAGES);
    if (screens == 0)
        return std::nullopt;
    collectConnectionTypes();

    static const char magic[] = "Vx99 v3.00 file\x1A";
    out_.assign(magic, magic + 16);
    const std::size_t outer = openRecord();

    put16(TID_CONNECTION);
    put16(static_cast<std::uint16_t>(connectionTypes_.size()));
    if (const std::uint32_t backups = childCount(display_, TID_BACKUP)) {
        put16(TID_BACKUP);
        put16(static_cast<std::uint16_t>(backups));
    }
    put16(TID_SCREEN_PAGES);
    put16(static_cast<std::uint16_t>(screens));
    put16(TID_OUTPUT);
    const std::size_t outputCount = pos32();
    put16(0);
    put16(0);

    writeConnections();
    writeBackupRecords();
    for (std::uint32_t i = 0; i < screens; ++i)
        writeScreen(CBX_getItem(display_, TID_SCREEN_PAGES, i));

    collectReferences();
    writeSourceRecords();
    writeFlagsRecords();
    writeOtherRecords();
    writeOutputRecords();

    closeRecord(outer);
    patch16(outputCount, static_cast<std::uint16_t>(outputs_.size() + sources_.size() + flags_.size() + others_.size()));
    for (const RecordRef& ref : placeholders_)
        patch16(ref.position, static_cast<std::uint16_t>(recordIndex(ref)));
    writeFontTables();
    return std::move(out_);
}

// ---- Values ---------------------------------------------------------------------------------------

void Writer::writeValue(StoreItem* item, std::uint16_t vid)
{
    const Bytes stored = readValue(item, vid);
    if (vid == VID_DATA || vid == VID_RAW_MD5 || vid == VID_SHA_DIGEST) {
        putBytes(stored);
    } else if (CBX_isVariableSize(vid)) {
        Bytes text = convertText(item, vid, stored);
        if (text.size() > 255) {
            // Every converted byte is one character: keep 254 of them and the terminating zero.
            text.resize(255);
            text.back() = 0;
            if (warn_)
                warn_(vork::FormatArgs(vork::translate("Text cut to 255 bytes: %0"))
                          .arg(vork::String::fromCodePage(1252, std::string(text.begin(), text.end() - 1)))
                          .str());
        }
        put8(static_cast<std::uint8_t>(text.size()));
        putBytes(text);
    } else if (CBX_isLongVariableSize(vid) && vid != 4000 && vid != 4001) {
        Bytes text = convertText(item, vid, stored);
        if (text.size() > 0xFFFF) {
            text.resize(0xFFFF);
            text.back() = 0;
        }
        put16(static_cast<std::uint16_t>(text.size()));
        putBytes(text);
    } else {
        putBytes(stored);
    }
}

Bytes Writer::convertText(StoreItem* item, std::uint16_t vid, const Bytes& stored)
{
    const auto zero = std::find(stored.begin(), stored.end(), std::uint8_t(0));
    const bool utf8 = zero != stored.end() && zero + 1 != stored.end() && *(zero + 1) == 3;
    if (!codePage_) {
        if (stored.empty() || !utf8)
            return stored;
        const std::string text(stored.begin(), zero);
        std::string ansi = platform::codepage::fromWide(
            platform::codepage::ansi, platform::codepage::toWide(platform::codepage::utf8, text));
        Bytes out(ansi.begin(), ansi.end());
        out.push_back(0);
        return out;
    }
    std::string text;
    if (!stored.empty()) {
        text.resize(CBX_getUtf8(item, vid, nullptr, 0));
        if (!text.empty())
            CBX_getUtf8(item, vid, text.data(), static_cast<std::uint32_t>(text.size()));
        text.resize(std::strlen(text.c_str()));
    }
    const std::string encoded = encodeText(*codePage_, text);
    Bytes out(encoded.begin(), encoded.end());
    out.push_back(0);
    return out;
}

void Writer::writeColour(StoreItem* item, std::uint16_t vid)
{
    static const std::map<std::uint16_t, std::uint16_t> narrow { { VID_TEXT_RGB, VID_TEXT_COLOUR },
        { VID_BK_RGB, VID_BK_COLOUR }, { VID_LINE_RGB, VID_LINE_COLOUR }, { VID_FILL_RGB, VID_FILL_COLOUR },
        { VID_SCREEN_RGB, VID_SCREEN_COLOUR }, { VID_WARNING_RGB, VID_WARNING_COLOUR } };
    put16(narrow.at(vid));
    put16(toRgb565(fixedValue<std::uint32_t>(item, vid).value_or(0)));
}

void Writer::writeFontAddress(StoreItem* item)
{
    put16(VID_FONT_ADDR);
    const std::uint32_t index = fixedValue<std::uint32_t>(item, VID_FONT_ADDR).value_or(0);
    fontSlots_.emplace_back(pos32(), index);
    put32(index);
}

void Writer::writeItemValue(StoreItem* item, std::uint16_t vid)
{
    if (isRgbColourId(vid))
        writeColour(item, vid);
    else if (vid == VID_FONT_ADDR)
        writeFontAddress(item);
    else
        writeEntry(item, vid);
}

void Writer::writeSwappedWord(StoreItem* item, std::uint16_t vid)
{
    const std::uint16_t word = fixedValue<std::uint16_t>(item, vid).value_or(0);
    put8(static_cast<std::uint8_t>(word >> 8));
    put8(static_cast<std::uint8_t>(word));
}

void Writer::writeExtCanCode(StoreItem* item, std::uint16_t vid)
{
    const std::uint32_t code = fixedValue<std::uint32_t>(item, vid).value_or(0);
    for (int byte : { 1, 0, 3, 2 })
        put8(static_cast<std::uint8_t>(code >> (8 * byte)));
}

// ---- Header, connections, screens -----------------------------------------------------------------

void Writer::loadCodePage()
{
    StoreItem* table = childAt(display_, TID_CODEPAGE_DEF, 0);
    if (!table)
        return;
    const Bytes data = readValue(table, VID_DATA);
    if (!data.empty())
        codePage_ = readCustomCodePage(data.data(), data.size());
}

void Writer::collectConnectionTypes()
{
    for (std::uint32_t i = 0; i < childCount(display_, TID_CONNECTION); ++i) {
        const std::uint8_t type
            = fixedValue<std::uint8_t>(CBX_getItem(display_, TID_CONNECTION, i), VID_CONNECTION).value_or(0);
        connectionTypes_.push_back(type == 0 ? 3 : type);
    }
    if (connectionTypes_.empty())
        connectionTypes_.push_back(3);
}

void Writer::writeConnections()
{
    for (std::size_t i = 0; i < connectionTypes_.size(); ++i) {
        StoreItem* connection = childAt(display_, TID_CONNECTION, static_cast<std::uint32_t>(i));
        if (!connection) {
            put32(5);
            put16(VID_CONNECTION);
            put8(connectionTypes_[i]);
            put16(0);
            continue;
        }
        const std::size_t start = openRecord();
        for (std::uint16_t vid : valueIds(connection))
            writeEntry(connection, vid);
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeBackupRecords()
{
    for (std::uint32_t i = 0; i < childCount(display_, TID_BACKUP); ++i) {
        StoreItem* backup = CBX_getItem(display_, TID_BACKUP, i);
        const std::size_t start = openRecord();
        if (hasValue(backup, VID_NAME))
            writeEntry(backup, VID_NAME);
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeScreen(StoreItem* screen)
{
    const std::size_t start = openRecord();
    put16(TID_GAUGE);
    put16(static_cast<std::uint16_t>(childCount(screen, TID_GAUGE)));
    put16(TID_KEYPAD_EVENT);
    put16(static_cast<std::uint16_t>(childCount(screen, TID_KEYPAD_EVENT)));
    for (std::uint16_t vid : valueIds(screen)) {
        if (isRgbColourId(vid))
            writeColour(screen, vid);
        else
            writeEntry(screen, vid);
    }
    put16(0);
    for (std::uint32_t i = 0; i < childCount(screen, TID_GAUGE); ++i)
        writeGauge(CBX_getItem(screen, TID_GAUGE, i));
    writeKeyEvents(screen);
    closeRecord(start);
}

std::size_t Writer::addPlaceholder()
{
    put16(VID_REF_INDEX);
    RecordRef ref;
    ref.position = pos32();
    ref.source = kNoRecord;
    placeholders_.push_back(ref);
    put16(VID_REF_INDEX);
    return placeholders_.size() - 1;
}

void Writer::registerTarget(StoreItem* target, std::optional<std::size_t> placeholder)
{
    const std::int32_t index = findOrAdd(outputs_, target);
    if (index < 0 || !placeholder)
        return;
    placeholders_[*placeholder].output = index;
    placeholders_[*placeholder].source = -1;
}

void Writer::writeStringRef(StoreItem* item, std::uint16_t vid)
{
    put16(VID_STR_REF);
    writeValue(item, vid);
}

std::size_t Writer::writeRefEntry(StoreItem* reference, std::uint16_t vid, bool withRate)
{
    writeStringRef(reference, vid);
    const std::size_t placeholder = addPlaceholder();
    writeEntry(reference, VID_RID);
    if (withRate) {
        put16(VID_REL_RATE);
        put8(gaugeRate_);
    }
    return placeholder;
}

void Writer::writeGauge(StoreItem* gauge)
{
    const std::size_t start = openRecord();
    if (hasValue(gauge, VID_GAUGE))
        writeEntry(gauge, VID_GAUGE);
    gaugeRate_ = fixedValue<std::uint8_t>(gauge, VID_REL_RATE).value_or(0);
    for (std::uint16_t vid : valueIdsExcept(gauge, { VID_NAME, VID_REL_RATE, VID_GAUGE }))
        writeItemValue(gauge, vid);

    if (const std::uint32_t groups = childCount(gauge, TID_GROUP)) {
        put16(VID_COUNT);
        put16(static_cast<std::uint16_t>(groups));
        for (std::uint32_t g = 0; g < groups; ++g) {
            StoreItem* group = CBX_getItem(gauge, TID_GROUP, g);
            for (std::uint16_t vid : valueIdsExcept(group, { VID_NAME }))
                writeItemValue(group, vid);
            StoreItem* reference = childAt(group, TID_REFERENCE, 0);
            if (!reference)
                continue;
            std::optional<std::size_t> placeholder;
            if (hasValue(reference, VID_NAME)) {
                writeStringRef(reference, VID_NAME);
                placeholder = addPlaceholder();
                put16(VID_RID);
                put16(static_cast<std::uint16_t>(g + 1));
                put16(VID_REL_RATE);
                put8(gaugeRate_);
            }
            if (StoreItem* target = CBX_getReference(group, 1))
                registerTarget(target, placeholder);
        }
    }

    std::vector<std::pair<std::uint16_t, std::uint32_t>> keys;
    for (std::uint32_t i = 0; i < childCount(gauge, TID_REFERENCE); ++i)
        if (const auto key = fixedValue<std::uint16_t>(CBX_getItem(gauge, TID_REFERENCE, i), VID_RID))
            keys.emplace_back(*key, i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, index] : keys) {
        StoreItem* reference = CBX_getItem(gauge, TID_REFERENCE, index);
        std::optional<std::size_t> placeholder;
        if (hasValue(reference, VID_NAME))
            placeholder = writeRefEntry(reference, VID_NAME, true);
        else if (hasValue(reference, VID_FILE_NAME))
            placeholder = writeRefEntry(reference, VID_FILE_NAME, true);
        if (StoreItem* target = CBX_getReference(gauge, key))
            registerTarget(target, placeholder);
    }
    put16(0);
    closeRecord(start);
}

void Writer::writeKeyEvents(StoreItem* screen)
{
    std::vector<std::pair<std::uint16_t, std::uint32_t>> keys;
    for (std::uint32_t i = 0; i < childCount(screen, TID_KEYPAD_EVENT); ++i) {
        StoreItem* key = CBX_getItem(screen, TID_KEYPAD_EVENT, i);
        keys.emplace_back(fixedValue<std::uint16_t>(key, VID_PRIORITY).value_or(static_cast<std::uint16_t>(i)), i);
    }
    // Equal priorities keep store order, so the same setup always gives the same bytes.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keys) {
        StoreItem* key = CBX_getItem(screen, TID_KEYPAD_EVENT, entry.second);
        const std::size_t start = openRecord();
        if (StoreItem* reference = childAt(key, TID_REFERENCE, 0)) {
            std::optional<std::size_t> placeholder;
            if (hasValue(reference, VID_NAME))
                placeholder = writeRefEntry(reference, VID_NAME, false);
            if (StoreItem* target = CBX_getReference(key, 66))
                registerTarget(target, placeholder);
        }
        for (std::uint16_t vid : valueIdsExcept(key, { VID_NAME }))
            writeEntry(key, vid);
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeFontTables()
{
    for (std::uint32_t n = 0; n < childCount(display_, TID_FONT_TABLE); ++n) {
        StoreItem* table = CBX_getItem(display_, TID_FONT_TABLE, n);
        while (pos() % 4 != 0)
            put8(0);
        const std::uint32_t aligned = pos32();
        putBytes(readValue(table, VID_DATA));
        for (const auto& [position, index] : fontSlots_)
            if (index == n)
                patch32(position, aligned);
    }
}

// ---- Referenced items -------------------------------------------------------------------------------

std::int32_t Writer::findOrAdd(std::vector<StoreItem*>& list, StoreItem* target)
{
    if (!target || !CBX_getParent(target))
        return -1; // no target, or the root (an empty path)
    const auto it = std::find(list.begin(), list.end(), target);
    if (it != list.end())
        return static_cast<std::int32_t>(it - list.begin());
    list.push_back(target);
    return static_cast<std::int32_t>(list.size() - 1);
}

void Writer::addReference(ListKind kind, StoreItem* referenceItem, StoreItem* owner, std::uint16_t key)
{
    StoreItem* target = CBX_getReference(owner, key);
    RecordRef ref;
    switch (kind) {
    case ListKind::Output:
        ref.output = findOrAdd(outputs_, target);
        break;
    case ListKind::Source:
        ref.source = findOrAdd(sources_, target);
        break;
    case ListKind::Flags:
        ref.flags = findOrAdd(flags_, target);
        break;
    case ListKind::Others:
        ref.others = findOrAdd(others_, target);
        break;
    }
    collected_[referenceItem] = ref;
}

void Writer::collectReferences()
{
    // Outputs appended while collecting are walked too.
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        collectFromOutput(outputs_[i]);
}

void Writer::collectFromOutput(StoreItem* output)
{
    StoreItem* sourceReference = referenceChild(output, 65);
    const std::uint16_t sourceType = fixedValue<std::uint16_t>(sourceReference, VID_REF).value_or(0);
    const bool textSource = sourceReference && (sourceType == TID_ERROR_STRING || sourceType == TID_COMSTR);
    for (std::uint32_t i = 0; i < childCount(output, TID_REFERENCE); ++i) {
        StoreItem* reference = CBX_getItem(output, TID_REFERENCE, i);
        const auto key = fixedValue<std::uint16_t>(reference, VID_RID);
        const auto type = fixedValue<std::uint16_t>(reference, VID_REF);
        if (!key || !type)
            continue;
        if (*key == 65 || textSource) {
            if (*type == TID_ERROR_STRING || *type == TID_CAN_OUTPUT_SSR || *type == TID_LMK1_TEXT_SSR) {
                collectGroupReferences(output);
                continue;
            }
            if (*type == TID_COMSTR)
                return;
            continue;
        }
        if (*type == TID_OUTPUT)
            addReference(ListKind::Output, reference, output, *key);
        else if (*type == TID_SOURCE)
            addReference(ListKind::Source, reference, output, *key);
        else if (*type == TID_FLAGS)
            addReference(ListKind::Flags, reference, output, *key);
        else if (*key != 70)
            addReference(ListKind::Others, reference, output, *key);
    }
}

void Writer::collectGroupReferences(StoreItem* output)
{
    for (std::uint32_t g = 0; g < childCount(output, TID_GROUP); ++g) {
        StoreItem* group = CBX_getItem(output, TID_GROUP, g);
        for (std::uint32_t i = 0; i < childCount(group, TID_REFERENCE); ++i) {
            StoreItem* reference = CBX_getItem(group, TID_REFERENCE, i);
            const auto key = fixedValue<std::uint16_t>(reference, VID_RID);
            const auto type = fixedValue<std::uint16_t>(reference, VID_REF);
            if (!key || !type)
                continue;
            if (*type == TID_OUTPUT)
                addReference(ListKind::Output, reference, group, *key);
            else if (*type == TID_SOURCE)
                addReference(ListKind::Source, reference, group, *key);
        }
    }
}

std::uint8_t Writer::connectionTypeOf(StoreItem* input, std::int32_t& index) const
{
    StoreItem* parent = input ? CBX_getParent(input) : nullptr;
    index = 0;
    // The holder's place among its own kind (the bus items beside the display root) picks the
    // connection; a holder beyond the connections counts as the default connection type.
    if (!parent || (tidOf(parent, &index), index < 0) || std::size_t(index) >= connectionTypes_.size())
        return 3;
    return connectionTypes_[std::size_t(index)];
}

void Writer::writeSourceRecords()
{
    for (StoreItem* input : sources_) {
        const std::size_t start = openRecord();
        std::int32_t index = 0;
        const std::uint8_t type = connectionTypeOf(input, index);
        std::uint16_t code = 3;
        if (type == 0)
            code = tidOf(CBX_getParent(input));
        else if (isCanConnectionType(type))
            code = 19;
        else if (type == 255)
            code = 51;
        put16(VID_OUTPUT_TYPE);
        put16(code);
        writeEntry(input, VID_NAME);
        if (isCanConnectionType(type))
            writeCanFields(input, static_cast<std::uint8_t>(index + 1));
        else if (type != 0)
            writeEntry(input, VID_IDNUM);
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeCanFields(StoreItem* input, std::uint8_t port)
{
    const bool standard = !readValue(input, VID_CAN_OUTPUT).empty();
    if (standard) {
        put16(VID_CANCODE);
        writeSwappedWord(input, VID_CAN_OUTPUT);
    } else {
        put16(VID_EXT_CAN_CODE);
        writeExtCanCode(input, VID_EXT_CAN_OUTPUT);
    }
    put16(VID_CAN_PORT);
    put8(port);
    for (std::uint16_t vid : valueIdsExcept(input, { VID_NAME, VID_CAN_OUTPUT, VID_EXT_CAN_CODE })) {
        if (vid == VID_CANCODE && standard)
            continue;
        writeEntry(input, vid);
    }
}

void Writer::writeFlagsRecords()
{
    for (StoreItem* item : flags_) {
        const std::size_t start = openRecord();
        put16(VID_OUTPUT_TYPE);
        put16(13);
        writeEntry(item, VID_NAME);
        // No flags set when the item has none: the tag alone, without its two bytes, would put every
        // reader of the record out of step.
        if (hasValue(item, VID_STATUS_FLAGS)) {
            writeEntry(item, VID_STATUS_FLAGS);
        } else {
            put16(VID_STATUS_FLAGS);
            put16(0);
        }
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeOtherRecords()
{
    for (StoreItem* item : others_) {
        const std::size_t start = openRecord();
        put16(VID_OUTPUT_TYPE);
        put16(outputTypeCode(tidOf(item)));
        for (std::uint16_t vid : valueIds(item)) {
            put16(vid == VID_FILE_NAME ? std::uint16_t(VID_NAME) : vid);
            writeValue(item, vid);
        }
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeOutputRecords()
{
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        StoreItem* output = outputs_[i];
        const std::size_t start = openRecord();
        StoreItem* source = output;
        std::uint16_t sourceType = TID_BITMAP;
        put16(VID_OUTPUT_TYPE);
        if (childCount(output, TID_REFERENCE) > 0) {
            sourceType = fixedValue<std::uint16_t>(referenceChild(output, 65), VID_REF).value_or(0);
            put16(outputTypeCode(sourceType));
            writeEntry(output, VID_NAME);
            for (std::uint16_t vid : valueIdsExcept(output, { VID_NAME, VID_OUTPUT_TYPE })) {
                put16(vid);
                if (vid == VID_CAN_OUTPUT)
                    writeSwappedWord(output, vid);
                else if (vid == VID_EXT_CAN_OUTPUT)
                    writeExtCanCode(output, vid);
                else
                    writeValue(output, vid);
            }
            if (StoreItem* target = CBX_getReference(output, 65))
                source = target;
        } else {
            put16(17);
        }
        if (sourceType == TID_ERROR_STRING) {
            writeErrorStrings(output, source);
        } else {
            writeSensor(source, sourceType);
            writeOutputRefs(output, sourceType);
        }
        put16(0);
        closeRecord(start);
    }
}

void Writer::writeSensor(StoreItem* source, std::uint16_t type)
{
    switch (type) {
    case TID_FUNCTION:
        writeFunctionTable(source);
        return;
    case TID_BIT_STRING:
        writeBitStrings(source);
        return;
    case TID_ERROR_STRING:
        throw std::logic_error("writeSensor: unexpected TID_ERROR_STRING");
    case TID_MATHS:
    case TID_ALARM:
    case TID_BITMAP_SEL:
    case TID_GPS_MGR_SSR:
        writeRows(source);
        return;
    case TID_BITMAP:
        writeDataItem(source);
        return;
    default:
        for (std::uint16_t vid : valueIds(source))
            if (vid != VID_NAME)
                writeEntry(source, vid);
    }
}

void Writer::writeFunctionTable(StoreItem* source)
{
    for (std::uint16_t vid : valueIds(source))
        if (vid != VID_NAME && vid != VID_MIN && vid != VID_MAX && vid != VID_COUNT && vid != VID_UUID_STR && vid != 2010)
            writeEntry(source, vid);
    const std::uint32_t count = childCount(source, TID_FT_IOPAIR);
    put16(VID_COUNT);
    put16(static_cast<std::uint16_t>(count));
    std::vector<std::pair<double, double>> pairs;
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* pair = CBX_getItem(source, TID_FT_IOPAIR, i);
        double input = 0;
        if (const auto word = fixedValue<std::uint16_t>(pair, VID_FTI_WORD))
            input = *word;
        else
            input = fixedValue<double>(pair, VID_FTI_DOUBLE).value_or(0.0);
        pairs.emplace_back(input, fixedValue<double>(pair, VID_FTO_DOUBLE).value_or(0.0));
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [input, output] : pairs) {
        std::uint64_t bits;
        put16(VID_FTI_DOUBLE);
        std::memcpy(&bits, &input, 8);
        put32(static_cast<std::uint32_t>(bits));
        put32(static_cast<std::uint32_t>(bits >> 32));
        put16(VID_FTO_DOUBLE);
        std::memcpy(&bits, &output, 8);
        put32(static_cast<std::uint32_t>(bits));
        put32(static_cast<std::uint32_t>(bits >> 32));
    }
}

void Writer::writeBitStrings(StoreItem* source)
{
    const std::uint32_t count = childCount(source, TID_GROUP);
    put16(VID_COUNT);
    put16(static_cast<std::uint16_t>(count));
    std::vector<std::pair<std::uint16_t, StoreItem*>> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* child = CBX_getItem(source, TID_GROUP, i);
        entries.emplace_back(fixedValue<std::uint16_t>(child, VID_PRIORITY).value_or(0), child);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [priority, child] : entries) {
        if (hasValue(child, VID_VARSTR)) {
            writeEntry(child, VID_VARSTR);
        } else if (hasValue(child, VID_NAME)) {
            put16(VID_VARSTR);
            writeValue(child, VID_NAME);
        }
        if (hasValue(child, VID_BITMASK))
            writeEntry(child, VID_BITMASK);
        else if (hasValue(child, VID_LONG_BITMASK))
            writeEntry(child, VID_LONG_BITMASK);
    }
}

void Writer::writeRows(StoreItem* source)
{
    const std::uint32_t count = childCount(source, TID_GROUP);
    put16(VID_COUNT);
    put16(static_cast<std::uint16_t>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* row = CBX_getItem(source, TID_GROUP, i);
        for (std::uint16_t vid : valueIds(row))
            writeEntry(row, vid);
    }
}

void Writer::writeDataItem(StoreItem* source)
{
    Bytes name = readValue(source, VID_FILE_NAME);
    if (!name.empty()) {
        if (name.size() > 255)
            name.resize(255);
        put16(VID_NAME);
        put8(static_cast<std::uint8_t>(name.size()));
        putBytes(name);
    }
    const Bytes data = readValue(source, VID_DATA);
    if (!data.empty()) {
        put16(VID_DATA_SIZE);
        put32(static_cast<std::uint32_t>(data.size()));
        put16(VID_DATA);
        putBytes(data);
    }
}

void Writer::writeOutputRefs(StoreItem* output, std::uint16_t type)
{
    if (type == TID_COMSTR)
        writeStringSourceFields(output);
    else if (type == TID_CASE)
        writeCaseRefs(output);
    else if (type == TID_CAN_OUTPUT_SSR || type == TID_LMK1_TEXT_SSR)
        writeEventRefs(output);
    else
        writeRefs(output);
}

void Writer::writeStringSourceFields(StoreItem* output)
{
    StoreItem* input = CBX_getReference(output, 1);
    if (!input)
        return;
    std::int32_t index = 0;
    const std::uint8_t type = std::min<std::uint8_t>(connectionTypeOf(input, index), 8);
    if (type == 3) {
        put16(VID_COMCODE);
        writeSwappedWord(input, VID_COMCODE);
    } else if (isCanConnectionType(type)) {
        writeCanFields(input, static_cast<std::uint8_t>(index + 1));
    }
}

void Writer::writeCaseRefs(StoreItem* output)
{
    const std::uint32_t groups = childCount(output, TID_GROUP);
    put16(VID_COUNT);
    put16(static_cast<std::uint16_t>(groups));
    for (std::uint32_t g = 0; g < groups; ++g) {
        StoreItem* group = CBX_getItem(output, TID_GROUP, g);
        if (hasValue(group, VID_DOUBLE))
            writeEntry(group, VID_DOUBLE);
    }
    for (std::uint32_t k = 1; k <= groups; ++k) {
        StoreItem* reference = referenceChild(output, static_cast<std::uint16_t>(k));
        if (!reference || !hasValue(reference, VID_NAME))
            continue;
        writeStringRef(reference, VID_NAME);
        writeCollectedIndex(reference, output, static_cast<std::uint16_t>(k));
        put16(VID_RID);
        put16(static_cast<std::uint16_t>(k));
    }
}

void Writer::writeEventRefs(StoreItem* output)
{
    const std::uint32_t groups = childCount(output, TID_GROUP);
    put16(VID_COUNT);
    put16(static_cast<std::uint16_t>(groups));
    for (std::uint32_t g = 0; g < groups; ++g) {
        StoreItem* group = CBX_getItem(output, TID_GROUP, g);
        for (std::uint32_t i = 0; i < childCount(group, TID_REFERENCE); ++i) {
            StoreItem* reference = CBX_getItem(group, TID_REFERENCE, i);
            if (!hasValue(reference, VID_NAME))
                continue;
            const std::uint16_t key = fixedValue<std::uint16_t>(reference, VID_RID).value_or(0);
            writeStringRef(reference, VID_NAME);
            writeCollectedIndex(reference, group, key);
            put16(VID_RID);
            put16(static_cast<std::uint16_t>(key + g));
        }
        if (hasValue(group, VID_VARSTR))
            writeEntry(group, VID_VARSTR);
        for (std::uint16_t vid : valueIds(group))
            if (vid != VID_NAME && vid != VID_VARSTR)
                writeEntry(group, vid);
    }
}

void Writer::writeRefs(StoreItem* output)
{
    const std::uint32_t count = childCount(output, TID_REFERENCE);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* reference = CBX_getItem(output, TID_REFERENCE, i);
        const auto key = fixedValue<std::uint16_t>(reference, VID_RID);
        if (key == 1 && hasValue(reference, VID_NAME)) {
            writeStringRef(reference, VID_NAME);
            writeCollectedIndex(reference, output, 1);
            put16(VID_RID);
            put16(1);
        }
    }
    std::vector<std::pair<std::uint16_t, StoreItem*>> keys;
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* reference = CBX_getItem(output, TID_REFERENCE, i);
        keys.emplace_back(fixedValue<std::uint16_t>(reference, VID_RID).value_or(0), reference);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, reference] : keys) {
        if (key == 1 || key == 65 || key == 70)
            continue;
        if (hasValue(reference, VID_NAME))
            writeStringRef(reference, VID_NAME);
        else if (hasValue(reference, VID_FILE_NAME))
            writeStringRef(reference, VID_FILE_NAME);
        else
            continue;
        writeTargetIndex(CBX_getReference(output, key));
        put16(VID_RID);
        put16(key);
    }
}

void Writer::writeErrorStrings(StoreItem* output, StoreItem* source)
{
    const std::uint32_t groups = childCount(output, TID_GROUP);
    std::vector<std::uint16_t> selected;
    for (std::uint32_t g = 0; g < groups; ++g)
        selected.push_back(fixedValue<std::uint16_t>(CBX_getItem(output, TID_GROUP, g), VID_IDNUM).value_or(0));
    put16(VID_COUNT);
    put16(static_cast<std::uint16_t>(groups));
    const std::uint32_t strings = childCount(source, TID_GROUP);
    for (std::uint16_t index : selected) {
        if (strings == 0)
            break;
        StoreItem* text = CBX_getItem(source, TID_GROUP, std::min<std::uint32_t>(index, strings - 1));
        if (hasValue(text, VID_VARSTR))
            writeEntry(text, VID_VARSTR);
        if (hasValue(text, VID_FORMAT)) {
            writeEntry(text, VID_FORMAT);
        } else {
            put16(VID_FORMAT);
            put8(2);
            put8('#');
            put8(0);
        }
    }
    if (hasValue(source, VID_VARSTR))
        writeEntry(source, VID_VARSTR);
    for (std::uint16_t vid : valueIds(source))
        if (vid != VID_NAME && vid != VID_VARSTR)
            writeEntry(source, vid);
    for (std::uint32_t g = 0; g < groups; ++g) {
        StoreItem* group = CBX_getItem(output, TID_GROUP, g);
        for (std::uint32_t i = 0; i < childCount(group, TID_REFERENCE); ++i) {
            StoreItem* reference = CBX_getItem(group, TID_REFERENCE, i);
            if (!hasValue(reference, VID_NAME))
                continue;
            const std::uint16_t key = fixedValue<std::uint16_t>(reference, VID_RID).value_or(0);
            writeStringRef(reference, VID_NAME);
            writeCollectedIndex(reference, group, key);
            put16(VID_RID);
            put16(static_cast<std::uint16_t>(key + g));
        }
    }
}

void Writer::writeCollectedIndex(StoreItem* referenceItem, StoreItem* owner, std::uint16_t key)
{
    // Each written reference takes the entry collected from its own reference item, so a reference
    // the collection skipped cannot shift the indices of the ones after it.
    const auto it = collected_.find(referenceItem);
    put16(VID_REF_INDEX);
    if (it != collected_.end()) {
        put16(static_cast<std::uint16_t>(recordIndex(it->second)));
        return;
    }
    StoreItem* target = CBX_getReference(owner, key);
    if (!target) {
        put16(0xFFFF);
        return;
    }
    put16(static_cast<std::uint16_t>(recordIndexOf(target).value_or(kNoRecord)));
}

void Writer::writeTargetIndex(StoreItem* target)
{
    if (!target) {
        put16(VID_REF_INDEX);
        put16(0xFFFF);
        return;
    }
    if (const auto index = recordIndexOf(target)) {
        put16(VID_REF_INDEX);
        put16(static_cast<std::uint16_t>(*index));
    }
}

std::optional<std::int32_t> Writer::recordIndexOf(StoreItem* target) const
{
    std::int32_t base = 0;
    for (const std::vector<StoreItem*>* list : { &sources_, &flags_, &others_, &outputs_ }) {
        const auto it = std::find(list->begin(), list->end(), target);
        if (it != list->end())
            return base + static_cast<std::int32_t>(it - list->begin());
        base += static_cast<std::int32_t>(list->size());
    }
    return std::nullopt;
}

std::int32_t Writer::recordIndex(const RecordRef& ref) const
{
    const auto s = static_cast<std::int32_t>(sources_.size());
    const auto f = static_cast<std::int32_t>(flags_.size());
    const auto o = static_cast<std::int32_t>(others_.size());
    if (ref.output >= 0)
        return ref.output + s + f + o;
    if (ref.others >= 0)
        return ref.others + s + f;
    if (ref.flags >= 0)
        return ref.flags + s;
    return ref.source;
}

} // namespace

bool SetupExporter::exportToFile(const std::filesystem::path& path, Calbrin5::LegacySession& cursor, const Warning& warn)
{
    StoreItem* const saved = cursor.currentItem();
    struct Restore
    {
        Calbrin5::LegacySession& cursor;
        StoreItem* item;
        ~Restore() { cursor.setCurrentItem(item); }
    } restore { cursor, saved };

    StoreItem* root = cursor.handle() ? CBX_getRoot(cursor.handle()) : nullptr;
    StoreItem* display = childAt(root, EQUIP_VX24, 0);
    if (!display)
        return false;
    cursor.setCurrentItem(display);
    std::optional<Bytes> image = Writer(display, warn).run();
    if (!image)
        return false;
    platform::files::AtomicSave save(path);
    save.write(image->data(), image->size());
    save.commit();
    return true;
}

std::uint16_t toRgb565(std::uint32_t colour)
{
    const std::uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

bool isRgbColourId(std::uint16_t vid)
{
    return vid >= VID_TEXT_RGB && vid <= VID_WARNING_RGB;
}

std::uint16_t outputTypeCode(std::uint16_t tid)
{
    static const std::map<std::uint16_t, std::uint16_t> codes { { 100, 3 }, { 101, 1 }, { 102, 2 }, { 114, 4 },
        { 115, 5 }, { 116, 6 }, { 117, 7 }, { 118, 8 }, { 120, 10 }, { 121, 11 }, { 122, 12 }, { 123, 13 },
        { 124, 14 }, { 125, 15 }, { 126, 16 }, { 130, 18 }, { 131, 9 }, { 136, 17 }, { 153, 20 }, { 154, 22 },
        { 155, 23 }, { 156, 24 }, { 157, 25 }, { 158, 21 }, { 159, 26 }, { 160, 27 }, { 161, 28 }, { 164, 29 },
        { 165, 30 }, { 166, 31 }, { 180, 32 }, { 182, 33 }, { 185, 34 }, { 186, 35 }, { 188, 36 }, { 189, 37 },
        { 190, 38 }, { 192, 39 }, { 195, 40 }, { 196, 41 }, { 197, 42 }, { 202, 44 }, { 203, 45 }, { 204, 46 },
        { 205, 47 }, { 207, 49 }, { 210, 50 }, { 211, 52 }, { 212, 53 }, { 213, 54 } };
    const auto it = codes.find(tid);
    return it == codes.end() ? tid : it->second;
}
