// Writing a native log back into its store session and saving it: run time and rate unit,
// sensors, sources with their record tables, outputs with their references, notes and metadata.
#include "trelliq/logdata/stf_file.h"

#include <map>

#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace zdm::stf {

namespace {

// n runs from 0 to 31; the unsigned 1 keeps bit 31 well defined.
constexpr std::uint32_t kBit(int n)
{
    return 1u << n;
}

/// Whether item's reference rid already names target.
bool referenceNames(StoreItem* item, std::uint32_t rid, StoreItem* target)
{
    return CBX_getReference(item, rid) == target;
}

// Walks from the last reference to the first, so a deletion does not shift the positions still to
// be visited.
void deleteReference(StoreItem* item, std::uint16_t rid)
{
    const std::uint32_t count = CBX_getItemCount(item, TID_REFERENCE);
    for (std::uint32_t i = count; i-- > 0;) {
        StoreItem* reference = CBX_getItem(item, TID_REFERENCE, i);
        if (readFixedOr<std::uint16_t>(reference, VID_RID, 0) == rid)
            CBX_deleteItem(reference);
    }
}

/// A reference that copies the target's name when it has one.
void makeReference(StoreItem* item, std::uint32_t rid, StoreItem* target)
{
    // Any older reference with this rid goes first, so the item ends up with a single target for
    // it.
    deleteReference(item, static_cast<std::uint16_t>(rid));
    if (CBX_createReference(item, rid, VID_NAME, target) == nullptr)
        CBX_createReference(item, rid, 0, target);
}

} // namespace

// Bit 29 marks an extended identifier. 0x123 is stored as 0x2460 (times 32) under VID_CANCODE;
// 0x20000001 loses the mark and is stored as 8 (1 times 8) under VID_EXT_CAN_CODE. The largest
// standard identifier, 0x7FF, gives 0xFFE0 and still fits 16 bits.
void File::writeCanId(StoreItem* item, std::uint32_t identifier)
{
    // Both forms are removed first. readCanId tries the extended one before the standard one, so a
    // leftover extended value would hide a new standard identifier.
    CBX_deleteValue(item, VID_EXT_CAN_CODE);
    CBX_deleteValue(item, VID_CANCODE);
    if ((identifier & kBit(29)) != 0)
        writeFixed<std::uint32_t>(item, VID_EXT_CAN_CODE, (identifier & 0x1FFFFFFFu) * 8);
    else
        writeFixed<std::uint16_t>(item, VID_CANCODE, static_cast<std::uint16_t>(identifier * 32));
}

// Reverses writeCanId: 0x2460 gives 0x123 again, and an extended 8 gives 0x20000001 with the mark
// restored. When neither value is present, identifier is left unchanged.
bool File::readCanId(StoreItem* item, std::uint32_t& identifier)
{
    if (auto v = readFixed<std::uint32_t>(item, VID_EXT_CAN_CODE)) {
        identifier = (*v >> 3) | kBit(29);
        return true;
    }
    if (auto v = readFixed<std::uint16_t>(item, VID_CANCODE)) {
        identifier = *v >> 5;
        return true;
    }
    return false;
}

StoreSession* File::sessionOrNewLog()
{
    if (!session_)
        createEmptyLog();
    return session();
}

// Brings the store items up to date with the objects in memory but saves no file. Without a log
// item it does nothing. writeSources must run before writeOutputs, which links the outputs to the
// tables made there.
void File::writeBack()
{
    if (logItem == nullptr)
        return;
    writeFixed<std::int32_t>(logItem, VID_RUNTIME, runTime);
    // With no usable rate the stored values stay as they are, rather than being overwritten with a
    // zero divisor.
    if (rateUnit.denominator != 0) {
        writeFixed<std::int64_t>(logItem, VID_RATE_64, rateUnit.numerator);
        writeFixed<std::int64_t>(logItem, VID_RATE_DIVISOR_64, rateUnit.denominator);
    }
    for (const auto& sensor : sensors)
        if (StoreItem* item = sensor->bookmark >= 0 ? CBX_getBookmark(session(), sensor->bookmark) : nullptr)
            sensor->save(item);
    writeSources();
    writeOutputs();
    storeMathDefinitions();
    canTransmit.save(logItem);
    writeLoggingConfiguration();
    writeNotes();
}

// Updates the item of each source and builds its record table anew. A source whose item cannot be
// found through its bookmark is skipped and gets no table.
void File::writeSources()
{
    // All record tables are deleted up front, so repeated saves do not pile them up. The outputs'
    // references to them are renewed in writeOutputs.
    CBX_deleteItems(logItem, TID_QZ99RECTAB);
    tableBookmarks_.clear();
    for (const SourcePtr& source : sources) {
        LogChannelInfo& info = *source->info();
        StoreItem* item = info.bookmark >= 0 ? CBX_getBookmark(session(), info.bookmark) : nullptr;
        if (item == nullptr)
            continue;
        const Source::Input& input = source->input;
        writeText(item, VID_NAME, info.name);
        writeGuid(item, info.guid);
        if (input.comCode != 0)
            writeFixed<std::uint16_t>(item, VID_COMCODE, input.comCode);
        else
            CBX_deleteValue(item, VID_COMCODE);
        // A negative number means unset. The value is then deleted, so that an old number from an
        // earlier save does not survive.
        if (input.idNum >= 0)
            writeFixed<std::uint16_t>(item, VID_IDNUM, static_cast<std::uint16_t>(input.idNum));
        else
            CBX_deleteValue(item, VID_IDNUM);
        writeFixed<std::uint16_t>(item, VID_INPUT_TYPE, static_cast<std::uint16_t>(info.inputType));

        // With bit 24 set the channel's own CAN identifier is not rewritten; writeOutputs tests
        // the same bit before it touches the raw value format.
        const bool isProtected = info.hasFlag(kBit(24));
        // Shared by the two command types. The command is a child item with its own identifier and
        // address, created on the first save and reused after that, so saving twice does not add a
        // second one.
        const auto writeMeasurement = [&](std::uint16_t commandType, bool withNumber) {
            if (!isProtected)
                writeCanId(item, info.canId());
            if (CBX_getItemCount(item, commandType) == 0)
                CBX_appendItems(item, commandType, 1);
            StoreItem* command = CBX_getItem(item, commandType, 0);
            writeCanId(command, input.commandId);
            writeFixed<std::uint32_t>(command, VID_ADDRESS_32, input.address);
            writeFixed<std::uint32_t>(command, VID_ADDRESS_EXTENSION, input.addressExtension);
            writeFixed<std::uint8_t>(command, VID_BYTE_LENGTH, input.byteLength);
            if (withNumber)
                writeFixed<std::uint16_t>(command, VID_IDNUM, input.commandNumber);
            writeFixed<std::uint8_t>(item, VID_CANMASK, static_cast<std::uint8_t>(input.canMask));
            writeFixed<std::uint8_t>(item, VID_CAN_CHANNEL, static_cast<std::uint8_t>(input.canChannel));
        };
        // Stands apart from the chain below: a channel with bits 10 and 9 passes through both and
        // has the same identifier, mask and CAN channel written twice.
        if (info.hasFlag(kBit(10)))
            writeMeasurement(TID_CCP_TX, true);
        if (info.hasFlag(kBit(11))) {
            writeMeasurement(TID_XCP_TX, false);
        } else if (info.hasFlag(kBit(9))) {
            if (!isProtected)
                writeCanId(item, info.canId());
            writeFixed<std::uint8_t>(item, VID_CANMASK, static_cast<std::uint8_t>(input.canMask));
            writeFixed<std::uint8_t>(item, VID_CAN_CHANNEL, static_cast<std::uint8_t>(input.canChannel));
        } else if (modelCode == 3 || modelCode == 12 || modelCode == 15 || modelCode == 16 || modelCode == 22) {
            // The register value is stored as it is, without the shift that writeCanId applies.
            writeFixed<std::uint16_t>(item, VID_CANCODE, static_cast<std::uint16_t>(info.canIdRegister));
        }
        if (info.hasFlag(kBit(12)) || info.hasFlag(kBit(13)))
            writeFixed<std::uint8_t>(item, VID_PULLUP, static_cast<std::uint8_t>(input.pullUp));

        SampleRate rate;
        // With recorded data the source's own rate counts. Without data the rate comes from the
        // outputs fed by this source, the fastest one winning; outputs with bit 1 are left out.
        if (hasData) {
            rate = info.ownTimeBase;
            rate.rescale(rateUnit);
        } else {
            // This start value is not zero, so a source that no output draws from still gets a
            // record table.
            rate = SampleRate { -2, -2 };
            for (const OutputPtr& output : outputs) {
                SampleRate outputRate = output->info()->ownTimeBase;
                outputRate.rescale(rateUnit);
                if (!output->info()->hasFlag(kBit(1)) && output->input() == source.get())
                    rate = fasterRate(rate, outputRate);
            }
        }
        // A source without a period gets no table, and its outputs then get no reference 70. The
        // values written above are kept.
        if (rate.period == 0)
            continue;
        StoreItem* table = nullptr;
        CBX_appendItems(logItem, TID_QZ99RECTAB, 1);
        // The table just appended is the last of its kind, hence the count less one.
        table = CBX_getItem(logItem, TID_QZ99RECTAB, CBX_getItemCount(logItem, TID_QZ99RECTAB) - 1);
        // Remembered by source, so writeOutputs can find the table for an output's input. The
        // bookmark is temporary and is removed there.
        tableBookmarks_[source.get()] = CBX_createBookmark(table);
        writeText(table, VID_NAME, info.name);
        writeFixed<std::uint8_t>(table, VID_GAIN, input.gain);
        rate.save(table);
    }
}

// Relies on the tables that writeSources has just made and clears their bookmarks at the end.
// Optional values that are unset are deleted, so the stored item does not keep earlier settings.
void File::writeOutputs()
{
    for (const OutputPtr& output : outputs) {
        LogChannelInfo& info = *output->info();
        StoreItem* item = info.bookmark >= 0 ? CBX_getBookmark(session(), info.bookmark) : nullptr;
        if (item == nullptr)
            continue;
        writeText(item, VID_NAME, info.name);
        writeTextOrDelete(item, VID_UNITS, info.units().text());
        writeGuid(item, info.guid);
        writeTextOrDelete(item, VID_FORMAT, info.formatText);
        if (info.interpolation >= 0)
            writeFixed<std::uint8_t>(item, VID_INTERPOLATE, static_cast<std::uint8_t>(info.interpolation));
        else
            CBX_deleteValue(item, VID_INTERPOLATE);
        // A copy is rescaled to the log's rate unit; the channel in memory keeps its own.
        SampleRate rate = info.ownTimeBase;
        rate.rescale(rateUnit);
        rate.save(item);
        writeTextOrDelete(item, VID_CANSPEC, info.canSpec);
        writeTextOrDelete(item, VID_COMMENT, info.comment);
        writeFixed<std::uint16_t>(item, VID_ZERO_TRIGGER_INDEX, static_cast<std::uint16_t>(info.zeroTriggerIndex));

        // For channels with bit 24 or bit 1 the stored format values are left exactly as they are,
        // neither written nor deleted.
        if (!info.hasFlag(kBit(24)) && !info.hasFlag(kBit(1))) {
            const RawValueFormat& format = info.format;
            if (format.byteMask != 0)
                writeFixed<std::uint32_t>(item, VID_BYTE_MASK, format.byteMask);
            else
                CBX_deleteValue(item, VID_BYTE_MASK);
            // All bits set stands for no selection, so nothing is stored for it.
            if (format.byteSelection != ~0ull)
                writeFixed<std::uint64_t>(item, VID_SHUFFLE_VEC_64, format.byteSelection);
            else
                CBX_deleteValue(item, VID_SHUFFLE_VEC_64);
            // The length decides for both values: with no length the start bit is deleted too,
            // since a start of 0 is valid and cannot itself mean unset.
            if (format.bitLength != 0) {
                writeFixed<std::uint8_t>(item, VID_CAN_DBC_LENGTH, format.bitLength);
                writeFixed<std::uint8_t>(item, VID_CAN_DBC_START_BIT, format.startBit);
            } else {
                CBX_deleteValue(item, VID_CAN_DBC_LENGTH);
                CBX_deleteValue(item, VID_CAN_DBC_START_BIT);
            }
            if (format.bitMask != 0)
                writeFixed<std::uint64_t>(item, VID_BITMASK_64, format.bitMask);
            else
                CBX_deleteValue(item, VID_BITMASK_64);
            if (format.bitShift != 0)
                writeFixed<std::uint16_t>(item, VID_BIT_SHIFT, static_cast<std::uint16_t>(format.bitShift));
            else
                CBX_deleteValue(item, VID_BIT_SHIFT);
            // Three states fit in one optional value: 0 deletes it, 2 stores 0, and any other
            // order stores 1.
            if (format.byteOrder != 0)
                writeFixed<std::uint8_t>(item, VID_LITTLE_ENDIAN, format.byteOrder == 2 ? 0 : 1);
            else
                CBX_deleteValue(item, VID_LITTLE_ENDIAN);
            const int dataKind = format.dataKind();
            if (dataKind >= 0)
                writeFixed<std::uint8_t>(item, VID_CAN_DBC_DATA_TYPE, static_cast<std::uint8_t>(dataKind));
            else
                CBX_deleteValue(item, VID_CAN_DBC_DATA_TYPE);
        }

        const auto* sensor = dynamic_cast<const LogSensorInfo*>(info.sensor.get());
        StoreItem* sensorItem = sensor != nullptr && sensor->bookmark >= 0 ? CBX_getBookmark(session(), sensor->bookmark) : nullptr;
        // A sensor with a store item is linked, and no sensor at all removes the link. A sensor
        // whose item cannot be found leaves the present reference alone.
        if (sensorItem != nullptr) {
            if (!referenceNames(item, 65, sensorItem))
                makeReference(item, 65, sensorItem);
        } else if (sensor == nullptr) {
            deleteReference(item, 65);
        }

        // Reference 1 names the input's item and reference 70 its record table. Each is rebuilt
        // only when it does not already name the right target.
        if (Channel* input = output->input()) {
            if (StoreItem* inputItem = input->item(session()); inputItem != nullptr && !referenceNames(item, 1, inputItem))
                makeReference(item, 1, inputItem);
            const auto table = tableBookmarks_.find(input);
            // The input has no entry here when it is not a source or when writeSources made no
            // table for it.
            if (table != tableBookmarks_.end())
                if (StoreItem* tableItem = CBX_getBookmark(session(), table->second);
                    tableItem != nullptr && !referenceNames(item, 70, tableItem))
                    makeReference(item, 70, tableItem);
        }
    }
    // The bookmarks served only to link the outputs; removing them keeps each save from leaving
    // more behind in the session.
    for (const auto& [source, bookmark] : tableBookmarks_)
        CBX_removeBookmark(session(), bookmark);
    tableBookmarks_.clear();
}

// Needs only a session, not a log item, so saveNotes can call it by itself.
void File::writeNotes()
{
    if (!session_)
        return;
    // Comes before the XML is built, so the text that is stored already carries the new
    // modification mark.
    metadata->touchModified();
    StoreItem* root = CBX_getRoot(session());
    if (CBX_getItemCount(root, TID_NOTES) == 0)
        CBX_appendItems(root, TID_NOTES, 1);
    StoreItem* notes = CBX_getItem(root, TID_NOTES, 0);
    writeTextOrDelete(notes, VID_LONG_VARSTR, notesText);
    // The metadata goes into a notes item nested in the first one, where loadNotes looks for it.
    if (CBX_getItemCount(notes, TID_NOTES) == 0)
        CBX_appendItems(notes, TID_NOTES, 1);
    metadataText = metadataXml();
    writeTextOrDelete(CBX_getItem(notes, TID_NOTES, 0), VID_LONG_VARSTR, metadataText);
}

// Saves the session as it stands; changes in memory must be written into it beforehand with
// writeBack or writeNotes.
bool File::saveTo(const vork::String& filePath)
{
    if (!session_)
        return false;
    const std::string native = vork::nativePath(filePath).string();
    const std::string phrase = storePassPhrase();
    StoreOption options[2] = {
        { CBX_OPTION_PASS_PHRASE, static_cast<std::uint32_t>(phrase.size()), phrase.data() },
        { CBX_OPTION_ENCIPHER, enciphered ? 1u : 0u, nullptr },
    };
    StoreOptionList list { 2, options };
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    // A plain log is saved without options even when a phrase is set, so setting the phrase does
    // not encipher it.
    params.options = enciphered && !phrase.empty() ? &list : nullptr;
    // Checked before CBX_save, so a refusal leaves the target file untouched.
    if (enciphered && phrase.empty()) {
        // Without the pass phrase the file would lose its cipher: refuse rather than write it plain.
        lastError = vork::translate("The pass phrase of enciphered logs is not set.");
        return false;
    }
    if (CBX_save(session(), &params) != 0) {
        lastError = vork::String(CBX_lastErrorString(session()));
        return false;
    }
    return true;
}

bool File::saveAs(const vork::String& filePath)
{
    // Gives a log built purely in memory a session and a log item; without them writeBack would
    // return at once.
    sessionOrNewLog();
    writeBack();
    return saveTo(filePath);
}

bool File::saveAsAndKeepPath(const vork::String& filePath)
{
    // The path changes only after a successful save, so a failed one leaves the File pointing at
    // its former file. saveAs alone never changes it.
    if (!saveAs(filePath))
        return false;
    path = filePath;
    return true;
}

// Writes only notes and metadata into the session, so unsaved changes to channels or sensors do
// not reach the file this way.
bool File::saveNotes(const vork::String& filePath, vork::String* error)
{
    if (!session_) {
        if (error != nullptr)
            *error = vork::translate("Log file is not open.");
        return false;
    }
    writeNotes();
    // The caller gets a general message, while the specific cause set by saveTo remains in
    // lastError.
    if (!saveTo(filePath)) {
        if (error != nullptr)
            *error = vork::translate("Failed to save to file.");
        return false;
    }
    return true;
}

} // namespace zdm::stf
