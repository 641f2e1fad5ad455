// The write passes over the parse tree: what each element hands to the run's writer, how schedule
// tables become numbered frame attributes, and the encoding texts of signals and value descriptions.
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_interface.h"

#include <charconv>

namespace zorov_ldf {

namespace {

constexpr const char* kPlainEncoding = "@1+ (1,0) [0|0] \"\"";
// Held as a std::string so that WriteSecond can point at either this text or a type's own encoding
// without copying one per signal.
const std::string kPlainEncodingText = kPlainEncoding;

// A value left out of the file counts as 0, and one that is present is narrowed to float for the
// writer.
float single(const VGIntegerOrReal* value)
{
    return value ? static_cast<float>(value->value) : 0.0f;
}

void missingEncodingWarning(const std::string& type)
{
    messageLog().message("Warning  : Cannot retrieve signal enconding type definition " + type + "\n");
    ++runState().warnings;
}

// The representation of signal by type, and its value descriptions; a signal's first
// representation gives its encoding.
void handOverSignal(NameEntry& type, Symbol* signal)
{
    // The link to the type is stored before the type's texts are looked up, so it stays even when
    // they are missing. WriteSecond then finds the same link and warns again for the frames that
    // hold the signal.
    EncodingRecord& represented = encodingRecordFor(*signal->entry);
    if (!represented.representedBy)
        represented.representedBy = &type;
    const EncodingRecord* texts = encodingRecordOf(type);
    // The record counts once writeEncodingType has marked it as written, so encoding types have to
    // be written before the representations that name them.
    if (!texts || !texts->written) {
        missingEncodingWarning(type.text);
        return;
    }
    // The frame's messageId is stored by VNT_INNER_Frame_def::Write, so frames must be written
    // before representations. A signal that sits in no frame has no message to attach descriptions
    // to and is passed over without a warning.
    if (signal->containingFrame)
        GetWriter().DBWriteValueDescription(
            signal->containingFrame->messageId, signal->name(), texts->descriptions);
}

void handOverValueDescriptions(NameEntry& type, VGIdentifier& name)
{
    // Leaving here for other writers also means that they get neither the links between signals
    // and types nor the warnings below.
    if (!GetWriter().writesText())
        return;
    // The name is tried as a signal first, so where a signal and a group share it, the signal
    // wins.
    if (Symbol* signal = name.Find(kSymSignal)) {
        handOverSignal(type, signal);
        return;
    }
    if (Symbol* group = name.Find(kSymSignalGroup)) {
        if (group->signalGroup && group->signalGroup->signals) {
            for (const auto& element : group->signalGroup->signals->elements) {
                auto* member = static_cast<VNT_INNER_signal_name_and_group_offset*>(element.get());
                handOverSignal(type, member->signal->symbol());
            }
        }
        // A group without signals is still a defined name, so it returns here and does not reach
        // the warning for undefined names.
        return;
    }
    messageLog().message("Warning: Referencing undefined \"Signal or group name\" " + name.name());
    ++runState().warnings;
}

// One entry of a schedule table: a frame attribute named by table and entry number.
void scheduleEntry(
    VWriteInterface& writer, bool noOutput, int frameId, const std::string& frameName, float delay)
{
    RunState& run = runState();
    // The flag is raised here but not lowered, so it outlasts this entry.
    if (noOutput)
        run.flags[kFlagTableWithoutOutput] = 1;
    // The number is taken before the writer is asked what it writes, so the count advances for all
    // writers alike. It starts again at 0 in VNT_INNER_Schedule_table_def::Write.
    const int entry = run.scheduleEntryNumber++;
    if (writer.writesText())
        writer.DBWriteScheduleEntry(run.scheduleTableNumber, entry, frameId, delay);
    writer.DBWriteFrameSlot(frameName, delay);
}

void scheduleEntry(VGNode* parent, int frameId, const std::string& frameName, const VGIntegerOrReal* delay)
{
    // The cast is unchecked: the caller has to pass the enclosing schedule table as the parent, or
    // null. With null the entry is treated as part of a table that has output.
    auto* table = static_cast<VNT_INNER_Schedule_table_def*>(parent);
    scheduleEntry(GetWriter(), table && table->noOutput, frameId, frameName, single(delay));
}

// One name of a representation, of its node or its record.
void writeRepresented(NameEntry& type, VGIdentifier& name)
{
    // Descriptions and the signal's link to its type come first, then the representation itself.
    // Node and record forms both pass through here, which keeps their output the same.
    handOverValueDescriptions(type, name);
    GetWriter().DBWriteSignalRepresentation(type.text, name.name());
}

int intOf(const VGInt* value, int absent = 0)
{
    return value ? value->low() : absent;
}

} // namespace

void VNT_LIN_description_file::Write(VGNode*)
{
    VWriteInterface& writer = GetWriter();
    // The two versions are read without a check and must be present, while the bit rate falls back
    // to 0 and the remaining values are left out when absent.
    writer.DBWriteProtocolVersion(protocolVersion->text);
    writer.DBWriteLanguageVersion(languageVersion->text);
    writer.DBWriteSpeedDefinition(bitRate ? bitRate->value : 0.0);
    if (channelName)
        writer.DBWriteChannelName(channelName->text);
    if (fileRevision)
        writer.DBWriteFileRevision(fileRevision->text);
    if (signalByteOrder)
        writer.DBWriteSignalByteOrder(signalByteOrder->low());
}

void VNT_Node_def::Write(VGNode*)
{
    GetWriter().DBWriteMasterNode(
        master->symbol(), single(timeBase.get()), single(jitter.get()), factors.get());
}

void VGNodeNameList::Write(VGNode*)
{
    for (const auto& slave : elements) {
        if (slave)
            GetWriter().DBWriteSlaveNode(slave->symbol());
    }
}

void VNT_INNER_signal_def::Write(VGNode*)
{
    GetWriter().DBWriteSignal(name->name(), size->low(), intOf(initValue.get()), publisher->name());
}

void VGSignalRecords::Write(VGNode* parent)
{
    VWriteInterface& writer = GetWriter();
    std::size_t done = 0;
    // A signal comes in one of two forms: a full node, which writes itself and its children
    // through the pass, or a compact record whose subscribers lie at first to first + count - 1.
    // Both forms share one sequence so that file order is kept.
    signals.forEach(0, signals.size(), [&](Signal& signal) {
        if (signal.node) {
            // The node's write, then its subscribers' and initial bytes' as the pass visits them.
            signal.node->PassVisit([](VGNode* node, VGNode* at) { node->Write(at); }, parent);
            // The node is freed as soon as it has been written, so this pass uses the records up
            // and cannot be run a second time.
            signal.node.reset();
        } else {
            writer.DBWriteSignal(signal.name->text, signal.size, signal.initValue, signal.publisher->text);
            subscribers.forEach(signal.first, signal.first + signal.count,
                [&](const Subscriber& subscriber) { writer.DBWriteSignalSubscriber(subscriber.name->text); });
            // Signals are in file order: the subscribers before this one's end are not read again.
            subscribers.releaseBefore(signal.first + signal.count);
        }
        // This has to be the last step of the callback, because the record being visited is itself
        // among those released. After the third signal done is 3, which covers indexes 0 to 2.
        signals.releaseBefore(++done);
    });
}

void VGSignal_byte_array_defList::Write(VGNode*)
{
    for (const auto& byte : elements)
        GetWriter().DBWriteSignalInitByte(static_cast<VGInt*>(byte.get())->low());
}

void VGSubscribed_byList::Write(VGNode*)
{
    for (const auto& subscriber : elements) {
        if (subscriber)
            GetWriter().DBWriteSignalSubscriber(subscriber->name());
    }
}

void VNT_INNER_Frame_def::Write(VGNode*)
{
    // The id is copied to the symbol because later writes reach the frame through its symbol:
    // value descriptions and schedule entries both take messageId from there.
    name->symbol()->messageId = id->low();
    GetWriter().DBWriteFrame(name->name(), id->low(), publisher->name(), frameSize());
}

void VNT_INNER_signal_name_and_signal_offset::Write(VGNode*)
{
    GetWriter().DBWriteFrameSignalOffset(signal->name(), offset->low());
}

void VNT_INNER_sporadic_frames::Write(VGNode*)
{
    VWriteInterface& writer = GetWriter();
    writer.DBWriteSporadicFrame(name->name());
    if (frames) {
        for (const auto& frame : frames->elements)
            writer.DBWriteSporadicAssociatedFrame(static_cast<VGIdentifier*>(frame.get())->name());
    }
}

void VNT_INNER_Event_triggered_frame_def::Write(VGNode*)
{
    VWriteInterface& writer = GetWriter();
    // The length comes from the symbol, as the definition has no size of its own here. It can be
    // negative when there are no associated frames, so a writer has to allow for that.
    writer.DBWriteEventTriggeredFrame(name->name(), id->low(), name->symbol()->frameLength,
        collisionTable ? OptionalText(collisionTable->name()) : std::nullopt);
    if (frames) {
        for (const auto& frame : frames->elements) {
            if (frame)
                writer.DBWriteEventTriggeredAssociatedFrame(frame->name());
        }
    }
}

void VNT_Diag_frame_def::Write(VGNode*)
{
    GetWriter().DBWriteDiagnosticFrames();
}

void VNT_INNER_Diag_addr_def::Write(VGNode*)
{
    // The address is handed over for normalised version "1" alone; for other versions the element
    // writes nothing.
    if (runState().normalisedVersion == "1")
        GetWriter().DBWriteDiagnosticAddress(node->symbol(), address->low());
}

void VNT_INNER_node_attributes::Write(VGNode*)
{
    GetWriter().DBWriteNodeAttributes(node.get(), protocol.get(), configuredNad.get(), productId.get(),
        responseError.get(), p2Min.get(), stMin.get(), initialNad.get(), nAsTimeout.get(), nCrTimeout.get(),
        faultStateSignals.get(), responseTolerance.get());
}

void VNT_INNER_configurable_frames::Write(VGNode*)
{
    GetWriter().DBWriteConfigurableFrame(frame->name(), id.get(), idMissing);
}

void VNT_INNER_configuration_nodes::Write(VGNode*)
{
    GetWriter().DBWriteConfiguration(name->name());
}

void VNT_INNER_composite_nodes::Write(VGNode*)
{
    VWriteInterface& writer = GetWriter();
    writer.DBWriteCompositeNode(name->name());
    if (logicalNodes) {
        for (const auto& logical : logicalNodes->elements)
            writer.DBWriteFunctionalNode(static_cast<VGIdentifier*>(logical.get())->name());
    }
}

void VNT_INNER_dynamic_frame_ids::Write(VGNode*)
{
    if (!ids)
        return;
    for (const auto& id : ids->elements)
        GetWriter().DBWriteDynamicFrameId(static_cast<VGInt*>(id.get())->low());
}

void VNT_INNER_Signal_groups_def::Write(VGNode*)
{
    GetWriter().DBWriteSignalGroup(name->name(), size->low());
}

void VNT_INNER_signal_name_and_group_offset::Write(VGNode*)
{
    GetWriter().DBWriteSignalGroupMember(signal->name(), offset->low());
}

namespace {

// The encoding type name: its value descriptions, encoding text and scale for the text writer, made
// only for the first definition of a type that a representation names. forEachClause(visit) calls
// visit(logical value or null, its text or null, range or null) for each clause in file order.
template <class ForEachClause> void writeEncodingType(NameEntry& name, ForEachClause forEachClause)
{
    if (!GetWriter().writesText()) {
        GetWriter().DBWriteEncodingType(name.text);
        return;
    }
    RunState& run = runState();
    EncodingRecord* made = encodingRecordOf(name);
    // A record that no representation asked for, or that an earlier definition has filled, is left
    // alone. The clauses are still visited with made as null, so warnings about repeated ranges
    // are still counted.
    if (made && (!made->representsType || made->written))
        made = nullptr;
    // The plain text is the default for a type that has logical values but no range; the first
    // range replaces it below.
    if (made)
        made->encoding.assign(kPlainEncoding);
    bool ranged = false;
    forEachClause([&](const std::int64_t* logical, const std::string* text, const VNT_physical_range* range) {
        if (logical && made) {
            // Appended in place: no temporary texts for each of the many values.
            std::string& descriptions = made->descriptions;
            // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 are
            // enough and to_chars cannot run out of room.
            char digits[24];
            descriptions.append(digits, std::to_chars(digits, digits + sizeof digits, *logical).ptr);
            descriptions.append(" \"");
            if (text)
                descriptions.append(*text);
            // The closing space separates the pairs: value 0 with text Off and value 1 with text
            // On give 0 "Off" 1 "On" followed by a space. A value without a text gets an empty
            // pair of quotes.
            descriptions.append("\" ");
        }
        if (range) {
            // Scale and offset of the last range, the encoding text of the first.
            if (made) {
                // These are set before the test for a repeated range. With scales 0.5 and then 2,
                // the record ends with scale 2 while its encoding text still shows 0.5.
                made->scale = range->scale->value;
                made->offset = range->offset->value;
            }
            if (ranged) {
                messageLog().message("Warning: Several physical_value clauses for  " + name.text + "\n");
                ++run.warnings;
                return;
            }
            // Set before the test of made, so that a second range is noticed even in a definition
            // that fills no record.
            ranged = true;
            if (!made)
                return;
            const double scale = made->scale;
            const double offset = made->offset;
            const double minimum = static_cast<double>(static_cast<std::uint64_t>(range->minimum->value));
            const double maximum = static_cast<double>(static_cast<std::uint64_t>(range->maximum->value));
            // The limits in the file are raw values and the text needs physical ones. Raw limits 0
            // and 200 with scale 0.5 and offset -40 give 0 * 0.5 - 40 = -40 and 200 * 0.5 - 40 =
            // 60, so the bracket holds -40 and 60.
            made->encoding = "@1+ (" + numberText(scale) + "," + numberText(offset) + ") ["
                + numberText(minimum * scale + offset) + "|" + numberText(maximum * scale + offset) + "] \""
                + (range->unit ? range->unit->text : std::string()) + "\" ";
        }
    });
    // Set even if the type had no clauses. It closes the record to later definitions of the same
    // name and opens it to handOverSignal and WriteSecond.
    if (made)
        made->written = true;
    GetWriter().DBWriteEncodingType(name.text);
}

const std::string kLogicalValueKind = "logical_value";
const std::string kPhysicalValueKind = "physical_value";

} // namespace

void VNT_INNER_signal_encoding_type_def::Write(VGNode*)
{
    writeEncodingType(name->nameEntry(), [this](auto visit) {
        // A definition without values still counts: its record keeps the plain encoding and is
        // marked as written.
        if (!values)
            return;
        for (const auto& element : values->elements) {
            auto* clause = static_cast<VNT_INNER_logical_value_or_physical_range*>(element.get());
            // The visitor gets pointers into the tree, not copies. A clause that is only a marker
            // has neither a logical value nor a range, so it passes three nulls and changes
            // nothing.
            visit(clause->logical ? &clause->logical->value.value : nullptr,
                clause->logical && clause->logical->text ? &clause->logical->text->text : nullptr,
                clause->physical.get());
        }
    });
}

void VGEncodingTypeRecords::Write(VGNode*)
{
    VWriteInterface& writer = GetWriter();
    // Types, clauses and texts are in file order: those before a type's end are not read again.
    std::size_t textsEnd = 0;
    for (Type& type : types) {
        // One past the type's last clause: first 10 and count 4 give 14, for clauses 10 to 13. The
        // clauses are walked twice, first for the type's record and name and then for the clause
        // writes, so nothing may be released between the two walks.
        const std::size_t end = type.first + type.count;
        // The index of a clause has two meanings: for a logical value it selects a text, or
        // kNoText for none, and for a physical clause it selects a range. This helper is therefore
        // for logical values alone.
        auto textOf
            = [&](const Clause& clause) { return clause.index == kNoText ? nullptr : &texts[clause.index]; };
        writeEncodingType(type.node->name->nameEntry(), [&](auto visit) {
            clauses.forEach(type.first, end, [&](const Clause& clause) {
                if (clause.physical)
                    visit(nullptr, nullptr, ranges[clause.index].get());
                else if (clause.marker == VNT_INNER_logical_value_or_physical_range::kNoMarker)
                    visit(&clause.value, textOf(clause), nullptr);
            });
        });
        // Each clause as its nodes are written: the marker, then the value or the range.
        clauses.forEach(type.first, end, [&](const Clause& clause) {
            // Markers are tested first, because a marker clause carries neither a value nor a
            // range to write. The numbers 2 and 3 must match those in
            // VNT_INNER_logical_value_or_physical_range::Write.
            if (clause.marker != VNT_INNER_logical_value_or_physical_range::kNoMarker) {
                writer.DBWriteEncodingMarker(
                    clause.marker == VNT_INNER_logical_value_or_physical_range::kAsciiValue ? 2 : 3);
            } else if (clause.physical) {
                ranges[clause.index]->Write(nullptr);
                // The range can go now and not earlier, since the first walk has already read its
                // scale, limits and unit.
                ranges[clause.index].reset();
            } else {
                // The value keeps its low 32 bits, read as signed: 4294967295 is handed over as
                // -1. The descriptions made in the first walk use the full 64-bit value.
                writer.DBWriteLogicalValue(kLogicalValueKind, textOf(clause),
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(clause.value)));
                // The bound moves only for a clause that has a text, so a type without texts
                // leaves it where the previous type put it.
                if (clause.index != kNoText)
                    textsEnd = clause.index + 1;
            }
        });
        clauses.releaseBefore(end);
        texts.releaseBefore(textsEnd);
        type.node.reset();
    }
}

void VNT_INNER_logical_value_or_physical_range::Write(VGNode*)
{
    if (marker != kNoMarker)
        GetWriter().DBWriteEncodingMarker(marker == kAsciiValue ? 2 : 3);
}

// The values' texts go to the writer as the tree holds them: no copy per value.
void VNT_logical_value::Write(VGNode*)
{
    GetWriter().DBWriteLogicalValue(kLogicalValueKind, text ? &text->text : nullptr, value.low());
}

void VNT_physical_range::Write(VGNode*)
{
    GetWriter().DBWritePhysicalRange(kPhysicalValueKind, unit ? &unit->text : nullptr, minimum->value,
        maximum->value, scale->value, offset->value);
}

void VNT_INNER_Signal_representation_def::Write(VGNode*)
{
    // The first name is held apart from the list and must be present; the list of further names
    // may be missing.
    writeRepresented(encoding->nameEntry(), *first);
    if (more) {
        for (const auto& name : more->elements) {
            if (name)
                writeRepresented(encoding->nameEntry(), *name);
        }
    }
}

void VGRepresentationRecords::Write(VGNode*)
{
    std::size_t done = 0;
    representations.forEach(0, representations.size(), [&](const Representation& representation) {
        const std::size_t end = representation.first + representation.count;
        names.forEach(representation.first, end, [&](NameEntry* entry) {
            // A short-lived identifier is built around the name entry so that the record form can
            // use the same function as the node form.
            VGIdentifier name(*entry);
            writeRepresented(*representation.encoding, name);
        });
        // Representations are in file order: those before this one's end are not read again.
        names.releaseBefore(end);
        representations.releaseBefore(++done);
    });
}

void VNT_INNER_Schedule_table_def::Write(VGNode*)
{
    RunState& run = runState();
    // Only tables with output take a new number, which keeps those numbers free of gaps. If a
    // table has number n, a following one without output is begun with n as well, and the next one
    // with output gets n + 1.
    if (noOutput)
        run.flags[kFlagTableWithoutOutput] = 1;
    else
        ++run.scheduleTableNumber;
    GetWriter().DBWriteBeginScheduleTable(name->symbol(), run.scheduleTableNumber);
    // Entry numbers are counted per table, so this must run before the first entry of the table is
    // written.
    run.scheduleEntryNumber = 0;
}

void VGScheduleTableRecords::Write(VGNode* parent)
{
    for (Table& table : tables) {
        // Tables with commands keep their entries as nodes and are written by the pass; the others
        // hold plain frame entries in compact records.
        if (table.node->commands) {
            table.node->PassVisit([](VGNode* node, VGNode* at) { node->Write(at); }, parent);
        } else {
            // This call comes before the loop because it sets the table number and puts the entry
            // number back to 0, and scheduleEntry uses both.
            table.node->Write(parent);
            const bool noOutput = table.node->noOutput;
            // The table's own write has made the writer.
            VWriteInterface& writer = GetWriter();
            entries.forEach(table.first, table.first + table.count, [&](const Entry& entry) {
                const VGIdentifier frame(*entry.frame, entry.symbol);
                scheduleEntry(writer, noOutput, frame.symbol()->messageId, entry.frame->text,
                    static_cast<float>(entry.delay));
            });
            // Tables are in file order: the entries before this table's end are not read again.
            entries.releaseBefore(table.first + table.count);
        }
        table.node.reset();
    }
}

void VNT_INNER_frame_name_and_frame_time::Write(VGNode* parent)
{
    // The frame's symbol must have its messageId by now, so frames have to be written before
    // schedule tables.
    scheduleEntry(parent, frame.symbol()->messageId, frame.name(), &delay);
}

void VNT_INNER_schedtab_diag_com::Write(VGNode* parent)
{
    // A diagnostic command has no frame name of its own, so its command word takes that place, and
    // it is numbered along with the frame entries.
    scheduleEntry(parent, frameId, command->text, delay.get());
}

void VNT_INNER_schedtab_assignNAD_com::Write(VGNode*)
{
    // The command has two forms. When a node is named, the four numbers are passed as -1 to show
    // that they were not given.
    if (node) {
        GetWriter().DBWriteAssignNADSlot(command->text, single(delay.get()), -1, -1, -1, -1, node->name());
        return;
    }
    // In the numeric form a missing number becomes 0 and no node name is passed, so a writer can
    // tell the forms apart by the name. Neither form goes through scheduleEntry, so no entry
    // number is used up here.
    GetWriter().DBWriteAssignNADSlot(command->text, single(delay.get()), intOf(newNad.get()),
        intOf(supplier.get()), intOf(initialNad.get()), intOf(function.get()), std::nullopt);
}

void VNT_INNER_schedtab_AssignOrUnassignFrameId_com::Write(VGNode*)
{
    GetWriter().DBWriteAssignFrameIdSlot(command->text, single(delay.get()), frame->name(), node->name());
}

void VNT_INNER_schedtab_FreeFormat_com::Write(VGNode*)
{
    GetWriter().DBWriteFreeFormatSlot(command->text, single(delay.get()), data->bytes);
}

void VNT_INNER_schedtab_AssignFrameIdRange::Write(VGNode*)
{
    std::vector<int> values;
    // Without a list of ids the writer gets a count of 0 and an empty vector.
    if (pids) {
        for (const auto& pid : pids->elements)
            values.push_back(static_cast<VGInt*>(pid.get())->low());
    }
    GetWriter().DBWriteAssignFrameIdRangeSlot(
        node->name(), single(delay.get()), startIndex->low(), static_cast<int>(values.size()), values);
}

void VNT_INNER_schedtab_SaveConfiguration::Write(VGNode*)
{
    GetWriter().DBWriteSaveConfigurationSlot(node->name(), single(delay.get()));
}

void VNT_INNER_schedtab_ConditionalChangeNAD::Write(VGNode*)
{
    // All six values must be present. The fourth and fifth are cut to one byte, so 0x1FF becomes
    // 0xFF and -1 becomes 255.
    GetWriter().DBWriteConditionalChangeNADSlot(single(delay.get()), values[0]->low(), values[1]->low(),
        values[2]->low(), values[3]->low() & 0xFF, values[4]->low() & 0xFF, values[5]->low());
}

void VNT_INNER_schedtab_DataDump::Write(VGNode*)
{
    std::array<int, 5> data {};
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = values[i]->low();
    GetWriter().DBWriteDataDumpSlot(node->name(), single(delay.get()), data);
}

// The third pass: each frame with its signals.
void VNT_INNER_Frame_def::WriteSecond(VGNode*)
{
    VWriteInterface& writer = GetWriter();
    // The begin call goes to each kind of writer, while the signals that follow are for text
    // writers only. This pass relies on the earlier ones having filled the encoding records and
    // linked signals to types.
    writer.DBWriteBeginFrameDefinition(
        name->symbol(), id->low(), publisher->symbol(), frameSize(), std::string());
    if (!signals || !writer.writesText())
        return;
    for (const auto& element : signals->elements) {
        auto* entry = static_cast<VNT_INNER_signal_name_and_signal_offset*>(element.get());
        // These defaults hold for a signal without a representation, and also for one whose type
        // was never written. A pointer is enough, since the text is either the constant or one
        // owned by the type's record.
        const std::string* encoding = &kPlainEncodingText;
        double scale = 1.0;
        double offset = 0.0;
        const EncodingRecord* signal = encodingRecordOf(entry->signal->nameEntry());
        if (signal && signal->representedBy) {
            const EncodingRecord* type = encodingRecordOf(*signal->representedBy);
            if (type && type->written) {
                encoding = &type->encoding;
                scale = type->scale;
                offset = type->offset;
            } else {
                // The signal is still written after the warning, with the plain encoding, scale 1
                // and offset 0, so the frame keeps its full set of signals.
                missingEncodingWarning(signal->representedBy->text);
            }
        }
        writer.DBWriteFrameSignal(entry->signal->symbol(), entry->offset->low(), *encoding,
            static_cast<float>(scale), static_cast<float>(offset));
    }
}

} // namespace zorov_ldf
