// The LIN database: creating objects, names, positions, deleting with the clean-up of references,
// the channel postfix, error recording, versions, clearing, and freeing every object once.
#include "zorov/lin/database.h"

#include "lin_test_support.h"

#include "zorov/lin/encoding.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/node.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/signal_group.h"

#include "zorov/db/write_manager.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using lintest::Access;
using Names = std::vector<std::string>;

class LinDatabase : public lintest::LinDatabaseTest
{
protected:
    void SetUp() override { SigbaseDatabase::GetLastDbError()->Reset(); }
    Names nodeNames()
    {
        Names names;
        for (const symblk* record = Access::nodeRecords(db); record; record = record->next)
            names.push_back(record->name ? record->name : "(null)");
        return names;
    }
    Names signalNames() { return lintest::names(Access::signals(db), &I_lin_db_sig_t_ext::GetNext); }
    Names messageNames()
    {
        Names names;
        for (const msgblk* record = Access::messages(db); record; record = record->next)
            names.push_back(record->name);
        return names;
    }
    V_last_db_error& last() { return *SigbaseDatabase::GetLastDbError(); }
};

TEST_F(LinDatabase, EmptyDatabase)
{
    EXPECT_EQ(db.GetDBType(), 1);
    EXPECT_EQ(db.GetDbStatus(), 0);
    EXPECT_EQ(db.GetPath(), nullptr);
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
    EXPECT_EQ(db.GetMasterNode(), nullptr);
    EXPECT_EQ(Access::firstNode(db), nullptr);
    EXPECT_EQ(Access::versionAsInteger(db), 0u);
    EXPECT_EQ(Access::write(db, nullptr), kSigbaseNotWritten);
    EXPECT_EQ(Access::reopen(db), kSigbaseFileMissing);
}

TEST_F(LinDatabase, PositionsCountFromZeroAndZeroAppends)
{
    const std::pair<const char*, unsigned> signals[]
        = { { "first", 0 }, { "second", 0 }, { "third", 1 }, { "fourth", 0 } };
    for (const auto& [name, position] : signals)
        ASSERT_NE(Access::signal(db, name, position), nullptr);
    EXPECT_EQ(signalNames(), (Names { "first", "third", "second", "fourth" }));

    Access::node(db, "A");
    Access::node(db, "B");
    Access::node(db, "C");
    Access::node(db, "D", 1);
    Access::node(db, "E", 0);
    Access::node(db, "F", 99);
    EXPECT_EQ(nodeNames(), (Names { "A", "D", "B", "C", "E", "F" }));
    EXPECT_EQ(lintest::names(Access::firstNode(db), &I_lin_db_sym_t::GetNext), nodeNames());

    Access::frame(db, "X", 1);
    Access::frame(db, "Y", 2);
    Access::frame(db, "Z", 3, 1);
    EXPECT_EQ(
        lintest::names(Access::frames(db), &I_lin_db_uncond_frame_t::GetNext), (Names { "X", "Z", "Y" }));
    // Each frame's message is on the message list exactly once.
    EXPECT_EQ(messageNames(), (Names { "X", "Y", "Z" }));
}

TEST_F(LinDatabase, NamesMustBeGivenAndUnique)
{
    struct Case
    {
        const char* label;
        std::function<bool(LINdbDatabase&, const char*)> create;
    };
    const std::vector<Case> cases = {
        { "node", [](LINdbDatabase& d, const char* n) { return Access::node(d, n) != nullptr; } },
        { "signal", [](LINdbDatabase& d, const char* n) { return Access::signal(d, n) != nullptr; } },
        { "frame", [](LINdbDatabase& d, const char* n) { return Access::frame(d, n, 1) != nullptr; } },
        { "group", [](LINdbDatabase& d, const char* n) { return Access::group(d, n) != nullptr; } },
        { "encoding", [](LINdbDatabase& d, const char* n) { return Access::encoding(d, n) != nullptr; } },
        { "configuration",
            [](LINdbDatabase& d, const char* n) { return Access::configuration(d, n) != nullptr; } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        LINdbDatabase local(nullptr);
        last().Reset();
        EXPECT_FALSE(row.create(local, nullptr));
        EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kInvalidObject);
        EXPECT_TRUE(row.create(local, "Engine"));
        last().SetError(0, "stale", 3);
        EXPECT_FALSE(row.create(local, "Engine"));
        EXPECT_EQ(last().GetErrorCode(), 0x40000000u);
        EXPECT_STREQ(last().GetErrorName(), "Engine");
        EXPECT_EQ(last().GetErrorLine(), 0u);
        // Once the database has a status, nothing more is recorded.
        last().Reset();
        Access::setStatus(local, kSigbaseFailed);
        EXPECT_FALSE(row.create(local, "Engine"));
        EXPECT_FALSE(row.create(local, nullptr));
        EXPECT_EQ(last().GetErrorCode(), 0u);
    }
}

TEST_F(LinDatabase, GlobalDataNeedsBothVersions)
{
    EXPECT_EQ(Access::global(db, nullptr, "2.1", 19.2), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kInvalidObject);
    EXPECT_EQ(Access::global(db, "2.1", nullptr, 19.2), nullptr);
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(db.GetLINGlobal(), global);
    EXPECT_EQ(global->GetSpeed(), 19.2);
    I_lin_db_global_t* second = Access::global(db, "2.0", "2.0", 10);
    EXPECT_EQ(db.GetLINGlobal(), second);
    Access::removeGlobal(db);
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
}

TEST_F(LinDatabase, ErrorRecording)
{
    struct Case
    {
        const char* label;
        const char* text;
        const char* name;
        unsigned code;
        const char* info;
        unsigned recordedCode;
        const char* recordedName;
        unsigned recordedLine;
    };
    const Case cases[] = {
        { "text and name", "Identifier not unique", "Motor", VInvalidDBErrors::kObjectNotUnique,
            "Identifier not unique Identifier name: Motor", VInvalidDBErrors::kObjectNotUnique, "Motor", 12 },
        { "text without name", "syntax error", "", VInvalidDBErrors::kLinParseError, "syntax error ",
            VInvalidDBErrors::kLinParseError, "", 12 },
        { "code only", nullptr, "Motor", VInvalidDBErrors::kInvalidObject, "(unchanged)",
            VInvalidDBErrors::kInvalidObject, "previous", 4 },
        { "parser missing", "no parser", nullptr, VInvalidDBErrors::kMissingParser, "no parser ",
            VInvalidDBErrors::kMissingParser, "previous", 4 },
        { "not recorded", "info only", "Motor", 0x8, "info only Identifier name: Motor", 0x99, "previous",
            4 },
        { "no code", "info only", nullptr, 0, "info only ", 0x99, "previous", 4 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        LINdbDatabase local(nullptr);
        last().SetError(0x99, "previous", 4);
        Access::setError(local, row.text, row.name, row.code, 12);
        EXPECT_STREQ(
            local.GetInfoStringLastDBError() ? local.GetInfoStringLastDBError() : "(unchanged)", row.info);
        EXPECT_EQ(last().GetErrorCode(), row.recordedCode);
        EXPECT_STREQ(last().GetErrorName(), row.recordedName);
        EXPECT_EQ(last().GetErrorLine(), row.recordedLine);
    }
    LINdbDatabase failed(nullptr);
    Access::setStatus(failed, kSigbaseFailed);
    last().Reset();
    Access::setError(failed, "late", "X", VInvalidDBErrors::kLinParseError, 3);
    EXPECT_EQ(failed.GetInfoStringLastDBError(), nullptr);
    EXPECT_EQ(last().GetErrorCode(), 0u);
}

TEST_F(LinDatabase, VersionAsInteger)
{
    struct Case
    {
        const char* language;
        unsigned expected;
    };
    const Case cases[] = { { "2.1", 21 }, { "2.0", 20 }, { "1.3", 13 }, { "J2602_3_1.0", 20 }, { "x", 0 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.language);
        LINdbDatabase local(nullptr);
        Access::global(local, "2.1", row.language, 19.2);
        EXPECT_EQ(Access::versionAsInteger(local), row.expected);
    }
}

TEST_F(LinDatabase, PostfixExtraction)
{
    EXPECT_STREQ(Access::extractPostfix(db, "S1_C2", "_C2"), "S1");
    const char* same = "_C2";
    EXPECT_EQ(Access::extractPostfix(db, same, "_C2"), same);
    const char* other = "S1_C3";
    EXPECT_EQ(Access::extractPostfix(db, other, "_C2"), other);
    EXPECT_TRUE(db.AddLDFFileHeader("/* header */"));
    EXPECT_FALSE(db.AddLDFFileHeader(nullptr));
}

TEST_F(LinDatabase, ChannelPostfix)
{
    I_lin_db_sym_t* master = Access::node(db, "M");
    master->SetMaster(true);
    I_lin_db_sym_t* slave = Access::node(db, "S1");
    I_lin_db_sym_t* bare = Access::node(db, "_C2");
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 1);
    I_lin_db_signal_group* group = Access::group(db, "Group");
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Enc");
    I_lin_db_configuration_t* configuration = Access::configuration(db, "Conf");
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);

    EXPECT_EQ(global->SetChannelName("C2"), 0u);
    EXPECT_TRUE(global->HasChannelPostfix());
    EXPECT_STREQ(master->GetName(), "M");
    EXPECT_STREQ(slave->GetName(), "S1_C2");
    EXPECT_STREQ(bare->GetName(), "_C2_C2");
    EXPECT_STREQ(signal->GetName(), "Speed_C2");
    EXPECT_STREQ(frame->GetName(), "Motor_C2");
    EXPECT_STREQ(frame->name, "Motor_C2");
    EXPECT_STREQ(group->GetName(), "Group_C2");
    EXPECT_STREQ(type->GetName(), "Enc_C2");
    EXPECT_STREQ(configuration->GetName(), "Conf_C2");
    // The name index follows.
    EXPECT_EQ(Access::node(db, "S1_C2"), nullptr);

    global->SetChannelPostfix(false);
    EXPECT_FALSE(global->HasChannelPostfix());
    EXPECT_STREQ(master->GetName(), "M");
    EXPECT_STREQ(slave->GetName(), "S1");
    EXPECT_STREQ(bare->GetName(), "_C2");
    EXPECT_STREQ(signal->GetName(), "Speed");
    EXPECT_STREQ(configuration->GetName(), "Conf");

    // A node whose whole name is the postfix keeps it.
    Access::remove(db, bare);
    I_lin_db_sym_t* postfixOnly = Access::node(db, "_C2");
    global->SetChannelPostfix(true);
    EXPECT_STREQ(postfixOnly->GetName(), "_C2_C2");
    postfixOnly->SetName("_C2");
    global->SetChannelPostfix(false);
    EXPECT_STREQ(postfixOnly->GetName(), "_C2");

    // A new channel name replaces the old postfix.
    global->SetChannelPostfix(true);
    global->SetChannelName("LIN1");
    EXPECT_STREQ(slave->GetName(), "S1_LIN1");
    EXPECT_STREQ(master->GetName(), "M");
}

TEST_F(LinDatabase, RenameRefusedByThePostfixLeavesTheObject)
{
    I_lin_db_sym_t* slave = Access::node(db, "S1");
    Access::node(db, "S1_C2");
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    global->SetChannelName("C2");
    EXPECT_STREQ(slave->GetName(), "S1");
}

TEST_F(LinDatabase, DeletingASignalRemovesItsReferences)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_sig_t_ext* error = Access::signal(db, "RespErr");
    I_lin_db_sig_t_ext* other = Access::signal(db, "Other");
    error->SetSize(1);
    node->SetResponseErrorSignal(error);
    node->AddFaultStateSignal(error);
    node->AddFaultStateSignal(other);
    I_lin_db_signal_group* group = Access::group(db, "Group");
    group->AddSignal(other, 0);
    group->AddSignal(error, 0);
    group->SetSignalOffset(error, 4);
    I_lin_db_uncond_frame_t* first = Access::frame(db, "First", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 2);
    first->AddSignal(error, 0);
    first->AddSignal(other, 0);
    second->AddSignal(error, 0);

    Access::remove(db, error);
    EXPECT_EQ(node->GetResponseErrorSignal(), nullptr);
    EXPECT_EQ(node->GetFaultStateSignalCount(), 1u);
    EXPECT_EQ(node->GetFaultStateSignal(0), other);
    ASSERT_NE(group->GetSignals(), nullptr);
    EXPECT_EQ(group->GetSignals()->GetSignal(), other);
    EXPECT_EQ(group->GetSignals()->GetNext(), nullptr);
    EXPECT_EQ(lintest::names(first->GetSignals(), &I_lin_db_sig_t_ext::GetNextInFrame), Names { "Other" });
    EXPECT_EQ(second->GetSignals(), nullptr);
    EXPECT_EQ(signalNames(), Names { "Other" });
    EXPECT_EQ(Access::registered(db, "RespErr"), 0u);
    // The name is free again, also for placing in frames.
    I_lin_db_sig_t_ext* fresh = Access::signal(db, "RespErr");
    ASSERT_NE(fresh, nullptr);
    second->AddSignal(fresh, 0);
    EXPECT_EQ(second->GetSignals(), fresh);
    Access::remove(db, static_cast<I_lin_db_sig_t_ext*>(nullptr));
}

TEST_F(LinDatabase, DeletingANodeRemovesItsReferences)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_sym_t* other = Access::node(db, "S2");
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    signal->SetPublisher(node);
    signal->AddSubscriber(other, 0);
    signal->AddSubscriber(node, 0);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 1);
    frame->SetPublisher(node);
    I_lin_db_uncond_frame_t* extra = Access::frame(db, "Extra", 2);
    extra->AddSignal(signal, 0);
    frame->AddSignal(signal, 0);
    I_lin_db_configuration_t* configuration = Access::configuration(db, "Conf");
    configuration->AddCompositeNode(node, 0);
    configuration->AddCompositeNode(other, 0);

    Access::remove(db, node);
    EXPECT_EQ(nodeNames(), Names { "S2" });
    EXPECT_EQ(signal->GetPublisher(), nullptr);
    const I_lin_db_sig_t_ext* copy = frame->GetSignals();
    EXPECT_EQ(copy->GetPublisher(), nullptr);
    ASSERT_NE(signal->GetSubscribers(), nullptr);
    EXPECT_EQ(signal->GetSubscribers()->GetNode(), other);
    EXPECT_EQ(signal->GetSubscribers()->GetNext(), nullptr);
    EXPECT_EQ(signal->rx_count, 1);
    EXPECT_EQ(copy->GetSubscribers(), signal->GetSubscribers());
    EXPECT_EQ(frame->GetPublisher(), nullptr);
    EXPECT_EQ(frame->station, nullptr);
    ASSERT_NE(frame->transmitters, nullptr);
    EXPECT_EQ(frame->transmitters->symbol, nullptr);
    ASSERT_NE(configuration->GetCompositeNodes(), nullptr);
    EXPECT_EQ(configuration->GetCompositeNodes()->GetNode(), other);
    EXPECT_EQ(configuration->GetCompositeNodes()->GetNext(), nullptr);
    EXPECT_NE(Access::node(db, "S1"), nullptr);
}

TEST_F(LinDatabase, DeletingAFrameRemovesItsReferences)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_uncond_frame_t* first = Access::frame(db, "First", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 2);
    I_lin_db_uncond_frame_t* third = Access::frame(db, "Third", 3);
    node->AddConfigurableFrame(second, 0);
    node->AddConfigurableFrame(first, 0);
    node->AddConfigurableFrame(second, 0);
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    second->AddSignal(signal, 0);

    Access::remove(db, second);
    EXPECT_EQ(
        lintest::names(Access::frames(db), &I_lin_db_uncond_frame_t::GetNext), (Names { "First", "Third" }));
    EXPECT_EQ(messageNames(), (Names { "First", "Third" }));
    ASSERT_NE(node->GetConfigurableFrames(), nullptr);
    EXPECT_EQ(node->GetConfigurableFrames()->GetFrame(), first);
    EXPECT_EQ(node->GetConfigurableFrames()->GetIndex(), 0);
    EXPECT_EQ(node->GetConfigurableFrames()->GetNext(), nullptr);
    // Its signals are in no frame now, and can be placed again.
    EXPECT_EQ(signal->message, nullptr);
    EXPECT_EQ(third->AddSignal(signal, 0), 0u);
    EXPECT_EQ(third->GetSignals(), signal);
    EXPECT_NE(Access::frame(db, "Second", 2), nullptr);
}

TEST_F(LinDatabase, DeletingAnEncodingTypeOrAGroup)
{
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Enc");
    type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    signal->SetEncodingType(type);
    Access::remove(db, type);
    EXPECT_EQ(signal->GetEncodingType(), nullptr);
    EXPECT_EQ(Access::encodings(db), nullptr);
    // The value table stays with the database.
    EXPECT_NE(Access::valueTables(db), nullptr);
    I_lin_db_signal_group* group = Access::group(db, "G");
    Access::remove(db, group);
    EXPECT_EQ(Access::groups(db), nullptr);
    EXPECT_NE(Access::group(db, "G"), nullptr);
}

TEST_F(LinDatabase, DynamicFrames)
{
    I_lin_db_sym_t* a = Access::node(db, "A");
    I_lin_db_sym_t* b = Access::node(db, "B");
    a->SetConfiguredNAD(3);
    a->SetSupplierID(0x1E);
    b->SetConfiguredNAD(4);
    b->SetSupplierID(0x1E);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Dyn", 7);
    I_lin_db_uncond_frame_t* fixed = Access::frame(db, "Fixed", 8);
    a->AddConfigurableFrame(frame, 0)->SetMessageID(0x10);
    b->AddConfigurableFrame(fixed, 0)->SetMessageID(0x11);
    b->AddConfigurableFrame(frame, 0)->SetMessageID(0x12);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 3, 0x10, 0x1E), nullptr);
    EXPECT_EQ(db.GetLINDynamicFrameRelations(*frame), nullptr);
    frame->SetIDDynamic(true);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 3, 0x10, 0x1E), frame);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 3, 0x12, 0x1E), nullptr);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 4, 0x12, 0x1E), frame);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 4, 0x12, 0x1F), nullptr);
    const I_lin_db_dynamic_frame_relations* relation = db.GetLINDynamicFrameRelations(*frame);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetNAD(), 3);
    EXPECT_EQ(relation->GetMessageID(), 0x10);
    relation = relation->GetNext();
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetNAD(), 4);
    EXPECT_EQ(relation->GetSupplierID(), 0x1E);
    EXPECT_EQ(relation->GetMessageID(), 0x12);
    EXPECT_EQ(relation->GetNext(), nullptr);
    // A second call builds the chain afresh.
    EXPECT_NE(db.GetLINDynamicFrameRelations(*frame), nullptr);
}

TEST_F(LinDatabase, ClearedDatabaseIsEmptyAndUsable)
{
    Access::node(db, "N");
    Access::signal(db, "S");
    Access::frame(db, "F", 1);
    Access::global(db, "2.1", "2.1", 19.2);
    Access::clear(db);
    EXPECT_EQ(Access::nodeRecords(db), nullptr);
    EXPECT_EQ(Access::signals(db), nullptr);
    EXPECT_EQ(Access::frames(db), nullptr);
    EXPECT_EQ(Access::messages(db), nullptr);
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
    EXPECT_NE(Access::node(db, "N"), nullptr);
    EXPECT_NE(Access::frame(db, "F", 1), nullptr);
    EXPECT_EQ(Access::frameIds(db), std::vector<int> { 1 });
}

// A database with one object of every kind and every reference between them.
void build(LINdbDatabase& db)
{
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    global->SetComment("cluster");
    I_lin_db_sym_t* master = Access::node(db, "M");
    master->SetMaster(true);
    I_lin_db_sym_t* slave = Access::node(db, "S");
    slave->SetComment("slave node");
    I_lin_db_sig_t_ext* a = Access::signal(db, "A");
    I_lin_db_sig_t_ext* b = Access::signal(db, "B");
    a->SetComment("signal a");
    a->SetPublisher(slave);
    a->AddSubscriber(master, 0);
    b->AddSubscriber(slave, 0);
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "E");
    type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0)->SetText("off");
    type->InsertValue(
        new V_lin_db_encoding_type_comdval(V_lin_db_encoding_type_comdval::kPhysicalRange, "V", 1, 9, 2, 0),
        0);
    type->InsertValue(
        new V_lin_db_encoding_type_comdval(V_lin_db_encoding_type_comdval::kPhysicalRange, "W", 10, 20, 2, 0),
        0);
    a->SetEncodingType(type);
    a->flags |= kSigFlagRanged;
    auto* own = static_cast<V_lin_db_sig_t_ext*>(a);
    own->SetPhysicalRangesContiguous();
    own->BuildSignalTypes();
    I_lin_db_uncond_frame_t* f1 = Access::frame(db, "F1", 1);
    I_lin_db_uncond_frame_t* f2 = Access::frame(db, "F2", 2);
    f1->SetPublisher(slave);
    f1->SetComment("frame");
    f1->AddSignal(a, 0);
    f1->AddSignal(b, 0);
    f2->AddSignal(a, 0);
    f2->AddSignal(b, 0);
    slave->SetResponseErrorSignal(b);
    slave->AddFaultStateSignal(a);
    slave->AddConfigurableFrame(f1, 0);
    slave->AddConfigurableFrame(f2, 0);
    I_lin_db_signal_group* group = Access::group(db, "G");
    group->AddSignal(a, 0);
    group->SetSignalOffset(a, 2);
    I_lin_db_configuration_t* configuration = Access::configuration(db, "C");
    configuration->AddCompositeNode(slave, 0)->AddFunctionalNode(new V_lin_db_sym_t("L", &db), 0);
}

TEST(LinDatabaseLifetime, EveryObjectIsFreedOnceInAnyOrder)
{
    platform::ui::ScriptedUi ui;
    using Step = std::function<void(LINdbDatabase&)>;
    auto find = [](LINdbDatabase& db, const char* name) {
        I_lin_db_sig_t_ext* walk = Access::signals(db);
        while (walk && std::strcmp(walk->GetName(), name) != 0)
            walk = walk->GetNext();
        return walk;
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> orders = {
        { "destroy at once", {} },
        { "clear", { [](LINdbDatabase& db) { Access::clear(db); } } },
        { "signals first",
            { [&](LINdbDatabase& db) { Access::remove(db, find(db, "A")); },
                [&](LINdbDatabase& db) { Access::remove(db, find(db, "B")); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); } } },
        { "frames and nodes first",
            { [&](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::encodings(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::signals(db)); } } },
        { "the first placement out of its frame, then clear",
            { [&](LINdbDatabase& db) {
                 I_lin_db_uncond_frame_t* f1 = Access::frames(db);
                 f1->RemoveSignal(f1->GetSignals());
             },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)->GetNext()); },
                [](LINdbDatabase& db) { Access::clear(db); }, [](LINdbDatabase& db) { build(db); } } },
        { "everything, one by one",
            { [](LINdbDatabase& db) { Access::removeGlobal(db); },
                [](LINdbDatabase& db) { Access::remove(db, Access::configurations(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::groups(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::frames(db)->GetNext()); },
                [](LINdbDatabase& db) { Access::remove(db, Access::signals(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::signals(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::encodings(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); } } },
    };
    for (const auto& [label, steps] : orders) {
        const long before = lintest::liveAllocations();
        {
            LINdbDatabase db(nullptr);
            build(db);
            for (const Step& step : steps)
                step(db);
        }
        EXPECT_EQ(lintest::liveAllocations(), before) << label;
    }
}

TEST(LinDatabaseRegistry, SharingByPath)
{
    platform::ui::ScriptedUi ui;
    const auto folder = qor::testing::scratchFolder();
    const std::string dbcPath = (folder / "net.dbc").string();
    qor::testing::writeFile(dbcPath, "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n");
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(dbcPath.c_str(), &name, "Net", 0), kSigbaseOk);
    // The registered database of the path is shared whatever its kind.
    EXPECT_EQ(manager.OpenDatabase(dbcPath.c_str(), &name, "Net2", 0), kSigbaseAlreadyOpen);

    // A LIN path is not read yet: status 1 and the info text.
    const std::string ldfPath = (folder / "cluster.ldf").string();
    qor::testing::writeFile(ldfPath, "LIN_description_file;\n");
    const char* lin = nullptr;
    EXPECT_EQ(manager.OpenDatabase(ldfPath.c_str(), &lin, "Lin", 0), kSigbaseFailed);
    EXPECT_NE(manager.GetInfoStringLastDBError(), nullptr);
}

} // namespace
