// Special members of the exported LIN interfaces, and the frame defaults for kinds without
// identifier, size or dynamic identifier. Copies of an interface copy only the CAN record it is.
#include "zorov/lin/frame_interfaces.h"
#include "zorov/lin/ncf_interfaces.h"
#include "zorov/lin/node_interfaces.h"
#include "zorov/lin/signal_interfaces.h"

// Defines the constructors, copies and destructors of the LIN and NCF interfaces, together with
// the fallback answers of a frame. Where an interface is also a record, such as symblk or msgblk,
// its copy members are written by hand: the record base is copied, and an interface base named
// beside it is built fresh. The other interfaces default all their members. In the frame fallbacks
// the getters answer -1 or false, and the setters change nothing and return 1.
I_lin_db_item::I_lin_db_item() = default;
I_lin_db_item::I_lin_db_item(const I_lin_db_item&) = default;
I_lin_db_item& I_lin_db_item::operator=(const I_lin_db_item&) = default;
I_lin_db_item::~I_lin_db_item() = default;

// Defaulted here and not inside the class, these members count as user-provided, so the class is
// not trivially copyable and its objects must not be copied with memcpy.
I_lin_db_sym_conf_frames::I_lin_db_sym_conf_frames() = default;
I_lin_db_sym_conf_frames::I_lin_db_sym_conf_frames(const I_lin_db_sym_conf_frames&) = default;
I_lin_db_sym_conf_frames& I_lin_db_sym_conf_frames::operator=(const I_lin_db_sym_conf_frames&) = default;
I_lin_db_sym_conf_frames::~I_lin_db_sym_conf_frames() = default;

I_lin_db_configuration_t::I_lin_db_configuration_t() = default;
I_lin_db_configuration_t::I_lin_db_configuration_t(const I_lin_db_configuration_t&) = default;
I_lin_db_configuration_t& I_lin_db_configuration_t::operator=(const I_lin_db_configuration_t&) = default;
I_lin_db_configuration_t::~I_lin_db_configuration_t() = default;

I_lin_db_composite_node_t::I_lin_db_composite_node_t() = default;
I_lin_db_composite_node_t::I_lin_db_composite_node_t(const I_lin_db_composite_node_t&) = default;
I_lin_db_composite_node_t& I_lin_db_composite_node_t::operator=(const I_lin_db_composite_node_t&) = default;
I_lin_db_composite_node_t::~I_lin_db_composite_node_t() = default;

I_lin_db_functional_node::I_lin_db_functional_node() = default;
I_lin_db_functional_node::I_lin_db_functional_node(const I_lin_db_functional_node&) = default;
I_lin_db_functional_node& I_lin_db_functional_node::operator=(const I_lin_db_functional_node&) = default;
I_lin_db_functional_node::~I_lin_db_functional_node() = default;

I_lin_db_encoding_type_comdval::I_lin_db_encoding_type_comdval() = default;
I_lin_db_encoding_type_comdval::I_lin_db_encoding_type_comdval(const I_lin_db_encoding_type_comdval&)
    = default;
I_lin_db_encoding_type_comdval& I_lin_db_encoding_type_comdval::operator=(
    const I_lin_db_encoding_type_comdval&)
    = default;
I_lin_db_encoding_type_comdval::~I_lin_db_encoding_type_comdval() = default;

I_lin_db_associated_frame::I_lin_db_associated_frame() = default;
I_lin_db_associated_frame::I_lin_db_associated_frame(const I_lin_db_associated_frame&) = default;
I_lin_db_associated_frame& I_lin_db_associated_frame::operator=(const I_lin_db_associated_frame&) = default;
I_lin_db_associated_frame::~I_lin_db_associated_frame() = default;

I_lin_db_dynamic_frame_relations::I_lin_db_dynamic_frame_relations() = default;
I_lin_db_dynamic_frame_relations::I_lin_db_dynamic_frame_relations(const I_lin_db_dynamic_frame_relations&)
    = default;
I_lin_db_dynamic_frame_relations& I_lin_db_dynamic_frame_relations::operator=(
    const I_lin_db_dynamic_frame_relations&)
    = default;
I_lin_db_dynamic_frame_relations::~I_lin_db_dynamic_frame_relations() = default;

I_lin_db_global_t::I_lin_db_global_t() = default;
// V_lin_db_global_t deletes its own copy members, so copying the interface never becomes a way to
// copy the texts that class owns.
I_lin_db_global_t::I_lin_db_global_t(const I_lin_db_global_t& other) = default;
I_lin_db_global_t& I_lin_db_global_t::operator=(const I_lin_db_global_t& other) = default;
// Virtual, as V_lin_db_global_t overrides it: deleting through an interface pointer runs that
// destructor too and frees its texts.
I_lin_db_global_t::~I_lin_db_global_t() = default;

I_lin_db_frame::I_lin_db_frame() = default;
I_lin_db_frame::I_lin_db_frame(const I_lin_db_frame& other) = default;
I_lin_db_frame& I_lin_db_frame::operator=(const I_lin_db_frame& other) = default;
I_lin_db_frame::~I_lin_db_frame() = default;

I_lin_db_signal_encoding_type::I_lin_db_signal_encoding_type() = default;
I_lin_db_signal_encoding_type::I_lin_db_signal_encoding_type(const I_lin_db_signal_encoding_type& other)
    = default;
I_lin_db_signal_encoding_type& I_lin_db_signal_encoding_type::operator=(
    const I_lin_db_signal_encoding_type& other)
    = default;
I_lin_db_signal_encoding_type::~I_lin_db_signal_encoding_type() = default;

// The record is left to the implementation's constructor.
I_lin_db_sym_t::I_lin_db_sym_t() { }

// The record is copied by symblk's own copy constructor. Nothing here duplicates what a pointer in
// the record refers to, and nothing enters the new object in a list or index of a database.
I_lin_db_sym_t::I_lin_db_sym_t(const I_lin_db_sym_t& other)
    : symblk(other)
    , I_lin_db_item()
{
}

I_lin_db_sym_t& I_lin_db_sym_t::operator=(const I_lin_db_sym_t& other)
{
    // The cast picks the assignment of the record base. Plain "*this = other" would call this same
    // operator again without end.
    static_cast<symblk&>(*this) = other;
    return *this;
}

I_lin_db_sym_t::~I_lin_db_sym_t() = default;

// The record is left to the implementation's constructor.
I_lin_db_sig_t_ext::I_lin_db_sig_t_ext() { }

// A field added to sigblk is copied without a change here, but a data member added to the
// interface itself would be left out until it is named in this constructor.
I_lin_db_sig_t_ext::I_lin_db_sig_t_ext(const I_lin_db_sig_t_ext& other)
    : sigblk(other)
    , I_lin_db_item()
{
}

I_lin_db_sig_t_ext& I_lin_db_sig_t_ext::operator=(const I_lin_db_sig_t_ext& other)
{
    // There is no test for self-assignment; that case is left to the assignment of sigblk.
    static_cast<sigblk&>(*this) = other;
    return *this;
}

I_lin_db_sig_t_ext::~I_lin_db_sig_t_ext() = default;

// The record is left to the implementation's constructor.
I_lin_db_sig_subscriber::I_lin_db_sig_subscriber() { }

// Only rxblk is named, so a further base of the class would be default-constructed and not copied.
I_lin_db_sig_subscriber::I_lin_db_sig_subscriber(const I_lin_db_sig_subscriber& other)
    : rxblk(other)
{
}

I_lin_db_sig_subscriber& I_lin_db_sig_subscriber::operator=(const I_lin_db_sig_subscriber& other)
{
    static_cast<rxblk&>(*this) = other;
    return *this;
}

I_lin_db_sig_subscriber::~I_lin_db_sig_subscriber() = default;

// The record is left to the implementation's constructor.
I_lin_db_signal_group::I_lin_db_signal_group() { }

I_lin_db_signal_group::I_lin_db_signal_group(const I_lin_db_signal_group& other)
    : siggroupblk(other)
{
}

I_lin_db_signal_group& I_lin_db_signal_group::operator=(const I_lin_db_signal_group& other)
{
    // Replaces the record contents only; the target is neither taken out of a list nor entered in
    // one here.
    static_cast<siggroupblk&>(*this) = other;
    return *this;
}

I_lin_db_signal_group::~I_lin_db_signal_group() = default;

// The record is left to the implementation's constructor.
I_lin_db_signal_group_signals::I_lin_db_signal_group_signals() { }

I_lin_db_signal_group_signals::I_lin_db_signal_group_signals(const I_lin_db_signal_group_signals& other)
    : siglistblk(other)
{
}

I_lin_db_signal_group_signals& I_lin_db_signal_group_signals::operator=(
    const I_lin_db_signal_group_signals& other)
{
    // Member data outside siglistblk would keep its old value, so it needs its own assignment if
    // it is ever added.
    static_cast<siglistblk&>(*this) = other;
    return *this;
}

I_lin_db_signal_group_signals::~I_lin_db_signal_group_signals() = default;

// The record is left to the implementation's constructor.
I_lin_db_uncond_frame_t::I_lin_db_uncond_frame_t() { }

// Bases are built in the order the class declares them, whatever the order of this list, so the
// two should be kept alike.
I_lin_db_uncond_frame_t::I_lin_db_uncond_frame_t(const I_lin_db_uncond_frame_t& other)
    : I_lin_db_frame()
    , msgblk(other)
{
}

I_lin_db_uncond_frame_t& I_lin_db_uncond_frame_t::operator=(const I_lin_db_uncond_frame_t& other)
{
    // Assigns the msgblk part alone; the I_lin_db_frame part of the target is not touched.
    static_cast<msgblk&>(*this) = other;
    return *this;
}

I_lin_db_uncond_frame_t::~I_lin_db_uncond_frame_t() = default;

I_lin_db_sporadic_frames::I_lin_db_sporadic_frames() = default;
// Being defaulted, this copies every base and member, unlike the hand-written frame copies, which
// build their frame base fresh.
I_lin_db_sporadic_frames::I_lin_db_sporadic_frames(const I_lin_db_sporadic_frames&) = default;
I_lin_db_sporadic_frames& I_lin_db_sporadic_frames::operator=(const I_lin_db_sporadic_frames&) = default;
I_lin_db_sporadic_frames::~I_lin_db_sporadic_frames() = default;

// The record is left to the implementation's constructor.
I_lin_db_event_triggered_frames::I_lin_db_event_triggered_frames() { }

// Copies the same record type as the unconditional frame, so a change to how msgblk is copied
// affects both kinds, and the NCF frame as well.
I_lin_db_event_triggered_frames::I_lin_db_event_triggered_frames(const I_lin_db_event_triggered_frames& other)
    : I_lin_db_frame()
    , msgblk(other)
{
}

I_lin_db_event_triggered_frames& I_lin_db_event_triggered_frames::operator=(
    const I_lin_db_event_triggered_frames& other)
{
    static_cast<msgblk&>(*this) = other;
    return *this;
}

I_lin_db_event_triggered_frames::~I_lin_db_event_triggered_frames() = default;

// The record is left to the implementation's constructor.
I_lin_db_ncf_node::I_lin_db_ncf_node() { }

// Copies a symblk as I_lin_db_sym_t does, but names no I_lin_db_item base beside it.
I_lin_db_ncf_node::I_lin_db_ncf_node(const I_lin_db_ncf_node& other)
    : symblk(other)
{
}

I_lin_db_ncf_node& I_lin_db_ncf_node::operator=(const I_lin_db_ncf_node& other)
{
    static_cast<symblk&>(*this) = other;
    return *this;
}

I_lin_db_ncf_node::~I_lin_db_ncf_node() = default;

// The record is left to the implementation's constructor.
I_lin_db_ncf_frame::I_lin_db_ncf_frame() { }

I_lin_db_ncf_frame::I_lin_db_ncf_frame(const I_lin_db_ncf_frame& other)
    : I_lin_db_frame()
    , msgblk(other)
{
}

I_lin_db_ncf_frame& I_lin_db_ncf_frame::operator=(const I_lin_db_ncf_frame& other)
{
    // As with the other msgblk frames, the cast is what keeps this from calling itself.
    static_cast<msgblk&>(*this) = other;
    return *this;
}

I_lin_db_ncf_frame::~I_lin_db_ncf_frame() = default;

I_lin_db_ncf_bitrates::I_lin_db_ncf_bitrates() = default;
I_lin_db_ncf_bitrates::I_lin_db_ncf_bitrates(const I_lin_db_ncf_bitrates&) = default;
I_lin_db_ncf_bitrates& I_lin_db_ncf_bitrates::operator=(const I_lin_db_ncf_bitrates&) = default;
I_lin_db_ncf_bitrates::~I_lin_db_ncf_bitrates() = default;

I_lin_db_ncf_support_sid::I_lin_db_ncf_support_sid() = default;
I_lin_db_ncf_support_sid::I_lin_db_ncf_support_sid(const I_lin_db_ncf_support_sid&) = default;
I_lin_db_ncf_support_sid& I_lin_db_ncf_support_sid::operator=(const I_lin_db_ncf_support_sid&) = default;
I_lin_db_ncf_support_sid::~I_lin_db_ncf_support_sid() = default;

I_lin_db_ncf_status::I_lin_db_ncf_status() = default;
I_lin_db_ncf_status::I_lin_db_ncf_status(const I_lin_db_ncf_status&) = default;
I_lin_db_ncf_status& I_lin_db_ncf_status::operator=(const I_lin_db_ncf_status&) = default;
I_lin_db_ncf_status::~I_lin_db_ncf_status() = default;

I_lin_db_ncf_freetext::I_lin_db_ncf_freetext() = default;
I_lin_db_ncf_freetext::I_lin_db_ncf_freetext(const I_lin_db_ncf_freetext&) = default;
I_lin_db_ncf_freetext& I_lin_db_ncf_freetext::operator=(const I_lin_db_ncf_freetext&) = default;
I_lin_db_ncf_freetext::~I_lin_db_ncf_freetext() = default;

// A LIN identifier runs from 0 to 63, so -1 cannot be taken for a real one, while 0 could.
int I_lin_db_frame::GetFrameID() const
{
    return -1;
}

// The argument is ignored. As 0 means success in setters such as SetSignalByteOrder, the 1 tells
// the caller that nothing was stored.
unsigned I_lin_db_frame::SetFrameID(int)
{
    return 1;
}

// Test for -1 before using the size: converted to a 32-bit unsigned length it becomes 4294967295.
int I_lin_db_frame::GetFrameSize() const
{
    return -1;
}

// Refuses every size, even one a caller got from GetFrameSize, so writing back -1 also returns 1.
unsigned I_lin_db_frame::SetFrameSize(int)
{
    return 1;
}

// A plain false, so a caller cannot tell a frame kind without dynamic identifiers from a frame
// whose identifier is just not dynamic.
bool I_lin_db_frame::IsIDDynamic() const
{
    return false;
}

// Returns 1 for false as well, although IsIDDynamic already answers false; the result does not
// depend on the argument.
unsigned I_lin_db_frame::SetIDDynamic(bool)
{
    return 1;
}
