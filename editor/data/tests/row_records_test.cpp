// Row records: new values, copies column by column with the status check, key statuses, names.
#include "editor/data/row_records.h"

#include "editor/shell/assertion.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

constexpr char kMarker[] = "not initialized string!";

// Expands the tuple from Columns() and checks each text column in it. Columns of other types are
// dropped at compile time by if constexpr, since their values need not compare with a text.
template <typename Record> void ExpectNoMarker(const Record& record)
{
    std::apply(
        [](const auto&... c) {
            auto check = [](const auto& column) {
                if constexpr (std::is_same_v<std::decay_t<decltype(column)>, VTextColumn>) {
                    EXPECT_NE(column.value, kMarker);
                }
            };
            (check(c), ...);
        },
        record.Columns());
}

TEST(RowRecords, NewValues)
{
    const VSignal signal;
    EXPECT_EQ(signal.dbId, NullKey());
    EXPECT_EQ(signal.bitsize, (VIntColumn { 0, DBSTATUS_S_OK }));
    EXPECT_EQ(signal.byteorder, (VIntColumn { 0, DBSTATUS_S_OK }));
    EXPECT_EQ(signal.valuetype, (VIntColumn { 0, DBSTATUS_S_OK }));
    for (const VNumberColumn* n :
        { &signal.initialValue, &signal.factor, &signal.offset, &signal.minimum, &signal.maximum })
        EXPECT_EQ(*n, (VNumberColumn { 0.0, DBSTATUS_S_OK }));
    for (const VTextColumn* t : { &signal.name, &signal.unit, &signal.comment })
        EXPECT_EQ(*t, (VTextColumn { "", DBSTATUS_S_ISNULL }));

    // Defaults differ by column, so zeroing a record would not do: integers start at 10, -1 or 0,
    // and the text of an attribute value starts empty with status OK where a signal's texts start
    // null.
    EXPECT_EQ(VMessage().sender, NullKey());
    EXPECT_EQ(VObjectValueTable().objectType, (VIntColumn { 10, DBSTATUS_S_OK }));
    EXPECT_EQ(VNetwork().protocol, (VIntColumn { -1, DBSTATUS_S_OK }));
    EXPECT_EQ(VNode().nodeId.status, DBSTATUS_S_ISNULL);
    EXPECT_EQ(VAttrDef().objectType, (VIntColumn { -1, DBSTATUS_S_OK }));
    EXPECT_EQ(VAttrDef().valueType, (VIntColumn { -1, DBSTATUS_S_OK }));
    EXPECT_EQ(VGroup().objectType, (VIntColumn { -1, DBSTATUS_S_OK }));
    EXPECT_EQ(VAttrVal().stringValue, (VTextColumn { "", DBSTATUS_S_OK }));
    EXPECT_EQ(VGatewaySignal().reservedId.status, DBSTATUS_S_ISNULL);
    EXPECT_EQ(VGroupObject().parentType, (VIntColumn { 0, DBSTATUS_S_OK }));
    EXPECT_EQ(VVTEntry().valueTable, NullKey());
    EXPECT_EQ(VVTEntry().value, (VIntColumn { 0, DBSTATUS_S_OK }));
    EXPECT_EQ(VNodeRxSignal().txNode, NullKey());

    ExpectNoMarker(VSignal());
    ExpectNoMarker(VEnvVar());
    ExpectNoMarker(VAttrDef());
    ExpectNoMarker(VValueDescription());
    ExpectNoMarker(VMultiplexExt());
}

TEST(RowRecords, CopiesKeepValuesStatusesAndLongTexts)
{
    VSignal signal;
    signal.dbId = { 7, DBSTATUS_S_OK };
    signal.name.Set("Speed", DBSTATUS_S_OK);
    signal.comment.Set(std::string(1000, 'c'), DBSTATUS_S_OK);
    signal.unit = { "", DBSTATUS_S_ISNULL };
    signal.maximum.Set(250.5, DBSTATUS_S_OK);

    const VSignal copy(signal);
    EXPECT_EQ(copy, signal);
    EXPECT_EQ(copy.comment.value.size(), 1000u);
    ExpectNoMarker(copy);

    VSignal assigned;
    assigned = signal;
    EXPECT_EQ(assigned, signal);

    VSignal& self = assigned;
    // Self-assignment must leave the record, with its 1000-character comment, as it was.
    assigned = self;
    EXPECT_EQ(assigned, signal);
}

// The copy is not undone when a status is refused: the name copied before it stays in the target,
// while the message id keeps its old status. After the exception the target is a mix of old and
// new values.
TEST(RowRecords, StatusAboveIgnoreStopsTheCopyWithTheAssertion)
{
    // Must exist before the failing copy, as it collects the box the assertion shows.
    platform::ui::ScriptedUi ui;
    VMessage source;
    source.dbId = { 4, DBSTATUS_S_OK };
    source.name.Set("M", DBSTATUS_S_OK);
    // Written directly to the fields, because Set refuses this status itself, as the end of the
    // test shows. 16 is the first value above DBSTATUS_S_IGNORE, which is 15.
    source.messageId.value = 99;
    source.messageId.status = 16;
    VMessage target;
    EXPECT_THROW(target = source, VSgbAssertException);
    EXPECT_EQ(target.name.value, "M");
    EXPECT_EQ(target.messageId.status, DBSTATUS_S_OK);
    EXPECT_EQ(target.dlc, VMessage().dlc);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("a_Status <= DBSTATUS_S_IGNORE"), std::string::npos);

    VIntColumn column;
    // The status is checked before anything is stored, so the refused value 1 leaves the column as
    // new.
    EXPECT_THROW(column.Set(1, 16), VSgbAssertException);
    EXPECT_EQ(column, VIntColumn());
}

TEST(RowRecords, SetKeyStatusTouchesKeysOnly)
{
    VGatewaySignal gateway;
    gateway.dbId = { 3, DBSTATUS_S_OK };
    gateway.comment.Set("c", DBSTATUS_S_OK);
    gateway.SetKeyStatus(DBSTATUS_S_IGNORE);
    // Only the status changes; the id 3 stays, so a later call can put the key back in use.
    EXPECT_EQ(gateway.dbId, (VSgbKey { 3, DBSTATUS_S_IGNORE }));
    EXPECT_EQ(gateway.srcRxNode.status, DBSTATUS_S_IGNORE);
    EXPECT_EQ(gateway.comment.status, DBSTATUS_S_OK);
    // This column does not count as a key, so its null status stays.
    EXPECT_EQ(gateway.reservedId.status, DBSTATUS_S_ISNULL);
    gateway.SetKeyStatus(DBSTATUS_S_OK);
    EXPECT_EQ(gateway.vehicle.status, DBSTATUS_S_OK);

    VNetworkNode relation;
    relation.SetKeyStatus(DBSTATUS_S_IGNORE);
    EXPECT_EQ(relation.first.status, DBSTATUS_S_IGNORE);
    EXPECT_EQ(relation.second.status, DBSTATUS_S_IGNORE);
}

TEST(RowRecords, DefaultName)
{
    VNetwork network;
    // The key's id becomes the suffix, so id 12 gives New_Network_12, and the column takes the
    // status passed in.
    SetDefaultName(network.name, DBSTATUS_S_OK, 33177, { 12, DBSTATUS_S_OK });
    EXPECT_EQ(network.name, (VTextColumn { "New_Network_12", DBSTATUS_S_OK }));
}

} // namespace
} // namespace editor

#include "editor/data/row_buffers.h"

namespace editor {
namespace {

// A record goes into fixed-size column buffers and back. What fits returns equal, a null text
// included; longer text is cut without an exception, at 1024 characters for a signal's comment and
// 512 for the multiplexor values.
TEST(RowBuffers, TextsPassWholeUpToTheColumnSizeAndAreCutBeyond)
{
    VSignal signal;
    signal.dbId = { 3, DBSTATUS_S_OK };
    signal.name.Set("Speed", DBSTATUS_S_OK);
    signal.comment.Set(std::string(1000, 'c'), DBSTATUS_S_OK);
    signal.maximum.Set(8.5, DBSTATUS_S_OK);
    VSignalColumns buffer;
    ToColumns(buffer, signal);
    VSignal back;
    FromColumns(back, buffer);
    EXPECT_EQ(back, signal);
    EXPECT_EQ(back.unit, (VTextColumn { "", DBSTATUS_S_ISNULL }));

    signal.comment.Set(std::string(2000, 'x'), DBSTATUS_S_OK);
    // Buffer and record are reused, so the new text must fully replace the 1000 characters of the
    // first pass; of its 2000 characters 1024 come back.
    ToColumns(buffer, signal);
    FromColumns(back, buffer);
    EXPECT_EQ(back.comment.value, std::string(1024, 'x'));

    VMultiplexExt ext;
    ext.multiplexorValues.Set(std::string(600, '1'), DBSTATUS_S_OK);
    VMultiplexExtColumns extBuffer;
    ToColumns(extBuffer, ext);
    VMultiplexExt extBack;
    FromColumns(extBack, extBuffer);
    EXPECT_EQ(extBack.multiplexorValues.value.size(), 512u);
}

TEST(RowBuffers, KeyStatusesTravelWithTheKeys)
{
    VAttrVal value;
    value.objectId = { 9, DBSTATUS_S_OK };
    value.stringValue.Set("text", DBSTATUS_S_OK);
    // Must come before ToColumns, which passes on the status the key has at that moment.
    value.SetKeyStatus(DBSTATUS_S_IGNORE);
    VAttrValColumns buffer;
    ToColumns(buffer, value);
    EXPECT_EQ(buffer.objectId, (VSgbKey { 9, DBSTATUS_S_IGNORE }));
    EXPECT_STREQ(buffer.stringValue.text, "text");
    value.SetKeyStatus(DBSTATUS_S_OK);
    EXPECT_EQ(value.objectId.status, DBSTATUS_S_OK);
}

} // namespace
} // namespace editor
