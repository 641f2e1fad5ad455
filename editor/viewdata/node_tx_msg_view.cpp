#include "editor/viewdata/node_tx_msg_view.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/globals/code_texts.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_relation_data.h"
#include "platform/ui/ui.h"

#include <vector>

namespace editor {

VSgbViewNodeTxMsg::VSgbViewNodeTxMsg(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
{
    mPropertyColumnCount = VSgbViewMessage(adapter.GetMessageAd(), document, listKind).GetPropertyColumnCount();
}

std::string VSgbViewNodeTxMsg::GetName() const
{
    return VSgbViewMessage(GetMessageAd(), GetDocument(), 30).GetName();
}

std::string VSgbViewNodeTxMsg::GetDescription() const
{
    return VResString(33668).str() + ": " + GetMessageAd().GetName() + VResString(33240, GetNodeAd().GetName()).str();
}

void VSgbViewNodeTxMsg::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeTxMsg&>(owner), nullptr);
    });
}

void VSgbViewNodeTxMsg::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeTxMsg::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NodeTxMessages, GetDocument(), titles);
}

void VSgbViewNodeTxMsg::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    VSgbColumnTitles messageColumns;
    VSgbViewMessage::GetMessageColumns(GetDocument(), messageColumns, listKind);
    const int fixed = VSgbViewMessage(GetMessageAd(), GetDocument(), listKind).GetPropertyColumnCount();
    std::vector<int> defaults;
    for (int i = 0; i < fixed; ++i) {
        titles.push_back(messageColumns[static_cast<std::size_t>(i)]);
        defaults.push_back(messageColumns[static_cast<std::size_t>(i)].width);
    }
    AddPlugInColumns(GetDocument(), titles, defaults, 35);
    AddAttrDefColumns(GetDatabase(), 35, titles, titles.size(), defaults, listKind);
}

VValidationResultSet VSgbViewNodeTxMsg::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", "viewData\\SgbViewdata", 3000);
    // The plug-ins hear of it before anything is deleted; their answer does not matter.
    PlugInTookOverNodeLink(kEventRemoveTxMsg, GetDocument(), GetNodeAd(), &GetMessageAd(), &mData);
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VSgbDatabase& database = GetDatabase();
    VNodeAd& node = GetNodeAd();
    VMessageAd& message = GetMessageAd();
    std::vector<VNodeTxSigAd*> carried;
    for (VNodeTxSigAd* relation : database.GetNodeTxSigList()) {
        if (!(*relation->GetDbID() == *node.GetDbID()))
            continue;
        for (VMessageSignalAd* mapped : message.GetMessageSignals())
            if (*mapped->GetSignalAd().GetDbID() == *relation->GetOptID1()) {
                carried.push_back(relation);
                break;
            }
    }
    VValidationResultSet result = GetDocument().DeleteDataAd(mData, doneCommands);
    if (!carried.empty()) {
        const int answer = platform::ui::messageBox(VResString(34106, node.GetName()).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
        if (answer == platform::ui::IDYES)
            for (VNodeTxSigAd* relation : carried)
                result.Append(GetDocument().DeleteDataAd(*relation, doneCommands));
    }
    TraceViewResult(33165, result, "valResSet", 3010);
    return result;
}

void VSgbViewNodeTxMsg::EditMember()
{
    VSgbViewMessage message(GetMessageAd(), GetDocument(), mListKind);
    if (message.CanEdit())
        message.EditProperties();
}

int VSgbViewNodeTxMsg::GetIconIndex(bool /*selected*/) const
{
    return IsCanFdMessageType(GetMessageAd().GetIdFormat()) ? 70 : 10;
}

int VSgbViewNodeTxMsg::GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged)
{
    return VSgbViewMessage(GetMessageAd(), GetDocument(), 30).GetDropEffect(keyState, dragged);
}

VValidationResultSet VSgbViewNodeTxMsg::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return VSgbViewMessage(GetMessageAd(), GetDocument(), 30).InsertLink(dropped, doneCommands);
}

VValidationResultSet VSgbViewNodeTxMsg::CheckModifiable(int column)
{
    if (column == 0)
        return VValidationResultSet(VValidationResult(205));
    return VSgbViewMessage(GetMessageAd(), GetDocument(), mListKind).CheckModifiable(column);
}

void VSgbViewNodeTxMsg::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    VSgbViewMessage message(GetMessageAd(), GetDocument(), listKind);
    texts.push_back(GetMessageAd().GetName());
    texts.push_back(FormatIdValue(static_cast<std::uint32_t>(GetMessageAd().GetCanId()), GetNumberFormat()));
    if (listKind > 9) {
        texts.push_back(message.GetIdFormatText());
        texts.push_back(message.GetDlcText());
    }
    if (listKind > 19) {
        texts.push_back(mData.GetTxMethodText());
        texts.push_back(std::to_string(mData.GetCycleTime()));
        texts.push_back(message.GetTransmitterText());
    }
    if (listKind > 29)
        texts.push_back(GetMessageAd().GetComment());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeTxMsg>(adapter, document, 30);
}

} // namespace editor
