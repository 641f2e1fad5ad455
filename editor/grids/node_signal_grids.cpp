#include "editor/grids/node_signal_grids.h"

#include "editor/grids/internal/grid_choices.h"
#include "editor/shell/assertion.h"

namespace editor {

using namespace grid_internal;

template <typename View>
VValidationResultSet VSgbGridNodeSigOf<View>::SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result = mGridSignal.SetAttrValueFixed(attrIndex, text, doneCommands);
    TraceMemberResult(result, "mGridSignal.SetAttrValueFixed(attrIndex, attrString, doneCommands)",
        "ViewData\\SgbGridMessageSignal", 120);
    return result;
}

template <typename View>
VValidationResultSet VSgbGridNodeSigUnmappedOf<View>::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    View& view = *this;
    switch (attrIndex) {
    case 4: return view.SetLengthText(text, doneCommands);
    case 5: return view.SetByteOrderText(text, doneCommands);
    case 6: return view.SetValueTypeName(text, doneCommands);
    case 7: return view.SetInitialValueText(text, doneCommands);
    case 8: return view.SetFactorText(text, doneCommands);
    case 9: return view.SetOffsetText(text, doneCommands);
    case 10: return view.SetMinimumText(text, doneCommands);
    case 11: return view.SetMaximumText(text, doneCommands);
    case 12: return view.SetUnitText(text, doneCommands);
    case 13: return view.SetSignalComment(text, doneCommands);
    default: AssertFailed("false", "ViewData\\SgbGridMessageSignal", 230);
    }
}

template class VSgbGridNodeSigOf<VSgbViewNodeRxSig>;
template class VSgbGridNodeSigOf<VSgbViewNodeTxSig>;
template class VSgbGridNodeSigUnmappedOf<VSgbViewNodeRxSigUnmapped>;
template class VSgbGridNodeSigUnmappedOf<VSgbViewNodeTxSigUnmapped>;

VSgbGridNodeRxSig::VSgbGridNodeRxSig(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSigOf(adapter, document)
{
}

VSgbGridNodeTxSig::VSgbGridNodeTxSig(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSigOf(adapter, document)
{
}

VSgbGridNodeRxSigUnmapped::VSgbGridNodeRxSigUnmapped(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSigUnmappedOf(adapter, document)
{
}

VSgbGridNodeTxSigUnmapped::VSgbGridNodeTxSigUnmapped(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSigUnmappedOf(adapter, document)
{
}

VSgbGridNodeRxSignal::VSgbGridNodeRxSignal(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(adapter, document, 30)
    , mGridMessageSignal(adapter.GetMessageSignalAd(), document)
{
}

VValidationResultSet VSgbGridNodeRxSignal::SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result = mGridMessageSignal.SetAttrValueFixed(attrIndex, text, doneCommands);
    TraceMemberResult(result, "mGridMessageSignal.SetAttrValueFixed(attrIndex, attrString, doneCommands)",
        "ViewData\\SgbGridMessageSignal", 320);
    return result;
}

} // namespace editor
