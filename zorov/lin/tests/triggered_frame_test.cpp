// Sporadic and event-triggered frames: sizes from their associated frames, identifiers, the rules on
// the associated frames and the collision resolving table.
#include "zorov/lin/triggered_frames.h"

#include "lin_test_support.h"

#include "zorov/lin/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using lintest::Access;

class LinTriggeredFrames : public lintest::LinDatabaseTest
{
protected:
    void SetUp() override { SigbaseDatabase::GetLastDbError()->Reset(); }

    I_lin_db_uncond_frame_t* frame(const char* name, int id, int size, I_lin_db_sym_t* publisher = nullptr)
    {
        I_lin_db_uncond_frame_t* result = Access::frame(db, name, id);
        result->SetFrameSize(size);
        if (publisher)
            result->SetPublisher(publisher);
        return result;
    }
    I_lin_db_sym_t* node(const char* name, const char* protocol = "2.1", bool master = false)
    {
        I_lin_db_sym_t* result = Access::node(db, name);
        result->SetProtocolVersion(protocol);
        result->SetMaster(master);
        return result;
    }
};

TEST_F(LinTriggeredFrames, SporadicSizeOnlyRisesWhileEventTriggeredSizeIsRecomputed)
{
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    EXPECT_EQ(sporadic->GetFrameSize(), -1);
    EXPECT_EQ(triggered->GetFrameSize(), 1);
    std::vector<I_lin_db_associated_frame*> sporadicEntries;
    std::vector<I_lin_db_associated_frame*> triggeredEntries;
    int id = 1;
    for (int size : { 2, 8, 4 }) {
        I_lin_db_uncond_frame_t* associated = frame(("F" + std::to_string(size)).c_str(), id++, size);
        sporadicEntries.push_back(sporadic->AddAssociatedFrame(associated, 0));
        triggeredEntries.push_back(triggered->AddAssociatedFrame(associated, 0));
    }
    EXPECT_EQ(sporadic->GetFrameSize(), 8);
    EXPECT_EQ(triggered->GetFrameSize(), 8);
    sporadic->RemoveAssociatedFrame(sporadicEntries[1]);
    triggered->RemoveAssociatedFrame(triggeredEntries[1]);
    EXPECT_EQ(sporadic->GetFrameSize(), 8);
    EXPECT_EQ(triggered->GetFrameSize(), 4);
    // Entries stay in their order; an entry of another frame is not removed.
    EXPECT_EQ(sporadic->GetAssociatedFrames()->GetFrame()->GetName(), std::string("F2"));
    triggered->RemoveAssociatedFrame(sporadicEntries[0]);
    EXPECT_EQ(sporadic->GetAssociatedFrames(), sporadicEntries[0]);
    EXPECT_EQ(sporadic->GetFrameType(), 2);
    EXPECT_EQ(triggered->GetFrameType(), 1);
}

TEST_F(LinTriggeredFrames, NullArguments)
{
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    EXPECT_EQ(sporadic->AddAssociatedFrame(nullptr, 0), nullptr);
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), 16u);
    SigbaseDatabase::GetLastDbError()->Reset();
    EXPECT_EQ(triggered->AddAssociatedFrame(nullptr, 0), nullptr);
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), 16u);
    EXPECT_EQ(sporadic->InsertAssociatedFrame(nullptr, 0), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(triggered->InsertAssociatedFrame(nullptr, 0), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(sporadic->SetName(nullptr), VGeneralConflicts::kInvalidParameter);
    sporadic->RemoveAssociatedFrame(nullptr);
    EXPECT_EQ(sporadic->GetAssociatedFrames(), nullptr);
}

TEST_F(LinTriggeredFrames, IdentifiersOfEventTriggeredFrames)
{
    frame("U", 12, 2);
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    I_lin_db_event_triggered_frames* other = Access::eventTriggered(db, "ET2", 11);
    struct Case
    {
        const char* label;
        I_lin_db_event_triggered_frames* frame;
        int id;
        unsigned expected;
    };
    const Case cases[] = {
        { "60 is out of range", triggered, 60, VEventTriggeredFrameConflicts::kWrongETFIDRange },
        { "59 is in range", triggered, 59, 0 },
        { "-1 is out of range", triggered, -1, VEventTriggeredFrameConflicts::kWrongETFIDRange },
        { "the identifier of an unconditional frame", triggered, 12,
            VEventTriggeredFrameConflicts::kETFFrameIDNotUniq },
        { "the identifier of another event-triggered frame", other, 12,
            VEventTriggeredFrameConflicts::kETFFrameIDNotUniq },
        { "a free identifier", other, 13, 0 },
        { "back to its own", triggered, 10, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.frame->SetFrameID(row.id), row.expected);
        EXPECT_EQ(row.frame->GetFrameID(), row.id);
    }
    // Each frame's identifier is listed once: 12 (the unconditional frame), 10 and 13.
    std::vector<int> ids = Access::frameIds(db);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int> { 10, 12, 13 }));
}

TEST_F(LinTriggeredFrames, InsertingReportsSlavesAndLengths)
{
    I_lin_db_sym_t* s1 = node("S1");
    I_lin_db_sym_t* s2 = node("S2");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    EXPECT_EQ(triggered->InsertAssociatedFrame(new V_lin_db_associated_frame(frame("A", 1, 4, s1)), 0), 0u);
    EXPECT_EQ(triggered->InsertAssociatedFrame(new V_lin_db_associated_frame(frame("B", 2, 4, s2)), 0), 0u);
    EXPECT_EQ(triggered->InsertAssociatedFrame(new V_lin_db_associated_frame(frame("C", 3, 4, s1)), 0),
        VEventTriggeredFrameConflicts::kAssocFramesNotSendDifferentSlaves);
    EXPECT_EQ(
        triggered->InsertAssociatedFrame(new V_lin_db_associated_frame(frame("D", 4, 2, node("S3"))), 0),
        VEventTriggeredFrameConflicts::kAssocFramesNotSendDifferentSlaves
            | VEventTriggeredFrameConflicts::kAssocFramesNotSameLength);
}

// The event-triggered frame ET with associated frames A (publisher S1) and B (publisher S2) of 4
// bytes each, signals from bit 8 on, in a "2.1" database; each row changes one thing.
TEST_F(LinTriggeredFrames, ConflictsOfEventTriggeredFrames)
{
    struct Case
    {
        const char* label;
        std::function<void(LINdbDatabase&, I_lin_db_event_triggered_frames&)> change;
        unsigned expected;
    };
    using ETF = I_lin_db_event_triggered_frames;
    auto associated = [](ETF& frame, int index) {
        I_lin_db_associated_frame* entry = frame.GetAssociatedFrames();
        for (int i = 0; i < index; ++i)
            entry = entry->GetNext();
        return entry->GetFrame();
    };
    // The collision table, and a schedule table that schedules the frame.
    auto collisionTable
        = [&](LINdbDatabase& base, ETF& frame, bool withB, bool withOther, bool scheduled = true) {
              I_lin_db_sched_t* table = Access::table(base, "Collision");
              table->AddUncFrameSlot(10, associated(frame, 0), 0);
              if (withB)
                  table->AddUncFrameSlot(10, associated(frame, 1), 0);
              if (withOther)
                  table->AddEventTriggeredSlot(10, &frame, 0);
              frame.SetCollisionResolvingTable(table);
              if (scheduled)
                  Access::table(base, "Main")->AddEventTriggeredSlot(10, &frame, 0);
          };
    const std::vector<Case> cases = {
        { "no collision table under 2.1", [](LINdbDatabase&, ETF&) {},
            VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotExist },
        { "no collision table under 2.0",
            [](LINdbDatabase& base, ETF&) { base.GetLINGlobal()->SetProtocolVersion("2.0"); }, 0 },
        { "a table of frame slots naming every associated frame",
            [&](LINdbDatabase& base, ETF& frame) { collisionTable(base, frame, true, false); }, 0 },
        { "a collision table under 2.0",
            [&](LINdbDatabase& base, ETF& frame) {
                collisionTable(base, frame, true, false);
                base.GetLINGlobal()->SetProtocolVersion("2.0");
            },
            VEventTriggeredFrameConflicts::kETF20WithCollisionResolutionTable },
        { "a table without B",
            [&](LINdbDatabase& base, ETF& frame) { collisionTable(base, frame, false, false); },
            VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotContainAllAssocFrames },
        { "an empty collision table",
            [&](LINdbDatabase& base, ETF& frame) {
                frame.SetCollisionResolvingTable(Access::table(base, "Collision"));
                Access::table(base, "Main")->AddEventTriggeredSlot(10, &frame, 0);
            },
            VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotContainAllAssocFrames },
        { "a table of one event-triggered slot",
            [&](LINdbDatabase& base, ETF& frame) {
                I_lin_db_sched_t* table = Access::table(base, "Collision");
                table->AddEventTriggeredSlot(10, &frame, 0);
                frame.SetCollisionResolvingTable(table);
                Access::table(base, "Main")->AddEventTriggeredSlot(10, &frame, 0);
            },
            VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotContainAllAssocFrames
                | VEventTriggeredFrameConflicts::kETFCollisionResTableDoesContainInvalidFrameTypes },
        { "a table with an event-triggered slot",
            [&](LINdbDatabase& base, ETF& frame) { collisionTable(base, frame, true, true); },
            VEventTriggeredFrameConflicts::kETFCollisionResTableDoesContainInvalidFrameTypes },
        { "a signal in the first byte",
            [&](LINdbDatabase& base, ETF& frame) {
                collisionTable(base, frame, true, false);
                associated(frame, 1)->GetSignals()->SetStartBit(7);
            },
            VEventTriggeredFrameConflicts::kETFFirstByteNotReserved },
        { "publishers of different protocol numbers",
            [&](LINdbDatabase& base, ETF& frame) {
                collisionTable(base, frame, true, false);
                associated(frame, 1)->GetPublisher()->SetProtocolVersion("1.3");
            },
            VEventTriggeredFrameConflicts::kAssocFramesNotUseSameCSModel },
        { "one slave publishes both",
            [&](LINdbDatabase& base, ETF& frame) {
                collisionTable(base, frame, true, false);
                associated(frame, 1)->SetPublisher(associated(frame, 0)->GetPublisher());
            },
            VEventTriggeredFrameConflicts::kAssocFramesNotSendDifferentSlaves },
        { "different lengths",
            [&](LINdbDatabase& base, ETF& frame) {
                collisionTable(base, frame, true, false);
                associated(frame, 1)->SetFrameSize(5);
            },
            VEventTriggeredFrameConflicts::kAssocFramesNotSameLength },
        { "schedule tables that do not name it",
            [&](LINdbDatabase& base, ETF& frame) { collisionTable(base, frame, true, false, false); },
            VEventTriggeredFrameConflicts::kETFrameNotScheduled },
        { "identifier 60",
            [&](LINdbDatabase& base, ETF& frame) {
                collisionTable(base, frame, true, false);
                frame.SetFrameID(60);
            },
            VEventTriggeredFrameConflicts::kWrongETFIDRange },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        LINdbDatabase base(nullptr);
        Access::global(base, "2.1", "2.1", 19.2);
        I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(base, "ET", 10);
        int id = 1;
        for (const char* slave : { "S1", "S2" }) {
            I_lin_db_sym_t* publisher = Access::node(base, slave);
            publisher->SetProtocolVersion("2.1");
            const std::string name = std::string("F") + slave;
            I_lin_db_uncond_frame_t* associatedFrame = Access::frame(base, name.c_str(), id++);
            associatedFrame->SetFrameSize(4);
            associatedFrame->SetPublisher(publisher);
            I_lin_db_sig_t_ext* signal = Access::signal(base, (name + "Sig").c_str());
            signal->SetSize(8);
            signal->SetStartBit(8);
            associatedFrame->AddSignal(signal, 0);
            triggered->AddAssociatedFrame(associatedFrame, 0);
        }
        row.change(base, *triggered);
        EXPECT_EQ(triggered->GetConflicts(), row.expected);
    }
}

TEST_F(LinTriggeredFrames, ConflictsOfSporadicFrames)
{
    I_lin_db_sym_t* master = node("M", "2.1", true);
    I_lin_db_sym_t* slave = node("S");
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_uncond_frame_t* byMaster = frame("A", 1, 2, master);
    sporadic->AddAssociatedFrame(byMaster, 0);
    EXPECT_EQ(sporadic->GetConflicts(), 0u);
    sporadic->AddAssociatedFrame(frame("B", 2, 2, slave), 0);
    EXPECT_EQ(sporadic->GetConflicts(), VSporadicFrameConflicts::kSPFAssocFrameNotSendByMaster);
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddUncFrameSlot(10, byMaster, 0);
    EXPECT_EQ(sporadic->GetConflicts(),
        VSporadicFrameConflicts::kSPFAssocFrameNotSendByMaster
            | VSporadicFrameConflicts::kSPFrameNotscheduled);
    table->AddSporadicSlot(10, sporadic, 0);
    EXPECT_EQ(sporadic->GetConflicts(), VSporadicFrameConflicts::kSPFAssocFrameNotSendByMaster);
}

TEST_F(LinTriggeredFrames, NamesShareTheFrameNameSpace)
{
    Access::frame(db, "U", 1);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    EXPECT_EQ(Access::sporadic(db, "U"), nullptr);
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_EQ(Access::eventTriggered(db, "SP", 3), nullptr);
    EXPECT_EQ(Access::table(db, "SP")->GetName(), std::string("SP"));
    EXPECT_EQ(sporadic->SetName("ET"), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_EQ(triggered->SetName("U"), VInvalidDBErrors::kObjectNotUnique);
    EXPECT_EQ(sporadic->SetName("SP2"), 0u);
    EXPECT_EQ(triggered->SetName("ET2"), 0u);
    EXPECT_EQ(triggered->name, std::string("ET2"));
    // The old names are free again, the new ones taken.
    EXPECT_NE(Access::frame(db, "SP", 5), nullptr);
    EXPECT_NE(Access::frame(db, "ET", 6), nullptr);
    EXPECT_EQ(Access::frame(db, "ET2", 7), nullptr);
}

TEST_F(LinTriggeredFrames, EventTriggeredFramesAreMessagesOnce)
{
    Access::frame(db, "U1", 1);
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    Access::frame(db, "U2", 2);
    Access::eventTriggered(db, "ET0", 11, 1);
    std::vector<std::string> messages;
    for (const msgblk* record = Access::messages(db); record; record = record->next)
        messages.push_back(record->name);
    EXPECT_EQ(messages, (std::vector<std::string> { "U1", "ET", "U2", "ET0" }));
    EXPECT_EQ(lintest::names(Access::eventTriggeredFrames(db), &I_lin_db_event_triggered_frames::GetNext),
        (std::vector<std::string> { "ET", "ET0" }));
    EXPECT_EQ(triggered->SetFrameSize(3), 0u);
    EXPECT_EQ(triggered->dlc, 3);
    EXPECT_EQ(triggered->SetIDDynamic(true), 0u);
    EXPECT_TRUE(triggered->IsIDDynamic());
}

} // namespace
