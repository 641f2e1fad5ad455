// Copies of the exported interfaces copy the CAN record they are, and nothing else; frame kinds
// without identifier, size or dynamic identifier answer with the defaults.
#include "zorov/lin/frame_interfaces.h"
#include "zorov/lin/signal_interfaces.h"

#include <gtest/gtest.h>

namespace {

// Smallest implementations of two interfaces over records.
struct Subscriber : I_lin_db_sig_subscriber
{
    // Zeroes the record part, so that a field the test does not set has a known value in both
    // source and copy.
    Subscriber() { static_cast<rxblk&>(*this) = rxblk {}; }
    // The defaulted copy operations call those of the interface, which are the ones under test.
    Subscriber(const Subscriber& other) = default;
    Subscriber& operator=(const Subscriber& other) = default;
    I_lin_db_sym_t* GetNode() override { return nullptr; }
    const I_lin_db_sym_t* GetNode() const override { return nullptr; }
    unsigned SetNode(I_lin_db_sym_t*) override { return 0; }
    I_lin_db_sig_subscriber* GetNext() override { return nullptr; }
    const I_lin_db_sig_subscriber* GetNext() const override { return nullptr; }
    unsigned SetNext(I_lin_db_sig_subscriber*) override { return 0; }
    // Lies outside the record, so it shows whether an assignment through the interface reaches
    // members of the derived class.
    int own = 0;
};

struct Member : I_lin_db_signal_group_signals
{
    Member() { static_cast<siglistblk&>(*this) = siglistblk {}; }
    Member(const Member& other) = default;
    I_lin_db_sig_t_ext* GetSignal() override { return nullptr; }
    const I_lin_db_sig_t_ext* GetSignal() const override { return nullptr; }
    unsigned SetSignal(I_lin_db_sig_t_ext*) override { return 0; }
    I_lin_db_signal_group_signals* GetNext() override { return nullptr; }
    const I_lin_db_signal_group_signals* GetNext() const override { return nullptr; }
    unsigned SetNext(I_lin_db_signal_group_signals*) override { return 0; }
};

// Implements the required functions and leaves identifier, size and dynamic identifier alone, so
// calls to those reach the defaults in I_lin_db_frame.
struct Sporadic : I_lin_db_frame
{
    const char* GetComment() const override { return ""; }
    void SetComment(const char*) override { }
    int HasComment() const override { return 0; }
    bool GetCommentLine(const char**, unsigned) const override { return false; }
    unsigned GetCommentLineCount() const override { return 0; }
    const char* GetName() const override { return "Sporadic"; }
    unsigned SetName(const char*) override { return 0; }
    int GetFrameType() const override { return 2; }
    unsigned GetConflicts() const override { return 0; }
};

TEST(LinInterfaces, CopiesCopyTheRecordAsItStands)
{
    // Only the addresses of these records matter: a copy must point to the same objects as its
    // source, not to duplicates.
    symblk node {};
    rxblk next {};
    Subscriber source;
    source.symbol = &node;
    source.next = &next;
    source.own = 5;
    Subscriber copy(source);
    EXPECT_EQ(copy.symbol, &node);
    EXPECT_EQ(copy.next, &next);
    Subscriber assigned;
    // The cast selects the interface's assignment operator. It copies the record part, so symbol
    // arrives, but own stays 0 although the source holds 5; Subscriber's own operator would have
    // copied that too.
    static_cast<I_lin_db_sig_subscriber&>(assigned) = source;
    EXPECT_EQ(assigned.symbol, &node);
    EXPECT_EQ(assigned.own, 0);

    sigblk signal {};
    Member member;
    member.signal = &signal;
    Member memberCopy(member);
    EXPECT_EQ(memberCopy.signal, &signal);
}

TEST(LinInterfaces, FrameDefaults)
{
    Sporadic frame;
    EXPECT_EQ(frame.GetFrameID(), -1);
    // The setters answer 1 for "not supported" and change nothing, so the getter still gives -1
    // after an attempt to set 5.
    EXPECT_EQ(frame.SetFrameID(5), 1u);
    EXPECT_EQ(frame.GetFrameID(), -1);
    EXPECT_EQ(frame.GetFrameSize(), -1);
    EXPECT_EQ(frame.SetFrameSize(2), 1u);
    EXPECT_FALSE(frame.IsIDDynamic());
    EXPECT_EQ(frame.SetIDDynamic(true), 1u);
    EXPECT_FALSE(frame.IsIDDynamic());
}

} // namespace
