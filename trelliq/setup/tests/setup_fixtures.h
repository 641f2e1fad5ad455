// Fixtures shared by the tree and undo tests of the setup and of the document.
#pragma once

#include <gtest/gtest.h>

#include "trelliq/setup/tests/document_helpers.h"
#include "vork/base/format.h"

namespace setuptest {

/// A group "box" holding the gauges A, B and C.
class BoxOfThreeGauges : public ::testing::Test
{
protected:
    BoxOfThreeGauges()
    {
        box = addNamed(setup(), *setup().rootItem(), TID_GROUP, "box");
        for (const char* n : { "A", "B", "C" })
            addNamed(setup(), *box, TID_GAUGE, n);
        gauges = box->childGroup(TID_GAUGE);
    }

    SetupModel& setup() { return *doc.setup; }

    Document doc;
    SetupItemPtr box;
    SetupGroupPtr gauges;
};

/// One group item whose number the undo tests write and read.
class OneItemUndo : public ::testing::Test
{
protected:
    OneItemUndo() { item = addNamed(setup(), *setup().rootItem(), TID_GROUP, "item"); }
    SetupModel& setup() { return *doc.setup; }
    void write(std::uint16_t value) { item->insertValueT<std::uint16_t>(VID_IDNUM, value); }
    std::uint16_t value() { return item->getValueT<std::uint16_t>(VID_IDNUM, 0); }
    std::string stepText(int row)
    {
        return vork::toUtf8(doc.history.text(vork::ModelIndex(row, 0), vork::RoleDisplay));
    }

    Document doc;
    SetupItemPtr item;
};

} // namespace setuptest
