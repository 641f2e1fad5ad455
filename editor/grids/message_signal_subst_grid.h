// The row of a message's signal list over a substitute message signal: it shows and writes the
// virtual message signal the substitute stands for, through a virtual view made for each call.
#pragma once

#include "editor/adapters/message_signal_subst_ad.h"
#include "editor/grids/signal_list_context_grids.h"

#include <memory>

namespace editor {

class VSgbGridMessageSignalSubstForMessage : public VSgbGridMessageSignalForMessage
{
public:
    VSgbGridMessageSignalSubstForMessage(VMessageSignalAdSubst& adapter, VSgbDatabaseDocument& document);
    ~VSgbGridMessageSignalSubstForMessage() override;

    /// Name and the signal's columns from the member signal; Message, Multiplexing/Group and
    /// Startbit from the virtual message signal.
    std::string GetPropertyText(unsigned column) override;
    /// Every attribute column as the virtual message signal answers it.
    void GetAttributeValueTexts(VSgbTextList& texts, int listKind) override;
    std::string GetAttributeValueText(unsigned attrIndex) override;
    VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex, const std::string& text,
        const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands) override;
    /// The relation range as a message signal; the signal's range is never typed into.
    bool CanEditAttribute(unsigned attrIndex) override;
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override;
    VSgbAttribute* GetAttribute(unsigned attrIndex) override;
    /// 205 for the own columns and the signal's attribute columns, else the row check.
    VValidationResultSet CheckModifiable(int column) override;
    bool CanEdit() override { return true; }
    /// The virtual message signal's sheet.
    void EditProperties() override;
    bool CanCopy() override { return false; }

    const VMessageSignalAdSubst& GetSubstitute() const { return *mSubstAd; }

private:
    /// The view of the virtual message signal, for one call.
    VSgbViewVirtMessageSignal VirtualView();
    unsigned RelationAttributeCount();

    std::unique_ptr<VMessageSignalAdSubst> mSubstAd;
};

} // namespace editor
