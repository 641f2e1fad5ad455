/*
 * Supplies the default behaviour of a view object that pairs one data adapter with the document it
 * belongs to. Reading and writing attribute values is worked out in full here, with changes handed
 * to the document or to a command. Nearly all the other operations answer no, return a neutral
 * result or fail an assertion until a class replaces them. Drag and drop, linking, pasting,
 * comparing and link copying come as a generic method plus one overload per concrete view type, so
 * the second object of a pair can answer knowing the type of the first.
 */
#include "editor/viewdata/view_data_root.h"

#include "editor/commands/command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/globals/code_texts.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"
#include "editor/validate/check_options.h"
#include "editor/viewdata/diff_data.h"
#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"

namespace editor {

namespace {

// Names the source in traces and assertions. The line numbers that go with it are literals written
// at the calls, so they don't move when code is added or removed here. Searching for the literal
// is the way from a logged message back to its place.
constexpr char kRootSource[] = "ViewData\\SgbViewDataRoot";

// Common answer of the Drop, InsertLink and Paste defaults. It carries a result code of its own,
// which sets it apart from the empty set that the typed CopyLinkTo defaults return.
VValidationResultSet NotOffered()
{
    return VValidationResultSet(VValidationResult(2));
}

// Writes a message about a failed null check to the debug output and nothing more. It doesn't end
// the caller, so each caller follows it with its own return. The expression text, the source name
// and the line are passed as arguments for the string resource.
void TraceRootNull(unsigned stringId, const char* expression, int line)
{
    OutputDebugText(FormatMessageText(VResString(stringId).str(), { expression, kRootSource, line }));
}

} // namespace

// Takes a counted reference on the adapter but only remembers the address of the document. Until
// AddDocRef is called, the document has to outlive this object by other means.
VSgbViewDataRoot::VSgbViewDataRoot(VDataAdRoot& adapter, VSgbDatabaseDocument& document)
    : mAdapter(&adapter)
    , mDocument(&document)
{
    mAdapter->AddRef();
}

// Gives back what the constructor and AddDocRef took. It is declared noexcept(false) because a
// destructor is otherwise implicitly noexcept, and an exception leaving a Release call would then
// terminate the program.
VSgbViewDataRoot::~VSgbViewDataRoot() noexcept(false)
{
    // The adapter goes first, so a document reference taken through AddDocRef is still held while
    // the adapter is being released.
    mAdapter->Release();
    // Without an earlier AddDocRef there is no reference to return, and releasing anyway would
    // take away one that belongs to another holder. The flag is lowered before the call, so code
    // reached from Release already sees this object as holding none.
    if (mHasDocRef) {
        mHasDocRef = false;
        static_cast<VRefHandler&>(*mDocument).Release();
    }
}

// Turns the plain document pointer into a counted one for the rest of this object's life. It may
// be called once per object: the flag records a single reference and the destructor releases a
// single one, so a second AddRef would never be balanced.
void VSgbViewDataRoot::AddDocRef()
{
    SgbAssert(!mHasDocRef, "mHasDocRef == false", "viewData\\SgbViewdata", 120);
    // The cast selects the counter of the VRefHandler base. The destructor uses the same cast, and
    // the two have to stay alike so that both act on the same count.
    static_cast<VRefHandler&>(*mDocument).AddRef();
    mHasDocRef = true;
}

VSgbDatabase& VSgbViewDataRoot::GetDatabase() const
{
    return mDocument->GetDatabase();
}

void VSgbViewDataRoot::AssertValid() const
{
    // The qualified name calls the base check directly, without virtual dispatch. Nothing is added
    // here for the adapter or the document pointer.
    VObjValidator::AssertValid();
}

// Caption and tree text have different sources: the caption follows GetName, while the tree text
// is the adapter's display text. Changing one therefore leaves the other as it was.
std::string VSgbViewDataRoot::GetCaption() const { return GetName(); }
std::string VSgbViewDataRoot::GetTreeText() const { return mAdapter->GetDisplayText(); }
std::string VSgbViewDataRoot::GetDescription() const { return std::string(); }
void VSgbViewDataRoot::GetColumnTitles(VSgbColumnTitles& /*titles*/, int /*listKind*/) { }
void VSgbViewDataRoot::GetItemTexts(VSgbTextList& /*texts*/, int /*listKind*/) { }

// Appends the object's attribute texts in the order of the definitions found for its object type,
// not in the order of its own attribute list. With definitions A, B, C and attributes stored as C,
// A, the texts added are those of A and then C; B adds no entry. Texts already in the list stay in
// front.
void VSgbViewDataRoot::GetAttributeValueTexts(VSgbTextList& texts, int listKind)
{
    const std::vector<VAttrDefAd*> definitions = GetDatabase().CollectAttrDefsOfObjectType(mAdapter->GetObjectType());
    // List kinds 0 to 9 get no attribute texts; 10 is the first kind that does.
    if (listKind < 10)
        return;
    const VSgbAttributeList& attributes = mAdapter->GetAttributeList();
    for (VAttrDefAd* definition : definitions) {
        for (const VSgbAttribute& attribute : attributes) {
            // Definitions are matched by the database ID they hold, not by the address of the
            // adapter. An attribute with no definition is passed over, and the first match ends
            // the inner loop, so one definition adds at most one text.
            if (attribute.GetAttrDefAd() && *attribute.GetAttrDefAd()->GetDbID() == *definition->GetDbID()) {
                texts.push_back(attribute.GetValueText(false));
                break;
            }
        }
    }
}

// Central lookup by index for the text getter, the text setter and the edit checks. The result may
// be null, and the callers here test for that before using it.
VSgbAttribute* VSgbViewDataRoot::GetAttribute(unsigned attrIndex)
{
    // The returned list is discarded, so this call counts only for what it does inside the adapter
    // before the index is looked up. Keep it ahead of GetAttributeAt.
    mAdapter->GetAttributeList();
    return mAdapter->GetAttributeAt(static_cast<int>(attrIndex));
}

// An index without an attribute gives an empty string and no trace, unlike the setter, which
// traces it and returns an error. From the result alone a caller can't tell a missing attribute
// from one whose text is empty.
std::string VSgbViewDataRoot::GetAttributeValueText(unsigned attrIndex)
{
    const VSgbAttribute* attribute = GetAttribute(attrIndex);
    return attribute ? attribute->GetValueText(false) : std::string();
}

// Parses the text and stores it, either over the attribute's existing value or as a newly created
// one. Two limits on the result type steer it: 120 and above stops the work, and above 243 is
// traced as well. So 119 carries on, 120 and 243 return quietly, and 244 returns with a trace. The
// optional IDs matter only when a value has to be created.
VValidationResultSet VSgbViewDataRoot::SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex,
    const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands)
{
    VSgbAttribute* attribute = GetAttribute(attrIndex);
    if (!attribute) {
        TraceRootNull(33157, "attribute != NULL", 410);
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    }
    // Passes the result through unchanged and traces it on the way if its type is above 243. That
    // lets it wrap the return statements, each with its own line literal to tell the exits apart
    // in the log.
    const auto traced = [](const VValidationResultSet& result, int line) {
        if (result.Type() > 243)
            TraceValidationResult(result.ValidationResult(), "valResSet", kRootSource, line);
        return result;
    };
    if (VAttrValAd* value = attribute->GetAttrValAd()) {
        // The text is tried on a copy, so a rejected text leaves the stored value untouched. Only
        // AssignObject brings the change to the real object, and it receives doneCommands along
        // with both the value and its new state.
        VAttrValAd copy(*value);
        VValidationResultSet result = copy.SetValue(text);
        if (result.Type() >= 120)
            return traced(result, 420);
        VValidationResultSet assigned = mDocument->AssignObject(*value, copy, doneCommands);
        // When the assignment stops the work, its own result is returned and the milder outcome of
        // parsing is dropped. Otherwise the two are joined below, so the caller sees remarks from
        // both steps.
        if (assigned.Type() >= 120)
            return traced(assigned, 425);
        result.Append(assigned);
        return traced(result, 427);
    }
    // No own value yet: parse through a value of the definition's defaults, then create it.
    VAttrDefAd& definition = *attribute->GetAttrDefAd();
    // The probe exists to turn text into a number and a string under the rules of this definition.
    // It starts from the definition's defaults and is never attached to the attribute; only the
    // two parsed parts are passed on to CreateDataAd.
    VAttrValAd probe(*mAdapter, definition, definition.GetNumberValue(), definition.GetDefaultString(), nullptr,
        GetDatabase());
    VValidationResultSet result = probe.SetValue(text);
    if (result.Type() >= 120)
        return traced(result, 440);
    VAttrValAd* created = nullptr;
    // Creation reports its outcome in the result set and hands the new value back through the
    // created pointer, which was set to null beforehand. Appending keeps any remarks left by the
    // parsing step.
    result.Append(mDocument->CreateDataAd(objectId, *definition.GetDbID(), probe.GetNumberValue(),
        probe.GetStringValue(), created, optId1, optId2, doneCommands));
    // The attribute is linked to the new value only if there is one and the joined result stays
    // below 120. Without this link the next call would find no value and take the creating path
    // again.
    if (created && result.Type() < 120)
        attribute->SetAttrValAd(created);
    return traced(result, 450);
}

// Counterpart of SetAttributeValueText for callers that already hold the number and the string. It
// finds the attribute by definition instead of by index, does no parsing, and takes the object's
// ID from the adapter. The result set grows from step to step, so each check looks at everything
// gathered so far and the caller receives it all.
VValidationResultSet VSgbViewDataRoot::SetAttributeValue(
    const VAttrDefAd& definition, double number, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbAttribute* attribute = mAdapter->FindAttribute(definition);
    if (!attribute) {
        TraceRootNull(33157, "attribute != NULL", 1450);
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    }
    // Tells whether to stop, and traces types above 243 as a side effect. The test "> 119" draws
    // the same line as ">= 120" in SetAttributeValueText: 119 goes on, 120 stops.
    const auto stopped = [](const VValidationResultSet& result, int line) {
        if (result.Type() > 243)
            TraceValidationResult(result.ValidationResult(), "valResSet", kRootSource, line);
        return result.Type() > 119;
    };
    VValidationResultSet result;
    if (VAttrValAd* value = attribute->GetAttrValAd()) {
        // Number and string are both set on a copy before the document is involved. If the string
        // is refused after the number was accepted, the stored value still has its old pair and
        // not a mixture.
        VAttrValAd copy(*value);
        result.Add(copy.SetNumberValue(number));
        if (stopped(result, 1460))
            return result;
        result.Add(copy.SetStringValue(text));
        if (stopped(result, 1465))
            return result;
        result.Append(mDocument->AssignObject(*value, copy, doneCommands));
        // The answer isn't needed because the method ends here in either case; the call is made
        // for its trace.
        stopped(result, 1470);
        return result;
    }
    // Only row objects are asked whether they are a relation, since the second test is skipped
    // when the first one fails. A relation is identified by two further keys, which go into the
    // new value together with the object ID.
    const bool relation = mAdapter->IsRowObject() && mAdapter->IsRelation();
    // The null is expressed by the status field, DBSTATUS_S_ISNULL, as OLE DB does it; the 0
    // beside it is only a filler. For an object that isn't a relation both optional keys are
    // passed this way, and GetOptID1 and GetOptID2 aren't called at all.
    const VSgbKey nullKey { 0, DBSTATUS_S_ISNULL };
    VAttrValAd* created = nullptr;
    result.Append(mDocument->CreateDataAd(*mAdapter->GetDbID(), *definition.GetDbID(), number, text, created,
        relation ? *mAdapter->GetOptID1() : nullKey, relation ? *mAdapter->GetOptID2() : nullKey, doneCommands));
    // This check comes before the new value is attached, so a creation that reports 120 or more
    // leaves the attribute without a value even if a pointer was returned.
    if (stopped(result, 1480))
        return result;
    if (created)
        attribute->SetAttrValAd(created);
    return result;
}

// Short form for callers without optional IDs.
VValidationResultSet VSgbViewDataRoot::SetAttributeValueText(
    const VSgbKey& objectId, unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    // Here "no ID" is the number -1 with status 0, which differs from the null key in
    // SetAttributeValue, 0 with DBSTATUS_S_ISNULL. Code that receives these keys has to deal with
    // both forms.
    const VSgbKey unset { -1, 0 };
    return SetAttributeValueText(objectId, attrIndex, text, unset, unset, doneCommands);
}

std::string VSgbViewDataRoot::GetObjectTypeName() const
{
    return GetObjectTypeText(mAdapter->GetObjectType());
}

// Removes the object's own value for a definition through a command. If the attribute isn't found
// or has no value, nothing happens and no command is recorded.
void VSgbViewDataRoot::DeleteAttributeValue(const VAttrDefAd& definition, VSgbDoneCommands* doneCommands)
{
    VSgbAttribute* attribute = mAdapter->FindAttribute(definition);
    if (!attribute || !attribute->GetAttrValAd())
        return;
    // The command has to be built first because it takes the value from the attribute, and the
    // next line clears that pointer. The pointer is cleared before the command runs, so the
    // attribute no longer refers to the value while it is being deleted.
    auto* command = new VSgbDeleteAttrValCommand(*mDocument, *attribute->GetAttrValAd());
    attribute->SetAttrValAd(nullptr);
    // With a command list, the new command is added first and then run as the last entry of that
    // list, with false. Without a list it runs by itself, with true.
    if (doneCommands) {
        doneCommands->AddCommand(*command);
        doneCommands->LastCommand().Do(false);
    } else {
        command->Do(true);
    }
}

// Deleting follows editing, each overload asking the CanEdit with the same parameters. A class
// that replaces just one CanEdit changes just the matching CanDelete, so the two forms can give
// different answers.
bool VSgbViewDataRoot::CanDelete(bool providerCanSave) { return CanEdit(providerCanSave); }
bool VSgbViewDataRoot::CanDelete() { return CanEdit(); }
// A class that reports itself deletable has to supply its own version, because this one ends in a
// failed assertion. There is no return statement, so the body relies on AssertFailed not coming
// back.
VValidationResultSet VSgbViewDataRoot::Delete(VSgbDoneCommands* /*doneCommands*/)
{
    SgbAssert(CanDelete(), "CanDelete() == true", kRootSource, 510);
    AssertFailed("0", kRootSource, 512);
}

// Variant that takes a composed command instead of a list. The default adds nothing to the command
// and returns an empty result, so a deletable class that keeps it contributes no step of its own.
VValidationResultSet VSgbViewDataRoot::Delete(VSgbComposedCommand& /*command*/)
{
    SgbAssert(CanDelete(), "CanDelete() == true", kRootSource, 520);
    return VValidationResultSet();
}
bool VSgbViewDataRoot::CanEdit(bool /*providerCanSave*/) { return false; }
bool VSgbViewDataRoot::CanEdit() { return false; }
void VSgbViewDataRoot::EditMappedSignal() { }
bool VSgbViewDataRoot::CanEditMember() { return false; }
void VSgbViewDataRoot::EditMember() { }
// The flag is ignored and IsCreatable decides. A class for which creation doesn't depend on the
// flag needs to replace only IsCreatable, but it must then supply CreateNew too, since the default
// fails an assertion.
bool VSgbViewDataRoot::CanCreateNew(bool /*providerCanSave*/) { return IsCreatable(); }
bool VSgbViewDataRoot::IsCreatable() { return false; }

std::unique_ptr<VSgbViewDataRoot> VSgbViewDataRoot::CreateNew(VValidationResultSet& /*result*/, VSgbDoneCommands* /*doneCommands*/)
{
    AssertFailed("0", kRootSource, 560);
}

// Same arrangement as for CreateNew: IsChildCreatable is the single switch, and turning it on
// calls for a CreateChild that does the work.
bool VSgbViewDataRoot::CanCreateChild(bool /*providerCanSave*/) { return IsChildCreatable(); }
bool VSgbViewDataRoot::IsChildCreatable() { return false; }

std::unique_ptr<VSgbViewDataRoot> VSgbViewDataRoot::CreateChild(VValidationResultSet& /*result*/, VSgbDoneCommands* /*doneCommands*/)
{
    AssertFailed("0", kRootSource, 580);
}

bool VSgbViewDataRoot::CanSerialize() const { return false; }

// Decides whether the value of an attribute may be edited directly. Value types 3 and 5 are
// refused whatever the rights say; for the others the modify rights decide.
bool VSgbViewDataRoot::CanEditAttribute(unsigned attrIndex)
{
    // The index counts from zero, so with four attributes 0 to 3 pass and 4 fails the assertion.
    SgbAssert(mAdapter->GetAttributeList().size() > attrIndex, "mDataAd.GetAttrList().size() > attrIndex",
        kRootSource, 610);
    const VSgbAttribute* attribute = GetAttribute(attrIndex);
    if (!attribute) {
        TraceRootNull(33153, "attribute", 614);
        return false;
    }
    const int valueType = attribute->GetAttrDefAd()->GetValueType();
    // Type 3 is the one for which GetAttributeEnumTexts supplies a list of texts, so a false here
    // doesn't mean that such an attribute has no choices to offer.
    if (valueType == 3 || valueType == 5)
        return false;
    // A restriction add-on may protect the value (rights 1: protected).
    return attribute->GetModifyRights() != 1;
}

// Fills the list with the texts of an attribute of value type 3 and returns true. In both cases
// that return false the list is left as it came in, so a caller must look at the return value
// before using it.
bool VSgbViewDataRoot::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    const VSgbAttribute* attribute = GetAttribute(attrIndex);
    if (!attribute) {
        TraceRootNull(33153, "attribute", 640);
        return false;
    }
    const VAttrDefAd& definition = *attribute->GetAttrDefAd();
    if (definition.GetValueType() != 3)
        return false;
    // The caller may pass the definition's own list. Comparing the addresses skips copying the
    // list onto itself.
    if (&list != &definition.GetEnumValueList())
        list = definition.GetEnumValueList();
    return true;
}

int VSgbViewDataRoot::GetColumnOwner(unsigned /*column*/) { return ColumnOwnerNone; }
std::string VSgbViewDataRoot::GetQualifiedName() const { return mAdapter->GetQualifiedName(); }
int VSgbViewDataRoot::GetIconIndex(bool /*selected*/) const { return 0; }

// Derives the icon from a validation run made during this call, so no status is stored in the view
// object and repeated drawing repeats the check. Without check options the full result counts.
int VSgbViewDataRoot::GetStatusIconIndex(const VSgbCheckOptions* shownChecks)
{
    VValidationResultSet result = mAdapter->Validate(GetDatabase());
    // Filtering has to come before the icon is chosen, because the icon is taken from what remains
    // in the set. Filtering later would let checks that aren't shown influence it.
    if (shownChecks)
        result.Filter(*shownChecks);
    return result.ValidationResult().GetStatusIconIndex();
}

// This overload knows the target only as a root object. A class that supports dropping can call
// the target's Drop with itself as the argument, which selects the overload for its own type and
// lets the target answer. GetDropEffect, CanInsertLink, InsertLink, CanPaste and Paste have the
// same two-sided shape.
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewDataRoot& /*target*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewDataRoot& /*target*/) { return DropNone; }
bool VSgbViewDataRoot::CanCopy(bool /*providerCanSave*/) { return true; }
bool VSgbViewDataRoot::CanCopy() { return false; }

std::unique_ptr<VSgbViewDataRoot> VSgbViewDataRoot::Clone() const
{
    // A class whose objects may be cloned has to replace this method; no default copy of the
    // adapter and document references is attempted.
    AssertFailed("0", kRootSource, 830);
}

bool VSgbViewDataRoot::CanInsertLink(VSgbViewDataRoot& /*target*/) { return false; }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewDataRoot& /*target*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
bool VSgbViewDataRoot::CanPaste(VSgbViewDataRoot& /*target*/) { return false; }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewDataRoot& /*target*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
// Also guards the generic CreateDiffData below, so as long as this answer stands, that method
// returns null and builds no record.
bool VSgbViewDataRoot::CanCompare(VSgbViewDataRoot& /*other*/) { return false; }
// The pair's record when the two compare; the typed slots below answer for the other side of the pair.
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewDataRoot& other)
{
    // This object becomes the first side of the record and the other one the second. The typed
    // overloads pass the two the other way round.
    return CanCompare(other) ? CreateDiffDataOf(*this, other) : nullptr;
}
void* VSgbViewDataRoot::Reserved144() { return nullptr; }
bool VSgbViewDataRoot::CanOpenView() { return false; }

// Opens a list frame for this object through the explorer host and returns it. The host must
// exist. A null return means that no frame was opened; the user has then already heard a beep, so
// the caller needs no signal of its own.
VSgbExplorerList* VSgbViewDataRoot::OpenView()
{
    VSgbExplorerHost* host = GetExplorerHost();
    SgbAssert(host != nullptr, "docTemplate", kRootSource, 2230);
    VSgbExplorerList* list = host->OpenListFrame(*mDocument, *this);
    if (!list)
        Beep();
    return list;
}

// The column plays no part here: whether something may be changed is decided by the document as a
// whole, and its CanModify code is wrapped into a result set. A class with columns of differing
// rules can replace this.
VValidationResultSet VSgbViewDataRoot::CheckModifiable(int /*column*/)
{
    return VValidationResultSet(VValidationResult(mDocument->CanModify()));
}

// Returns false without writing to the counterpart pointer, so the caller must not read it after a
// false. The same holds for FindInDatabase and the CanCopyLinkTo defaults with their out
// parameters.
bool VSgbViewDataRoot::FindCounterpart(VSgbDatabaseDocument& /*target*/, VDataAdRoot*& /*counterpart*/) { return false; }

// This and CopyHierarchyToDocument have no neutral default. A caller may use them only on classes
// that implement them, since here they end in a failed assertion.
VValidationResultSet VSgbViewDataRoot::CopyToDocument(VSgbDatabaseDocument& /*target*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/)
{
    AssertFailed("0", kRootSource, 2290);
}

VValidationResultSet VSgbViewDataRoot::CopyHierarchyToDocument(VSgbDatabaseDocument& /*target*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/)
{
    AssertFailed("0", kRootSource, 2300);
}

bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewDataRoot& /*other*/, VDataAdRoot*& /*existing*/) { return false; }

// The generic form fails an assertion, whereas the typed overloads further down return an empty
// result. Calling through a plain root reference therefore needs a class that replaces this
// method.
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewDataRoot& /*other*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/)
{
    AssertFailed("0", kRootSource, 2640);
}

void VSgbViewDataRoot::SortTreeChildren(VSgbExplorerTree& /*tree*/, void* /*item*/, const VSgbUpdateHint* /*hint*/) { }
bool VSgbViewDataRoot::FindInDatabase(VSgbDatabaseDocument& /*target*/, VDataAdRoot*& /*found*/) { return false; }

// Together with FindInDatabase and UpdateInDatabase this forms a set: one looks for the object in
// the target, the others create it or update the one found. The search has a harmless default of
// false, but that answer leads a caller towards creating, which needs an implementation.
VValidationResultSet VSgbViewDataRoot::CreateInDatabase(VSgbDatabaseDocument& /*target*/, VSgbComposedCommand& /*command*/, VDataAdRoot*& /*created*/)
{
    AssertFailed("0", kRootSource, 2670);
}

VValidationResultSet VSgbViewDataRoot::UpdateInDatabase(VSgbDatabaseDocument& /*target*/, VSgbComposedCommand& /*command*/, VDataAdRoot& /*counterpart*/)
{
    AssertFailed("0", kRootSource, 2680);
}

void VSgbViewDataRoot::Reserved269()
{
    AssertFailed("0", kRootSource, 2690);
}

// The target sides of the overload families: nothing is offered unless a class overrides them.
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewNodeTxSig& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewValueTable& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewSignalGroupSignalGroup& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignalGroup& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewSignalGroup& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewNodeGroup& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewAttrDef& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewControlUnit& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewNetwork& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewMessage& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewNode& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewSignal& /*dragged*/) { return DropNone; }
int VSgbViewDataRoot::GetDropEffect(unsigned /*keyState*/, VSgbViewEnvVar& /*dragged*/) { return DropNone; }
// Typed target side of Drop. The argument is the object being dropped and this object is the
// target, the reverse of the generic form. A class replaces only the overloads for the types it
// accepts, along with the matching GetDropEffect, so that the cursor feedback and the action
// agree.
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewNodeTxSig& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewValueTable& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewSignalGroupSignalGroup& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewMessageSignalGroup& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewSignalGroup& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewNodeGroup& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewAttrDef& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewControlUnit& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewNetwork& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewMessageSignal& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewMessage& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewNode& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewSignal& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Drop(VSgbViewEnvVar& /*dropped*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
// Covers the same view types as the typed Drop overloads. In C++ a class that declares one
// CanInsertLink hides the inherited ones from calls made through that class, unless it brings them
// in with a using declaration; this applies to all these overload families.
bool VSgbViewDataRoot::CanInsertLink(VSgbViewNodeTxSig& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewValueTable& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewSignalGroupSignalGroup& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewMessageSignalGroup& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewSignalGroup& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewNodeGroup& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewAttrDef& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewControlUnit& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewMessage& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewMessageSignal& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewNode& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewEnvVar& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewNetwork& /*linked*/) { return false; }
bool VSgbViewDataRoot::CanInsertLink(VSgbViewSignal& /*linked*/) { return false; }
// Partner of the typed CanInsertLink with the same parameter type. Replacing one without the other
// leaves a link that is offered but answered with NotOffered, or one that works but is never
// offered.
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewNodeTxSig& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewValueTable& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewSignalGroupSignalGroup& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewMessageSignalGroup& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewSignalGroup& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewNodeGroup& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewAttrDef& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewControlUnit& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewMessage& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewMessageSignal& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewNode& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewEnvVar& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewNetwork& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::InsertLink(VSgbViewSignal& /*linked*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
// The set of types differs from that for dropping and linking: vehicles can be pasted sources
// here, while NodeTxSig, MessageSignal, MessageSignalGroup and SignalGroupSignalGroup have no
// overload.
bool VSgbViewDataRoot::CanPaste(VSgbViewValueTable& /*pasted*/) { return false; }
// Needs a name of its own: it takes a plain root reference, and a CanPaste with that signature
// already exists. The same is true of the other methods with "Unused" in their names.
bool VSgbViewDataRoot::CanPasteUnused117(VSgbViewDataRoot& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPasteUnused118(VSgbViewDataRoot& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewSignalGroup& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewNodeGroup& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewAttrDef& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewControlUnit& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewSignal& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewNode& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewNetwork& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewVehicle& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewMessage& /*pasted*/) { return false; }
bool VSgbViewDataRoot::CanPaste(VSgbViewEnvVar& /*pasted*/) { return false; }
// Does the work that the typed CanPaste with the same parameter type announces, so the two are to
// be replaced together.
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewValueTable& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::PasteUnused130(VSgbViewDataRoot& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::PasteUnused131(VSgbViewDataRoot& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewSignalGroup& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewNodeGroup& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewAttrDef& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewControlUnit& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewSignal& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewNode& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewNetwork& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewVehicle& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewMessage& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
VValidationResultSet VSgbViewDataRoot::Paste(VSgbViewEnvVar& /*pasted*/, VSgbDoneCommands* /*doneCommands*/) { return NotOffered(); }
// Typed answers to whether this object can be compared with a view of the given type. The typed
// CreateDiffData overloads below ask the one for their own parameter type, so replacing a
// CanCompare here is enough to make the matching record available.
bool VSgbViewDataRoot::CanCompare(VSgbViewMessageSignalTx& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewTxNode& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewVTEntry& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewSignalSubsignal& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewSignalGroup& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewMessageSignalGroup& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodeGroups& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodeGroup& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewValueTables& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewValueTable& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewValueDescription& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewDatabase& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewVehicles& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewVehicleControlUnit& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewVehicleNetwork& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewVehicle& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewSignals& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewSignal& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNetworks& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNetworkNode& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNetwork& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodeTxMsg& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodeTxSig& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodeRxSig& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodeRxSignal& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNodes& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewNode& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewMessageSignal& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewMessages& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewMessage& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewControlUnits& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewControlUnitEnvVar& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewControlUnitNode& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewControlUnit& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewEnvVars& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewEnvVar& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewAttrDef& /*other*/) { return false; }
bool VSgbViewDataRoot::CanCompare(VSgbViewAttrDefs& /*other*/) { return false; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffDataUnused183(VSgbViewDataRoot& /*other*/) { return nullptr; }
// Here "other" is the side that started the comparison, so it goes first. If a is asked to compare
// with b and passes itself on to b's typed overload, "other" is a and "this" is b, and the record
// is built as (a, b), the same order as in the generic form. Swapping the arguments would exchange
// the two sides of the record.
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewMessageSignalTx& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewTxNode& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewVTEntry& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewSignalSubsignal& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewSignalGroup& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewMessageSignalGroup& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodeGroups& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodeGroup& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewValueTables& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewValueTable& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewValueDescription& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewDatabase& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewVehicles& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewVehicleControlUnit& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewVehicleNetwork& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewVehicle& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewSignals& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewSignal& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNetworks& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNetworkNode& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNetwork& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodeTxMsg& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodeTxSig& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodeRxSig& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodeRxSignal& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNodes& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewNode& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewMessageSignal& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewMessages& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewMessage& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewControlUnits& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewControlUnitEnvVar& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewControlUnitNode& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewControlUnit& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewEnvVars& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewEnvVar& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewAttrDef& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
std::unique_ptr<VSgbDiffData> VSgbViewDataRoot::CreateDiffData(VSgbViewAttrDefs& other) { return CanCompare(other) ? CreateDiffDataOf(other, *this) : nullptr; }
// Here the typed argument is the parent in the link to be copied. The defaults return false and
// leave the existing pointer as the caller set it.
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewSignalGroup& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewMessageSignalGroup& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkToUnused233(VSgbDatabaseDocument& /*target*/, VSgbViewDataRoot& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewMessageSignal& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeRxSignal& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeRxSig& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeTxSig& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeTxMsg& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewSignal& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewMessage& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNode& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewEnvVar& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeGroup& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewControlUnit& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNetwork& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
bool VSgbViewDataRoot::CanCopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewVehicle& /*parent*/, VDataAdRoot*& /*existing*/) { return false; }
// These defaults add nothing to the command, leave the take-over state alone and return an empty
// result. An empty result is therefore no proof that a link was copied; the matching CanCopyLinkTo
// has to be asked first. The parent types are the same as in that family.
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewSignalGroup& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewMessageSignalGroup& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkToUnused250(VSgbDatabaseDocument& /*target*/, VSgbViewDataRoot& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewMessageSignal& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeRxSignal& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeRxSig& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeTxSig& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeTxMsg& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewSignal& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewMessage& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNode& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewEnvVar& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNodeGroup& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewControlUnit& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewNetwork& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }
VValidationResultSet VSgbViewDataRoot::CopyLinkTo(VSgbDatabaseDocument& /*target*/, VSgbViewVehicle& /*parent*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/, bool /*alreadyCopied*/) { return VValidationResultSet(); }

} // namespace editor
