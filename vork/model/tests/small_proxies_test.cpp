// The reflow, header and back-inserter proxies.
#include "vork/model/back_inserter_proxy.h"
#include "vork/model/header_proxy.h"
#include "vork/model/reflow_proxy.h"

#include "test_models.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

using namespace vork;
using modeltest::ListModel;
using modeltest::Row;
using modeltest::SignalRecorder;
using Lines = std::vector<std::string>;

namespace {

RefCountedGuardedPtr<ListModel> listOf(int n)
{
    RefCountedGuardedPtr<ListModel> m(new ListModel);
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({ String::number(i), i });
    m->fill(rows);
    return m;
}

} // namespace

TEST(ReflowProxy, LaysRowsOutNToARow)
{
    auto list = listOf(7);
    RefCountedGuardedPtr<ModelProxyReflow> reflow(new ModelProxyReflow);
    EXPECT_EQ(reflow->rowCount(), 0);
    EXPECT_EQ(reflow->columnCount(), 1);
    reflow->setSource(list.get());
    SignalRecorder rec(*reflow);
    reflow->setColumnCount(3);
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_EQ(reflow->rowCount(), 3);
    EXPECT_EQ(reflow->columnCount(), 3);
    EXPECT_EQ(reflow->mapToSource(ModelIndex(2, 0)), ModelIndex(6, 0));
    EXPECT_TRUE(reflow->mapToSource(ModelIndex(2, 1)).isRoot());
    EXPECT_TRUE(reflow->mapToSource(ModelIndex(2, 2)).isRoot());
    EXPECT_TRUE(reflow->mapToSource(ModelIndex(0, 3)).isRoot());
    EXPECT_TRUE(reflow->mapToSource(ModelIndex(-1, 1)).isRoot());
    EXPECT_EQ(reflow->mapFromSource(ModelIndex(4, 0)), ModelIndex(1, 1));
    EXPECT_TRUE(reflow->mapFromSource(ModelIndex()).isRoot());
    EXPECT_EQ(reflow->text(ModelIndex(1, 2), RoleDisplay), String("5"));
    EXPECT_EQ(reflow->text(ModelIndex(2, 2), RoleDisplay), String());
    EXPECT_EQ(reflow->flags(ModelIndex(2, 2)), 0u);
}

TEST(ReflowProxy, RefusesBadColumnCounts)
{
    RefCountedGuardedPtr<ModelProxyReflow> reflow(new ModelProxyReflow);
    reflow->setColumnCount(4);
    for (int n : { 0, -2 }) {
        try {
            reflow->setColumnCount(n);
            ADD_FAILURE() << n;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), String("ModelProxyReflow: Invalid number of columns."));
        }
    }
    EXPECT_EQ(reflow->columnCount(), 4);
}

TEST(ReflowProxy, StructuralChangesReset)
{
    auto list = listOf(4);
    RefCountedGuardedPtr<ModelProxyReflow> reflow(new ModelProxyReflow);
    reflow->setSource(list.get());
    reflow->setColumnCount(2);
    SignalRecorder rec(*reflow);
    list->insertRows(4, { { "x", 0 } });
    list->notifyColumnsRemoved(ModelIndex(), 0, 0);
    EXPECT_EQ(rec.take(), (Lines { "reset", "changed(all)", "reset", "changed(all)" }));
    EXPECT_EQ(reflow->rowCount(), 3);
    list->setKey(3, 1);
    EXPECT_EQ(rec.take(), (Lines { "changed(1,1)" }));
}

TEST(HeaderProxy, RowHeadersOfASource)
{
    auto list = listOf(5);
    RefCountedGuardedPtr<ModelProxyHeader> header(new ModelProxyHeader(ModelProxyHeader::Vertical));
    EXPECT_EQ(header->rowCount(), 1);
    EXPECT_EQ(header->columnCount(), 1);
    EXPECT_EQ(header->data(ModelIndex(0, 0), RoleDisplay).type(), Variant::Type::String);
    EXPECT_EQ(header->text(ModelIndex(0, 0), RoleDisplay), String());
    header->setSource(list.get());
    EXPECT_EQ(header->rowCount(), 5);
    EXPECT_EQ(header->columnCount(), 1);
    EXPECT_EQ(header->flags(ModelIndex(2, 0)), 5u);
    EXPECT_TRUE(header->mapToSource(ModelIndex(1, 0)).isRoot());
    EXPECT_TRUE(header->mapSelectionToBase(ModelSelection(ModelIndex(1, 0))).isEmpty());
    SignalRecorder rec(*header);
    list->notifyColumnsInserted(ModelIndex(), 2, 2);
    EXPECT_TRUE(rec.take().empty());
    list->insertRows(0, { { "new", 0 } });
    EXPECT_EQ(rec.take(), (Lines { "sourceChanged", "changed(all)" }));
    list->setKey(0, 3);
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
}

TEST(HeaderProxy, ColumnHeadersAsText)
{
    auto list = listOf(2);
    RefCountedGuardedPtr<ModelProxyHeader> header(new ModelProxyHeader(ModelProxyHeader::Horizontal));
    header->setSource(list.get());
    EXPECT_EQ(header->rowCount(), 1);
    EXPECT_EQ(header->columnCount(), 2);
    // list models answer the empty value for header data
    EXPECT_EQ(header->data(ModelIndex(0, 1), RoleDisplay).type(), Variant::Type::String);
    SignalRecorder rec(*header);
    list->insertRows(0, { { "new", 0 } });
    EXPECT_TRUE(rec.take().empty());
    list->notifyColumnsRemoved(ModelIndex(), 1, 1);
    EXPECT_EQ(rec.take(), (Lines { "sourceChanged", "changed(all)" }));
}

TEST(BackInserter, ExtraRowAppendsToTheSource)
{
    auto list = listOf(4);
    list->setElementFactory([] { return Row { "", -1 }; });
    RefCountedGuardedPtr<ModelProxyBackInserter> inserter(new ModelProxyBackInserter);
    EXPECT_EQ(inserter->rowCount(), 0);
    EXPECT_TRUE(inserter->index(0, 0).isRoot());
    inserter->setSource(list.get());
    EXPECT_EQ(inserter->rowCount(), 5);
    EXPECT_EQ(inserter->rowCount(ModelIndex(1, 0)), 4);
    EXPECT_EQ(inserter->flags(ModelIndex(4, 0)), 7u);
    EXPECT_TRUE(inserter->isInsertRow(ModelIndex(4, 1)));
    EXPECT_FALSE(inserter->isInsertRow(ModelIndex(3, 0)));
    EXPECT_EQ(inserter->insertRowIndex(), ModelIndex(4, 0));
    EXPECT_EQ(inserter->index(4, 1), ModelIndex(4, 1));

    SignalRecorder rec(*inserter);
    EXPECT_TRUE(inserter->setData(ModelIndex(4, 0), RoleDisplay, Variant("fresh")));
    EXPECT_EQ(rec.take(), (Lines { "rowsInserted(root,4,4)", "changed(all)", "changed(4,0)" }));
    EXPECT_EQ(list->rowCount(), 5);
    EXPECT_EQ(list->at(4).name, String("fresh"));
    EXPECT_EQ(inserter->rowCount(), 6);
    EXPECT_TRUE(inserter->setData(ModelIndex(0, 0), RoleDisplay, Variant("first")));
    EXPECT_EQ(list->at(0).name, String("first"));

    inserter->setEnabled(false);
    EXPECT_EQ(inserter->rowCount(), 5);
    EXPECT_TRUE(inserter->insertRowIndex().isRoot());
    EXPECT_FALSE(inserter->isInsertRow(ModelIndex(5, 0)));
}

TEST(BackInserter, SourceRefusingTheRowAnswersFalse)
{
    auto list = listOf(2); // no element factory
    RefCountedGuardedPtr<ModelProxyBackInserter> inserter(new ModelProxyBackInserter);
    inserter->setSource(list.get());
    SignalRecorder rec(*inserter);
    EXPECT_FALSE(inserter->setData(inserter->insertRowIndex(), RoleDisplay, Variant("x")));
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(list->rowCount(), 2);
    list.reset();
    EXPECT_FALSE(inserter->setData(ModelIndex(0, 0), RoleDisplay, Variant("x")));
    EXPECT_EQ(inserter->rowCount(), 0);
}
