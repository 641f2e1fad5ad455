// The grids of the object lists: attribute definitions, control units, networks, signals and the
// subsignals of a packet signal. Each is a view class with its own columns as a table.
#pragma once

#include "editor/grids/grid_columns.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"

namespace editor {

/// Type Of Object, Name, Value Type, Minimum, Maximum, Default, Comment.
class VSgbGridAttrDef : public VSgbGridTable<VSgbGridData<VSgbViewAttrDef>, VSgbViewAttrDef>
{
public:
    VSgbGridAttrDef(VAttrDefAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewAttrDef>> Columns() const override;
    const char* TableUnit() const override;
};

/// Name, Comment.
class VSgbGridControlUnit : public VSgbGridTable<VSgbGridData<VSgbViewControlUnit>, VSgbViewControlUnit>
{
public:
    VSgbGridControlUnit(VControlUnitAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewControlUnit>> Columns() const override;
    const char* TableUnit() const override;
};

/// Name, Protocol, Baud Rate, Comment.
class VSgbGridNetwork : public VSgbGridTable<VSgbGridData<VSgbViewNetwork>, VSgbViewNetwork>
{
public:
    VSgbGridNetwork(VNetworkAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewNetwork>> Columns() const override;
    const char* TableUnit() const override;
};

/// Name, Length, Byte Order, Value Type, Initial Value, Factor, Offset, Minimum, Maximum, Unit,
/// Comment. Signals may share a name.
class VSgbGridSignal : public VSgbGridTable<VSgbGridData<VSgbViewSignal>, VSgbViewSignal>
{
public:
    VSgbGridSignal(VSignalAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewSignal>> Columns() const override;
    const char* TableUnit() const override;
};

/// Subsignal, Packet signal, Startbit (the only write), Length.
class VSgbGridSignalSubsignal
    : public VSgbGridTable<VSgbGridDataRelation<VSgbViewSignalSubsignal>, VSgbViewSignalSubsignal>
{
public:
    VSgbGridSignalSubsignal(VSignalSubsignalAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewSignalSubsignal>> Columns() const override;
    const char* TableUnit() const override;
};

} // namespace editor
