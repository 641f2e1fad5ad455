// The automation classes: each stands over one data adapter (or the database) and the document.
#pragma once

#include "editor/automation/internal/com_frame.h"
#include "editor/data/data_ad.h"

#include <functional>

namespace editor {

// Forward declarations are enough for the signatures and pointers below. The bodies of the
// DataObject template stand in object_impl.h, which a source has to include to use Op, DocOp or
// ChangeByRule.
class VDataAdRoot;
class VSgbDatabase;
class VSgbAttribute;
class VAttrDefAd;
class VMessageAd;
class VMessageSignalAd;
class VVirtMessageSignalAd;
class VSignalAd;
class VSignalGroupAd;
class VValueTableAd;
class VValueDescriptionAd;

namespace automation {

/// What every data object made here answers about the row it stands for.
class DataObjectRoot
{
public:
    /// The adapter the data-root operations read; null before Init.
    virtual VDataAdRoot* RootAd() const = 0;

protected:
    // Protected and not virtual: nobody can delete an object through this base, since its lifetime
    // belongs to the COM reference count.
    ~DataObjectRoot() = default;
};

/// The database of the row a client's object stands for when the object was made here; null for
/// other objects (a client's own, or an unbound one).
VSgbDatabase* DatabaseOf(pcom::IUnknown* object);
/// Whether a client's object may name a row of this database by its id: objects made here must
/// stand for a row of the same database.
bool MayNameRowOf(pcom::IUnknown* object, const VSgbDatabase& database);

/// The seven data-root operations over an adapter of type Ad, for the primary interface Primary.
/// Derived names its source file (kFile) and the adapter check (kAdCheck).
template <class Derived, class Primary, class Ad>
class DataObject : public pcom::ObjectRoot, public NoTypeLibDispatch<Primary>, public DataObjectRoot
{
public:
    // Called once by MakeObject right after creation and before the first interface pointer is
    // handed out. Until then RootAd is null and the operations answer E_UNEXPECTED.
    void Init(Ad* adapter, VSgbDatabaseDocument* document);

    // Takes the definition as a client's interface pointer, so it has to ask it for the name
    // before it can go on to GetAttribute.
    pcom::HRESULT GetAttributeByDef(ISigbaseAttrDef* attrDef, ISigbaseAttribute** attribute) override;
    pcom::HRESULT GetAttribute(pcom::BSTR name, ISigbaseAttribute** attribute) override;
    // Title and text may be null, which FromBstr turns into empty text.
    pcom::HRESULT AddValidationMessage(pcom::LONG severity, pcom::BSTR title, pcom::BSTR text) override;
    pcom::HRESULT get_Name(pcom::BSTR* name) override;
    /// E_NOTIMPL unless the class renames.
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    // The table is looked up in the row's database at each call, so a link changed in between
    // shows up in the next answer.
    pcom::HRESULT get_ValueTable(ISigbaseValueTable** table) override;
    pcom::HRESULT get_Id(pcom::LONG* id) override;

protected:
    /// Runs body after the liveness and adapter checks.
    template <class Body> pcom::HRESULT Op(Body&& body);
    /// The same, also requiring the document.
    template <class Body> pcom::HRESULT DocOp(Body&& body);
    /// A setter by the change rule: the row's copy changed by setter, assigned as AssignChanged does.
    template <class Setter> pcom::HRESULT ChangeByRule(pcom::LONG* accepted, Setter&& setter);
public:
    /// The adapter the data-root operations read (a virtual message signal's may differ).
    VDataAdRoot* RootAd() const override;

protected:

    // The typed view of the adapter that mHeld keeps alive; it carries no reference of its own.
    // Init sets both together, and code that changes one must change the other.
    Ad* mAd = nullptr;
    // Not owned and not counted. It may be used only after mLink has said that the document is
    // alive, which Op and DocOp ensure for their bodies.
    VSgbDatabaseDocument* mDocument = nullptr;
    // Bound to the same document as mDocument. It holds a weak token, so a client that keeps an
    // object does not keep the document open.
    DocumentLink mLink;

private:
    /// A counted reference on the adapter: a client may hold the object after its row was deleted.
    struct HeldAdapter
    {
        VDataAdRoot* adapter = nullptr;
        HeldAdapter() = default;
        // Copying is barred because two holders of one counted reference would both release it.
        HeldAdapter(const HeldAdapter&) = delete;
        HeldAdapter& operator=(const HeldAdapter&) = delete;
        ~HeldAdapter()
        {
            if (adapter)
                adapter->Release();
        }
        // The new reference is taken before the old one is given back. With the same adapter
        // passed again and a count of 1, the other order would destroy it before it was held. Null
        // just lets go of the current adapter.
        void Hold(VDataAdRoot* next)
        {
            if (next)
                next->AddRef();
            if (adapter)
                adapter->Release();
            adapter = next;
        }
    };
    // Keeps the adapter's memory valid, not its document or database. Operations therefore still
    // need the liveness check even though mAd cannot dangle.
    HeldAdapter mHeld;
};

// The generic object, created for type number -1. Its adapter type is VDataAdRoot itself, so it
// fits rows of any kind but offers no operations beyond ISigbaseDataRoot.
class VSgbCOMDataAdRoot : public DataObject<VSgbCOMDataAdRoot, ISigbaseDataRoot, VDataAdRoot>
{
public:
    // Passed to Require by the operations in DataObject, so a report names the concrete class
    // although the code is shared. Each class deriving from DataObject has to supply it.
    static constexpr const char* kFile = "SgbCOMDataAdRoot";
    // Just the text of the report. The condition tested in Op is that RootAd() is not null.
    static constexpr const char* kAdCheck = "mpDataAdRoot != 0";
    // Lists the interfaces the object answers. One that is missing here is not available to
    // clients, even when the class derives from it.
    pcom::IUnknown* GetInterface(pcom::REFIID iid) { return pcom::interfaceOf<ISigbaseDataRoot, pcom::IDispatch>(this, iid); }
    pcom::HRESULT get_Name(pcom::BSTR* name) override;
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
};

// Stands over no adapter and no document, so it has neither a liveness check nor an owner that
// DatabaseOf could find. It is a snapshot: rows added later do not appear in it.
class VSgbCOMCollection : public pcom::ObjectRoot, public NoTypeLibDispatch<ISigbaseCollection>
{
public:
    pcom::IUnknown* GetInterface(pcom::REFIID iid) { return pcom::interfaceOf<ISigbaseCollection, pcom::IDispatch>(this, iid); }
    /// Filled once by the operation that makes it.
    void Init(std::vector<pcom::Variant> items) { mItems = std::move(items); }

    // Hands the stored items to a new enumerator, so several enumerations can run side by side,
    // each with its own position.
    pcom::HRESULT get__NewEnum(pcom::IUnknown** enumerator) override;
    pcom::HRESULT get_Item(pcom::LONG index, pcom::VARIANT* item) override;
    pcom::HRESULT get_Count(pcom::LONG* count) override;

private:
    // Filled by CollectionBuilder with VT_UNKNOWN items that own a reference each. The objects
    // therefore live at least as long as the collection, whether or not the client has fetched
    // them.
    std::vector<pcom::Variant> mItems;
};

// Built on the newer ISigbaseSignal2 and also answers ISigbaseSignal, so one object serves clients
// of either interface.
class VSgbCOMSignal : public DataObject<VSgbCOMSignal, ISigbaseSignal2, VSignalAd>
{
public:
    static constexpr const char* kFile = "SgbCOMSignal";
    static constexpr const char* kAdCheck = "mpSignalAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseSignal2, pcom::IDispatch, ISigbaseSignal, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_Length(pcom::LONG* length) override;
    // The length comes in by address, as do factor, offset, minimum and maximum, while byte order
    // and value type come by value. The signatures have to match the interface exactly, or
    // override fails to compile.
    pcom::HRESULT SetLength(pcom::LONG* length, pcom::LONG* accepted) override;
    pcom::HRESULT get_ByteOrder(pcom::LONG* byteOrder) override;
    pcom::HRESULT SetByteOrder(pcom::LONG byteOrder, pcom::LONG* accepted) override;
    pcom::HRESULT get_ValueType(pcom::LONG* valueType) override;
    pcom::HRESULT SetValueType(pcom::LONG valueType, pcom::LONG* accepted) override;
    pcom::HRESULT get_Factor(double* factor) override;
    pcom::HRESULT SetFactor(double* factor, pcom::LONG* accepted) override;
    pcom::HRESULT get_Offset(double* offset) override;
    pcom::HRESULT SetOffset(double* offset, pcom::LONG* accepted) override;
    pcom::HRESULT get_Minimum(double* minimum) override;
    pcom::HRESULT SetMinimum(double* minimum, pcom::LONG* accepted) override;
    pcom::HRESULT get_Maximum(double* maximum) override;
    pcom::HRESULT SetMaximum(double* maximum, pcom::LONG* accepted) override;
    pcom::HRESULT get_Unit(pcom::BSTR* unit) override;
    pcom::HRESULT SetUnit(pcom::BSTR unit, pcom::LONG* accepted) override;
    pcom::HRESULT get_MessageSignals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_IsSubsignal(pcom::LONG* isSubsignal) override;
    pcom::HRESULT get_Subsignals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
    pcom::HRESULT get_IsPacketSignal(pcom::LONG* isPacket) override;
    pcom::HRESULT get_PacketSignals(ISigbaseCollection** collection) override;
    pcom::HRESULT GetBitOffsetInPacket(ISigbaseSignal2* packet, pcom::LONG* bitOffset, pcom::LONG* found) override;

private:
    // A template declared without a body, so it can be used only in the source that defines it.
    // The same holds for the private Change templates of the classes below.
    template <class Setter> pcom::HRESULT Change(pcom::LONG* accepted, Setter&& setter);
};

// Built on ISigbaseMessage3 and also answers the two earlier message interfaces. MessageObject
// hands out the oldest of them, from which a client can query the others.
class VSgbCOMMessage : public DataObject<VSgbCOMMessage, ISigbaseMessage3, VMessageAd>
{
public:
    static constexpr const char* kFile = "SgbCOMMessage";
    static constexpr const char* kAdCheck = "mpMessageAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseMessage3, pcom::IDispatch, ISigbaseMessage, ISigbaseMessage2, ISigbaseDataRoot>(
            this, iid);
    }
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_CanId(pcom::LONG* id) override;
    pcom::HRESULT SetCanId(pcom::LONG id, pcom::LONG* accepted) override;
    pcom::HRESULT get_IdFormat(pcom::LONG* format) override;
    pcom::HRESULT SetIdFormat(pcom::LONG format, pcom::LONG* accepted) override;
    pcom::HRESULT get_Dlc(pcom::LONG* dlc) override;
    pcom::HRESULT SetDlc(pcom::LONG dlc, pcom::LONG* accepted) override;
    // Transmission method and cycle time have a getter and no setter in this class, unlike
    // identifier, format and length code.
    pcom::HRESULT get_TxMethod(pcom::BSTR* method) override;
    pcom::HRESULT get_CycleTime(pcom::LONG* cycleTime) override;
    pcom::HRESULT get_MessageSignals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_SignalGroups(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
    // The source is taken as the oldest message interface, so a client can pass a message it holds
    // through any of the three.
    pcom::HRESULT CopyExtendedMultiplexing(ISigbaseMessage* source, pcom::LONG* ok) override;
    pcom::HRESULT CopyLayout(ISigbaseMessage* source, pcom::LONG* ok) override;

private:
    template <class Setter> pcom::HRESULT Change(pcom::LONG* accepted, Setter&& setter);
    // Has the parameters of CopyExtendedMultiplexing and CopyLayout plus a flag, so the two public
    // operations can share one body.
    pcom::HRESULT Copy(ISigbaseMessage* source, pcom::LONG* ok, bool layout);
};

/// A message-signal row, or (InitVirtual) a subsignal at its place inside a placed packet signal.
class VSgbCOMMessageSignal : public DataObject<VSgbCOMMessageSignal, ISigbaseMessageSignal, VMessageSignalAd>
{
public:
    static constexpr const char* kFile = "SgbCOMMessageSignal";
    // Names two adapters because either one satisfies the check: Op tests RootAd(), which this
    // class overrides.
    static constexpr const char* kAdCheck = "mpMessageSignalAd != 0 || mpVirtMessageSignalAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseMessageSignal, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    // The alternative to Init for a virtual adapter, called by VirtualMessageSignalObject during
    // creation. An object is bound by one or the other, never by both in the shown creators.
    void InitVirtual(VVirtMessageSignalAd* adapter, VSgbDatabaseDocument* document);

    pcom::HRESULT get_Message(ISigbaseMessage** message) override;
    pcom::HRESULT get_Signal(ISigbaseSignal** signal) override;
    pcom::HRESULT get_StartBit(pcom::LONG* startBit) override;
    pcom::HRESULT SetStartBit(pcom::LONG startBit, pcom::LONG* accepted) override;
    pcom::HRESULT get_BitPosition(pcom::LONG* position) override;
    pcom::HRESULT SetBitPosition(pcom::LONG position, pcom::LONG* accepted) override;
    pcom::HRESULT get_MultiplexValue(pcom::LONG* value) override;
    pcom::HRESULT SetMultiplexValue(pcom::LONG value, pcom::LONG* accepted) override;
    pcom::HRESULT get_IsMultiplexed(pcom::LONG* multiplexed) override;
    pcom::HRESULT SetMultiplexed(pcom::LONG flag, pcom::LONG* accepted) override;
    pcom::HRESULT get_IsMultiplexor(pcom::LONG* multiplexor) override;
    pcom::HRESULT get_Multiplexor(ISigbaseMessageSignal** multiplexor) override;
    pcom::HRESULT SetMultiplexor(pcom::LONG flag, pcom::LONG* accepted) override;

    // Redirects the shared operations, among them get_Id, get_Name and GetAttribute, and also
    // DatabaseOf. Without this override they would read mAd alone.
    VDataAdRoot* RootAd() const override;

private:
    template <class Body> pcom::HRESULT BoundOp(Body&& body);
    // Takes overlapPasses for each call, so a single setter can choose whether codes 54 and 65
    // pass in AssignChanged. The other classes' Change templates have no such choice.
    template <class Setter> pcom::HRESULT Change(pcom::LONG* accepted, bool overlapPasses, Setter&& setter);

    // Init does not touch it, so it stays null in an object bound to an ordinary row. It has a
    // type of its own next to mAd, which is why operations must allow for both kinds of binding.
    VVirtMessageSignalAd* mVirtualAd = nullptr;
};

// Does not override SetName and so keeps the inherited E_NOTIMPL: a group's name can be read but
// not changed through this object.
class VSgbCOMSignalGroup : public DataObject<VSgbCOMSignalGroup, ISigbaseSignalGroup, VSignalGroupAd>
{
public:
    static constexpr const char* kFile = "SgbCOMSignalGroup";
    static constexpr const char* kAdCheck = "mpSignalGroupAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseSignalGroup, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Reserved1(pcom::LONG* value) override;
    pcom::HRESULT SetReserved1(pcom::LONG value, pcom::LONG* accepted) override;
    pcom::HRESULT get_Signals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
};

// Built on ISigbaseValueTable3 and also answers the two earlier table interfaces. Other data
// objects hand it out from get_ValueTable, bound to their own document.
class VSgbCOMValueTable : public DataObject<VSgbCOMValueTable, ISigbaseValueTable3, VValueTableAd>
{
public:
    static constexpr const char* kFile = "SgbCOMValueTable";
    static constexpr const char* kAdCheck = "mpValueTableAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseValueTable3, pcom::IDispatch, ISigbaseValueTable, ISigbaseValueTable2,
            ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_ValueDescriptions(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
    // Has two results, the new description object and the accepted flag, so a refusal can be told
    // from a failed call.
    pcom::HRESULT AddValueDescription(
        pcom::LONG value, pcom::BSTR description, ISigbaseValueDescription2** created, pcom::LONG* accepted) override;
    // Takes the older description interface, which VSgbCOMValueDescription answers next to the
    // newer one that AddValueDescription returns.
    pcom::HRESULT RemoveValueDescription(ISigbaseValueDescription* description, pcom::LONG* removed) override;
    // The parameter is a plain ISigbaseDataRoot here and in the three operations below, so the
    // compiler cannot tell a signal from an environment variable; a mix-up shows up only at run
    // time.
    pcom::HRESULT LinkSignal(ISigbaseDataRoot* signal, pcom::LONG* accepted) override;
    pcom::HRESULT UnlinkSignal(ISigbaseDataRoot* signal, pcom::LONG* removed) override;
    pcom::HRESULT LinkEnvVar(ISigbaseDataRoot* envVar, pcom::LONG* accepted) override;
    pcom::HRESULT UnlinkEnvVar(ISigbaseDataRoot* envVar, pcom::LONG* removed) override;

private:
    template <class Setter> pcom::HRESULT Change(pcom::LONG* accepted, Setter&& setter);
    // The two flags have four combinations, one for each of LinkSignal, UnlinkSignal, LinkEnvVar
    // and UnlinkEnvVar, whose remaining parameters are the same.
    pcom::HRESULT Link(ISigbaseDataRoot* object, pcom::LONG* result, bool signal, bool link);
};

// Like the signal group it inherits SetName as E_NOTIMPL. The text of a description is changed by
// SetDescription, not by a rename.
class VSgbCOMValueDescription
    : public DataObject<VSgbCOMValueDescription, ISigbaseValueDescription2, VValueDescriptionAd>
{
public:
    static constexpr const char* kFile = "SgbCOMValueDescription";
    static constexpr const char* kAdCheck = "mpValueDescriptionAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseValueDescription2, pcom::IDispatch, ISigbaseValueDescription,
            ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Value(pcom::LONG* value) override;
    pcom::HRESULT get_Description(pcom::BSTR* description) override;
    pcom::HRESULT SetValue(pcom::LONG value, pcom::LONG* accepted) override;
    pcom::HRESULT SetDescription(pcom::BSTR description, pcom::LONG* accepted) override;

private:
    template <class Setter> pcom::HRESULT Change(pcom::LONG* accepted, Setter&& setter);
};

// The one class over DataObject here that also keeps the database itself. Its changes outside a
// sequence go through AssignAttrDefImp, which AssignChanged selects by the adapter type.
class VSgbCOMAttrDef : public DataObject<VSgbCOMAttrDef, ISigbaseAttrDef, VAttrDefAd>
{
public:
    static constexpr const char* kFile = "SgbCOMAttrDef";
    static constexpr const char* kAdCheck = "mpAttrDefAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseAttrDef, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    // Hides the two-parameter Init of DataObject, so MakeObject has to pass the database as well;
    // leaving it out does not compile.
    void Init(VAttrDefAd* adapter, VSgbDatabase* database, VSgbDatabaseDocument* document);

    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_ObjectType(pcom::LONG* objectType) override;
    pcom::HRESULT SetObjectType(pcom::LONG objectType, pcom::LONG* accepted) override;
    pcom::HRESULT get_ValueType(pcom::LONG* valueType) override;
    pcom::HRESULT SetValueType(pcom::LONG valueType, pcom::LONG* accepted) override;
    pcom::HRESULT get_Minimum(double* minimum) override;
    // Limits and the default number are passed by value here, while the signal's setters take
    // addresses.
    pcom::HRESULT SetMinimum(double minimum, pcom::LONG* accepted) override;
    pcom::HRESULT get_Maximum(double* maximum) override;
    pcom::HRESULT SetMaximum(double maximum, pcom::LONG* accepted) override;
    // Reads one item of the enumeration by index; get_EnumValues and SetEnumValues deal with the
    // whole list as a single text.
    pcom::HRESULT get_EnumValue(pcom::LONG index, pcom::BSTR* text) override;
    pcom::HRESULT get_EnumValues(pcom::BSTR* text) override;
    pcom::HRESULT SetEnumValues(pcom::BSTR text, pcom::LONG* accepted) override;
    pcom::HRESULT get_DefaultNumber(double* value) override;
    pcom::HRESULT SetDefaultNumber(double value, pcom::LONG* accepted) override;
    pcom::HRESULT get_DefaultText(pcom::BSTR* text) override;
    pcom::HRESULT SetDefaultText(pcom::BSTR text, pcom::LONG* accepted) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;

private:
    /// guarded: refused while values of the definition exist; clearCache: forget the database's
    /// cached definition lookups before the assignment.
    template <class Setter> pcom::HRESULT Change(pcom::LONG* accepted, bool guarded, bool clearCache, Setter&& setter);
    template <class Body> pcom::HRESULT DbOp(Body&& body);

    // Not owned. CreateObjectOfType passes the database that the definition itself reports, so the
    // two agree for objects made there.
    VSgbDatabase* mDatabase = nullptr;
};

// Stands over an attribute value and not over a row, so it does not derive from DataObject. It has
// no id or name of its own, and DatabaseOf gives null for it.
class VSgbCOMAttribute : public pcom::ObjectRoot, public NoTypeLibDispatch<ISigbaseAttribute>
{
public:
    static constexpr const char* kFile = "SgbCOMAttribute";
    pcom::IUnknown* GetInterface(pcom::REFIID iid) { return pcom::interfaceOf<ISigbaseAttribute, pcom::IDispatch>(this, iid); }
    // Takes the row as well as the attribute, because an attribute is always found for a certain
    // row; GetAttribute passes the pair it has just looked up.
    void Init(VSgbAttribute* attribute, VDataAdRoot* object, VSgbDatabaseDocument* document);

    pcom::HRESULT get_AttrDef(ISigbaseAttrDef** attrDef) override;
    pcom::HRESULT get_NumberValue(double* value) override;
    pcom::HRESULT SetNumberValue(double value, pcom::LONG* accepted) override;
    pcom::HRESULT get_ValueText(pcom::BSTR* text) override;
    pcom::HRESULT SetValueText(pcom::BSTR text, pcom::LONG* accepted) override;
    // Has no accepted flag, unlike the two setters, so the HRESULT is all a client gets back.
    pcom::HRESULT ResetToDefault() override;
    pcom::HRESULT get_IsDefault(pcom::LONG* isDefault) override;

private:
    // Its own version, as the one in DataObject is not inherited here.
    template <class Body> pcom::HRESULT Op(Body&& body);
    /// Stores number and text as the attribute's value: a change of the value it has, or a new one.
    pcom::LONG Store(double number, const std::string& text, bool fromText, const std::string& sourceText);

    // A plain pointer from FindAttribute. Unlike the adapter in DataObject, it has no counted
    // holder in this class.
    VSgbAttribute* mAttribute = nullptr;
    VDataAdRoot* mObject = nullptr;
    VSgbDatabaseDocument* mDocument = nullptr;
    // Plays the same part as in DataObject: it tells whether the document behind the plain
    // pointers above is still open.
    DocumentLink mLink;
};

// One object implements four separate interfaces, and only ISigbaseDatabase2 gets its IDispatch
// from NoTypeLibDispatch. Convert it through a named base, as get__NewEnum does for the
// collection.
class VSgbCOMDatabase : public pcom::ObjectRoot,
                        public NoTypeLibDispatch<ISigbaseDatabase2>,
                        public ISigbaseCommandSequence,
                        public ISigbaseDisplayOptions,
                        public ISigbaseExport
{
public:
    static constexpr const char* kFile = "SgbCOMDatabase";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        // Command sequence, display options and export are reached from the database object by
        // QueryInterface, which works only while they stand in this list.
        return pcom::interfaceOf<ISigbaseDatabase2, pcom::IDispatch, ISigbaseDatabase, ISigbaseCommandSequence,
            ISigbaseDisplayOptions, ISigbaseExport>(this, iid);
    }
    void Init(VSgbDatabase* database, VSgbDatabaseDocument* document);

// Turns each entry of the operation list into an override declaration. An operation added to the
// list is declared here without further work but needs a definition, or the program will not link.
#define SIGBASE_OVERRIDE_OPERATION(name, parameters) pcom::HRESULT name parameters override;
    SIGBASE_DATABASE_OPERATIONS(SIGBASE_OVERRIDE_OPERATION)
#undef SIGBASE_OVERRIDE_OPERATION

    pcom::HRESULT BeginSequence() override;
    // Has the same name as the free function that closes the process-wide sequence. Inside this
    // class an unqualified call finds the member, so the free one must be written
    // automation::EndSequence.
    pcom::HRESULT EndSequence() override;

    // This getter and the six after it have the same signature, which is what lets them share
    // Setting.
    pcom::HRESULT get_NumberFormat(pcom::LONG* value) override;
    pcom::HRESULT get_MotSigDisplayFormat(pcom::LONG* value) override;
    pcom::HRESULT get_IntelSigDisplayFormat(pcom::LONG* value) override;
    pcom::HRESULT get_UseInvertedLayoutIndexing(pcom::LONG* value) override;
    pcom::HRESULT get_SignalSorting(pcom::LONG* value) override;
    pcom::HRESULT get_IntAttribDisplayFormat(pcom::LONG* value) override;
    pcom::HRESULT get_HexAttribDisplayFormat(pcom::LONG* value) override;

    pcom::HRESULT ExportReserved1(pcom::IUnknown* object, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) override;
    pcom::HRESULT ExportReserved2(pcom::IUnknown* object, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) override;
    pcom::HRESULT ExportControlUnit(ISigbaseControlUnit* pECU, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) override;
    pcom::HRESULT ExportNode(ISigbaseNode* pISigbaseNode, pcom::BSTR file, pcom::LONG format, pcom::LONG* failed) override;
    pcom::HRESULT ExportReserved3(pcom::IUnknown* object, pcom::LONG* failed) override;

private:
    /// checkDatabase, checkDocument: the members the operation needs.
    template <class Body> pcom::HRESULT Op(bool checkDatabase, bool checkDocument, Body&& body);
    // The source of the value is passed as a std::function, so the shared part can be an ordinary
    // member and need not be a template.
    pcom::HRESULT Setting(pcom::LONG* value, const char* check, const std::function<pcom::LONG()>& read);
    // Takes the object as IUnknown together with the interface to ask for, so exports of different
    // kinds of object fit one body. The two texts separate a broken argument from a failed query
    // in the report.
    pcom::HRESULT Export(pcom::IUnknown* object, const char* check, pcom::REFIID iid, const char* queryCheck,
        pcom::BSTR file, pcom::LONG format, pcom::LONG* failed, bool node);

    // Kept apart from the document because Op checks the two by separate flags: an operation that
    // needs one does not fail for lack of the other.
    VSgbDatabase* mDatabase = nullptr;
    VSgbDatabaseDocument* mDocument = nullptr;
    // Needed because a client may hold the database object after its document has closed, when
    // both pointers above are stale.
    DocumentLink mLink;
};

/// The default of a definition as text; an enumeration whose default index names no item gives "<n.a.>".
std::string DefaultTextOf(const VAttrDefAd& definition);

/// Objects for adapters, created and bound as the item classes' creators do.
pcom::ComPtr<ISigbaseSignal> SignalObject(VSignalAd& adapter, VSgbDatabaseDocument* document, const char* file);
// As with the other creators here, the adapter must exist, while a null document gives an object
// whose document-bound operations answer E_UNEXPECTED. The file argument names the caller in a
// report about a failed creation.
pcom::ComPtr<ISigbaseMessage> MessageObject(VMessageAd& adapter, VSgbDatabaseDocument* document, const char* file);
pcom::ComPtr<ISigbaseMessageSignal> MessageSignalObject(
    VMessageSignalAd& adapter, VSgbDatabaseDocument* document, const char* file);
// Returns the same interface as MessageSignalObject, so a client handles both kinds of message
// signal alike.
pcom::ComPtr<ISigbaseMessageSignal> VirtualMessageSignalObject(
    VVirtMessageSignalAd& adapter, VSgbDatabaseDocument* document, const char* file);
pcom::ComPtr<ISigbaseValueTable> ValueTableObject(VValueTableAd& adapter, VSgbDatabaseDocument* document, const char* file);
// The caller supplies the database, which the three-parameter Init of the class requires.
pcom::ComPtr<ISigbaseAttrDef> AttrDefObject(
    VAttrDefAd& adapter, VSgbDatabase* database, VSgbDatabaseDocument* document, const char* file);

/// The editor's change of one stored object: its copy with the setter applied, assigned through the
/// open sequence (the document's undoable assignment) or straight to the database. 1 when the setter
/// and the assignment both answered 0.
template <class Ad, class Setter>
pcom::LONG AssignChanged(VSgbDatabaseDocument& document, Ad& stored, Setter&& setter, bool overlapPasses = false);

} // namespace automation
} // namespace editor
