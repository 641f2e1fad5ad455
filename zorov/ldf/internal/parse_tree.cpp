/*
 * Walks, prints and frees the parse tree, and turns version and number values into the forms its
 * nodes hold. Each element class lists its children once, in members(), and the shared Print,
 * Visit and PassVisit of VGElement run over that list, so its order is both dump order and pass
 * order. Callbacks run on a parent before its children, and list objects hand their own parent on
 * to their elements. Lists keep their elements in reverse and read them backwards to get file
 * order. In the write pass the root gives up its sections one after another, which makes the order
 * of those calls matter.
 */
#include "zorov/ldf/internal/parse_tree.h"

#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/lexical.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <type_traits>

namespace zorov_ldf {

namespace {

// Scientific form with six digits after the point: 1.5 becomes 1.500000e+00.
std::string realText(double value)
{
    // The longest finite result, such as -1.797693e+308, has 14 characters, so the conversion
    // cannot run out of room and its error code is not looked at.
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    // to_chars writes no terminating zero; the end pointer alone tells where the text stops.
    return std::string(buffer, result.ptr);
}

} // namespace

void TreeDump::line(int depth, const std::string& first, const std::string& second)
{
    // A depth of 2 gives the prefix twice; a depth of 0 gives none.
    for (int i = 0; i < depth; ++i)
        mText += "|  >";
    mText += first;
    mText += second;
    mText += '\n';
}

// ---- base operations

void* VGNode::operator new(std::size_t size)
{
    return allocateNode(size);
}

// The destructor is virtual, so deleting through a base pointer passes the size of the real class.
// That is the size given to operator new, and releaseNode needs it to choose between the heap and
// the right free list. Nodes held by value inside another object or a vector do not come through
// here.
void VGNode::operator delete(void* block, std::size_t size) noexcept
{
    releaseNode(block, size);
}

// The default is for nodes that have no child nodes to walk; classes with children override it.
void VGNode::Visit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
}
// PassVisit of an element leaves out members of a leaf type because these four bodies are empty. A
// leaf type that gets an operation of its own must also leave kLeafType, or the operation is not
// reached from its parent.
void VGNode::Check(VGNode*) { }
void VGNode::Write(VGNode*) { }
void VGNode::WriteSecond(VGNode*) { }
void VGNode::Report(int) { }

// ---- leaves

void VGInt::Print(TreeDump& out, int depth) const
{
    out.line(depth, std::to_string(value), " [a VGInt]");
}

void VGReal::Print(TreeDump& out, int depth) const
{
    out.line(depth, realText(value), " [a VGReal]");
}

void VGIntegerOrReal::Print(TreeDump& out, int depth) const
{
    out.line(depth, realText(value), " [a VGIntegerOrReal]");
}

void VGString::Print(TreeDump& out, int depth) const
{
    out.line(depth, text, " [a VGString]");
}

void VGFrameBytes::Print(TreeDump& out, int depth) const
{
    // Prints one line for each of the eight array entries, including those still at their initial
    // 0.
    for (int byte : bytes)
        out.line(depth, std::to_string(byte), " [a VGFrameBytes]");
}

void VGIdentifier::Print(TreeDump& out, int depth) const
{
    out.line(depth, name(), " [a VGIdentifier]");
}

void VGProduct_id::Print(TreeDump& out, int depth) const
{
    out.line(depth, "VGProduct_id:::");
    const std::pair<const char*, const VGInt*> parts[] = { { "mSupplierID :", supplier.get() },
        { "mFunctionID :", function.get() }, { "mVariant :", variant.get() } };
    // The caption is printed for an absent part too, so a gap shows as a caption with nothing
    // below it.
    for (const auto& [caption, part] : parts) {
        out.line(depth, caption);
        if (part)
            part->Print(out, depth + 1);
    }
}

// The three parts are integers, a leaf type, so the passes stop at this node; Visit goes on into
// them.
void VGProduct_id::PassVisit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
}

void VGProduct_id::Visit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    for (VGInt* part : { supplier.get(), function.get(), variant.get() }) {
        if (part)
            part->Visit(callback, this);
    }
}

// ---- lists

VGNodeList::VGNodeList(const char* text, std::unique_ptr<VGNode> first)
    : caption(text)
{
    // A null first element gives an empty list. Together with the same test in InsertFront this
    // keeps nulls out, which the loops below count on when they use each element unchecked.
    if (first)
        elements.push_front(std::move(first));
}

void VGNodeList::InsertFront(std::unique_ptr<VGNode> element)
{
    if (element)
        elements.push_front(std::move(element));
}

void VGNodeList::Print(TreeDump& out, int depth) const
{
    out.line(depth, caption, " [a NodeList]");
    for (const auto& element : elements)
        element->Print(out, depth + 1);
}

void VGNodeList::Visit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    // Elements receive the list's parent, not the list: a signal offset inside a frame gets the
    // frame definition as its parent.
    for (const auto& element : elements)
        element->Visit(callback, parent);
}

void VGNodeList::PassVisit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    for (const auto& element : elements)
        element->PassVisit(callback, parent);
}

// Works as PassVisit does, but the list is empty afterwards, so it suits only the last walk over
// these elements. The list object itself stays with its owner.
void VGNodeList::PassVisitReleasing(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    elements.consume([callback, parent](VGNode& element) { element.PassVisit(callback, parent); });
}

VGIdentifierList::VGIdentifierList(const char* text, std::unique_ptr<VGIdentifier> first)
    : caption(text)
{
    // An absent identifier is stored as an empty entry and counts in the list's size, so whoever
    // walks the elements has to test each one.
    elements.push_front(std::move(first));
}

void VGIdentifierList::InsertFront(std::unique_ptr<VGIdentifier> element)
{
    elements.push_front(std::move(element));
}

void VGIdentifierList::Print(TreeDump& out, int depth) const
{
    out.line(depth, caption, " [a VGIdentifierList]");
    for (const auto& element : elements) {
        if (element)
            element->Print(out, depth + 1);
    }
}

void VGIdentifierList::Visit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    for (const auto& element : elements) {
        if (element)
            element->Visit(callback, parent);
    }
}

// Only the list gets the callback. Work on the names in a pass has to be done by the list's own
// operation or by the element that owns the list.
void VGIdentifierList::PassVisit(VisitCallback callback, VGNode* parent)
{
    // The elements are identifiers.
    callback(this, parent);
}

// ---- elements

void VGElement::Print(TreeDump& out, int depth) const
{
    out.line(depth, std::string(className()) + ":::");
    const Members list = members();
    for (int i = 0; i < list.count; ++i) {
        const Member& member = list.items[i];
        // By default an absent member still prints its caption. Classes whose printSkipsAbsent()
        // returns true drop the caption as well.
        if (!member.node && printSkipsAbsent())
            continue;
        out.line(depth, member.caption);
        if (member.node)
            member.node->Print(out, depth + 1);
    }
}

// Children get this element as their parent, leaves included; PassVisit differs only in leaving
// the leaves out.
void VGElement::Visit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    const Members list = members();
    for (int i = 0; i < list.count; ++i) {
        if (list.items[i].node)
            list.items[i].node->Visit(callback, this);
    }
}

void VGElement::PassVisit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    // The list is taken after the callback, so a member that the callback has just set on this
    // element is visited too. It holds plain pointers: a member must not be replaced or destroyed
    // while the loop below runs.
    const Members list = members();
    for (int i = 0; i < list.count; ++i) {
        // The leaf mark comes from the declared type of the pointer given to add, so a member
        // declared as plain VGNode counts as no leaf whatever it points to.
        if (list.items[i].node && !list.items[i].leaf)
            list.items[i].node->PassVisit(callback, this);
    }
}

// The order here fixes the order of printing and visiting. The pointers are borrowed, and the
// members keep ownership. A list has room for 26 entries.
VGElement::Members VNT_Node_def::members() const
{
    Members list;
    list.add("mMaster :", master.get())
        .add("mTime_base :", timeBase.get())
        .add("mJitter :", jitter.get())
        .add("mSlaves :", slaves.get())
        .add("mJ2602_frame_factors :", factors.get());
    return list;
}

VGElement::Members VNT_INNER_configuration_nodes::members() const
{
    Members list;
    list.add("mConfiguration_name :", name.get()).add("mComposite_nodes :", compositeNodes.get());
    return list;
}

VGElement::Members VNT_INNER_composite_nodes::members() const
{
    Members list;
    list.add("mComposite_node_name :", name.get()).add("mLogical_nodes :", logicalNodes.get());
    return list;
}

VGElement::Members VNT_INNER_Diag_addr_def::members() const
{
    Members list;
    list.add("mNode_name :", node.get()).add("mDiag_address :", address.get());
    return list;
}

// A signal has an initial value or initial bytes. The dump shows both captions, and the one that
// does not apply stays empty.
VGElement::Members VNT_INNER_signal_def::members() const
{
    Members list;
    list.add("mSignal_name :", name.get())
        .add("mSignal_size :", size.get())
        .add("mInit_value :", initValue.get())
        .add("mPublished_by :", publisher.get())
        .add("mSubscribed_by :", subscribers.get())
        .add("mInit_byte_array :", initBytes.get());
    return list;
}

VGElement::Members VNT_INNER_dynamic_frame_ids::members() const
{
    Members list;
    list.add("mDynamic_frame_ids :", ids.get());
    return list;
}

VGElement::Members VNT_INNER_Frame_def::members() const
{
    Members list;
    list.add("mFrame_name :", name.get())
        .add("mFrame_id :", id.get())
        .add("mPublished_by :", publisher.get())
        .add("mFrame_size :", size.get())
        .add("mSignal_names_and_signal_offsets :", signals.get());
    return list;
}

VGElement::Members VNT_INNER_signal_name_and_signal_offset::members() const
{
    Members list;
    list.add("mSignal_name :", signal.get()).add("mSignal_offset :", offset.get());
    return list;
}

VGElement::Members VNT_INNER_sporadic_frames::members() const
{
    Members list;
    list.add("mSporadic_frame_name :", name.get()).add("mFrame_names :", frames.get());
    return list;
}

// The frame length does not come from the file but from the check pass; until then it is null and
// the dump leaves out its caption.
VGElement::Members VNT_INNER_Event_triggered_frame_def::members() const
{
    Members list;
    list.add("mEvent_trig_frm_name :", name.get())
        .add("mCollision_resolving_schedule_table :", collisionTable.get())
        .add("mFrame_id :", id.get())
        .add("mFrame_names :", frames.get())
        .add("mFrame_length :", length.get());
    return list;
}

// Prints the same line whatever the two identifiers are; members() still gives them to Visit.
void VNT_Diag_frame_def::Print(TreeDump& out, int depth) const
{
    out.line(depth, "VNT_Diag_frame_def::: Exists");
}

VGElement::Members VNT_Diag_frame_def::members() const
{
    Members list;
    list.add("mMasterReq :", masterReq.get()).add("mSlaveResp :", slaveResp.get());
    return list;
}

VGElement::Members VNT_INNER_configurable_frames::members() const
{
    Members list;
    list.add("mFrame_name :", frame.get()).add("mMessage_id :", id.get());
    return list;
}

// The protocol's Print does nothing, so its caption stands alone in the dump even when a protocol
// is set.
VGElement::Members VNT_INNER_node_attributes::members() const
{
    Members list;
    list.add("mNode_name :", node.get())
        .add("mLIN_protocol :", protocol.get())
        .add("mConfigured_NAD :", configuredNad.get())
        .add("mProduct_id :", productId.get())
        .add("mResponse_error :", responseError.get())
        .add("mFault_state_signals :", faultStateSignals.get())
        .add("mP2_min :", p2Min.get())
        .add("mST_min :", stMin.get())
        .add("mConfigurable_frames :", configurableFrames.get())
        .add("mResponse_tolerance :", responseTolerance.get())
        .add("mWakeup_time :", wakeupTime.get())
        .add("mPoweron_time :", poweronTime.get())
        .add("mInitial_NAD :", initialNad.get())
        .add("mN_As_timeout :", nAsTimeout.get())
        .add("mN_Cr_timeout :", nCrTimeout.get());
    return list;
}

// The commands are null when the schedule records hold the table's entries; a walk then sees only
// the name.
VGElement::Members VNT_INNER_Schedule_table_def::members() const
{
    Members list;
    list.add("mSchedule_table_name :", name.get()).add("mSchedtab_commands :", commands.get());
    return list;
}

// The name and delay are held by value, so their addresses are given out and stay valid only while
// the entry stays in place. The casts are needed because members() is const while the callbacks
// take nodes they may change.
VGElement::Members VNT_INNER_frame_name_and_frame_time::members() const
{
    Members list;
    list.add("mFrame_name :", const_cast<VGIdentifier*>(&frame))
        .add("mFrame_time :", const_cast<VGIntegerOrReal*>(&delay));
    return list;
}

VGSchedtab_command_List::VGSchedtab_command_List(std::unique_ptr<VGNode> first)
{
    InsertFront(std::move(first));
}

// The number of null nodes in commands must equal the number of frame entries, since each null
// takes one entry when the list is read. Both vectors are reversed together so that they still
// match when read from the back.
VGSchedtab_command_List::VGSchedtab_command_List(
    std::vector<std::unique_ptr<VGNode>> commands, std::vector<VNT_INNER_frame_name_and_frame_time> frameEntries)
    : mCommands(std::move(commands))
    , mFrames(std::move(frameEntries))
{
    std::reverse(mCommands.begin(), mCommands.end());
    std::reverse(mFrames.begin(), mFrames.end());
}

void VGSchedtab_command_List::InsertFront(std::unique_ptr<VGNode> command)
{
    if (!command)
        return;
    // A frame entry is copied into mFrames and a null put in mCommands to mark its place; the node
    // is destroyed on return. Adding entries can move the earlier ones, so pointers to them must
    // not be kept while the list is being built.
    if (auto* entry = nodeAs<VNT_INNER_frame_name_and_frame_time>(command.get())) {
        mFrames.push_back(*entry);
        mCommands.emplace_back();
        return;
    }
    mCommands.push_back(std::move(command));
}

void VGSignalRecords::Print(TreeDump& out, int depth) const
{
    out.line(depth,
        "Signal records [" + std::to_string(signals.size()) + " signals, "
            + std::to_string(subscribers.size()) + " subscribers]");
}

void VGRepresentationRecords::Print(TreeDump& out, int depth) const
{
    out.line(depth,
        "Representation records [" + std::to_string(representations.size()) + " representations, "
            + std::to_string(names.size()) + " names]");
}

void VGScheduleTableRecords::Print(TreeDump& out, int depth) const
{
    out.line(depth, "Schedule table records [" + std::to_string(tables.size()) + " tables, "
        + std::to_string(entries.size()) + " frame entries]");
}

std::size_t VGScheduleTableRecords::commandCount() const
{
    std::size_t count = 0;
    // A table that keeps command nodes counts those. One whose entries are in the records has null
    // commands and counts its own range: with five frame entries it adds 5.
    for (const Table& table : tables)
        count += table.node && table.node->commands ? table.node->commands->size() : table.count;
    return count;
}

void VGEncodingTypeRecords::Print(TreeDump& out, int depth) const
{
    out.line(depth, "Encoding type records [" + std::to_string(types.size()) + " types, "
        + std::to_string(clauses.size()) + " clauses]");
}

void VGSchedtab_command_List::Print(TreeDump& out, int depth) const
{
    out.line(depth, caption, " [a NodeList]");
    // forEach merges the frame entries back among the other commands, so the dump follows the
    // file.
    forEach([&](const VGNode& command) { command.Print(out, depth + 1); });
}

void VGSchedtab_command_List::Visit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    forEach([&](VGNode& command) { command.Visit(callback, parent); });
}

void VGSchedtab_command_List::PassVisit(VisitCallback callback, VGNode* parent)
{
    callback(this, parent);
    // A frame entry's members are leaves: the callback is all its visit does.
    std::size_t frame = mFrames.size();
    // For the file order f1, A, f2 the vectors are {null, A, null} and {f2, f1}. The index runs 2,
    // 1, 0 and frame starts at 2: the null at 2 takes entry 1, which is f1, then comes A, then the
    // null at 0 takes entry 0, which is f2.
    for (std::size_t i = mCommands.size(); i-- > 0;) {
        if (mCommands[i])
            mCommands[i]->PassVisit(callback, parent);
        else
            callback(&mFrames[--frame], parent);
    }
}

// The command text and delay come from the base class, and the schedule command classes below put
// them first as well.
VGElement::Members VNT_INNER_schedtab_diag_com::members() const
{
    Members list;
    list.add("mCommand :", command.get()).add("mFrame_time :", delay.get());
    return list;
}

VGElement::Members VNT_INNER_schedtab_AssignOrUnassignFrameId_com::members() const
{
    Members list;
    list.add("mCommand :", command.get())
        .add("mFrame_time :", delay.get())
        .add("mNode_name :", node.get())
        .add("mFrame_name :", frame.get());
    return list;
}

VGElement::Members VNT_INNER_schedtab_assignNAD_com::members() const
{
    Members list;
    list.add("mCommand :", command.get())
        .add("mFrame_time :", delay.get())
        .add("mInitial_NAD :", initialNad.get())
        .add("mSupplier_id :", supplier.get())
        .add("mFunction_id :", function.get())
        .add("mNew_NAD :", newNad.get())
        .add("mNode_name :", node.get());
    return list;
}

VGElement::Members VNT_INNER_schedtab_FreeFormat_com::members() const
{
    Members list;
    list.add("mCommand :", command.get()).add("mFrame_time :", delay.get()).add("mData :", data.get());
    return list;
}

VGElement::Members VNT_INNER_schedtab_SaveConfiguration::members() const
{
    Members list;
    list.add("mCommand :", command.get()).add("mFrame_time :", delay.get()).add("mNode_name :", node.get());
    return list;
}

VGElement::Members VNT_INNER_schedtab_ConditionalChangeNAD::members() const
{
    Members list;
    list.add("mCommand :", command.get()).add("mFrame_time :", delay.get());
    // The six values share one caption. This class prints nothing, so the list serves the visits:
    // eight members, absent values included as null.
    for (const auto& value : values)
        list.add("mValue :", value.get());
    return list;
}

VGElement::Members VNT_INNER_schedtab_DataDump::members() const
{
    Members list;
    list.add("mCommand :", command.get()).add("mFrame_time :", delay.get()).add("mNode_name :", node.get());
    for (const auto& value : values)
        list.add("mData :", value.get());
    return list;
}

// The PID list is the only member here that is not a leaf, so a pass goes on into it and gives its
// elements this command as their parent.
VGElement::Members VNT_INNER_schedtab_AssignFrameIdRange::members() const
{
    Members list;
    list.add("mCommand :", command.get())
        .add("mFrame_time :", delay.get())
        .add("mNode_name :", node.get())
        .add("mStart_index :", startIndex.get())
        .add("mPIDs :", pids.get());
    return list;
}

VGElement::Members VNT_INNER_Signal_groups_def::members() const
{
    Members list;
    list.add("mSignal_group_name :", name.get())
        .add("mGroup_size :", size.get())
        .add("mSignal_names_and_group_offsets :", signals.get());
    return list;
}

VGElement::Members VNT_INNER_signal_name_and_group_offset::members() const
{
    Members list;
    list.add("mSignal_name :", signal.get()).add("mGroup_offset :", offset.get());
    return list;
}

VGElement::Members VNT_INNER_signal_encoding_type_def::members() const
{
    Members list;
    list.add("mSignal_encoding_type_name :", name.get()).add("mValues :", values.get());
    return list;
}

VGElement::Members VNT_logical_value::members() const
{
    Members list;
    // Both parts lie inside this object. The text is optional, and a missing one is passed as null
    // rather than as the address of an empty optional.
    list.add("mSignal_value :", const_cast<VGInt*>(&value))
        .add("mText_info :", text ? const_cast<VGString*>(&*text) : nullptr);
    return list;
}

VGElement::Members VNT_physical_range::members() const
{
    Members list;
    list.add("mMin_value :", minimum.get())
        .add("mMax_value :", maximum.get())
        .add("mScale :", scale.get())
        .add("mOffset :", offset.get())
        .add("mText_info :", unit.get());
    return list;
}

// A clause for ascii_value or bcd_value has neither part, so the dump shows only its class
// heading, and the marker that separates the two does not appear.
VGElement::Members VNT_INNER_logical_value_or_physical_range::members() const
{
    Members list;
    list.add("mLogical_value :", logical ? const_cast<VNT_logical_value*>(&*logical) : nullptr)
        .add("mPhysical_range :", physical.get());
    return list;
}

VGElement::Members VNT_INNER_Signal_representation_def::members() const
{
    Members list;
    list.add("mSignal_encoding_type_name :", encoding.get())
        .add("mSignal_or_group_name :", first.get())
        .add("mSignal_or_group_names :", more.get());
    return list;
}

// The dump of the root covers only the dynamic frame identifiers; the other sections are reached
// by Visit and PassVisit.
void VNT_LIN_description_file::Print(TreeDump& out, int depth) const
{
    out.line(depth, "VNT_LIN_description_file:::");
    out.line(depth, "mDynamic_frame_ids_def               :");
    if (dynamicFrameIds)
        dynamicFrameIds->Print(out, depth + 1);
}

// Several sections appear twice, once as a node list and once as records. WritePassReleasing
// repeats this order by hand, so a section added here needs a call there too, or it is not
// written. These entries fill 25 of the 26 places.
VGElement::Members VNT_LIN_description_file::members() const
{
    Members list;
    list.add("mProtocol_version :", protocolVersion.get())
        .add("mLanguage_version :", languageVersion.get())
        .add("mLIN_speed :", bitRate.get())
        .add("mChannel_name :", channelName.get())
        .add("mLDF_file_revision :", fileRevision.get())
        .add("mLIN_sig_byte_order :", signalByteOrder.get())
        .add("mNode_def :", nodes.get())
        .add("mNode_composition_def :", composition.get())
        .add("mDiag_addr_def :", diagnosticAddresses.get())
        .add("mSignal_def :", signals.get())
        .add("mSignal_def :", signalRecords.get())
        .add("mDiag_signal_def :", diagnosticSignals.get())
        .add("mDynamic_frame_ids_def :", dynamicFrameIds.get())
        .add("mFrame_def :", frames.get())
        .add("mSporadic_frame_def :", sporadicFrames.get())
        .add("mEvent_triggered_frame_def :", eventTriggeredFrames.get())
        .add("mDiag_frame_def :", diagnosticFrames.get())
        .add("mNode_attributes_def :", nodeAttributes.get())
        .add("mSchedule_table_def :", scheduleTables.get())
        .add("mSchedule_table_def :", scheduleRecords.get())
        .add("mSignal_groups_def :", signalGroups.get())
        .add("mSignal_encoding_type_def :", encodingTypes.get())
        .add("mSignal_encoding_type_def :", encodingRecords.get())
        .add("mSignal_representation_def :", representations.get())
        .add("mSignal_representation_def :", representationRecords.get());
    return list;
}

void VNT_LIN_description_file::WritePassReleasing(VisitCallback write)
{
    // The order of members(); the leaves among them are written by the root itself.
    write(this, this);
    // Takes the owning pointer by reference so that it can destroy the section; an absent section
    // is passed over.
    auto section = [this, write](auto& member, bool keep) {
        using Section = typename std::remove_reference_t<decltype(member)>::element_type;
        if (!member)
            return;
        // Decided at compile time from the declared type. A node list is freed element by element,
        // which keeps less of the tree alive during a long section; other sections, the record
        // ones among them, are written whole and then freed.
        if constexpr (std::is_base_of_v<VGNodeList, Section>) {
            if (!keep) {
                member->PassVisitReleasing(write, this);
                member.reset();
                return;
            }
        }
        member->PassVisit(write, this);
        if (!keep)
            member.reset();
    };
    section(nodes, false);
    section(composition, false);
    section(diagnosticAddresses, false);
    section(signals, false);
    section(signalRecords, false);
    section(diagnosticSignals, false);
    section(dynamicFrameIds, false);
    // The frames are written here but kept, since the third pass walks them again after this
    // function returns.
    section(frames, true);
    section(sporadicFrames, false);
    section(eventTriggeredFrames, false);
    section(diagnosticFrames, false);
    section(nodeAttributes, false);
    section(scheduleTables, false);
    section(scheduleRecords, false);
    section(signalGroups, true);
    section(encodingTypes, false);
    section(encodingRecords, false);
    section(representations, false);
    section(representationRecords, false);
    // Must come after both forms of the representations have been written. Symbol::signalGroup is
    // a plain pointer to a group definition, so it must not be followed from here on.
    signalGroups.reset();
}

// ---- makers

std::string versionTextFromNumber(double value)
{
    char buffer[64];
    // Two significant digits without trailing zeros: 2.1 gives 2.1, 2.16 gives 2.2, 2.0 gives 2
    // and 130 gives 1.3e+02.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 2);
    std::string text(buffer, result.ptr);
    // Only a bare whole number gets a point. The letter n in the set also leaves inf and nan as
    // they are.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += '.';
    // Only these two are completed: 2.0 goes from 2 through 2. to 2.0, while 3.0 ends as 3. with
    // nothing after the point.
    if (text == "1." || text == "2.")
        text += '0';
    return text;
}

std::unique_ptr<VGString> LDFVersionTextFromReal(std::unique_ptr<VGReal> real)
{
    // An absent real counts as 0.0 and gives the text 0. with its point.
    return std::make_unique<VGString>(versionTextFromNumber(real ? real->value : 0.0));
}

std::unique_ptr<VGReal> LDFRealFromText(std::unique_ptr<VGString> text)
{
    return std::make_unique<VGReal>(text ? cRealValue(text->text) : 0.0);
}

std::unique_ptr<VGStringOrFloat> makeStringOrFloat(double number)
{
    return std::make_unique<VGStringOrFloat>(static_cast<float>(number), versionTextFromNumber(number));
}

std::unique_ptr<VGStringOrFloat> makeStringOrFloat(const std::string& text)
{
    // The name may stand anywhere in the text and gives the number 2.0; other text is read as a
    // number. Either way the text itself is kept as given.
    const double number = text.find("J2602") != std::string::npos
        ? 2.0
        : LDFRealFromText(std::make_unique<VGString>(text))->value;
    return std::make_unique<VGStringOrFloat>(static_cast<float>(number), text);
}

std::unique_ptr<VGIntegerOrReal> makeIntegerOrReal(std::unique_ptr<VGNode> intOrReal)
{
    // asReal() is used instead of the stored value because an integer too large for 64 bits is cut
    // in the node, while its real form is kept.
    if (auto* integer = nodeAs<VGInt>(intOrReal.get()))
        return std::make_unique<VGIntegerOrReal>(integer->asReal());
    if (auto* real = nodeAs<VGReal>(intOrReal.get()))
        return std::make_unique<VGIntegerOrReal>(real->value);
    // Reached for a null node and for a node of any other type.
    return std::make_unique<VGIntegerOrReal>(0.0);
}

int lin1FrameLength(int id)
{
    // Shifts bits 4 and 5 down and drops the higher ones. Identifier 0x25 gives 2 and so 4 bytes,
    // 0x3C gives 3 and so 8 bytes, and 0x10 gives 1 and so 2 bytes.
    switch ((id >> 4) & 3) {
    case 2:
        return 4;
    case 3:
        return 8;
    default:
        return 2;
    }
}

} // namespace zorov_ldf
