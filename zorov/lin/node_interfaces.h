// Exported interfaces of LIN nodes, their configurable frames and the node composition. A LIN node
// is a node record of the database's node list (symblk), so the CAN side sees it as a node.
#pragma once

#include "zorov/core/records.h"
#include "zorov/lin/item_interfaces.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A master or slave node with its LDF node definition and node attributes.
class I_lin_db_sym_t : public symblk, public I_lin_db_item
{
public:
    I_lin_db_sym_t();
    /// Copies the node record as it stands (texts and lists are then shared).
    I_lin_db_sym_t(const I_lin_db_sym_t& other);
    I_lin_db_sym_t& operator=(const I_lin_db_sym_t& other);
    ~I_lin_db_sym_t() override;

    /// Master time base and jitter in ms.
    virtual float GetTimeBase() const = 0;
    virtual unsigned SetTimeBase(float ms) = 0;
    virtual float GetJitter() const = 0;
    virtual unsigned SetJitter(float ms) = 0;
    virtual float GetProtocolNumber() const = 0;
    /// Also rewrites the protocol text; kWrongLinProtocolVersion unless 1.0 to 1.3 or 2.0.
    virtual unsigned SetProtocolNumber(float version) = 0;
    /// -1 when undefined.
    virtual int GetConfiguredNAD() const = 0;
    /// kNodeNADOutOfRange outside 1..126, kLDFNodeNADNotUnique when another node uses it.
    virtual unsigned SetConfiguredNAD(int nad) = 0;
    virtual float GetP2Min() const = 0;
    virtual unsigned SetP2Min(float ms) = 0;
    virtual int GetSupplierID() const = 0;
    virtual unsigned SetSupplierID(int id) = 0;
    virtual int GetFunctionID() const = 0;
    virtual unsigned SetFunctionID(int id) = 0;
    /// -1 when absent.
    virtual int GetVariant() const = 0;
    virtual unsigned SetVariant(int variant) = 0;
    virtual const char* GetName() const = 0;
    /// Null: kInvalidParameter; a name another node has: kObjectNotUnique.
    virtual unsigned SetName(const char* name) = 0;
    virtual I_lin_db_sig_t_ext* GetResponseErrorSignal() = 0;
    virtual const I_lin_db_sig_t_ext* GetResponseErrorSignal() const = 0;
    /// Null: 0 and nothing changes.
    virtual unsigned SetResponseErrorSignal(I_lin_db_sig_t_ext* signal) = 0;
    virtual float GetSTMin() const = 0;
    virtual unsigned SetSTMin(float ms) = 0;
    virtual unsigned SetMaster(bool master) = 0;
    virtual bool IsMaster() const = 0;
    virtual I_lin_db_sym_conf_frames* GetConfigurableFrames() = 0;
    virtual const I_lin_db_sym_conf_frames* GetConfigurableFrames() const = 0;
    /// Takes the entry; position 0 appends. The entries are renumbered from 0.
    virtual unsigned InsertConfigurableFrame(I_lin_db_sym_conf_frames* entry, int position) = 0;
    /// The node after this one in the database's node list.
    virtual I_lin_db_sym_t* GetNext() = 0;
    virtual const I_lin_db_sym_t* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_sym_t* node) = 0;
    /// A new entry for the frame (owned by the node); null for a null frame.
    virtual I_lin_db_sym_conf_frames* AddConfigurableFrame(I_lin_db_frame* frame, int position) = 0;
    /// Unlinks the entry; the caller owns it afterwards.
    virtual I_lin_db_sym_conf_frames* RemoveConfigurableFrame(I_lin_db_sym_conf_frames* entry) = 0;
    virtual unsigned GetConflicts() const = 0;
    virtual bool HasNodeAttributes() const = 0;
    virtual bool IsConfiguredNADUndefined() const = 0;
    virtual bool IsSupplierIDUndefined() const = 0;
    virtual bool IsFunctionIDUndefined() const = 0;
    virtual bool IsVariantUndefined() const = 0;
    /// 1 and the stored value, else 0 and 48 bits.
    virtual int GetMaxHeaderLength(double* bits) const = 0;
    virtual unsigned SetMaxHeaderLength(double bits) = 0;
    /// 1 and the stored value, else 0 and 40 percent.
    virtual int GetResponseTolerance(double* percent) const = 0;
    virtual unsigned SetResponseTolerance(double percent) = 0;
    virtual int GetProtocolVersion(const char** version) const = 0;
    /// Null: kInvalidParameter. The number follows unless the text is a J2602 version.
    virtual unsigned SetProtocolVersion(const char* version) = 0;
    /// 1 and the NAD when stored or found in an AssignNAD slot, else 0 and 127.
    virtual int GetInitialNAD(int* nad) const = 0;
    virtual unsigned SetInitialNAD(int nad) = 0;
    /// A node whose protocol is not "2.1": 2 and 1000 ms.
    virtual int GetNAsTimeout(double* ms) const = 0;
    virtual unsigned SetNAsTimeout(double ms) = 0;
    virtual int GetNCrTimeout(double* ms) const = 0;
    virtual unsigned SetNCrTimeout(double ms) = 0;
    virtual unsigned GetFaultStateSignalCount() const = 0;
    /// Null when index is not below the count.
    virtual I_lin_db_sig_t_ext* GetFaultStateSignal(unsigned index) const = 0;
    virtual unsigned AddFaultStateSignal(I_lin_db_sig_t_ext* signal) = 0;
    /// Removes the first occurrence; null does nothing.
    virtual void RemoveFaultStateSignal(I_lin_db_sig_t_ext* signal) = 0;
    virtual void ClearFaultStateSignals() = 0;
    virtual unsigned GetConflictsEx() const = 0;
    virtual bool HasConfigurableFrameIDs() const = 0;
};

/// One configurable frame of a slave node.
class I_lin_db_sym_conf_frames
{
public:
    I_lin_db_sym_conf_frames();
    I_lin_db_sym_conf_frames(const I_lin_db_sym_conf_frames& other);
    I_lin_db_sym_conf_frames& operator=(const I_lin_db_sym_conf_frames& other);
    virtual ~I_lin_db_sym_conf_frames();

    virtual I_lin_db_sym_conf_frames* GetNext() = 0;
    virtual const I_lin_db_sym_conf_frames* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_sym_conf_frames* entry) = 0;
    virtual int GetMessageID() const = 0;
    virtual unsigned SetMessageID(int id) = 0;
    virtual I_lin_db_frame* GetFrame() = 0;
    virtual const I_lin_db_frame* GetFrame() const = 0;
    virtual unsigned SetFrame(I_lin_db_frame* frame) = 0;
    virtual unsigned GetConflicts() const = 0;
    /// 0-based position in the node's list.
    virtual int GetIndex() const = 0;
};

/// A named configuration of composite nodes.
class I_lin_db_configuration_t
{
public:
    I_lin_db_configuration_t();
    I_lin_db_configuration_t(const I_lin_db_configuration_t& other);
    I_lin_db_configuration_t& operator=(const I_lin_db_configuration_t& other);
    virtual ~I_lin_db_configuration_t();

    virtual const char* GetName() const = 0;
    virtual unsigned SetName(const char* name) = 0;
    virtual I_lin_db_composite_node_t* GetCompositeNodes() = 0;
    virtual const I_lin_db_composite_node_t* GetCompositeNodes() const = 0;
    virtual unsigned InsertCompositeNode(I_lin_db_composite_node_t* entry, int position) = 0;
    virtual I_lin_db_configuration_t* GetNext() = 0;
    virtual const I_lin_db_configuration_t* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_configuration_t* configuration) = 0;
    /// Appends a new entry for the node (the position is not used); null for a null node.
    virtual I_lin_db_composite_node_t* AddCompositeNode(I_lin_db_sym_t* node, int position) = 0;
    virtual I_lin_db_composite_node_t* RemoveCompositeNode(I_lin_db_composite_node_t* entry) = 0;
};

/// A composite node of a configuration (a node of the database) and its logical nodes.
class I_lin_db_composite_node_t
{
public:
    I_lin_db_composite_node_t();
    I_lin_db_composite_node_t(const I_lin_db_composite_node_t& other);
    I_lin_db_composite_node_t& operator=(const I_lin_db_composite_node_t& other);
    virtual ~I_lin_db_composite_node_t();

    virtual I_lin_db_sym_t* GetNode() = 0;
    virtual const I_lin_db_sym_t* GetNode() const = 0;
    virtual unsigned SetNode(I_lin_db_sym_t* node) = 0;
    virtual I_lin_db_functional_node* GetFunctionalNodes() = 0;
    virtual const I_lin_db_functional_node* GetFunctionalNodes() const = 0;
    virtual unsigned InsertFunctionalNode(I_lin_db_functional_node* entry, int position) = 0;
    virtual I_lin_db_composite_node_t* GetNext() = 0;
    virtual const I_lin_db_composite_node_t* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_composite_node_t* entry) = 0;
    /// Appends an entry that takes ownership of the node object; null for a null node.
    virtual I_lin_db_functional_node* AddFunctionalNode(I_lin_db_sym_t* node, int position) = 0;
    virtual I_lin_db_functional_node* RemoveFunctionalNode(I_lin_db_functional_node* entry) = 0;
};

/// A logical node of a composite node; owns its node object, which is in no node list.
class I_lin_db_functional_node
{
public:
    I_lin_db_functional_node();
    I_lin_db_functional_node(const I_lin_db_functional_node& other);
    I_lin_db_functional_node& operator=(const I_lin_db_functional_node& other);
    virtual ~I_lin_db_functional_node();

    virtual I_lin_db_sym_t* GetNode() = 0;
    virtual const I_lin_db_sym_t* GetNode() const = 0;
    virtual unsigned SetNode(I_lin_db_sym_t* node) = 0;
    virtual I_lin_db_functional_node* GetNext() = 0;
    virtual const I_lin_db_functional_node* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_functional_node* entry) = 0;
};

#pragma GCC visibility pop
