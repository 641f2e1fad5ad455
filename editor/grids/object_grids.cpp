#include "editor/grids/object_grids.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/globals/code_texts.h"

#include <array>

namespace editor {

namespace {

void AppendChoices(const VSgbChoiceList& choices, VSgbTextList& list)
{
    for (const std::string* text : choices)
        list.push_back(*text);
}

/// Value types 0 Integer, 1 Float and 4 Hex have limits.
bool HasLimits(int valueType) { return valueType == 0 || valueType == 1 || valueType == 4; }

bool DefinitionInUse(const VSgbViewAttrDef& view)
{
    return view.GetDatabase().HasAttrValues(*view.GetData().GetDbID());
}

using AttrDefColumn = VSgbGridColumn<VSgbViewAttrDef>;
const std::array<AttrDefColumn, 7> kAttrDefColumns { {
    { [](VSgbViewAttrDef& v) { return v.GetObjectTypeName(); }, nullptr,
        [](VSgbViewAttrDef& v, VSgbTextList& list) {
            if (DefinitionInUse(v))
                return false;
            AppendChoices(GetAttrDefObjectTypes(v.GetDatabase()), list);
            return true;
        },
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetObjectTypeName(t, d); } },
    { [](VSgbViewAttrDef& v) { return v.GetAdName(); }, [](VSgbViewAttrDef&) { return true; }, nullptr,
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewAttrDef& v) { return v.GetValueTypeName(); }, nullptr,
        [](VSgbViewAttrDef& v, VSgbTextList& list) {
            if (DefinitionInUse(v))
                return false;
            AppendChoices(GetAttrValueTypes(v.GetDatabase()), list);
            return true;
        },
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetValueTypeName(t, d); } },
    { [](VSgbViewAttrDef& v) { return v.GetMinimumText(); },
        [](VSgbViewAttrDef& v) { return HasLimits(v.GetData().GetValueType()); }, nullptr,
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMinimumText(t, d); } },
    { [](VSgbViewAttrDef& v) { return v.GetMaximumText(); },
        [](VSgbViewAttrDef& v) { return HasLimits(v.GetData().GetValueType()); }, nullptr,
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMaximumText(t, d); } },
    { [](VSgbViewAttrDef& v) { return v.GetDefaultText(); },
        [](VSgbViewAttrDef& v) { return HasLimits(v.GetData().GetValueType()) || v.GetData().GetValueType() == 2; },
        [](VSgbViewAttrDef& v, VSgbTextList& list) {
            if (v.GetData().GetValueType() != 3)
                return false;
            AppendAll(v.GetData().GetEnumValueList(), list);
            return true;
        },
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetDefaultText(t, d); } },
    { [](VSgbViewAttrDef& v) { return v.GetComment(); }, [](VSgbViewAttrDef&) { return true; }, nullptr,
        [](VSgbViewAttrDef& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

using ControlUnitColumn = VSgbGridColumn<VSgbViewControlUnit>;
const std::array<ControlUnitColumn, 2> kControlUnitColumns { {
    { [](VSgbViewControlUnit& v) { return v.GetAdName(); }, [](VSgbViewControlUnit&) { return true; }, nullptr,
        [](VSgbViewControlUnit& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewControlUnit& v) { return v.GetComment(); }, [](VSgbViewControlUnit&) { return true; }, nullptr,
        [](VSgbViewControlUnit& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

using NetworkColumn = VSgbGridColumn<VSgbViewNetwork>;
const std::array<NetworkColumn, 4> kNetworkColumns { {
    { [](VSgbViewNetwork& v) { return v.GetAdName(); }, [](VSgbViewNetwork&) { return true; }, nullptr,
        [](VSgbViewNetwork& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewNetwork& v) { return v.GetProtocolText(); }, nullptr,
        [](VSgbViewNetwork&, VSgbTextList& list) {
            AppendChoices(GetNetworkProtocols(), list);
            return true;
        },
        [](VSgbViewNetwork& v, const std::string& t, VSgbDoneCommands* d) { return v.SetProtocolText(t, d); } },
    { [](VSgbViewNetwork& v) { return v.GetBaudrateText(); }, [](VSgbViewNetwork&) { return true; }, nullptr,
        [](VSgbViewNetwork& v, const std::string& t, VSgbDoneCommands* d) { return v.SetBaudrateText(t, d); } },
    { [](VSgbViewNetwork& v) { return v.GetComment(); }, [](VSgbViewNetwork&) { return true; }, nullptr,
        [](VSgbViewNetwork& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

/// Packet signals are typed into only in Name and Comment; byte order and value type only by choice.
bool SignalTyped(VSgbViewSignal& v) { return !v.GetData().IsPacketSignal(); }

using SignalColumn = VSgbGridColumn<VSgbViewSignal>;
const std::array<SignalColumn, 11> kSignalColumns { {
    { [](VSgbViewSignal& v) { return v.GetAdName(); }, [](VSgbViewSignal&) { return true; }, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, false, d); } },
    { [](VSgbViewSignal& v) { return v.GetLengthText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetLengthText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetByteOrderText(); }, nullptr,
        [](VSgbViewSignal&, VSgbTextList& list) {
            AppendChoices(GetByteOrders(), list);
            return true;
        },
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetByteOrderText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetValueTypeName(); }, nullptr,
        [](VSgbViewSignal& v, VSgbTextList& list) {
            const int extendedAllowed = v.GetDatabase().ProviderCanSave() ? 0 : 1;
            AppendChoices(GetSelectableSignalValueTypes(extendedAllowed), list);
            return true;
        },
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetValueTypeName(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetInitialValueText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetInitialValueText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetFactorText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetFactorText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetOffsetText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetOffsetText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetMinimumText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMinimumText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetMaximumText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMaximumText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetUnitText(); }, &SignalTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetUnitText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetComment(); }, [](VSgbViewSignal&) { return true; }, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

using SubsignalColumn = VSgbGridColumn<VSgbViewSignalSubsignal>;
const std::array<SubsignalColumn, 4> kSubsignalColumns { {
    { [](VSgbViewSignalSubsignal& v) { return v.GetSignalName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewSignalSubsignal& v) { return v.GetPacketSignalName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewSignalSubsignal& v) { return v.GetStartBitText(); }, [](VSgbViewSignalSubsignal&) { return true; },
        nullptr,
        [](VSgbViewSignalSubsignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetStartBitText(t, d); } },
    { [](VSgbViewSignalSubsignal& v) { return v.GetLengthText(); }, nullptr, nullptr, nullptr },
} };

} // namespace

VSgbGridAttrDef::VSgbGridAttrDef(VAttrDefAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const AttrDefColumn> VSgbGridAttrDef::Columns() const { return kAttrDefColumns; }
const char* VSgbGridAttrDef::TableUnit() const { return "ViewData\\SgbGridAttribute"; }

VSgbGridControlUnit::VSgbGridControlUnit(VControlUnitAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const ControlUnitColumn> VSgbGridControlUnit::Columns() const { return kControlUnitColumns; }
const char* VSgbGridControlUnit::TableUnit() const { return "ViewData\\SgbGridControlUnit"; }

VSgbGridNetwork::VSgbGridNetwork(VNetworkAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const NetworkColumn> VSgbGridNetwork::Columns() const { return kNetworkColumns; }
const char* VSgbGridNetwork::TableUnit() const { return "viewData\\SgbGriddata"; }

VSgbGridSignal::VSgbGridSignal(VSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const SignalColumn> VSgbGridSignal::Columns() const { return kSignalColumns; }
const char* VSgbGridSignal::TableUnit() const { return "viewData\\SgbGriddata"; }

VSgbGridSignalSubsignal::VSgbGridSignalSubsignal(VSignalSubsignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 0, 30)
{
}
std::span<const SubsignalColumn> VSgbGridSignalSubsignal::Columns() const { return kSubsignalColumns; }
const char* VSgbGridSignalSubsignal::TableUnit() const { return "viewData\\SgbGriddata"; }

} // namespace editor
