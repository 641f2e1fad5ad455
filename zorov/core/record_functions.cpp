/*
 * Creates, finds, inserts, unlinks and frees the records of a database, which are kept in singly
 * linked lists chained by their next pointers. The public functions are mostly thin wrappers:
 * templates walk, insert and unlink for any record type, and one release function per larger type
 * frees what such a record owns. References between records, such as a receiver's node or a
 * value's definition, are plain pointers that are not owned and not followed when freeing, with
 * one exception: freeing an attribute value reads its definition, so definitions must outlive
 * their values.
 */
#include "zorov/core/record_functions.h"

#include "zorov/core/check.h"
#include "zorov/core/errors.h"
#include "zorov/core/heap.h"
#include "zorov/core/internal/record_alloc.h"

#include <cstring>
#include <string_view>

namespace {

constexpr const char* kSource = "dbmsfunc";

template <typename T> T* createRecord()
{
    // No constructor runs here, so record types must do without members that need one. Fields that
    // a create function does not set hold whatever sig_db_malloc delivered.
    T* record = static_cast<T*>(sig_db_malloc(sizeof(T)));
    if (!record)
        zorov_core::recordOutOfMemory();
    return record;
}

bool sameName(const char* stored, const char* name)
{
    return stored && name && std::strcmp(stored, name) == 0;
}

bool sameFixedName(const char* stored, const char* name)
{
    // Compares at most kSigDbNameMax characters, so a stored name that fills its field without a
    // terminating zero is not read beyond that, and a longer search name matches on its first
    // characters alone.
    return name && std::strncmp(stored, name, kSigDbNameMax) == 0;
}

template <typename T> T* nth(T* list, int n, const char* text)
{
    // Counting starts at 1: n = 1 gives the head. A number past the end of the list gives null
    // without a failed check, while zero or a negative number fails the check.
    if (!SIG_DB_CHECK(n > 0, text, kSource))
        return nullptr;
    for (T* item = list; item; item = item->next) {
        if (--n == 0)
            return item;
    }
    return nullptr;
}

template <typename T> void insertAt(T** head, T* record, int position, const char* text)
{
    if (!head || !record)
        return;
    // The position is the number of records that will stand before the new one. In the list A, B,
    // position 0 puts it in front, 1 between A and B, and 2 at the end.
    if (position <= 0) {
        record->next = *head;
        *head = record;
        return;
    }
    T* after = *head;
    for (int i = 1; after && i < position; ++i)
        after = after->next;
    // Position 3 in the list A, B, or 1 in an empty list, finds nothing to insert behind. The list
    // then stays unchanged and the record still belongs to the caller, who is not told through a
    // return value.
    if (!SIG_DB_CHECK(after != nullptr, text, kSource))
        return;
    record->next = after->next;
    after->next = record;
}

template <typename T> bool unlink(T** head, T* record)
{
    // Walks the links rather than the records, so removing the head needs no special case. Records
    // are compared by address, and head itself must not be null.
    for (T** link = head; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            // Cuts the record off from its old list, so code that later follows its next pointer
            // does not wander into records it no longer belongs to.
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

const attr* findValue(const attr* values, const char* name)
{
    for (const attr* value = values; value; value = value->next) {
        if (value->def && sameFixedName(value->def->name, name))
            return value;
    }
    return nullptr;
}

sig_db_attr_value_t valueOf(const attr* value)
{
    // A missing value comes back as all zero bytes and cannot be told from a stored 0; callers who
    // need the difference ask the matching sig_db_is_..._attribute_defined function. A text in the
    // result is still owned by the attribute value, so it must not be freed and ends with it.
    sig_db_attr_value_t result;
    result.number = 0;
    if (value)
        result = value->value;
    else
        std::memset(&result, 0, sizeof result);
    return result;
}

const char* enumSymbol(const val* list, std::int32_t value)
{
    for (const val* v = list; v; v = v->next) {
        if (v->value == value)
            return v->text;
    }
    return nullptr;
}

std::int32_t enumValue(const val* list, const char* text)
{
    // The first entry with this text wins. An unknown text gives 0, which is also what a text that
    // really stands for 0 gives.
    for (const val* v = list; v; v = v->next) {
        if (sameName(v->text, text))
            return v->value;
    }
    return 0;
}

void releaseNode(symblk* node)
{
    sig_db_mfree(node->comment);
    sig_db_mfree(node->name);
    sig_db_free_attr_list(node->attrs);
    sig_db_mfree(node);
}

void releaseSignal(sigblk* signal)
{
    // Frees what the signal owns but does not touch its multiplexor. When a whole list is
    // released, that other signal may already be gone.
    sig_db_free_rx_list(signal->receivers);
    sig_db_free_muxor_val_range_list(signal->mux_ranges);
    sig_db_mfree(signal->comment);
    sig_db_mfree(signal->name);
    sig_db_free_attr_list(signal->attrs);
    sig_db_free_val_list(signal->value_list);
    sig_db_mfree(signal);
}

void releaseMessage(msgblk* message)
{
    // Reads next before the group is freed. The entries of a group merely refer to signals; the
    // signals themselves belong to message->signals and are freed once, below.
    for (siggroupblk* group = message->groups; group;) {
        siggroupblk* next = group->next;
        can_deallocate_siggroup(group);
        group = next;
    }
    can_delete_siglist(message->signals);
    sig_db_free_rx_list(message->transmitters);
    sig_db_free_attr_list(message->attrs);
    sig_db_mfree(message->comment);
    sig_db_mfree(message->name);
    sig_db_mfree(message);
}

void releaseEnvVar(env_var_blk* envVar)
{
    sig_db_mfree(envVar->comment);
    sig_db_mfree(envVar->name);
    sig_db_free_attr_list(envVar->attrs);
    sig_db_free_rx_list(envVar->access_nodes);
    sig_db_free_val_list(envVar->value_list);
    sig_db_mfree(envVar);
}

void releaseAttrDef(attr_def* def)
{
    // The value type decides which pointers are real. The default value shares its storage between
    // a number and a text, so freeing the text of a numeric definition would treat the bytes of a
    // number as an address.
    if (def->dtyp == kDtypEnum)
        sig_db_mfree(def->enum_values);
    if (def->dtyp == kDtypString || def->dtyp == kDtypEnum)
        sig_db_mfree(def->default_value.text);
    sig_db_mfree(def);
}

void releaseSigType(sigtype* type)
{
    sig_db_mfree(type->comment);
    sig_db_free_attr_list(type->attrs);
    sig_db_mfree(type);
}

void releaseValTable(valtable* table)
{
    sig_db_free_val_list(table->values);
    sig_db_mfree(table);
}

template <typename T, typename F> void releaseAll(T* first, F release)
{
    while (first) {
        // The successor is fetched first because release frees the record that holds the next
        // pointer.
        T* next = first->next;
        release(first);
        first = next;
    }
}

// The text of value index of an ENUM definition, copied into buffer.
bool enumTextOf(const attr_def* def, double index, std::string_view& out)
{
    // The result is a view into def->enum_values and is valid only as long as the definition and
    // its text are.
    if (!def || def->dtyp != kDtypEnum || !def->enum_values || index < 0)
        return false;
    // The texts are separated by line feeds and counted from 0. For "A\nB\nC" and index 1, the
    // first pass drops "A" and its line feed, and the second finds wanted at 0 and returns "B".
    // Index 3 runs out of separators and fails. A fractional index is cut down to its whole part.
    std::string_view text(def->enum_values);
    auto wanted = static_cast<std::size_t>(index);
    while (true) {
        const std::size_t lf = text.find('\n');
        if (wanted == 0) {
            // An empty text between two separators is a valid entry, but an empty rest at the very
            // end is not: "A\n" has an entry 0 and no entry 1.
            if (lf == std::string_view::npos && text.empty())
                return false;
            out = text.substr(0, lf);
            return true;
        }
        if (lf == std::string_view::npos)
            return false;
        text.remove_prefix(lf + 1);
        --wanted;
    }
}

bool textOfValue(const attr_def* def, const sig_db_attr_value_t& value, std::string_view& out)
{
    if (!def)
        return false;
    if (def->dtyp == kDtypString) {
        out = value.text ? value.text : "";
        return true;
    }
    // An ENUM value is held as the index of its text, in number. For numeric types enumTextOf
    // refuses, so the caller gets false rather than a text.
    return enumTextOf(def, value.number, out);
}

// Identifier parts of a J1939 request or stored identifier.
struct J1939Parts
{
    std::uint32_t pf, key, dest, source, priority;
};

J1939Parts splitPlain(std::uint32_t id)
{
    J1939Parts p {};
    p.pf = (id >> 16) & 0xFF;
    // Below 240 the second byte is a destination address and stays out of the key; from 240 on it
    // is part of the group number and the message goes to all, written as 255. 0x18EA00F9 gives pf
    // 0xEA, key 0x00EA0000, dest 0x00, source 0xF9 and priority 6. 0x18FEF100 gives key
    // 0x00FEF100, dest 255 and source 0x00.
    if (p.pf < 240) {
        p.key = id & 0x03FF0000u;
        p.dest = (id >> 8) & 0xFF;
    } else {
        p.key = id & 0x03FFFF00u;
        p.dest = 255;
    }
    p.source = id & 0xFF;
    p.priority = (id >> 26) & 0x7;
    return p;
}

// Stored identifiers of the J1939 database form hold the PGN in their low bits.
J1939Parts splitDatabaseForm(std::uint32_t id)
{
    J1939Parts p {};
    // Here the key is not shifted up by 8 bits as in splitPlain. 0x82E0EF25 gives pf 0xEF, key
    // 0xEF00, dest 0x25 and source 0x17. The priority stays 0, as this form is compared without
    // it.
    p.pf = (id >> 8) & 0xFF;
    p.key = id & 0x3FFFF;
    if (p.pf < 240) {
        p.key &= ~0xFFu;
        p.dest = id & 0xFF;
    } else {
        p.dest = 255;
    }
    p.source = (id >> 21) & 0xFF;
    return p;
}

bool isJ1939Group(const msgblk* message, attr_def* defs)
{
    constexpr std::string_view kPrefix = "J1939PG";
    std::string_view text;
    // A value on the message itself settles the question, even when it is no text or the wrong
    // one; the default of the definition counts only when the message has no value.
    if (const attr* own = findValue(message->attrs, "VFrameFormat"))
        return textOfValue(own->def, own->value, text) && text.substr(0, kPrefix.size()) == kPrefix;
    const attr_def* def = sig_db_get_attr_def_name(defs, "VFrameFormat");
    if (!def)
        return false;
    // Unlike a value, the default of an ENUM definition is held as text and not as an index, so
    // both types are read the same way here.
    if (def->dtyp == kDtypString || def->dtyp == kDtypEnum) {
        text = def->default_value.text ? def->default_value.text : "";
        return text.substr(0, kPrefix.size()) == kPrefix;
    }
    return false;
}

// Keeps the candidate whose priority fits the request best.
void contend(msgblk*& candidate, std::uint32_t& candidatePriority, msgblk* contender, std::uint32_t priority,
    std::uint32_t wanted)
{
    // A contender with the wanted priority takes the place at once. Otherwise the lower number
    // wins, unless the holder already has the wanted priority. With 6 wanted and contenders 7, 3,
    // 6 and 2 in this order, the place goes to 7, then 3, then 6, and 2 is turned away.
    if (!candidate || priority == wanted || (candidatePriority != wanted && priority < candidatePriority)) {
        candidate = contender;
        candidatePriority = priority;
    }
}

} // namespace

namespace zorov_core {

void recordOutOfMemory()
{
    sig_db_set_error_detail(kSigDbErrNoMemory, 0, "", 0);
}

attr* createAttr(attr_def* def)
{
    attr* value = createRecord<attr>();
    // The value only points at def, but sig_db_free_attr_list reads its type later, so the
    // definition has to live at least as long as the value.
    if (value)
        value->def = def;
    return value;
}

c* createCategoryRef(cat* category)
{
    c* ref = createRecord<c>();
    if (ref)
        ref->act = category;
    return ref;
}

} // namespace zorov_core

symblk* sig_db_create_symbol()
{
    return createRecord<symblk>();
}

msgblk* sig_db_create_msgblk()
{
    msgblk* message = createRecord<msgblk>();
    if (message) {
        message->dlc = 1;
        message->signal_count = 1;
    }
    return message;
}

sigblk* sig_db_create_sigblk()
{
    sigblk* signal = createRecord<sigblk>();
    if (signal) {
        // The length and factor start at 1 instead of 0; with a factor of 0, scaling would turn
        // each raw value into the bare offset.
        signal->length = 1;
        signal->factor = 1.0;
    }
    return signal;
}

env_var_blk* sig_db_create_evblk()
{
    return createRecord<env_var_blk>();
}

btlblk* sig_db_create_btlblk()
{
    return createRecord<btlblk>();
}

attr_def* sig_db_create_attr_def()
{
    return createRecord<attr_def>();
}

cat* sig_db_create_category()
{
    return createRecord<cat>();
}

sigtype* sig_db_create_sigtype()
{
    return createRecord<sigtype>();
}

valtable* sig_db_create_valtable()
{
    return createRecord<valtable>();
}

val* sig_db_create_value()
{
    return createRecord<val>();
}

muxor_val_range* sig_db_create_muxor_value_range()
{
    return createRecord<muxor_val_range>();
}

siggroupblk* sig_db_create_siggroup(msgblk* message)
{
    siggroupblk* group = createRecord<siggroupblk>();
    if (group) {
        group->repetitions = 1;
        // Sets the pointer back to the message but does not enter the group into message->groups;
        // that is left to the caller.
        group->message = message;
    }
    return group;
}

siglistblk* sig_db_create_siglist(sigblk* signal)
{
    siglistblk* entry = createRecord<siglistblk>();
    if (entry)
        entry->signal = signal;
    return entry;
}

rxblk* sig_db_create_rx(symblk* node)
{
    rxblk* entry = createRecord<rxblk>();
    if (entry)
        entry->symbol = node;
    return entry;
}

rxblk* sig_db_create_tx(symblk* node)
{
    // Transmitters and receivers share one record type, so sig_db_free_rx_list frees both kinds of
    // list.
    return sig_db_create_rx(node);
}

symblk* sig_db_get_symbol_name(symblk* nodes, const char* name)
{
    for (symblk* node = nodes; node; node = node->next) {
        if (sameName(node->name, name))
            return node;
    }
    return nullptr;
}

symblk* sig_db_get_symbol_n(symblk* nodes, int n)
{
    return nth(nodes, n, "n > 0");
}

msgblk* sig_db_get_message(msgblk* messages, std::uint32_t id)
{
    for (msgblk* message = messages; message; message = message->next) {
        // Compares all 32 bits, including the top one that marks an extended identifier:
        // 0x80000001 and 1 are different messages.
        if (message->id == id)
            return message;
    }
    return nullptr;
}

msgblk* sig_db_get_message_name(msgblk* messages, const char* name)
{
    for (msgblk* message = messages; message; message = message->next) {
        if (sameName(message->name, name))
            return message;
    }
    return nullptr;
}

msgblk* sig_db_get_message_n(msgblk* messages, int n)
{
    return nth(messages, n, "n > 0");
}

msgblk* sig_db_get_j1939_message(msgblk* messages, attr_def* defs, std::uint32_t id, std::uint32_t flags)
{
    // Address 254 in a stored identifier acts as a placeholder for any address. candB fits by
    // source with a placeholder destination, and candA by destination with a placeholder source.
    // For a request 0x18EF2517 in the plain form, 0x18EFFE17 becomes candB, 0x18EF25FE candA and
    // 0x18EFFEFE candC.
    const J1939Parts want = splitPlain(id);
    msgblk* exact = nullptr;
    msgblk* candA = nullptr;
    msgblk* candB = nullptr;
    msgblk* candC = nullptr;
    std::uint32_t exactPriority = 0, priorityA = 0, priorityB = 0, priorityC = 0;

    if (flags & 1) {
        // Only the formats 0xEF and 0xFF go on to the comparison of source and destination. A
        // request of another format is finished in this block, with the first match or null.
        if (want.pf != 0xEF && want.pf != 0xFF) {
            for (msgblk* message = messages; message; message = message->next) {
                if (((id & 0x80000000u) == 0 && message->id == id) || message->id == (want.key | 0x80000000u))
                    return message;
            }
            return nullptr;
        }
        for (msgblk* message = messages; message; message = message->next) {
            if ((message->id & 0x80000000u) == 0)
                continue;
            const J1939Parts stored = splitDatabaseForm(message->id);
            // Brings the request's key down to the scale of splitDatabaseForm: 0x00EF0000 becomes
            // 0xEF00.
            if (stored.key != (want.key >> 8))
                continue;
            if (stored.source == want.source && stored.dest == want.dest)
                return message;
            // Priorities play no part in this form, so a later candidate simply replaces an
            // earlier one of the same kind.
            if (stored.dest == 254 && stored.source == want.source)
                candB = message;
            if (stored.source == 254 && stored.dest == want.dest)
                candA = message;
            if (want.dest == 254 && stored.source == 254)
                candC = message;
        }
    } else {
        for (msgblk* message = messages; message; message = message->next) {
            if (message->id == id)
                return message;
            const J1939Parts stored = splitPlain(message->id);
            if (stored.key != want.key)
                continue;
            if (stored.source == want.source && stored.dest == want.dest) {
                // An entry with the same key, source, destination and priority normally has the
                // same identifier and has been returned above. What remains differs in priority,
                // and the lowest number, the most urgent, is kept.
                if (!exact || stored.priority < exactPriority) {
                    exact = message;
                    exactPriority = stored.priority;
                }
            }
            // From 240 on both destinations are 255, so the source is the one address left that
            // can be a placeholder.
            if (stored.pf >= 240) {
                if (stored.source == 254)
                    contend(candA, priorityA, message, stored.priority, want.priority);
            } else if (stored.dest == 254 && stored.source == want.source) {
                contend(candB, priorityB, message, stored.priority, want.priority);
            } else if (stored.source == 254 && stored.dest == want.dest) {
                contend(candA, priorityA, message, stored.priority, want.priority);
            } else if (stored.source == 254 && stored.dest == 254) {
                contend(candC, priorityC, message, stored.priority, want.priority);
            }
        }
    }
    // The order goes from the closest fit to the loosest: both addresses, then the source alone,
    // then the destination alone, then neither. The choice is made after the whole list was seen,
    // so the position of a message does not let a looser fit win.
    msgblk* selected = exact ? exact : candB ? candB : candA ? candA : candC;
    // Only the selected message is examined. When it is no J1939 group the answer is null, and the
    // next best candidate is not tried.
    if (selected && (flags & 2) && !isJ1939Group(selected, defs))
        return nullptr;
    return selected;
}

sigblk* sig_db_get_signal(msgblk* messages, std::uint32_t id, const char* name)
{
    // An unknown identifier passes on as a null message, which the callee answers with null.
    return sig_db_get_signal_of_msg_name(sig_db_get_message(messages, id), name);
}

sigblk* sig_db_get_signal_n(msgblk* messages, std::uint32_t id, int n)
{
    msgblk* message = sig_db_get_message(messages, id);
    // Caught here because sig_db_get_signal_of_msg_n treats a null message as a failed check,
    // whereas an unknown identifier is an ordinary outcome.
    if (!message)
        return nullptr;
    return sig_db_get_signal_of_msg_n(message, n);
}

sigblk* sig_db_get_signal_of_msg_n(msgblk* message, int n)
{
    if (!SIG_DB_CHECK(message != nullptr, "msg != NULL", kSource))
        return nullptr;
    return nth(message->signals, n, "n > 0");
}

sigblk* sig_db_get_signal_of_msg_name(msgblk* message, const char* name)
{
    if (!message)
        return nullptr;
    for (sigblk* signal = message->signals; signal; signal = signal->next) {
        if (sameName(signal->name, name))
            return signal;
    }
    return nullptr;
}

btlblk* sig_db_get_btlblk(btlblk* timings, std::uint16_t baudrate)
{
    for (btlblk* timing = timings; timing; timing = timing->next) {
        if (timing->baudrate == baudrate)
            return timing;
    }
    return nullptr;
}

env_var_blk* sig_db_get_evblk_name(env_var_blk* envVars, const char* name)
{
    for (env_var_blk* envVar = envVars; envVar; envVar = envVar->next) {
        if (sameName(envVar->name, name))
            return envVar;
    }
    return nullptr;
}

env_var_blk* sig_db_get_evblk_n(env_var_blk* envVars, int n)
{
    return nth(envVars, n, "n > 0");
}

attr_def* sig_db_get_attr_def_name(attr_def* defs, const char* name)
{
    for (attr_def* def = defs; def; def = def->next) {
        if (sameFixedName(def->name, name))
            return def;
    }
    return nullptr;
}

cat* sig_db_get_category(cat* categories, int id)
{
    for (cat* category = categories; category; category = category->next) {
        if (category->id == id)
            return category;
    }
    return nullptr;
}

sigtype* sig_db_get_sigtype_name(sigtype* types, const char* name)
{
    for (sigtype* type = types; type; type = type->next) {
        if (sameFixedName(type->name, name))
            return type;
    }
    return nullptr;
}

valtable* sig_db_get_valtable_name(valtable* tables, const char* name)
{
    for (valtable* table = tables; table; table = table->next) {
        if (sameFixedName(table->name, name))
            return table;
    }
    return nullptr;
}

int sig_db_get_attrtype(attr_def* defs, const char* name)
{
    const attr_def* def = sig_db_get_attr_def_name(defs, name);
    return def ? static_cast<int>(def->dtyp) : -1;
}

bool sig_db_is_attribute_defined_for_type(attr_def* defs, sig_db_obj_t obj, const char* name)
{
    const attr_def* def = sig_db_get_attr_def_name(defs, name);
    return def && def->obj == obj;
}

bool sig_db_is_attribute_defined(attr* values, const char* name)
{
    // Asks for a value in this list, not for a definition. An attribute that is defined but merely
    // has its default gives false.
    return findValue(values, name) != nullptr;
}

bool sig_db_is_db_attribute_defined(attr* values, const char* name)
{
    return findValue(values, name) != nullptr;
}

bool sig_db_is_sym_attribute_defined(const symblk* node, const char* name)
{
    return node && findValue(node->attrs, name);
}

bool sig_db_is_msg_attribute_defined(const msgblk* message, const char* name)
{
    return message && findValue(message->attrs, name);
}

bool sig_db_is_sig_attribute_defined(const sigblk* signal, const char* name)
{
    return signal && findValue(signal->attrs, name);
}

bool sig_db_is_ev_attribute_defined(const env_var_blk* envVar, const char* name)
{
    return envVar && findValue(envVar->attrs, name);
}

sig_db_attr_value_t sig_db_get_attrval(attr* values, const char* name)
{
    return valueOf(findValue(values, name));
}

sig_db_attr_value_t sig_db_get_db_attrval(attr* values, const char* name)
{
    return valueOf(findValue(values, name));
}

sig_db_attr_value_t sig_db_get_sym_attrval(const symblk* node, const char* name)
{
    return valueOf(node ? findValue(node->attrs, name) : nullptr);
}

sig_db_attr_value_t sig_db_get_msg_attrval(const msgblk* message, const char* name)
{
    return valueOf(message ? findValue(message->attrs, name) : nullptr);
}

sig_db_attr_value_t sig_db_get_sig_attrval(const sigblk* signal, const char* name)
{
    return valueOf(signal ? findValue(signal->attrs, name) : nullptr);
}

sig_db_attr_value_t sig_db_get_ev_attrval(const env_var_blk* envVar, const char* name)
{
    return valueOf(envVar ? findValue(envVar->attrs, name) : nullptr);
}

sig_db_attr_value_t sig_db_get_attrdefault(attr_def* defs, const char* name)
{
    sig_db_attr_value_t result;
    std::memset(&result, 0, sizeof result);
    // For an ENUM attribute the default is a text, while the values from the
    // sig_db_get_..._attrval functions hold an index, so the two results must be read through
    // different members. The text still belongs to the definition.
    if (const attr_def* def = sig_db_get_attr_def_name(defs, name))
        result = def->default_value;
    return result;
}

double sig_db_get_sig_offset(const sigblk* signal)
{
    return signal->offset;
}

double sig_db_get_sig_factor(const sigblk* signal)
{
    return signal->factor;
}

const char* sig_db_get_sig_enumsymbol(const sigblk* signal, std::int32_t value)
{
    // The returned text belongs to the signal's value list; null stands for a value without a text
    // as well as for a null signal.
    return signal ? enumSymbol(signal->value_list, value) : nullptr;
}

std::int32_t sig_db_get_sig_enumvalue(const sigblk* signal, const char* text)
{
    return signal ? enumValue(signal->value_list, text) : 0;
}

const char* sig_db_get_ev_enumsymbol(const env_var_blk* envVar, std::int32_t value)
{
    return envVar ? enumSymbol(envVar->value_list, value) : nullptr;
}

std::int32_t sig_db_get_ev_enumvalue(const env_var_blk* envVar, const char* text)
{
    return envVar ? enumValue(envVar->value_list, text) : 0;
}

std::size_t sig_db_get_file_comment(const char* comment, char* buffer, std::size_t size)
{
    // Must come first: with a size of 0, size - 1 below would wrap around to a huge number and let
    // the copy overrun the buffer.
    if (!buffer || size == 0)
        return 0;
    std::size_t n = comment ? std::strlen(comment) : 0;
    // One byte is kept for the terminating zero. "abcdef" with a size of 4 is stored as "abc" and
    // gives 3, so a result of size - 1 can mean that the comment was cut.
    if (n > size - 1)
        n = size - 1;
    if (n)
        std::memcpy(buffer, comment, n);
    buffer[n] = '\0';
    return n;
}

void sig_db_free_mode_cache() { }

void can_insert_symbol(symblk** head, symblk* node, int position)
{
    insertAt(head, node, position, "s != NULL");
}

void can_insert_msg(msgblk** head, msgblk* message, int position)
{
    insertAt(head, message, position, "m != NULL");
}

void can_insert_evblk(env_var_blk** head, env_var_blk* envVar, int position)
{
    insertAt(head, envVar, position, "e != NULL");
}

void can_insert_sigtype(sigtype** head, sigtype* type, int position)
{
    insertAt(head, type, position, "s != NULL");
}

void can_insert_valtable(valtable** head, valtable* table, int position)
{
    insertAt(head, table, position, "vt != NULL");
}

void can_insert_sig(msgblk* message, sigblk* signal, int position)
{
    if (message)
        insertAt(&message->signals, signal, position, "s != NULL");
}

void can_delete_symbol(symblk** head, symblk* node)
{
    // The node is released whether or not it was found in the list, and a null head is accepted
    // for a node that is in none. Receivers, transmitters and access entries that point at the
    // node are not searched, so the caller has to remove them before.
    if (!node)
        return;
    if (head)
        unlink(head, node);
    releaseNode(node);
}

void can_delete_msg(msgblk** head, msgblk* message)
{
    if (!message)
        return;
    if (head)
        unlink(head, message);
    releaseMessage(message);
}

void can_delete_evblk(env_var_blk** head, env_var_blk* envVar)
{
    if (!envVar)
        return;
    if (head)
        unlink(head, envVar);
    releaseEnvVar(envVar);
}

void can_delete_btl(btlblk** head, btlblk* timing)
{
    if (!timing)
        return;
    if (head)
        unlink(head, timing);
    sig_db_mfree(timing);
}

void can_delete_category(cat** head, cat* category)
{
    if (!category)
        return;
    if (head)
        unlink(head, category);
    sig_db_mfree(category);
}

void can_delete_attr_def(attr_def** head, attr_def* def)
{
    if (!def)
        return;
    if (head)
        unlink(head, def);
    // Values that use this definition must be gone by now, because freeing them later would read
    // their type from it.
    releaseAttrDef(def);
}

void can_delete_sigtype(sigtype** head, sigtype* type)
{
    if (!type)
        return;
    if (head)
        unlink(head, type);
    releaseSigType(type);
}

void can_delete_valtable(valtable** head, valtable* table)
{
    if (!table)
        return;
    if (head)
        unlink(head, table);
    releaseValTable(table);
}

void can_delete_sig(msgblk* message, sigblk* signal)
{
    if (!message || !signal)
        return;
    // Unlike the can_delete functions that take a list head, this one insists on membership: a
    // signal of another message is neither freed nor counted. Group entries and other signals that
    // refer to it are not looked for and have to be cleared by the caller.
    if (!SIG_DB_CHECK(unlink(&message->signals, signal), "sig in msg->signals", kSource))
        return;
    --message->signal_count;
    can_deallocate_sig(signal);
}

void can_delete_siggroup(msgblk* message, siggroupblk* group)
{
    if (!message || !group)
        return;
    if (!SIG_DB_CHECK(unlink(&message->groups, group), "group in msg->groups", kSource))
        return;
    can_deallocate_siggroup(group);
}

void can_deallocate_sig(sigblk* signal)
{
    if (!signal)
        return;
    // Comes before the release because it needs the signal's message and multiplexor to see
    // whether another signal still uses that multiplexor. The multiplexor must therefore still
    // exist at this point.
    sig_db_remove_multiplexor(signal);
    releaseSignal(signal);
}

void can_deallocate_siggroup(siggroupblk* group)
{
    if (!group)
        return;
    sig_db_free_siglist_entries(group->signals);
    sig_db_free_siglist_entries(group->aux_list);
    sig_db_mfree(group->aux_text);
    sig_db_mfree(group);
}

void can_delete_siglist(sigblk* first)
{
    // Uses releaseSignal and not can_deallocate_sig: while a whole list goes, a multiplexor can be
    // freed before the signals that depend on it, and updating its flag would write to freed
    // memory.
    releaseAll(first, releaseSignal);
}

void sig_db_free_siglist_entries(siglistblk* first)
{
    releaseAll(first, [](siglistblk* entry) { sig_db_mfree(entry); });
}

void sig_db_free_attr_list(attr* first)
{
    releaseAll(first, [](attr* value) {
        // Only STRING values own a text. For the other types the same storage holds a number,
        // which must not reach sig_db_mfree.
        if (value->def && value->def->dtyp == kDtypString)
            sig_db_mfree(value->value.text);
        sig_db_mfree(value);
    });
}

void sig_db_free_val_list(val* first)
{
    releaseAll(first, [](val* value) {
        sig_db_mfree(value->text);
        sig_db_mfree(value);
    });
}

void sig_db_free_rx_list(rxblk* first)
{
    releaseAll(first, [](rxblk* entry) {
        // An entry owns the relation values attached to it, but not the node it points at.
        sig_db_free_attr_list(entry->attrs);
        sig_db_mfree(entry);
    });
}

void sig_db_free_muxor_val_range_list(muxor_val_range* first)
{
    releaseAll(first, [](muxor_val_range* range) { sig_db_mfree(range); });
}

void sig_db_free_c_list(c* first)
{
    releaseAll(first, [](c* ref) { sig_db_mfree(ref); });
}

muxor_val_range* sig_db_add_multiplexor_value_range(
    sigblk* signal, sigblk* multiplexor, std::uint32_t first, std::uint32_t last)
{
    if (!SIG_DB_CHECK(first <= last, "firstVal <= lastVal", kSource))
        return nullptr;
    if (!signal)
        return nullptr;
    // Ranges are values of one particular multiplexor, so a change of multiplexor throws away all
    // earlier ranges. Passing null for a signal that has a multiplexor detaches it and adds no
    // range.
    if (multiplexor != signal->multiplexor) {
        sig_db_remove_multiplexor(signal);
        if (!multiplexor)
            return nullptr;
        signal->multiplexor = multiplexor;
        multiplexor->flags |= kSigFlagMultiplexor;
    }
    muxor_val_range* range = sig_db_create_muxor_value_range();
    if (!range)
        return nullptr;
    range->first = first;
    range->last = last;
    // New ranges go to the front: adding 0 to 3 and then 8 to 8 leaves the list 8 to 8, 0 to 3.
    // The range belongs to the signal, and the returned pointer must not be freed separately.
    range->next = signal->mux_ranges;
    signal->mux_ranges = range;
    return range;
}

void sig_db_remove_multiplexor(sigblk* signal)
{
    if (!signal)
        return;
    // The old multiplexor is remembered before the link is cleared, since its flag may have to
    // change once the ranges are gone.
    sigblk* old = signal->multiplexor;
    signal->multiplexor = nullptr;
    sig_db_free_muxor_val_range_list(signal->mux_ranges);
    signal->mux_ranges = nullptr;
    if (!old)
        return;
    if (signal->message) {
        for (const sigblk* other = signal->message->signals; other; other = other->next) {
            // The flag is shared by all signals that depend on this multiplexor, so one other
            // dependent signal in the message is enough to keep it.
            if (other != signal && other->multiplexor == old)
                return;
        }
    }
    // The complement is computed as int, so the cast brings it back to the 16 bits of flags; the
    // other flag bits stay as they are.
    old->flags &= static_cast<std::uint16_t>(~kSigFlagMultiplexor);
}

void can_delete_multiplexor_value_range(sigblk* signal, muxor_val_range* range)
{
    if (!signal || !range)
        return;
    if (!SIG_DB_CHECK(unlink(&signal->mux_ranges, range), "range in sig->mux_ranges", kSource))
        return;
    sig_db_mfree(range);
    // A signal whose last range is removed stops being multiplexed. This also lets the old
    // multiplexor lose its flag when no other signal needs it.
    if (!signal->mux_ranges)
        sig_db_remove_multiplexor(signal);
}

void sig_db_free(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* timings, attr_def* defs,
    attr* dbValues, cat* categories, filter_t filter, char* comment, char* userData, sigtype* types,
    valtable* tables)
{
    // The list heads arrive by value, so the caller's own pointers are left dangling and must not
    // be used again. Empty lists may be passed as null, since releaseAll then does nothing.
    sig_db_free_mode_cache();
    sig_db_mfree(comment);
    sig_db_mfree(userData);
    // Values go before their definitions, whose value type says whether a value owns a text.
    sig_db_free_attr_list(dbValues);
    releaseAll(timings, [](btlblk* timing) { sig_db_mfree(timing); });
    releaseAll(envVars, releaseEnvVar);
    releaseAll(tables, releaseValTable);
    releaseAll(messages, releaseMessage);
    releaseAll(nodes, releaseNode);
    releaseAll(types, releaseSigType);
    // Stands after messages, environment variables, nodes and signal types because each of them
    // releases attribute values, in the case of messages also those of signals and of receiver
    // entries.
    releaseAll(defs, releaseAttrDef);
    releaseAll(categories, [](cat* category) { sig_db_mfree(category); });
    sig_db_free_rx_list(filter.nodes);
    sig_db_free_c_list(filter.categories);
}
