#include "trelliq/setup/bit_string_model.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/gui/help.h"
#include "vork/value/bit_string_table.h"

namespace {

vork::String undoText(const wchar_t* text)
{
    return vork::translate(text);
}

std::uint16_t priorityOf(const SetupItemPtr& item)
{
    return item ? item->getValueT<std::uint16_t>(VID_PRIORITY, 0) : 0;
}

} // namespace

// --- one row

bool BitStringItem::isPlaceholder() const
{
    return item_ && item_->tid() != TID_GROUP;
}

std::uint16_t BitStringItem::priority() const
{
    return item_ && !isPlaceholder() ? priorityOf(item_) : 0;
}

std::uint64_t BitStringItem::value() const
{
    return item_ && !isPlaceholder() ? getBitmask(item_.get()) : 0;
}

vork::String BitStringItem::text() const
{
    return item_ && !isPlaceholder() ? item_->getString(VID_VARSTR) : vork::String();
}

SetupItemPtr BitStringItem::sensor() const
{
    if (!item_)
        return nullptr;
    return isPlaceholder() ? item_ : item_->parentItem();
}

void BitStringItem::materialise()
{
    if (isPlaceholder())
        item_ = appendTextSensorItem(item_.get());
}

void BitStringItem::writeValue(SetupItem& item, std::uint64_t value)
{
    if (item.hasValue(VID_BITMASK))
        item.deleteValue(VID_BITMASK);
    // A wider value would be read first and hide the one written here.
    if (item.hasValue(VID_BITMASK_64))
        item.deleteValue(VID_BITMASK_64);
    item.insertValueT<std::uint32_t>(VID_LONG_BITMASK, static_cast<std::uint32_t>(value));
}

void BitStringItem::setValue(std::uint64_t value)
{
    if (!item_)
        return;
    const bool simple = isSimpleSensorOf(*this);
    SetupUndoScope scope(*item_, undoText(L"Set Text Sensor Item Value"));
    materialise();
    if (!item_)
        return;
    writeValue(*item_, value);
    if (simple)
        prioritizeTextSensor(sensor().get());
}

void BitStringItem::setPriority(std::uint64_t priority)
{
    if (!item_)
        return;
    SetupUndoScope scope(*item_, undoText(L"Set Text Sensor Item Priority"));
    materialise();
    if (item_)
        item_->insertValueT<std::uint16_t>(VID_PRIORITY, static_cast<std::uint16_t>(priority));
}

void BitStringItem::setText(const vork::String& text)
{
    if (!item_)
        return;
    const bool simple = isSimpleSensorOf(*this);
    SetupUndoScope scope(*item_, undoText(L"Set Text Sensor Item Text"));
    materialise();
    if (!item_)
        return;
    item_->insertUtf16(VID_VARSTR, text);
    if (simple)
        prioritizeTextSensor(sensor().get());
}

// --- the sensor

SetupItemPtr appendTextSensorItem(SetupItem* sensor)
{
    if (!sensor)
        return nullptr;
    SetupUndoScope scope(*sensor, undoText(L"Append to Text Sensor"));
    SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
    if (!item)
        return nullptr;
    BitStringItem::writeValue(*item, 0);
    item->insertValueT<std::uint16_t>(VID_PRIORITY, 0);
    item->insertUtf16(VID_VARSTR, vork::String());
    return item;
}

std::vector<SetupItemPtr> textSensorItems(SetupItem* sensor)
{
    std::vector<SetupItemPtr> items;
    const int n = textSensorItemCount(sensor);
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr item = sensor->childAt(TID_GROUP, i))
            items.push_back(item);
    return items;
}

std::vector<SetupItemPtr> textSensorItemsByPriority(SetupItem* sensor)
{
    std::vector<SetupItemPtr> items = textSensorItems(sensor);
    std::sort(items.begin(), items.end(),
        [](const SetupItemPtr& a, const SetupItemPtr& b) { return priorityOf(a) < priorityOf(b); });
    return items;
}

int textSensorItemCount(SetupItem* sensor)
{
    return sensor ? sensor->childCount(TID_GROUP) : 0;
}

SetupItemPtr textSensorItemAt(SetupItem* sensor, int index)
{
    return sensor ? sensor->childAt(TID_GROUP, index) : nullptr;
}

bool isSimpleCompatible(SetupItem* sensor)
{
    const std::vector<SetupItemPtr> items = textSensorItemsByPriority(sensor);
    for (std::size_t i = 1; i < items.size(); ++i)
        if (getBitmask(items[i].get()) > getBitmask(items[i - 1].get()))
            return false;
    return true;
}

bool isSimpleTextSensor(SetupItem* sensor)
{
    if (!sensor)
        return true;
    bool stored = false;
    const auto mode = sensor->getValueT<std::uint8_t>(VID_KEY_ID, 0, &stored);
    return stored ? mode != 0 : isSimpleCompatible(sensor);
}

bool isSimpleSensorOf(const BitStringItem& row)
{
    return isSimpleTextSensor(row.sensor().get());
}

bool needsPrioritizing(SetupItem* sensor)
{
    const std::vector<SetupItemPtr> items = textSensorItemsByPriority(sensor);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (priorityOf(items[i]) == 0)
            return true;
        if (i > 0
            && (priorityOf(items[i]) == priorityOf(items[i - 1])
                || getBitmask(items[i].get()) > getBitmask(items[i - 1].get())))
            return true;
    }
    return false;
}

void prioritizeTextSensor(SetupItem* sensor)
{
    if (!sensor || !needsPrioritizing(sensor))
        return;
    SetupUndoScope scope(*sensor, undoText(L"Prioritize Text Sensor"));
    std::vector<SetupItemPtr> items = textSensorItems(sensor);
    std::sort(items.begin(), items.end(),
        [](const SetupItemPtr& a, const SetupItemPtr& b) { return getBitmask(a.get()) > getBitmask(b.get()); });
    std::uint16_t priority = 1;
    for (const SetupItemPtr& item : items)
        item->insertValueIfChangedT<std::uint16_t>(VID_PRIORITY, priority++);
}

void setTextSensorMatchMode(SetupItem* sensor, std::uint8_t mode)
{
    if (!sensor)
        return;
    SetupUndoScope scope(*sensor,
        vork::FormatArgs(undoText(L"Set Text Sensor Match Mode: %0")).arg(vork::String::number(static_cast<int>(mode))).str());
    sensor->insertValueIfChangedT<std::uint8_t>(VID_KEY_ID, mode);
}

void fillBitStringTable(SetupItem* sensor, vork::BitStringTable& table)
{
    const std::vector<SetupItemPtr> items = textSensorItems(sensor);
    table.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        vork::BitStringItem& entry = table.items[i];
        entry.code = priorityOf(items[i]);
        entry.value = getBitmask(items[i].get());
        entry.text = items[i]->getString(VID_VARSTR);
    }
    table.sort();
    bool stored = false;
    const auto mode = sensor ? sensor->getValueT<std::uint8_t>(VID_KEY_ID, 0, &stored) : 0;
    table.exact = stored ? mode != 0 : table.isDescending();
}

// --- the model

BitStringModelBase::~BitStringModelBase()
{
    if (item_)
        item_->removeListener(this);
}

void BitStringModelBase::setItem(const SetupItemPtr& item)
{
    if (item == item_)
        return;
    if (item_)
        item_->removeListener(this);
    item_ = item;
    if (item_)
        item_->addListener(this);
    notifyAllChanged();
}

int BitStringModelBase::rowCount(const vork::ModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return textSensorItemCount(item_.get()) + appendRows_;
}

BitStringItem BitStringModelBase::rowItem(int row) const
{
    const int n = textSensorItemCount(item_.get());
    if (row >= 0 && row < n)
        return BitStringItem(textSensorItemAt(item_.get(), row));
    if (row == n)
        return BitStringItem(item_);
    return BitStringItem();
}

bool BitStringModelBase::isItemRow(int row) const
{
    return row >= 0 && row < textSensorItemCount(item_.get());
}

bool BitStringModelBase::isRow(int row) const
{
    return row >= 0 && row < rowCount();
}

const BitStringItem* BitStringModelBase::item(const vork::ModelIndex& index) const
{
    if (!isRow(index.row()))
        return nullptr;
    scratch_ = rowItem(index.row());
    return &scratch_;
}

BitStringItem* BitStringModelBase::item(const vork::ModelIndex& index)
{
    return const_cast<BitStringItem*>(static_cast<const BitStringModelBase*>(this)->item(index));
}

bool BitStringModelBase::removeRows(const vork::ModelSelection& selection)
{
    if (!item_ || !item_->isValid())
        return false;
    std::vector<SetupItemPtr> items;
    for (int row : selection.rows())
        if (isItemRow(row))
            items.push_back(textSensorItemAt(item_.get(), row));
    if (items.empty())
        return false;
    SetupUndoScope scope(*item_, undoText(L"Erase text sensor items"));
    for (const SetupItemPtr& item : items)
        if (item)
            item->remove();
    return true;
}

bool BitStringModelBase::moveRows(const vork::ModelSelection& selection, int direction)
{
    if (!item_ || !item_->isValid())
        return false;
    std::vector<SetupItemPtr> list = textSensorItems(item_.get());
    const int n = static_cast<int>(list.size());
    std::vector<int> rows;
    for (int row : selection.sortedRows())
        if (row != n)
            rows.push_back(row);
    if (rows.empty())
        return false;
    if (direction >= 0) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (*it < 0 || *it >= n - 1)
                return false;
            std::swap(list[std::size_t(*it)], list[std::size_t(*it + 1)]);
        }
    } else {
        for (int row : rows) {
            if (row <= 0 || row >= n)
                return false;
            std::swap(list[std::size_t(row)], list[std::size_t(row - 1)]);
        }
    }
    SetupUndoScope scope(*item_, undoText(L"Move text sensor items"));
    for (int i = 0; i < n; ++i)
        list[std::size_t(i)]->setIndex(i);
    return true;
}

void BitStringModelBase::setAdvanced(bool advanced)
{
    if (!item_)
        return;
    SetupUndoScope scope(*item_, undoText(L"Change advanced channel text mode"));
    setTextSensorMatchMode(item_.get(), advanced ? 0 : 1);
}

void BitStringModelBase::appendItem()
{
    appendTextSensorItem(item_.get());
}

void BitStringModelBase::onNodeEvent(const SetupNodeEvent& event)
{
    if ((event.flags & NodeRemoved) && event.item().get() == item_.get()) {
        item_->removeListener(this);
        item_ = nullptr;
    }
    notifyAllChanged();
}

// --- columns

vork::String valueColumnText(std::uint64_t value)
{
    if (value >= 0x80000000u && value <= 0xFFFFFFFFu)
        return vork::String::number(static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
    return vork::String::number(static_cast<unsigned long long>(value));
}

bool readValueColumnText(const vork::String& text, std::uint64_t& value)
{
    const std::string typed = vork::toUtf8(text.trimmed());
    if (typed.empty())
        return false;
    std::size_t used = 0;
    long long number = 0;
    try {
        number = std::stoll(typed, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    if (used != typed.size() || number < -2147483648LL || number > 4294967295LL)
        return false;
    value = static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
    return true;
}

BitStringModelTraits::Field& BitStringModelTraits::addColumn(std::int32_t number, const wchar_t* title)
{
    Field& f = addField(vork::translate(title));
    f.number = number;
    f.flags = 7;
    return f;
}

// The value of the simple form and the mask of the advanced one: the same stored number, a value
// shown with its sign, a mask as its bits' unsigned number.
void BitStringModelTraits::addValueColumn(std::int32_t number, const wchar_t* title)
{
    Field& f = addColumn(number, title);
    const bool signedText = number == ValueField;
    f.displayText = [signedText](const BitStringItem& row, const vork::ModelIndex&) {
        if (row.isPlaceholder())
            return vork::String();
        return signedText ? valueColumnText(row.value()) : vork::String::number(static_cast<unsigned long long>(row.value()));
    };
    f.setters[vork::RoleSourceValue] = [](BitStringItem& row, const vork::ModelIndex&, const vork::Variant& v) {
        row.setValue(v.toUInt64());
        return true;
    };
}

void BitStringModelTraits::addSimpleColumns()
{
    addValueColumn(ValueField, L"Value");
    Field& text = addColumn(TextField, L"Text");
    text.displayText = [](const BitStringItem& row, const vork::ModelIndex&) { return row.text(); };
    text.setters[vork::RoleSourceValue] = [](BitStringItem& row, const vork::ModelIndex&, const vork::Variant& v) {
        row.setText(v.toString());
        return true;
    };
}

void BitStringModelTraits::addAdvancedColumns()
{
    addValueColumn(MaskField, L"Mask");
    Field& priority = addColumn(PriorityField, L"Priority");
    priority.displayText = [](const BitStringItem& row, const vork::ModelIndex&) {
        return row.isPlaceholder() ? vork::String() : vork::String::number(static_cast<unsigned int>(row.priority()));
    };
    priority.setters[vork::RoleSourceValue] = [](BitStringItem& row, const vork::ModelIndex&, const vork::Variant& v) {
        row.setPriority(v.toUInt64());
        return true;
    };
    Field& text = addColumn(TextField, L"Text");
    text.displayText = [](const BitStringItem& row, const vork::ModelIndex&) { return row.text(); };
    text.setters[vork::RoleSourceValue] = [](BitStringItem& row, const vork::ModelIndex&, const vork::Variant& v) {
        row.setText(v.toString());
        return true;
    };
}

std::int32_t BitStringModelTraits::fieldNumberOf(int column) const
{
    const Field* f = field(column);
    return f ? f->number : -1;
}

const char* BitStringModelTraits::helpIdOf(std::int32_t fieldNumber)
{
    switch (fieldNumber) {
    case ValueField:
        return "BitStringModel/Value";
    case MaskField:
        return "BitStringModel/Mask";
    case PriorityField:
        return "BitStringModel/Priority";
    default:
        return "BitStringModel/Text";
    }
}

const wchar_t* BitStringModelTraits::widthSampleOf(std::int32_t fieldNumber)
{
    return fieldNumber == TextField ? L"AAAAAAAAAAAAAAAAAAA" : L"AAAAAAAAA";
}

std::uint32_t BitStringModel::flags(const vork::ModelIndex& index) const
{
    if (!isRow(index.row()))
        return 0;
    if (index.column() < 0)
        return vork::ItemPlain;
    const BitStringModelTraits::Field* f = traits().field(index.column());
    if (f && f->flagsGetter) {
        const BitStringItem* row = item(index);
        return row ? f->flagsGetter(*row) : 0;
    }
    return vork::ItemPlain | (f ? f->flags : 0);
}

vork::Variant BitStringModel::headerData(const vork::ModelIndex& index, int role) const
{
    if (role == vork::RoleAltText) {
        // the header's tip is the help text kept for the column's help id
        const std::int32_t number = traits().fieldNumberOf(index.column());
        const vork::gui::wx::HelpEntry* topic
            = number < 0 ? nullptr : vork::gui::wx::helpRegistry().find(BitStringModelTraits::helpIdOf(number));
        return topic && !topic->tip.empty() ? vork::Variant(topic->tip) : vork::Variant();
    }
    return ModelAddTraits::headerData(index, role);
}
