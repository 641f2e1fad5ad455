/*
 * Answers a signal list row from three sources: the member signal, a virtual message signal
 * reached through the substitute adapter, and the base grid for the rest. No virtual view is kept;
 * each call builds one, asks it and drops it. Attribute indexes run over the relation's
 * definitions first and the signal's after them, and the split point is counted from the database
 * on each call.
 */
#include "editor/grids/message_signal_subst_grid.h"

#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/database.h"
#include "editor/grids/internal/grid_choices.h"
#include "editor/shell/assertion.h"

namespace editor {

namespace {

constexpr int kSubstRelationType = 9, kSubstSignalType = 10;

} // namespace

VSgbGridMessageSignalSubstForMessage::VSgbGridMessageSignalSubstForMessage(
    VMessageSignalAdSubst& adapter, VSgbDatabaseDocument& document)
    : VSgbGridMessageSignalForMessage(adapter, document)
    , mSubstAd(std::make_unique<VMessageSignalAdSubst>(adapter))
{
    // VirtualView and GetAttribute dereference this pointer without testing it, so it is checked
    // once here.
    SgbAssert(mSubstAd->GetVirtMessageSignalAd() != nullptr, "mSubstAd.GetVirtMessageSignalAd()",
        "ViewData\\SgbGridsForMessage", 600);
}

VSgbGridMessageSignalSubstForMessage::~VSgbGridMessageSignalSubstForMessage() = default;

VSgbViewVirtMessageSignal VSgbGridMessageSignalSubstForMessage::VirtualView()
{
    return VSgbViewVirtMessageSignal(*mSubstAd->GetVirtMessageSignalAd(), GetDocument(), 30);
}

unsigned VSgbGridMessageSignalSubstForMessage::RelationAttributeCount()
{
    return static_cast<unsigned>(GetDatabase().CollectAttrDefsOfObjectType(kSubstRelationType).size());
}

std::string VSgbGridMessageSignalSubstForMessage::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return GetMemberSignal().GetName();
    case 1: return VirtualView().GetMessageNameText();
    case 2: return VirtualView().GetPacketSignalNameText();
    case 3: return VirtualView().GetStartBitText();
    default: return VSgbGridMessageSignalForMessage::GetPropertyText(column);
    }
}

void VSgbGridMessageSignalSubstForMessage::GetAttributeValueTexts(VSgbTextList& texts, int listKind)
{
    VirtualView().GetAttributeValueTexts(texts, listKind);
}

std::string VSgbGridMessageSignalSubstForMessage::GetAttributeValueText(unsigned attrIndex)
{
    return VirtualView().GetAttributeValueText(attrIndex);
}

VValidationResultSet VSgbGridMessageSignalSubstForMessage::SetAttributeValueText(const VSgbKey& objectId,
    unsigned attrIndex, const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands)
{
    return VirtualView().SetAttributeValueText(objectId, attrIndex, text, optId1, optId2, doneCommands);
}

bool VSgbGridMessageSignalSubstForMessage::CanEditAttribute(unsigned attrIndex)
{
    // With 3 relation attributes index 2 is left to the base, while 3 is refused without asking
    // it.
    return attrIndex < RelationAttributeCount() && VSgbGridMessageSignalForMessage::CanEditAttribute(attrIndex);
}

bool VSgbGridMessageSignalSubstForMessage::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    return attrIndex < RelationAttributeCount() && VSgbGridMessageSignalForMessage::GetAttributeEnumTexts(attrIndex, list);
}

VSgbAttribute* VSgbGridMessageSignalSubstForMessage::GetAttribute(unsigned attrIndex)
{
    const unsigned relations = RelationAttributeCount();
    // The qualified call below takes the root's lookup and passes by any override in the virtual
    // view's class.
    if (attrIndex < relations)
        return VirtualView().VSgbViewDataRoot::GetAttribute(attrIndex);
    VSgbViewSignal signal(mSubstAd->GetVirtMessageSignalAd()->GetSignalAd(), GetDocument(), 30);
    // With 3 relation attributes index 5 is the signal's 2; the test above keeps the unsigned
    // difference from wrapping.
    return signal.GetAttribute(attrIndex - relations);
}

VValidationResultSet VSgbGridMessageSignalSubstForMessage::CheckModifiable(int column)
{
    // A negative column means the row as a whole and has to leave here, as it would otherwise
    // count as an own column and be refused.
    if (column < 0)
        return VSgbViewDataRoot::CheckModifiable(column);
    const int own = mPropertyColumnCount, extra = mPlugInColumnCount;
    if (column < own)
        return grid_internal::Refused205Result();
    // Columns run own, plug-in, relation attributes, signal attributes. With 14, 2, 3 and 4 of
    // them signalStart is 19, so 0 to 13 and 19 to 22 are refused and 14 to 18 get the row check.
    const int signalStart = own + extra + static_cast<int>(RelationAttributeCount());
    const int signalCount = static_cast<int>(GetDatabase().CollectAttrDefsOfObjectType(kSubstSignalType).size());
    if (column >= signalStart && column < signalStart + signalCount)
        return grid_internal::Refused205Result();
    return VSgbViewDataRoot::CheckModifiable(-1);
}

void VSgbGridMessageSignalSubstForMessage::EditProperties()
{
    VirtualView().EditProperties();
}

} // namespace editor
