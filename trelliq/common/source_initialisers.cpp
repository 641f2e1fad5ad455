/*
 * Picks by type id the function that gives a new source item its first values, chosen to leave a
 * signal unchanged where it is computed: factor 1 with offset 0, or a table through (0, 0) and
 * (100, 100).
 */
#include "trelliq/common/source_initialisers.h"

#include "trelliq/setup/setup_node.h"

namespace {

void initScalar(SetupItem& item)
{
    item.insertValueT<double>(VID_MULTIPLIER, 1.0);
    item.insertValueT<double>(VID_OFFSET, 0.0);
}

void initFunction(SetupItem& item)
{
    for (double point : { 0.0, 100.0 }) {
        SetupItemPtr pair = item.appendChild(TID_FT_IOPAIR);
        pair->insertValueT<double>(VID_FTI_DOUBLE, point);
        pair->insertValueT<double>(VID_FTO_DOUBLE, point);
    }
}

void initBitmapSelection(SetupItem& item)
{
    for (double value : { 0.0, 1.0 }) {
        SetupItemPtr entry = item.appendChild(TID_GROUP);
        entry->insertValueT<double>(VID_DOUBLE, value);
        for (std::uint16_t vid : { VID_DURATION, VID_ON_TIME, VID_OFF_TIME })
            entry->insertValueT<double>(vid, 0.0);
    }
}

} // namespace

SourceInitialiser sourceInitialiserOf(std::uint16_t typeId)
{
    switch (typeId) {
    case TID_SCALAR: return initScalar;
    case TID_FUNCTION: return initFunction;
    case TID_BITMAP_SEL: return initBitmapSelection;
    // Null is an ordinary answer here, so a caller has to test the result before calling it.
    default: return nullptr;
    }
}
