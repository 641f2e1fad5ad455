// The sheet of one signal: its definition, attribute values, value descriptions and comment (with
// the further pages the database offers). Apply and OK go into one undo step per opening; the raw
// initial value travels between the definition and the attribute values page through the sheet.
#pragma once

#include "editor/msgsheet/message_node_pages.h"
#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/initial_value_links.h"
#include "editor/sheets/object_sheet.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/packet_layout_page.h"
#include "editor/sigsheet/packets_page.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/sigsheet/signal_relation_pages.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbViewSignal;
class VSignalAd;
class VSignalSubsignalAd;
class VValueTableAd;

class VSgbSignalSheet : public VSgbEntitySheet, public IInitialValuePublisher, public IValidationObserver
{
public:
    VSgbSignalSheet(VSgbViewSignal& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands, bool editable = true);
    ~VSgbSignalSheet() noexcept override;

    VValidationResultSet ApplyChanges() override;

    void Attach(IInitialValueObserver* observer) override { mInitialValueObservers.insert(observer); }
    void Detach(IInitialValueObserver* observer) override { mInitialValueObservers.erase(observer); }
    void PublishInitialValue(double raw, IInitialValueObserver* source) override;
    void PublishInitialValue(double raw, IInitialValueObserver* source, bool atDefault) override;
    VValidationResultSet ValidateObject() override;

    VSgbSignalDialog& DefinitionPage() { return *mDefinition; }
    VSgbUserAttributeListDialog& AttributesPage() { return *mAttributes; }
    VSgbValueDescriptionDialog& DescriptionsPage() { return *mDescriptions; }
    VSgbCommentDialog& CommentPage() { return *mComment; }
    VSgbSignalMessageListDialog& MessagesPage() { return *mMessages; }
    /// Null without both node/signal relation tables.
    VSgbSignalTxNodeListDialog* TransmittersPage() { return mTransmitters.get(); }
    VSgbSignalRxNodeListDialog* ReceiversPage() { return mReceivers.get(); }
    /// The read-only receivers (through the messages) where the database lacks the node/signal tables.
    VSgbRxNodeListDialog* MappedReceiversPage() { return mMappedReceivers.get(); }
    /// Null in a database kept in a DBC file.
    VSgbSignalSignalListDialog* PacketsPage() { return mPackets.get(); }
    VSgbPacketSignalLayoutDialog* LayoutPage() { return mLayout.get(); }
    std::vector<VSignalSubsignalAd*>& Subsignals() { return mSubsignals; }
    bool IsPacket() const { return mIsPacket; }
    double GetRawInitialValue() const { return mRawInitialValue; }
    bool IsInitialValueAtDefault() const { return mInitialValueAtDefault; }

private:
    void AddPages();
    VValidationResultSet ApplySubsignals(VSgbDoneCommands& done);
    VAttrDefAd* FindInitialValueAttrDef() const;

    std::unique_ptr<VSgbViewSignal> mViewSignal;
    VValueTableAd* mValueTable = nullptr;
    std::vector<VSignalAd*> mUnusedSlot;
    std::vector<VSignalSubsignalAd*> mSubsignals;
    bool mIsPacket = false;
    std::unique_ptr<VSgbSignalDialog> mDefinition;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbValueDescriptionDialog> mDescriptions;
    std::unique_ptr<VSgbCommentDialog> mComment;
    std::unique_ptr<VSgbSignalMessageListDialog> mMessages;
    std::unique_ptr<VSgbSignalTxNodeListDialog> mTransmitters;
    std::unique_ptr<VSgbSignalRxNodeListDialog> mReceivers;
    std::unique_ptr<VSgbRxNodeListDialog> mMappedReceivers;
    std::unique_ptr<VSgbSignalSignalListDialog> mPackets;
    std::unique_ptr<VSgbPacketSignalLayoutDialog> mLayout;
    std::set<IInitialValueObserver*> mInitialValueObservers;
    double mRawInitialValue = 0;
    bool mInitialValueAtDefault = false;
};

/// "Signal '<name>'", run modally and applied on OK; handedIn (may be null) is the signal's creation.
int OpenSignalSheet(VSgbViewSignal& view, VSgbDoneCommands* handedIn = nullptr);
/// The signal and message-signal views open these sheets from now on.
void InstallSignalSheets();

} // namespace editor
