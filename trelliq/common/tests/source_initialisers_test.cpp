// The starting contents of new source items.
#include "trelliq/common/source_initialisers.h"

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"

#include <gtest/gtest.h>

namespace {

// Looks up the initialiser for a type id, runs it on a newly appended item and checks the values
// and child items it leaves there. The items are made under one holder group, inside an undo scope
// that stays open for the whole test. Type ids without an initialiser give null, so a caller has
// to check the result before calling it.
TEST(SourceInitialisers, NewItemsOfEachType)
{
    auto setup = SetupModel::createNew(8);
    SetupUndoScope scope(*setup, vork::String("sources"));
    SetupItemPtr holder = setup->rootItem()->appendChild(TID_GROUP);

    SetupItemPtr scalar = holder->appendChild(TID_SCALAR);
    ASSERT_NE(sourceInitialiserOf(TID_SCALAR), nullptr);
    sourceInitialiserOf(TID_SCALAR)(*scalar);
    EXPECT_EQ(scalar->getValueT<double>(VID_MULTIPLIER, 0.0), 1.0);
    EXPECT_TRUE(scalar->hasValue(VID_OFFSET));

    SetupItemPtr table = holder->appendChild(TID_FUNCTION);
    sourceInitialiserOf(TID_FUNCTION)(*table);
    ASSERT_EQ(table->childCount(TID_FT_IOPAIR), 2);
    EXPECT_EQ(table->childItem(TID_FT_IOPAIR, 1)->getValueT<double>(VID_FTI_DOUBLE, 0.0), 100.0);
    EXPECT_EQ(table->childItem(TID_FT_IOPAIR, 1)->getValueT<double>(VID_FTO_DOUBLE, 0.0), 100.0);
    // The fallback of 5 tells a stored 0 from a missing value.
    EXPECT_EQ(table->childItem(TID_FT_IOPAIR, 0)->getValueT<double>(VID_FTO_DOUBLE, 5.0), 0.0);

    SetupItemPtr selection = holder->appendChild(TID_BITMAP_SEL);
    sourceInitialiserOf(TID_BITMAP_SEL)(*selection);
    ASSERT_EQ(selection->childCount(TID_GROUP), 2);
    // The second group stands for the value 1.
    SetupItemPtr second = selection->childItem(TID_GROUP, 1);
    EXPECT_EQ(second->getValueT<double>(VID_DOUBLE, 0.0), 1.0);
    for (std::uint16_t vid : { VID_DURATION, VID_ON_TIME, VID_OFF_TIME })
        EXPECT_TRUE(second->hasValue(vid)) << vid;

    for (std::uint16_t other : { std::uint16_t(0), std::uint16_t(TID_BITMASK), std::uint16_t(TID_MATHS), std::uint16_t(999) })
        EXPECT_EQ(sourceInitialiserOf(other), nullptr) << other;
}

} // namespace
