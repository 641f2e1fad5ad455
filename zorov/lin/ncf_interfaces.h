// Exported interfaces of the objects of an NCF database: nodes as their supplier describes them,
// with bit rates, service identifiers, status management, free text and frames. A node is a node
// record (symblk) of the database's node list and a frame a message record (msgblk); the frames'
// signals and the nodes' encoding types use the LIN signal and encoding interfaces.
#pragma once

#include "zorov/core/records.h"
#include "zorov/lin/item_interfaces.h"

class I_lin_db_ncf_bitrates;
class I_lin_db_ncf_support_sid;
class I_lin_db_ncf_status;
class I_lin_db_ncf_freetext;
class I_lin_db_ncf_frame;

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A node of a node capability file. A node is a "2.0" or "2.1" node when its protocol text says
/// so. Removal operations only unlink: the caller owns the object afterwards.
class I_lin_db_ncf_node : public symblk
{
public:
    I_lin_db_ncf_node();
    /// Copies the node record as it stands (texts and lists are then shared).
    I_lin_db_ncf_node(const I_lin_db_ncf_node& other);
    I_lin_db_ncf_node& operator=(const I_lin_db_ncf_node& other);
    virtual ~I_lin_db_ncf_node();

    virtual const char* GetName() const = 0;
    /// Null: kInvalidParameter; a name another node has: kObjectNotUnique.
    virtual unsigned SetName(const char* name) = 0;
    virtual const char* GetProtocolVersion() const = 0;
    /// Null or unknown: kWrongLinProtocolVersion. "2.1" replaces default service identifiers.
    virtual unsigned SetProtocolVersion(const char* version) = 0;
    virtual double GetP2Min() const = 0;
    virtual unsigned SetP2Min(double ms) = 0;
    virtual double GetSTMin() const = 0;
    virtual unsigned SetSTMin(double ms) = 0;
    /// -1 when not given.
    virtual int GetSupplierID() const = 0;
    virtual unsigned SetSupplierID(int id) = 0;
    virtual int GetFunctionID() const = 0;
    virtual unsigned SetFunctionID(int id) = 0;
    virtual int GetVariant() const = 0;
    virtual unsigned SetVariant(int variant) = 0;
    virtual double GetMinVoltage() const = 0;
    virtual unsigned SetMinVoltage(double volt) = 0;
    virtual double GetMaxVoltage() const = 0;
    virtual unsigned SetMaxVoltage(double volt) = 0;
    virtual double GetMinTemperature() const = 0;
    virtual unsigned SetMinTemperature(double celsius) = 0;
    virtual double GetMaxTemperature() const = 0;
    virtual unsigned SetMaxTemperature(double celsius) = 0;
    virtual const char* GetConformance() const = 0;
    virtual unsigned SetConformance(const char* text) = 0;
    /// 0 automatic (minimum and maximum), 1 selectable list, 2 fixed.
    virtual int GetBitrateKind() const = 0;
    /// Bit/s. The setters switch the kind and report a rate outside 1000..20000.
    virtual int GetMinBitrate() const = 0;
    virtual unsigned SetMinBitrate(int bitsPerSecond) = 0;
    virtual int GetMaxBitrate() const = 0;
    virtual unsigned SetMaxBitrate(int bitsPerSecond) = 0;
    virtual int GetFixedBitrate() const = 0;
    virtual unsigned SetFixedBitrate(int bitsPerSecond) = 0;
    virtual I_lin_db_ncf_bitrates* GetBitrates() = 0;
    virtual const I_lin_db_ncf_bitrates* GetBitrates() const = 0;
    /// Takes the entry and switches to the selectable list.
    virtual unsigned AddBitrate(I_lin_db_ncf_bitrates* entry) = 0;
    /// 0 for a negative index, -1 past the stored NADs.
    virtual int GetNAD(int index) const = 0;
    /// Replaces or appends at index 0 or 1 (else kInvalidParameter); reports a NAD outside 1..126.
    virtual unsigned SetNAD(int nad, int index) = 0;
    virtual int GetMaxMessageLength() const = 0;
    virtual unsigned SetMaxMessageLength(int length) = 0;
    virtual I_lin_db_ncf_support_sid* GetSupportSids() = 0;
    virtual const I_lin_db_ncf_support_sid* GetSupportSids() const = 0;
    virtual unsigned AddSupportSid(I_lin_db_ncf_support_sid* entry) = 0;
    virtual I_lin_db_ncf_frame* GetFrames() = 0;
    virtual const I_lin_db_ncf_frame* GetFrames() const = 0;
    virtual unsigned AddFrame(I_lin_db_ncf_frame* frame) = 0;
    virtual I_lin_db_ncf_freetext* GetFreeText() = 0;
    virtual const I_lin_db_ncf_freetext* GetFreeText() const = 0;
    /// Takes the object; the one held before is deleted. Null: kInvalidParameter.
    virtual unsigned SetFreeText(I_lin_db_ncf_freetext* text) = 0;
    virtual I_lin_db_ncf_status* GetStatus() = 0;
    virtual const I_lin_db_ncf_status* GetStatus() const = 0;
    /// Takes the object when its response error signal is a signal of this node (the one held
    /// before is deleted); else kInvalidParameter and the caller keeps it.
    virtual unsigned SetStatus(I_lin_db_ncf_status* status) = 0;
    virtual I_lin_db_ncf_node* GetNext() = 0;
    virtual const I_lin_db_ncf_node* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_ncf_node* node) = 0;
    virtual I_lin_db_ncf_bitrates* CreateBitrate(int bitsPerSecond) = 0;
    virtual I_lin_db_ncf_bitrates* RemoveBitrate(I_lin_db_ncf_bitrates* entry) = 0;
    /// Null when the node lists the identifier already.
    virtual I_lin_db_ncf_support_sid* CreateSupportSid(int sid) = 0;
    virtual I_lin_db_ncf_support_sid* RemoveSupportSid(I_lin_db_ncf_support_sid* entry) = 0;
    /// Null for a null name (kInvalidObject recorded) or one another frame of this node has
    /// (kObjectNotUnique recorded with the name).
    virtual I_lin_db_ncf_frame* CreateFrame(const char* name) = 0;
    virtual I_lin_db_ncf_frame* RemoveFrame(I_lin_db_ncf_frame* frame) = 0;
    virtual unsigned GetConflicts() const = 0;
    /// At most one NAD, not given as a pair.
    virtual bool IsSingleNAD() const = 0;
    /// Exactly the two identifiers a node of its protocol starts with.
    virtual bool HasDefaultSupportSids() const = 0;
    /// 1 and the value when stored, else 0 and 40 percent.
    virtual int GetResponseTolerance(double* percent) const = 0;
    virtual unsigned SetResponseTolerance(double percent) = 0;
    /// 1 and the value when stored, else 0 and 0.
    virtual int GetSendsWakeUpSignal(char* value) const = 0;
    virtual unsigned SetSendsWakeUpSignal(unsigned char value) = 0;
    /// 0 single NAD, 1 NAD list, 2 NAD range.
    virtual int GetNADForm() const = 0;
    virtual int GetNADCount() const = 0;
    /// 1 and the NAD, or 2 and -1 past the stored NADs.
    virtual int GetNADAt(int* nad, unsigned index) const = 0;
    virtual unsigned AddNAD(int nad) = 0;
    /// 0 and 1 when not stored; 1 and the class for 1 to 3; 2 and 0 for any other stored value.
    virtual int GetDiagnosticClass(int* value) const = 0;
    virtual unsigned SetDiagnosticClass(int value) = 0;
    /// A node that is not a 2.1 node: 2 and 1000 ms; else 1 and the value, or 0 and 1000 ms.
    virtual int GetNAsTimeout(double* ms) const = 0;
    virtual unsigned SetNAsTimeout(double ms) = 0;
    virtual int GetNCrTimeout(double* ms) const = 0;
    virtual unsigned SetNCrTimeout(double ms) = 0;
    virtual unsigned GetConflictsEx() const = 0;
    virtual I_lin_db_signal_encoding_type* GetEncodingTypes() = 0;
    virtual const I_lin_db_signal_encoding_type* GetEncodingTypes() const = 0;
    /// Null for a null name, or one of the node's types has it (kObjectNotUnique recorded).
    virtual I_lin_db_signal_encoding_type* CreateEncodingType(const char* name, int position) = 0;
    /// Signals of the node that use the type lose it; the type is unlinked and handed back.
    virtual I_lin_db_signal_encoding_type* RemoveEncodingType(I_lin_db_signal_encoding_type* type) = 0;
    virtual unsigned SetNADForm(int form) = 0;
};

/// One bit rate of a node's selectable list (bit/s).
class I_lin_db_ncf_bitrates
{
public:
    I_lin_db_ncf_bitrates();
    I_lin_db_ncf_bitrates(const I_lin_db_ncf_bitrates& other);
    I_lin_db_ncf_bitrates& operator=(const I_lin_db_ncf_bitrates& other);
    virtual ~I_lin_db_ncf_bitrates();

    virtual int GetValue() const = 0;
    virtual unsigned SetValue(int value) = 0;
    virtual I_lin_db_ncf_bitrates* GetNext() = 0;
    virtual const I_lin_db_ncf_bitrates* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_ncf_bitrates* entry) = 0;
};

/// One supported diagnostic service identifier of a node.
class I_lin_db_ncf_support_sid
{
public:
    I_lin_db_ncf_support_sid();
    I_lin_db_ncf_support_sid(const I_lin_db_ncf_support_sid& other);
    I_lin_db_ncf_support_sid& operator=(const I_lin_db_ncf_support_sid& other);
    virtual ~I_lin_db_ncf_support_sid();

    virtual int GetValue() const = 0;
    virtual unsigned SetValue(int value) = 0;
    virtual I_lin_db_ncf_support_sid* GetNext() = 0;
    virtual const I_lin_db_ncf_support_sid* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_ncf_support_sid* entry) = 0;
};

/// The status management of a node: its response error signal and fault-state signals (signals of
/// the node's frames, not owned).
class I_lin_db_ncf_status
{
public:
    I_lin_db_ncf_status();
    I_lin_db_ncf_status(const I_lin_db_ncf_status& other);
    I_lin_db_ncf_status& operator=(const I_lin_db_ncf_status& other);
    virtual ~I_lin_db_ncf_status();

    virtual I_lin_db_sig_t_ext* GetResponseErrorSignal() const = 0;
    virtual unsigned SetResponseErrorSignal(I_lin_db_sig_t_ext* signal) = 0;
    virtual unsigned GetFaultStateSignalCount() const = 0;
    /// Null when index is not below the count.
    virtual I_lin_db_sig_t_ext* GetFaultStateSignal(unsigned index) const = 0;
    virtual unsigned AddFaultStateSignal(I_lin_db_sig_t_ext* signal) = 0;
    /// Removes the first entry of the signal; null does nothing.
    virtual void RemoveFaultStateSignal(I_lin_db_sig_t_ext* signal) = 0;
    virtual void ClearFaultStateSignals() = 0;
};

/// The free text of a node.
class I_lin_db_ncf_freetext
{
public:
    I_lin_db_ncf_freetext();
    I_lin_db_ncf_freetext(const I_lin_db_ncf_freetext& other);
    I_lin_db_ncf_freetext& operator=(const I_lin_db_ncf_freetext& other);
    virtual ~I_lin_db_ncf_freetext();

    virtual const char* GetText() const = 0;
    /// Null: kInvalidParameter.
    virtual unsigned SetText(const char* text) = 0;
};

/// A frame a node publishes or subscribes. Its identifier is the NCF message identifier (-1 when
/// none was given). Its signals are LIN signal objects of the frame's node.
class I_lin_db_ncf_frame : public I_lin_db_frame, public msgblk
{
public:
    I_lin_db_ncf_frame();
    /// Copies the message record as it stands (texts and lists are then shared).
    I_lin_db_ncf_frame(const I_lin_db_ncf_frame& other);
    I_lin_db_ncf_frame& operator=(const I_lin_db_ncf_frame& other);
    ~I_lin_db_ncf_frame() override;

    virtual bool IsPublished() const = 0;
    /// 0 when not stored.
    virtual int GetMinPeriod() const = 0;
    virtual unsigned SetMinPeriod(int ms) = 0;
    virtual int GetMaxPeriod() const = 0;
    virtual unsigned SetMaxPeriod(int ms) = 0;
    /// -1 when not stored.
    virtual int GetEventTriggeredID() const = 0;
    virtual unsigned SetEventTriggeredID(int id) = 0;
    virtual I_lin_db_sig_t_ext* GetSignals() = 0;
    virtual const I_lin_db_sig_t_ext* GetSignals() const = 0;
    /// Takes the signal; position 0 appends.
    virtual unsigned AddSignal(I_lin_db_sig_t_ext* signal, int position) = 0;
    virtual I_lin_db_ncf_frame* GetNext() = 0;
    virtual const I_lin_db_ncf_frame* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_ncf_frame* frame) = 0;
    /// Null for a null name (kInvalidObject recorded).
    virtual I_lin_db_sig_t_ext* CreateSignal(const char* name) = 0;
    /// Unlinks the signal (the caller owns it afterwards); null does nothing.
    virtual void RemoveSignal(I_lin_db_sig_t_ext* signal) = 0;
    virtual unsigned ReservedHookA(int first, int second) = 0;
    virtual void ReservedHookB(int value) = 0;
    virtual unsigned SetPublished(bool published) = 0;
    /// Neither an event-triggered message identifier nor an event-triggered frame name is stored.
    virtual bool HasNoEventTrigger() const = 0;
    /// 1 and the name when stored, else 0.
    virtual int GetEventTriggeredFrameName(const char** name) const = 0;
    virtual unsigned SetEventTriggeredFrameName(const char* name) = 0;
    virtual bool IsUsedAsEventTriggeredFrame() const = 0;
    /// The frame of another node that names this one as its event-triggered frame, or null.
    virtual const I_lin_db_ncf_frame* FindEventTriggeringFrame() const = 0;
};

#pragma GCC visibility pop
