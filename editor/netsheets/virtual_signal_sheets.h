// The sheets of virtual message signals (a sub-signal at its place in a message that carries the
// packet signal) and of their receptions by nodes: the mapping, the message, the signal, the node
// and the receivers shown read-only, the attribute values (whole texts) the only thing applied.
#pragma once

#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/object_sheet.h"
#include "editor/sheets/relation_definition_page.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/message_signal_page.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VNodeAd;
class VSgbListCtrlEx;
class VSgbMessageDialog;
class VSgbNodeDialog;
class VSgbSignalDialog;
class VSgbViewVirtMessageSignal;
class VSgbViewVirtNodeRxSignal;
class VValueTableAd;
class VVirtMessageSignalAd;

/// The nodes that receive the message signal the virtual signal stands for (its message and
/// sub-signal, else the packet signal's place), in the database's order.
std::vector<VNodeAd*> VirtualSignalReceivers(const VVirtMessageSignalAd& signal);

/// "Receivers": the nodes, never added or removed here; View... and a double click show a node
/// read-only.
class VSgbVirtMessageSignalRxNodeListDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 173, kList = 1098, kAdd = 1092, kRemove = 1095, kView = 1345 };
    explicit VSgbVirtMessageSignalRxNodeListDialog(VSgbViewVirtMessageSignal& view);
    ~VSgbVirtMessageSignalRxNodeListDialog() override;
    VSgbListCtrlEx* List() const { return mList; }
    /// Add and Remove stay disabled; View... follows the selection.
    void UpdateButtons();
    /// The first selected node's sheet, read-only; nothing without a selection.
    void OnView();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    VSgbViewVirtMessageSignal* mView;
    std::vector<VNodeAd*> mNodes;
    VSgbListCtrlEx* mList = nullptr;
};

class VSgbVirtMessageSignalSheet : public VSgbEntitySheet
{
public:
    VSgbVirtMessageSignalSheet(VSgbViewVirtMessageSignal& view, const std::string& caption, wxWindow* parent,
        unsigned firstPage, VSgbDoneCommands* doneCommands);
    ~VSgbVirtMessageSignalSheet() override;
    /// Always assigns (also unchanged) into the sheet's list; the attribute page keeps its mark
    /// unless the result is clean.
    VValidationResultSet ApplyChanges() override;
    VSgbVirtMessageSignalDialog& MappingPage() { return mMapping; }
    VSgbMessageDialog& MessagePage() { return *mMessage; }
    VSgbSignalDialog& SignalPage() { return *mSignal; }
    VSgbVirtMessageSignalRxNodeListDialog& ReceiversPage() { return mReceivers; }
    VSgbUserAttributeListDialog& AttributesPage() { return mAttributes; }

private:
    VSgbViewVirtMessageSignal* mView;
    VValueTableAd* mValueTable = nullptr;
    VSgbVirtMessageSignalDialog mMapping;
    std::unique_ptr<VSgbMessageDialog> mMessage;
    std::unique_ptr<VSgbSignalDialog> mSignal;
    VSgbVirtMessageSignalRxNodeListDialog mReceivers;
    VSgbUserAttributeListDialog mAttributes;
    VSgbValueDescriptionDialog mDescriptions;
    VSgbCommentDialog mComment;
};

class VSgbVirtNodeRxSignalSheet : public VSgbObjectSheet
{
public:
    VSgbVirtNodeRxSignalSheet(VSgbViewVirtNodeRxSignal& view, const std::string& caption, wxWindow* parent, unsigned firstPage);
    ~VSgbVirtNodeRxSignalSheet() override;
    /// The relation form: unchanged records nothing, else one undo step of its own.
    VValidationResultSet ApplyChanges() override;
    VSgbNodeDialog& NodePage() { return *mNode; }
    VSgbMessageDialog& MessagePage() { return *mMessage; }
    VSgbSignalDialog& SignalPage() { return *mSignal; }
    VSgbUserAttributeListDialog& AttributesPage() { return mAttributes; }

private:
    VSgbViewVirtNodeRxSignal* mView;
    VValueTableAd* mValueTable = nullptr;
    VSgbRelationDefinitionDialog mDefinition;
    std::unique_ptr<VSgbNodeDialog> mNode;
    std::unique_ptr<VSgbMessageDialog> mMessage;
    std::unique_ptr<VSgbSignalDialog> mSignal;
    VSgbUserAttributeListDialog mAttributes;
};

/// "Message Signal '<name>'" and "Node Rx Signal '<name>'", modal, applied on OK.
int OpenVirtMessageSignalSheet(VSgbViewVirtMessageSignal& view);
int OpenVirtNodeRxSignalSheet(VSgbViewVirtNodeRxSignal& view);

} // namespace editor
