// The base of every view-data object: the handle the explorer, the grids, the dialogs, drag and drop,
// the clipboard and the comparison hold on one database object (one adapter) of one open document.
// The virtual operations are declared in their fixed order; the comment before each group gives the
// first position. Nothing depends on the positions at run time.
#pragma once

#include "editor/data/data_ad.h"
#include "editor/document/import_history.h"
#include "editor/validate/validation_result.h"
#include "editor/viewdata/diff_data.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editor {

class CArchive;
class VDataAdRoot;
class VAttrDefAd;
class VSgbAttribute;
class VSgbComposedCommand;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VSgbUpdateHint;
class VSgbExplorerList;
class VSgbExplorerTree;
struct VSgbKey;
struct VSgbCheckOptions;

// The kinds the drag, link, paste, compare and copy-link families dispatch on.
class VSgbViewAttrDef;
class VSgbViewAttrDefs;
class VSgbViewControlUnit;
class VSgbViewControlUnitEnvVar;
class VSgbViewControlUnitNode;
class VSgbViewControlUnits;
class VSgbViewDatabase;
class VSgbViewEnvVar;
class VSgbViewEnvVars;
class VSgbViewMessage;
class VSgbViewMessageSignal;
class VSgbViewMessageSignalGroup;
class VSgbViewMessageSignalTx;
class VSgbViewMessages;
class VSgbViewNetwork;
class VSgbViewNetworkNode;
class VSgbViewNetworks;
class VSgbViewNode;
class VSgbViewNodeGroup;
class VSgbViewNodeGroups;
class VSgbViewNodeRxSig;
class VSgbViewNodeRxSignal;
class VSgbViewNodeTxMsg;
class VSgbViewNodeTxSig;
class VSgbViewNodes;
class VSgbViewSignal;
class VSgbViewSignalGroup;
class VSgbViewSignalGroupSignalGroup;
class VSgbViewSignalSubsignal;
class VSgbViewSignals;
class VSgbViewTxNode;
class VSgbViewValueDescription;
class VSgbViewValueTable;
class VSgbViewValueTables;
class VSgbViewVehicle;
class VSgbViewVehicleControlUnit;
class VSgbViewVehicleNetwork;
class VSgbViewVehicles;
class VSgbViewVTEntry;

/// One column of a list: its title and width in pixels (-1: the list's default).
struct VSgbColumnTitle
{
    std::string title;
    int width = -1;
};
using VSgbColumnTitles = std::vector<VSgbColumnTitle>;
using VSgbTextList = std::vector<std::string>;

/// What one take-over into another document carries from object to object: the user's answer to the
/// overwrite question (0 Yes, 1 No, 2 Yes to all, 3 No to all) and the objects already handled.
struct VSgbTakeOverState
{
    int mode = 0;
    std::set<VDataAdRoot*> handled;
    /// The target object each source object was created as or taken over onto in this run (a new
    /// object there may have another key than its source).
    std::map<const VDataAdRoot*, VDataAdRoot*> counterparts;
    /// Whether the target was already offered the attribute definitions it lacks.
    VSgbDiffListViewImportHistory history;
};

/// Drop effects a target answers.
enum VSgbDropEffect : int { DropNone = 0, DropCopy = 1, DropMove = 2, DropLink = 4 };

/// Which object a list cell belongs to (GetColumnOwner).
enum VSgbColumnOwner : int { ColumnOwnerNone = 0, ColumnOwnerSelf = 1, ColumnOwnerMember = 2, ColumnOwnerOther = 3 };

class VSgbViewDataRoot : public VObjValidator
{
public:
    /// Takes one reference on the adapter (never null); the document is not counted until AddDocRef.
    VSgbViewDataRoot(VDataAdRoot& adapter, VSgbDatabaseDocument& document);
    VSgbViewDataRoot(const VSgbViewDataRoot&) = delete;
    VSgbViewDataRoot& operator=(const VSgbViewDataRoot&) = delete;

    /// Makes this view hold one document reference; a second call fails the assertion
    /// "mHasDocRef == false".
    void AddDocRef();
    bool HasDocRef() const { return mHasDocRef; }
    VDataAdRoot& GetData() const { return *mAdapter; }
    VSgbDatabaseDocument& GetDocument() const { return *mDocument; }
    VSgbDatabase& GetDatabase() const;

    /// Takes a value over onto the object's attribute of the definition: the own value's number and
    /// text are set on a copy and assigned, or a new value is created. The first refusal ends it;
    /// 282 when the object has no attribute of that definition.
    VValidationResultSet SetAttributeValue(const VAttrDefAd& definition, double number, const std::string& text,
        VSgbDoneCommands* doneCommands);
    /// SetAttributeValueText with the key -1 for both further object keys.
    VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex, const std::string& text,
        VSgbDoneCommands* doneCommands);
    /// The text of the adapter's object type ("Unspecified" outside the table).
    std::string GetObjectTypeName() const;

    // 0
    /// Asserts "mValidationState == created" (the templates also check their adapter).
    void AssertValid() const override;
    /// Releases the adapter reference (deleting it at zero), then the document reference when held.
    ~VSgbViewDataRoot() noexcept(false) override;
    virtual std::string GetName() const = 0;
    virtual std::string GetCaption() const;
    virtual std::string GetTreeText() const;
    virtual std::string GetDescription() const;
    /// Fills an explorer list with the objects listed under this one.
    virtual void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) = 0;
    /// Refreshes the rows of an explorer list after a change: in place when the hint allows.
    virtual void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) = 0;
    virtual void GetAllColumnTitles(VSgbColumnTitles& titles) = 0;
    /// Writes the list's current widths (column order) back into the document's column manager.
    virtual void StoreColumnWidths(const std::vector<int>& widths) = 0;
    // 10
    virtual void GetColumnTitles(VSgbColumnTitles& titles, int listKind);
    virtual void GetItemTexts(VSgbTextList& texts, int listKind);
    /// Nothing below list kind 10; else one value text per attribute definition of the object type
    /// that the object has an attribute for.
    virtual void GetAttributeValueTexts(VSgbTextList& texts, int listKind);
    virtual int GetPropertyColumnCount() const = 0;
    virtual int GetPlugInColumnCount() const = 0;
    /// The own value or the definition's default; empty when there is no attribute i.
    virtual std::string GetAttributeValueText(unsigned attrIndex);
    /// Parses the text into attribute i's value through commands; 282 when there is no attribute i.
    virtual VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex,
        const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands);
    /// Removes the object's own value of the definition: one command, into the list or registered.
    virtual void DeleteAttributeValue(const VAttrDefAd& definition, VSgbDoneCommands* doneCommands);
    virtual bool CanDelete(bool providerCanSave);
    virtual bool CanDelete();
    // 20
    /// Asserts "CanDelete() == true"; a class without a delete of its own then fails the assertion "0".
    virtual VValidationResultSet Delete(VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Delete(VSgbComposedCommand& command);
    virtual bool CanEdit(bool providerCanSave);
    virtual bool CanEdit();
    virtual void EditProperties() = 0;
    /// The property sheet of a just-created object with the creation's list, which is not yet
    /// registered: true when a sheet took the list (its apply registers it as one undo step, its
    /// cancel undoes and deletes it); false leaves the list with the caller.
    virtual bool EditNewObject(VSgbDoneCommands& doneCommands) = 0;
    virtual void EditMappedSignal();
    virtual bool CanEditMember();
    virtual void EditMember();
    virtual bool CanCreateNew(bool providerCanSave);
    // 30
    virtual bool IsCreatable();
    /// A new object of this kind; the caller owns the view. The base fails the assertion "0".
    virtual std::unique_ptr<VSgbViewDataRoot> CreateNew(VValidationResultSet& result, VSgbDoneCommands* doneCommands);
    virtual bool CanCreateChild(bool providerCanSave);
    virtual bool IsChildCreatable();
    /// A new member of this set; the caller owns the view. The base fails the assertion "0".
    virtual std::unique_ptr<VSgbViewDataRoot> CreateChild(VValidationResultSet& result, VSgbDoneCommands* doneCommands);
    virtual bool CanSerialize() const;
    virtual void Serialize(CArchive& archive) = 0;
    /// Column numbers run over property, plug-in and attribute columns.
    virtual bool CanEditColumn(unsigned column) = 0;
    virtual bool CanEditAttribute(unsigned attrIndex);
    virtual bool GetColumnValueList(unsigned column, VSgbTextList& list, bool flag) = 0;
    // 40
    virtual bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list);
    virtual int GetColumnOwner(unsigned column);
    /// Attribute number i of the adapter, or null.
    virtual VSgbAttribute* GetAttribute(unsigned attrIndex);
    virtual std::string GetColumnText(unsigned column) = 0;
    virtual VValidationResultSet SetColumnText(unsigned column, const std::string& text, VSgbDoneCommands* doneCommands) = 0;
    virtual std::string GetAdName() const = 0;
    virtual std::string GetMemberName() const = 0;
    virtual std::string GetQualifiedName() const;
    virtual std::string GetComment() const = 0;
    virtual int GetIconIndex(bool selected) const;
    // 50
    /// Validates the adapter (keeping the results the options show, when given); the state-image value.
    virtual int GetStatusIconIndex(const VSgbCheckOptions* shownChecks);
    /// The dragged side: asks the target's overload for this object's kind.
    virtual VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands);
    virtual int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target);
    // 53: the target side of GetDropEffect, one per dragged kind
    virtual int GetDropEffect(unsigned keyState, VSgbViewNodeTxSig& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewValueTable& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewSignalGroupSignalGroup& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewMessageSignalGroup& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewSignalGroup& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewNodeGroup& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewAttrDef& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewControlUnit& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewNetwork& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewMessage& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewNode& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewSignal& dragged);
    virtual int GetDropEffect(unsigned keyState, VSgbViewEnvVar& dragged);
    // 67: the target side of Drop
    virtual VValidationResultSet Drop(VSgbViewNodeTxSig& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewValueTable& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewSignalGroupSignalGroup& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewMessageSignalGroup& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewSignalGroup& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewAttrDef& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewControlUnit& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewNetwork& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands);
    // 81
    virtual bool CanCopy(bool providerCanSave);
    virtual bool CanCopy();
    /// A new view on the same adapter from the view factory, with its own document reference when
    /// this one holds one; the caller owns it. The base fails the assertion "0".
    virtual std::unique_ptr<VSgbViewDataRoot> Clone() const;
    virtual bool CanInsertLink(VSgbViewDataRoot& target);
    virtual VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands);
    // 86: the target side of CanInsertLink, one per kind on the clipboard
    virtual bool CanInsertLink(VSgbViewNodeTxSig& linked);
    virtual bool CanInsertLink(VSgbViewValueTable& linked);
    virtual bool CanInsertLink(VSgbViewSignalGroupSignalGroup& linked);
    virtual bool CanInsertLink(VSgbViewMessageSignalGroup& linked);
    virtual bool CanInsertLink(VSgbViewSignalGroup& linked);
    virtual bool CanInsertLink(VSgbViewNodeGroup& linked);
    virtual bool CanInsertLink(VSgbViewAttrDef& linked);
    virtual bool CanInsertLink(VSgbViewControlUnit& linked);
    virtual bool CanInsertLink(VSgbViewMessage& linked);
    virtual bool CanInsertLink(VSgbViewMessageSignal& linked);
    virtual bool CanInsertLink(VSgbViewNode& linked);
    virtual bool CanInsertLink(VSgbViewEnvVar& linked);
    virtual bool CanInsertLink(VSgbViewNetwork& linked);
    virtual bool CanInsertLink(VSgbViewSignal& linked);
    // 100: the target side of InsertLink
    virtual VValidationResultSet InsertLink(VSgbViewNodeTxSig& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewValueTable& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewSignalGroupSignalGroup& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewMessageSignalGroup& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewSignalGroup& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewNodeGroup& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewAttrDef& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewControlUnit& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewMessage& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewEnvVar& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewNetwork& linked, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands);
    // 114
    virtual bool CanPaste(VSgbViewDataRoot& target);
    virtual VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands);
    // 116: the target side of CanPaste (117 and 118 have no dispatching kind)
    virtual bool CanPaste(VSgbViewValueTable& pasted);
    virtual bool CanPasteUnused117(VSgbViewDataRoot& pasted);
    virtual bool CanPasteUnused118(VSgbViewDataRoot& pasted);
    virtual bool CanPaste(VSgbViewSignalGroup& pasted);
    virtual bool CanPaste(VSgbViewNodeGroup& pasted);
    virtual bool CanPaste(VSgbViewAttrDef& pasted);
    virtual bool CanPaste(VSgbViewControlUnit& pasted);
    virtual bool CanPaste(VSgbViewSignal& pasted);
    virtual bool CanPaste(VSgbViewNode& pasted);
    virtual bool CanPaste(VSgbViewNetwork& pasted);
    virtual bool CanPaste(VSgbViewVehicle& pasted);
    virtual bool CanPaste(VSgbViewMessage& pasted);
    virtual bool CanPaste(VSgbViewEnvVar& pasted);
    // 129: the target side of Paste (130 and 131 have no dispatching kind)
    virtual VValidationResultSet Paste(VSgbViewValueTable& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet PasteUnused130(VSgbViewDataRoot& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet PasteUnused131(VSgbViewDataRoot& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewSignalGroup& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewNodeGroup& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewAttrDef& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewControlUnit& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewSignal& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewNode& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewNetwork& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewVehicle& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewMessage& pasted, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet Paste(VSgbViewEnvVar& pasted, VSgbDoneCommands* doneCommands);
    // 142
    virtual bool CanCompare(VSgbViewDataRoot& other);
    /// The comparison data of this object (first side) and the other, made by the installed creator
    /// (diff_data.h); null when they cannot be compared.
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewDataRoot& other);
    virtual void* Reserved144();
    // 145: the other side of CanCompare, one per kind
    virtual bool CanCompare(VSgbViewMessageSignalTx& other);
    virtual bool CanCompare(VSgbViewTxNode& other);
    virtual bool CanCompare(VSgbViewVTEntry& other);
    virtual bool CanCompare(VSgbViewSignalSubsignal& other);
    virtual bool CanCompare(VSgbViewSignalGroup& other);
    virtual bool CanCompare(VSgbViewMessageSignalGroup& other);
    virtual bool CanCompare(VSgbViewNodeGroups& other);
    virtual bool CanCompare(VSgbViewNodeGroup& other);
    virtual bool CanCompare(VSgbViewValueTables& other);
    virtual bool CanCompare(VSgbViewValueTable& other);
    virtual bool CanCompare(VSgbViewValueDescription& other);
    virtual bool CanCompare(VSgbViewDatabase& other);
    virtual bool CanCompare(VSgbViewVehicles& other);
    virtual bool CanCompare(VSgbViewVehicleControlUnit& other);
    virtual bool CanCompare(VSgbViewVehicleNetwork& other);
    virtual bool CanCompare(VSgbViewVehicle& other);
    virtual bool CanCompare(VSgbViewSignals& other);
    virtual bool CanCompare(VSgbViewSignal& other);
    virtual bool CanCompare(VSgbViewNetworks& other);
    virtual bool CanCompare(VSgbViewNetworkNode& other);
    virtual bool CanCompare(VSgbViewNetwork& other);
    virtual bool CanCompare(VSgbViewNodeTxMsg& other);
    virtual bool CanCompare(VSgbViewNodeTxSig& other);
    virtual bool CanCompare(VSgbViewNodeRxSig& other);
    virtual bool CanCompare(VSgbViewNodeRxSignal& other);
    virtual bool CanCompare(VSgbViewNodes& other);
    virtual bool CanCompare(VSgbViewNode& other);
    virtual bool CanCompare(VSgbViewMessageSignal& other);
    virtual bool CanCompare(VSgbViewMessages& other);
    virtual bool CanCompare(VSgbViewMessage& other);
    virtual bool CanCompare(VSgbViewControlUnits& other);
    virtual bool CanCompare(VSgbViewControlUnitEnvVar& other);
    virtual bool CanCompare(VSgbViewControlUnitNode& other);
    virtual bool CanCompare(VSgbViewControlUnit& other);
    virtual bool CanCompare(VSgbViewEnvVars& other);
    virtual bool CanCompare(VSgbViewEnvVar& other);
    virtual bool CanCompare(VSgbViewAttrDef& other);
    virtual bool CanCompare(VSgbViewAttrDefs& other);
    // 183: the other side of CreateDiffData (183 has no dispatching kind): the data of the other view
    // and this one when this one compares with the other's kind
    virtual std::unique_ptr<VSgbDiffData> CreateDiffDataUnused183(VSgbViewDataRoot& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewMessageSignalTx& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewTxNode& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewVTEntry& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewSignalSubsignal& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewSignalGroup& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewMessageSignalGroup& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodeGroups& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodeGroup& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewValueTables& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewValueTable& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewValueDescription& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewDatabase& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewVehicles& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewVehicleControlUnit& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewVehicleNetwork& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewVehicle& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewSignals& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewSignal& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNetworks& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNetworkNode& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNetwork& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodeTxMsg& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodeTxSig& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodeRxSig& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodeRxSignal& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNodes& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewNode& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewMessageSignal& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewMessages& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewMessage& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewControlUnits& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewControlUnitEnvVar& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewControlUnitNode& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewControlUnit& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewEnvVars& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewEnvVar& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewAttrDef& other);
    virtual std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewAttrDefs& other);
    // 222
    virtual bool CanOpenView();
    /// Opens a list window on this object; its list, or null (a beep when no window could be made).
    virtual VSgbExplorerList* OpenView();
    virtual int GetTreeMenuId() const = 0;
    virtual int GetListMenuId() const = 0;
    virtual bool IsSameObject(const VSgbViewDataRoot& other) const = 0;
    /// The document's read-only result (204) or 0, for a change of the column.
    virtual VValidationResultSet CheckModifiable(int column);
    /// Looks for this object in another document: true when none is found; a found one goes to
    /// counterpart.
    virtual bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart);
    /// Takes the object over into another document: its commands join command, state carries the
    /// user's overwrite answer and the objects already handled. The base of both fails the assertion "0".
    virtual VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state);
    virtual VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state);
    // 231: the relation side of CanCopyLinkTo, one per parent kind (233 has none)
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkToUnused233(VSgbDatabaseDocument& target, VSgbViewDataRoot& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignal& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeRxSignal& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeRxSig& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeTxSig& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeTxMsg& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignal& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessage& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewEnvVar& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeGroup& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VDataAdRoot*& existing);
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VDataAdRoot*& existing);
    // 247: the dispatcher, which calls the other view's overload for this view's kind
    virtual bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing);
    // 248: the relation side of CopyLinkTo (250 has none)
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkToUnused250(VSgbDatabaseDocument& target, VSgbViewDataRoot& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignal& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeRxSignal& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeRxSig& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeTxSig& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeTxMsg& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignal& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessage& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewEnvVar& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeGroup& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    // 264: the dispatcher; the base fails the assertion "0"
    virtual VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied);
    /// Sorts the children of the object's tree item unless the hint excludes it.
    virtual void SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint);
    /// Import: true when the counterpart in another document is found (it goes to found).
    virtual bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found);
    /// Import; the bases fail the assertion "0".
    virtual VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created);
    virtual VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart);
    virtual void Reserved269();

private:
    VDataAdRoot* mAdapter;
    VSgbDatabaseDocument* mDocument;
    bool mHasDocRef = false;
};

} // namespace editor
