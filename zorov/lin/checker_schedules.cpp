// The LIN rules of event-triggered and sporadic frames, schedule tables and their slots.
#include "zorov/lin/checker.h"

#include "zorov/lin/internal/access.h"
#include "zorov/lin/slots.h"

#include <cstring>

using zorov_lin::DatabaseAccess;
using Result = VLINConsistencyChecker::Result;

namespace {

bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

Result answer(bool holds)
{
    return holds ? VLINConsistencyChecker::kHolds : VLINConsistencyChecker::kFails;
}

const char* protocolOf(const I_lin_db_sym_t* node)
{
    const char* text = nullptr;
    if (node)
        node->GetProtocolVersion(&text);
    return text ? text : "";
}

// The frame a slot of kind 0, 2 or 3 sends, with the frame type it stands for.
const I_lin_db_frame* frameOf(const I_lin_db_schedt_slot& slot, int& frameType)
{
    switch (slot.GetType()) {
    case 0:
        frameType = 0;
        return static_cast<const I_lin_db_slot_uncframe&>(slot).GetUncFrame();
    case 2:
        frameType = 1;
        return static_cast<const I_lin_db_slot_eventtriggered&>(slot).GetEventTriggeredFrame();
    case 3:
        frameType = 2;
        return static_cast<const I_lin_db_slot_sporadic&>(slot).GetSporadicFrame();
    default:
        frameType = -1;
        return nullptr;
    }
}

// The associated frames of the frame named by the last slot of the kind (2 or 3) in the table.
const I_lin_db_associated_frame* lastAssociatedFrames(const I_lin_db_sched_t* table, int kind, bool& found)
{
    const I_lin_db_associated_frame* associated = nullptr;
    found = false;
    for (const I_lin_db_schedt_slot* slot = table ? table->GetSlots() : nullptr; slot;
         slot = slot->GetNext()) {
        if (slot->GetType() != kind)
            continue;
        found = true;
        int type = 0;
        const I_lin_db_frame* frame = frameOf(*slot, type);
        if (kind == 2)
            associated = frame
                ? static_cast<const I_lin_db_event_triggered_frames*>(frame)->GetAssociatedFrames()
                : nullptr;
        else
            associated = frame ? static_cast<const I_lin_db_sporadic_frames*>(frame)->GetAssociatedFrames()
                               : nullptr;
    }
    return associated;
}

} // namespace

// ---- scheduling ----

bool VLINConsistencyChecker::IsFrameScheduled(const I_lin_db_frame* frame, const LINdbDatabase& db) const
{
    if (!DatabaseAccess::hasScheduleTables(db) || IsDiagnosticFrame(frame))
        return true;
    if (!frame)
        return false;
    for (const I_lin_db_sched_t* table = DatabaseAccess::scheduleTables(db); table;
         table = table->GetNext()) {
        for (const I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext()) {
            int type = -1;
            const I_lin_db_frame* sent = frameOf(*slot, type);
            if (sent && type == frame->GetFrameType() && equal(sent->GetName(), frame->GetName()))
                return true;
        }
    }
    if (frame->GetFrameType() != 0)
        return false;
    const I_lin_db_event_triggered_frames* eventTriggered = nullptr;
    if (IsAssociatedWithEventTriggeredFrame(frame, db, &eventTriggered))
        return IsFrameScheduled(eventTriggered, db);
    const I_lin_db_sporadic_frames* sporadic = nullptr;
    if (IsAssociatedWithSporadicFrame(frame, db, &sporadic))
        return IsFrameScheduled(sporadic, db);
    return false;
}

namespace {

template <class Frame> bool associates(const Frame* owner, const I_lin_db_frame* frame)
{
    for (const I_lin_db_associated_frame* entry = owner->GetAssociatedFrames(); entry;
         entry = entry->GetNext()) {
        const I_lin_db_uncond_frame_t* associated = entry->GetFrame();
        if (associated && equal(associated->GetName(), frame->GetName()))
            return true;
    }
    return false;
}

} // namespace

bool VLINConsistencyChecker::IsAssociatedWithEventTriggeredFrame(
    const I_lin_db_frame* frame, const LINdbDatabase& db, const I_lin_db_event_triggered_frames** out) const
{
    if (!frame)
        return false;
    for (const I_lin_db_event_triggered_frames* owner = DatabaseAccess::eventTriggeredFrames(db); owner;
         owner = owner->GetNext()) {
        if (associates(owner, frame)) {
            if (out)
                *out = owner;
            return true;
        }
    }
    return false;
}

bool VLINConsistencyChecker::IsAssociatedWithSporadicFrame(
    const I_lin_db_frame* frame, const LINdbDatabase& db, const I_lin_db_sporadic_frames** out) const
{
    if (!frame)
        return false;
    for (const I_lin_db_sporadic_frames* owner = DatabaseAccess::sporadicFrames(db); owner;
         owner = owner->GetNext()) {
        if (associates(owner, frame)) {
            if (out)
                *out = owner;
            return true;
        }
    }
    return false;
}

// ---- event-triggered frames ----

Result VLINConsistencyChecker::IsValidEventTriggeredFrameID(
    const I_lin_db_event_triggered_frames* frame) const
{
    if (!frame)
        return kNoObject;
    return answer(frame->GetFrameID() >= 0 && frame->GetFrameID() <= 59);
}

Result VLINConsistencyChecker::AreAssociatedFramesFromDifferentSlaves(
    const I_lin_db_event_triggered_frames* frame) const
{
    const I_lin_db_associated_frame* first = frame ? frame->GetAssociatedFrames() : nullptr;
    if (!first)
        return kNoObject;
    for (const I_lin_db_associated_frame* a = first; a; a = a->GetNext()) {
        const I_lin_db_sym_t* publisherA = a->GetFrame() ? a->GetFrame()->GetPublisher() : nullptr;
        if (!publisherA)
            break;
        for (const I_lin_db_associated_frame* b = a->GetNext(); b; b = b->GetNext()) {
            const I_lin_db_sym_t* publisherB = b->GetFrame() ? b->GetFrame()->GetPublisher() : nullptr;
            if (!publisherB)
                break;
            if (equal(publisherA->GetName(), publisherB->GetName()))
                return kFails;
        }
    }
    return kHolds;
}

Result VLINConsistencyChecker::HaveAssociatedFramesSameLength(
    const I_lin_db_event_triggered_frames* frame) const
{
    const I_lin_db_associated_frame* first = frame ? frame->GetAssociatedFrames() : nullptr;
    if (!first || !first->GetFrame())
        return kNoObject;
    const int size = first->GetFrame()->GetFrameSize();
    for (const I_lin_db_associated_frame* entry = first->GetNext(); entry && entry->GetFrame();
         entry = entry->GetNext()) {
        if (entry->GetFrame()->GetFrameSize() != size)
            return kFails;
    }
    return kHolds;
}

bool VLINConsistencyChecker::IsFirstByteReservedInAssociatedFrames(
    const I_lin_db_event_triggered_frames* frame) const
{
    for (const I_lin_db_associated_frame* entry = frame ? frame->GetAssociatedFrames() : nullptr; entry;
         entry = entry->GetNext()) {
        const I_lin_db_uncond_frame_t* associated = entry->GetFrame();
        for (const I_lin_db_sig_t_ext* signal = associated ? associated->GetSignals() : nullptr; signal;
             signal = signal->GetNextInFrame()) {
            if (signal->GetStartBit() < 8)
                return false;
        }
    }
    return true;
}

bool VLINConsistencyChecker::DoAssociatedFramesUseSameChecksumModel(
    const I_lin_db_event_triggered_frames* frame) const
{
    bool first = true;
    int reference = 0;
    for (const I_lin_db_associated_frame* entry = frame ? frame->GetAssociatedFrames() : nullptr; entry;
         entry = entry->GetNext()) {
        const I_lin_db_sym_t* publisher = entry->GetFrame() ? entry->GetFrame()->GetPublisher() : nullptr;
        if (!publisher)
            continue;
        const int model = static_cast<int>(publisher->GetProtocolNumber() * 10);
        if (first) {
            reference = model;
            first = false;
        } else if (model != reference) {
            return false;
        }
    }
    return true;
}

// ---- schedule tables ----

bool VLINConsistencyChecker::HasSlots(const I_lin_db_sched_t* table) const
{
    return table && table->GetSlots();
}

bool VLINConsistencyChecker::AreEventTriggeredFramesOutsideTable(const I_lin_db_sched_t* table) const
{
    bool found = false;
    const I_lin_db_associated_frame* associated = lastAssociatedFrames(table, 2, found);
    return !found || AreFramesOutsideTableSlots(table->GetSlots(), associated);
}

bool VLINConsistencyChecker::AreSporadicFramesOutsideTable(const I_lin_db_sched_t* table) const
{
    bool found = false;
    const I_lin_db_associated_frame* associated = lastAssociatedFrames(table, 3, found);
    return !found || AreFramesOutsideTableSlots(table->GetSlots(), associated);
}

bool VLINConsistencyChecker::AreFramesOutsideTableSlots(
    const I_lin_db_schedt_slot* first, const I_lin_db_associated_frame* associated) const
{
    for (const I_lin_db_schedt_slot* slot = first; slot; slot = slot->GetNext()) {
        if (slot->GetType() != 0)
            continue;
        const I_lin_db_uncond_frame_t* sent = static_cast<const I_lin_db_slot_uncframe*>(slot)->GetUncFrame();
        for (const I_lin_db_associated_frame* entry = associated; entry && sent; entry = entry->GetNext()) {
            if (entry->GetFrame() && equal(entry->GetFrame()->GetName(), sent->GetName()))
                return false;
        }
    }
    return true;
}

namespace {

// The response tolerance of a node in percent (40 when it states none).
double toleranceOf(const I_lin_db_sym_t& node)
{
    double percent = 40.0;
    node.GetResponseTolerance(&percent);
    return percent;
}

} // namespace

bool VLINConsistencyChecker::IsSlotDelayLongEnough(
    const V_lin_db_schedt_slot& slot, const I_lin_db_sym_t& master, const I_lin_db_global_t& global) const
{
    double header = IsLIN1xVersion(protocolOf(&master)) ? 49.0 : 47.6;
    double tolerance = static_cast<double>(1.4f);
    double percent = 40.0;
    double bytes = 8.0;
    const bool j2602 = equal(global.GetProtocolVersion(), "J2602_1_1.0");
    if (j2602) {
        master.GetMaxHeaderLength(&header);
        percent = toleranceOf(master);
        tolerance = 1.0 + percent / 100.0;
    }
    const I_lin_db_frame* frame = slot.SentFrame();
    switch (slot.Kind()) {
    case V_lin_db_schedt_slot::kFrame:
        if (frame) {
            bytes = frame->GetFrameSize();
            const I_lin_db_sym_t* publisher
                = static_cast<const I_lin_db_uncond_frame_t*>(frame)->GetPublisher();
            if (j2602 && publisher && !publisher->IsMaster())
                tolerance = 1.0 + toleranceOf(*publisher) / 100.0;
        }
        break;
    case V_lin_db_schedt_slot::kDiagnostic:
        if (frame && equal(frame->GetName(), "SlaveResp")) {
            // The largest tolerance of the nodes that answer, where it rises from node to node.
            double running = percent;
            double previous = 0.0;
            for (const rxblk* entry = static_cast<const I_lin_db_uncond_frame_t*>(frame)->transmitters; entry;
                 entry = entry->next) {
                if (!entry->symbol)
                    continue;
                const double value = toleranceOf(*static_cast<const I_lin_db_sym_t*>(entry->symbol));
                if (value > previous)
                    running = value;
                previous = value;
            }
            tolerance = running < 40.0 ? 1.0 + running / 100.0 : static_cast<double>(1.4f);
        }
        break;
    case V_lin_db_schedt_slot::kEventTriggered:
    case V_lin_db_schedt_slot::kSporadic:
        if (frame)
            bytes = frame->GetFrameSize();
        break;
    default:
        break;
    }
    const double frameTime
        = (10.0 * tolerance * (bytes + 1.0) + header) / global.GetSpeed() + master.GetJitter();
    return frameTime <= slot.Delay();
}

bool VLINConsistencyChecker::IsUnassignedFrameConfigurable(
    const I_lin_db_frame* frame, const I_lin_db_sym_t* node) const
{
    return IsFrameConfigurable(frame, node);
}

bool VLINConsistencyChecker::AreValidProtectedIDs(const std::vector<unsigned char>& pids) const
{
    for (unsigned char pid : pids) {
        if (pid == 0 || pid == 0xFF)
            continue;
        const int id = pid & 0x3F;
        if (id > 59 || pid != (id | static_cast<int>(ComputeParityBits(id))))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsAssignFrameIdRangeConsistent(
    const V_lin_db_slot_AssignFrameIdRange& slot) const
{
    const I_lin_db_sym_t* node = slot.GetNode();
    const int start = slot.GetFrameIndex();
    if (!node || start < 0 || !HasConfigurableFrameAt(static_cast<unsigned>(start), node))
        return true;
    const std::vector<unsigned char>& pids = slot.PIDs();
    unsigned position = 0;
    for (const I_lin_db_sym_conf_frames* entry = node->GetConfigurableFrames(); entry;
         entry = entry->GetNext(), ++position) {
        if (position < static_cast<unsigned>(start))
            continue;
        const unsigned index = position - static_cast<unsigned>(start);
        if (index > 3)
            break;
        const unsigned char pid = index < pids.size() ? pids[index] : 0;
        if (pid == 0 || pid == 0xFF || !entry->GetFrame())
            continue;
        const int id = entry->GetFrame()->GetFrameID();
        if (pid != (id | static_cast<int>(ComputeParityBits(id))))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::HasConfigurableFrameAt(unsigned index, const I_lin_db_sym_t* node) const
{
    unsigned count = 0;
    for (const I_lin_db_sym_conf_frames* entry = node ? node->GetConfigurableFrames() : nullptr; entry;
         entry = entry->GetNext())
        ++count;
    return count > index;
}
