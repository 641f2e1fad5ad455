// Text sensors: a TID_BIT_STRING sensor item whose TID_GROUP children map a channel's value (or the
// bits of a mask) to texts by priority. The undoable operations on the items, the simple and
// advanced match modes, the copy into a vork::BitStringTable, and BitStringModel, the list model of
// the items (one row per item and a trailing row that appends one when written).
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

namespace vork {
class BitStringTable;
}

/// A row of the model: a text sensor item, or (the trailing row) the sensor item itself.
class BitStringItem
{
public:
    BitStringItem() = default;
    explicit BitStringItem(SetupItemPtr item)
        : item_(std::move(item))
    {
    }

    const SetupItemPtr& item() const { return item_; }
    /// Points at something that is not a TID_GROUP item (the sensor).
    bool isPlaceholder() const;
    /// 0, 0 and the empty text for a placeholder or an empty row.
    std::uint16_t priority() const;
    std::uint64_t value() const;
    vork::String text() const;
    /// The bit string item of the row.
    SetupItemPtr sensor() const;

    /// A placeholder becomes a new item appended to its sensor.
    void materialise();
    /// "Set Text Sensor Item Value"; prioritizes a simple sensor afterwards.
    void setValue(std::uint64_t value);
    /// "Set Text Sensor Item Priority": the low 16 bits; no renumbering.
    void setPriority(std::uint64_t priority);
    /// "Set Text Sensor Item Text"; prioritizes a simple sensor afterwards.
    void setText(const vork::String& text);

    /// Removes VID_BITMASK and VID_BITMASK_64 and writes the low 32 bits as VID_LONG_BITMASK.
    static void writeValue(SetupItem& item, std::uint64_t value);

private:
    SetupItemPtr item_;
};

/// "Append to Text Sensor": a TID_GROUP child at the end with value 0, priority 0 and no text.
SetupItemPtr appendTextSensorItem(SetupItem* sensor);
std::vector<SetupItemPtr> textSensorItems(SetupItem* sensor);
/// By ascending priority (order among equal priorities not defined).
std::vector<SetupItemPtr> textSensorItemsByPriority(SetupItem* sensor);
int textSensorItemCount(SetupItem* sensor);
SetupItemPtr textSensorItemAt(SetupItem* sensor, int index);
/// Values never increase along the items by priority (true for none and for a missing sensor).
bool isSimpleCompatible(SetupItem* sensor);
/// VID_KEY_ID when stored (non-zero: simple), else isSimpleCompatible.
bool isSimpleTextSensor(SetupItem* sensor);
bool isSimpleSensorOf(const BitStringItem& row);
/// A priority 0, two equal neighbouring priorities or values that are not non-increasing.
bool needsPrioritizing(SetupItem* sensor);
/// When needed, "Prioritize Text Sensor": priorities 1, 2, ... by descending value.
void prioritizeTextSensor(SetupItem* sensor);
/// "Set Text Sensor Match Mode: %0": VID_KEY_ID unless it holds that byte already.
void setTextSensorMatchMode(SetupItem* sensor, std::uint8_t mode);
/// The items in store order, their priority order and the simple flag (as exact matching).
void fillBitStringTable(SetupItem* sensor, vork::BitStringTable& table);

/// Rows: the sensor's items, then one trailing row. Reads the setup on every query; a node event
/// of the sensor announces a change of everything.
class BitStringModelBase : public vork::Model, public SetupNodeListener
{
public:
    BitStringModelBase() = default;
    ~BitStringModelBase() override;
    BitStringModelBase(const BitStringModelBase&) = delete;
    BitStringModelBase& operator=(const BitStringModelBase&) = delete;

    /// Moves the listener to the item (null unbinds) and announces a change.
    void setItem(const SetupItemPtr& item);
    const SetupItemPtr& sensor() const { return item_; }

    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    BitStringItem rowItem(int row) const;
    bool isItemRow(int row) const;
    bool isRow(int row) const;

    /// "Erase text sensor items" for the selected item rows; false when nothing was removed.
    bool removeRows(const vork::ModelSelection& selection);
    /// Each selected item swaps with its neighbour ("Move text sensor items"); refused, with nothing
    /// moved, when the selection holds the first row (up) or the last item (down).
    bool moveRows(const vork::ModelSelection& selection, int direction);
    bool removeSelection(const vork::ModelSelection& selection) override { return removeRows(selection); }
    bool moveSelection(const vork::ModelSelection& selection, int direction) override
    {
        return moveRows(selection, direction);
    }
    bool removeRow(int row, const vork::ModelIndex& = vork::ModelIndex()) override
    {
        return removeRows(vork::ModelSelection(vork::ModelIndex(row, 0)));
    }

    /// "Change advanced channel text mode": match mode 0 (advanced) or 1.
    void setAdvanced(bool advanced);
    void appendItem();
    bool isAdvanced() const { return !isSimpleTextSensor(item_.get()); }
    void prioritize() { prioritizeTextSensor(item_.get()); }
    bool isSimpleCompatible() const { return ::isSimpleCompatible(item_.get()); }

    void onNodeEvent(const SetupNodeEvent& event) override;

    /// The row value of the index, kept until the next call (null outside the rows).
    const BitStringItem* item(const vork::ModelIndex& index) const;
    BitStringItem* item(const vork::ModelIndex& index);

private:
    SetupItemPtr item_;
    int appendRows_ = 1;
    mutable BitStringItem scratch_;
};

/// A simple-mode value as the Value column shows it: the 32-bit values with the top bit set as the
/// negative numbers they stand for (a signal's -128 is stored as 4294967168), any other as itself.
vork::String valueColumnText(std::uint64_t value);
/// A typed value for the Value column: an integer from -2147483648 to 4294967295, a negative one
/// stored as its 32-bit two's complement; false (value untouched) for any other text.
bool readValueColumnText(const vork::String& text, std::uint64_t& value);

/// Columns: Text (field 0), Value (1), Mask (2), Priority (3), in the order they are added.
class BitStringModelTraits : public vork::FieldTraits<BitStringItem>
{
public:
    enum FieldNumber : std::int32_t { TextField = 0, ValueField = 1, MaskField = 2, PriorityField = 3 };

    /// Value, Text.
    void addSimpleColumns();
    /// Mask, Priority, Text.
    void addAdvancedColumns();
    /// The field number of a column, -1 without one.
    std::int32_t fieldNumberOf(int column) const;
    static const char* helpIdOf(std::int32_t fieldNumber);
    /// The sample text whose width (plus 8 pixels) is the column's width.
    static const wchar_t* widthSampleOf(std::int32_t fieldNumber);

private:
    Field& addColumn(std::int32_t number, const wchar_t* title);
    void addValueColumn(std::int32_t number, const wchar_t* title);
};

class BitStringModel : public vork::ModelAddTraits<BitStringModelBase, BitStringModelTraits>
{
public:
    /// Flags of a cell: the column's flags getter, else its flags with bits 0-2 set (7 for a
    /// negative column); none for a row outside the list.
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    /// Role 6 of a header: its help id; role 12: the field number.
    vork::Variant headerData(const vork::ModelIndex& index, int role) const override;
};
