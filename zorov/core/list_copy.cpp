#include "zorov/core/list_copy.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/internal/record_alloc.h"
#include "zorov/core/predefined_attributes.h"
#include "zorov/core/record_functions.h"

#include <cstring>

namespace {

constexpr const char* kSource = "dbmscopy";

// Appends copies made by `make` to a new list; on failure releases what was made with `release`.
template <typename T, typename Make, typename Release>
T* copyList(const T* source, Make make, Release release)
{
    T* head = nullptr;
    T** tail = &head;
    for (const T* item = source; item; item = item->next) {
        T* copy = make(item);
        if (!copy) {
            release(head);
            return nullptr;
        }
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

bool dupText(char*& target, const char* source)
{
    if (!source) {
        target = nullptr;
        return true;
    }
    target = sig_db_strdup(source);
    if (!target)
        zorov_core::recordOutOfMemory();
    return target != nullptr;
}

void freeNodes(symblk* list)
{
    while (list) {
        symblk* next = list->next;
        can_delete_symbol(nullptr, list);
        list = next;
    }
}

void freeMessages(msgblk* list)
{
    while (list) {
        msgblk* next = list->next;
        can_delete_msg(nullptr, list);
        list = next;
    }
}

void freeEnvVars(env_var_blk* list)
{
    while (list) {
        env_var_blk* next = list->next;
        can_delete_evblk(nullptr, list);
        list = next;
    }
}

void freeDefs(attr_def* list)
{
    while (list) {
        attr_def* next = list->next;
        can_delete_attr_def(nullptr, list);
        list = next;
    }
}

void freeTypes(sigtype* list)
{
    while (list) {
        sigtype* next = list->next;
        can_delete_sigtype(nullptr, list);
        list = next;
    }
}

void freeTables(valtable* list)
{
    while (list) {
        valtable* next = list->next;
        can_delete_valtable(nullptr, list);
        list = next;
    }
}

template <typename T> void freePlain(T* list)
{
    while (list) {
        T* next = list->next;
        sig_db_mfree(list);
        list = next;
    }
}

template <typename T> int positionOf(const T* list, const T* item)
{
    int index = 0;
    for (const T* p = list; p; p = p->next, ++index) {
        if (p == item)
            return index;
    }
    return -1;
}

template <typename T> T* atPosition(T* list, int index)
{
    for (T* p = list; p; p = p->next) {
        if (index-- == 0)
            return p;
    }
    return nullptr;
}

bool copyCategoryRef(cat*& target, const cat* source, cat* categories)
{
    target = nullptr;
    if (!source)
        return true;
    target = sig_db_get_category(categories, source->id);
    return target != nullptr;
}

siggroupblk* copyGroups(const siggroupblk* source, msgblk* owner, const msgblk* sourceOwner)
{
    return copyList(
        source,
        [&](const siggroupblk* group) -> siggroupblk* {
            siggroupblk* copy = sig_db_create_siggroup(owner);
            if (!copy)
                return nullptr;
            std::memcpy(copy->name, group->name, kSigDbNameSize);
            copy->repetitions = group->repetitions;
            siglistblk** tail = &copy->signals;
            for (const siglistblk* member = group->signals; member; member = member->next) {
                sigblk* signal = nullptr;
                if (member->signal)
                    signal = atPosition(owner->signals, positionOf(sourceOwner->signals, member->signal));
                siglistblk* entry = sig_db_create_siglist(signal);
                if (!entry) {
                    can_deallocate_siggroup(copy);
                    return nullptr;
                }
                *tail = entry;
                tail = &entry->next;
            }
            return copy;
        },
        [](siggroupblk* list) {
            while (list) {
                siggroupblk* next = list->next;
                can_deallocate_siggroup(list);
                list = next;
            }
        });
}

} // namespace

attr_def* copy_attr_def_list(const attr_def* source, SigbasePredefinedAttributes* predefined)
{
    attr_def* head = copyList(
        source,
        [](const attr_def* def) -> attr_def* {
            attr_def* copy = sig_db_create_attr_def();
            if (!copy)
                return nullptr;
            copy->obj = def->obj;
            std::memcpy(copy->name, def->name, kSigDbNameSize);
            copy->name[kSigDbNameMax] = '\0';
            copy->dtyp = def->dtyp;
            bool ok = true;
            switch (def->dtyp) {
            case kDtypEnum:
                ok = dupText(copy->enum_values, def->enum_values)
                    && dupText(copy->default_value.text, def->default_value.text);
                break;
            case kDtypString:
                ok = dupText(copy->default_value.text, def->default_value.text);
                break;
            default:
                copy->min = def->min;
                copy->max = def->max;
                copy->default_value.number = def->default_value.number;
                break;
            }
            if (!ok) {
                can_delete_attr_def(nullptr, copy);
                return nullptr;
            }
            return copy;
        },
        freeDefs);
    if (predefined) {
        for (attr_def* def = head; def; def = def->next)
            predefined->Insert(*def);
    }
    return head;
}

attr* copy_attr_list(const attr* source, attr_def* defs)
{
    return copyList(
        source,
        [&](const attr* value) -> attr* {
            attr_def* def = value->def ? sig_db_get_attr_def_name(defs, value->def->name) : nullptr;
            if (!SIG_DB_CHECK(def != nullptr, "copy->def != NULL", kSource))
                return nullptr;
            attr* copy = zorov_core::createAttr(def);
            if (!copy)
                return nullptr;
            copy->value = value->value;
            if (def->dtyp == kDtypString && !dupText(copy->value.text, value->value.text)) {
                sig_db_mfree(copy);
                return nullptr;
            }
            return copy;
        },
        sig_db_free_attr_list);
}

cat* copy_cat_list(const cat* source)
{
    return copyList(
        source,
        [](const cat* category) -> cat* {
            cat* copy = sig_db_create_category();
            if (copy) {
                copy->value = category->value;
                copy->id = category->id;
                std::memcpy(copy->name, category->name, kSigDbNameSize);
            }
            return copy;
        },
        freePlain<cat>);
}

val* copy_val_list(const val* source)
{
    return copyList(
        source,
        [](const val* value) -> val* {
            val* copy = sig_db_create_value();
            if (!copy)
                return nullptr;
            copy->value = value->value;
            if (!dupText(copy->text, value->text)) {
                sig_db_mfree(copy);
                return nullptr;
            }
            return copy;
        },
        sig_db_free_val_list);
}

rxblk* copy_rx_list(const rxblk* source, symblk* nodes, attr_def* defs)
{
    return copyList(
        source,
        [&](const rxblk* entry) -> rxblk* {
            if (!SIG_DB_CHECK(entry->symbol != nullptr, "self->symbol != NULL", kSource))
                return nullptr;
            symblk* node = sig_db_get_symbol_name(nodes, entry->symbol->name);
            if (!SIG_DB_CHECK(node != nullptr, "copy->symbol != NULL", kSource))
                return nullptr;
            rxblk* copy = sig_db_create_rx(node);
            if (!copy)
                return nullptr;
            if (entry->attrs) {
                copy->attrs = copy_attr_list(entry->attrs, defs);
                if (!copy->attrs) {
                    sig_db_mfree(copy);
                    return nullptr;
                }
            }
            return copy;
        },
        sig_db_free_rx_list);
}

c* copy_c_list(const c* source, cat* categories)
{
    return copyList(
        source,
        [&](const c* ref) -> c* {
            if (!SIG_DB_CHECK(ref->act != nullptr, "self->act != NULL", kSource))
                return nullptr;
            cat* category = sig_db_get_category(categories, ref->act->id);
            if (!SIG_DB_CHECK(category != nullptr, "copy->act != NULL", kSource))
                return nullptr;
            return zorov_core::createCategoryRef(category);
        },
        sig_db_free_c_list);
}

symblk* copy_symbol_list(const symblk* source, cat* categories, attr_def* defs)
{
    return copyList(
        source,
        [&](const symblk* node) -> symblk* {
            symblk* copy = sig_db_create_symbol();
            if (!copy)
                return nullptr;
            bool ok = dupText(copy->name, node->name) && dupText(copy->comment, node->comment)
                && copyCategoryRef(copy->category, node->category, categories);
            if (ok && node->attrs) {
                copy->attrs = copy_attr_list(node->attrs, defs);
                ok = copy->attrs != nullptr;
            }
            if (!ok) {
                can_delete_symbol(nullptr, copy);
                return nullptr;
            }
            return copy;
        },
        freeNodes);
}

sigblk* copy_sig_list(const sigblk* source, msgblk* owner, symblk* nodes, attr_def* defs, sigtype* types)
{
    sigblk* head = copyList(
        source,
        [&](const sigblk* signal) -> sigblk* {
            sigblk* copy = sig_db_create_sigblk();
            if (!copy)
                return nullptr;
            copy->start_bit = signal->start_bit;
            copy->length = signal->length;
            copy->flags = signal->flags & (kSigFlagMotorola | kSigFlagSigned | kSigFlagMultiplexor);
            copy->offset = signal->offset;
            copy->factor = signal->factor;
            std::memcpy(copy->unit, signal->unit, kSigDbNameSize);
            copy->min = signal->min;
            copy->max = signal->max;
            copy->rx_count = signal->rx_count;
            copy->value_type = signal->value_type;
            copy->message = owner;
            bool ok = dupText(copy->name, signal->name) && dupText(copy->comment, signal->comment);
            if (ok && signal->receivers)
                ok = (copy->receivers = copy_rx_list(signal->receivers, nodes, defs)) != nullptr;
            if (ok && signal->attrs)
                ok = (copy->attrs = copy_attr_list(signal->attrs, defs)) != nullptr;
            if (ok && signal->value_list)
                ok = (copy->value_list = copy_val_list(signal->value_list)) != nullptr;
            if (ok && signal->mux_ranges)
                ok = (copy->mux_ranges = copy_muxor_val_range_list(signal->mux_ranges)) != nullptr;
            if (ok && signal->sig_type && !(signal->flags & kSigFlagRanged)) {
                copy->sig_type = sig_db_get_sigtype_name(types, signal->sig_type->name);
                ok = SIG_DB_CHECK(copy->sig_type != nullptr, "copy->sig_type", kSource);
            }
            if (!ok) {
                can_delete_siglist(copy);
                return nullptr;
            }
            return copy;
        },
        can_delete_siglist);
    // Multiplexors are the signals at the same positions in the copied list.
    sigblk* copy = head;
    for (const sigblk* signal = source; signal && copy; signal = signal->next, copy = copy->next) {
        if (signal->multiplexor)
            copy->multiplexor = atPosition(head, positionOf(source, signal->multiplexor));
    }
    return head;
}

msgblk* copy_msg_list(const msgblk* source, symblk* nodes, cat* categories, attr_def* defs, sigtype* types)
{
    return copyList(
        source,
        [&](const msgblk* message) -> msgblk* {
            msgblk* copy = sig_db_create_msgblk();
            if (!copy)
                return nullptr;
            copy->id = message->id;
            copy->dlc = message->dlc;
            copy->signal_count = message->signal_count;
            bool ok = dupText(copy->name, message->name) && dupText(copy->comment, message->comment)
                && copyCategoryRef(copy->category, message->category, categories);
            if (ok && message->station)
                copy->station = sig_db_get_symbol_name(nodes, message->station->name);
            if (ok && message->signals)
                ok = (copy->signals = copy_sig_list(message->signals, copy, nodes, defs, types)) != nullptr;
            if (ok && message->attrs)
                ok = (copy->attrs = copy_attr_list(message->attrs, defs)) != nullptr;
            if (ok && message->transmitters)
                ok = (copy->transmitters = copy_rx_list(message->transmitters, nodes, defs)) != nullptr;
            if (ok && message->groups)
                ok = (copy->groups = copyGroups(message->groups, copy, message)) != nullptr;
            if (!ok) {
                can_delete_msg(nullptr, copy);
                return nullptr;
            }
            return copy;
        },
        freeMessages);
}

env_var_blk* copy_evblk_list(const env_var_blk* source, symblk* nodes, cat* categories, attr_def* defs)
{
    return copyList(
        source,
        [&](const env_var_blk* envVar) -> env_var_blk* {
            env_var_blk* copy = sig_db_create_evblk();
            if (!copy)
                return nullptr;
            copy->type = envVar->type;
            std::memcpy(copy->unit, envVar->unit, kSigDbNameSize);
            copy->min = envVar->min;
            copy->max = envVar->max;
            copy->initial = envVar->initial;
            copy->access_type = envVar->access_type;
            copy->data_size = envVar->data_size;
            if (envVar->node && envVar->node->name)
                copy->node = sig_db_get_symbol_name(nodes, envVar->node->name);
            bool ok = dupText(copy->name, envVar->name) && dupText(copy->comment, envVar->comment)
                && copyCategoryRef(copy->category, envVar->category, categories);
            if (ok && envVar->access_nodes)
                ok = (copy->access_nodes = copy_rx_list(envVar->access_nodes, nodes, defs)) != nullptr;
            if (ok && envVar->attrs)
                ok = (copy->attrs = copy_attr_list(envVar->attrs, defs)) != nullptr;
            if (ok && envVar->value_list)
                ok = (copy->value_list = copy_val_list(envVar->value_list)) != nullptr;
            if (!ok) {
                can_delete_evblk(nullptr, copy);
                return nullptr;
            }
            return copy;
        },
        freeEnvVars);
}

btlblk* copy_btl_list(const btlblk* source)
{
    return copyList(
        source,
        [](const btlblk* timing) -> btlblk* {
            btlblk* copy = sig_db_create_btlblk();
            if (copy) {
                copy->baudrate = timing->baudrate;
                copy->btr1 = timing->btr1;
                copy->btr2 = timing->btr2;
            }
            return copy;
        },
        freePlain<btlblk>);
}

sigtype* copy_sigtype_list(const sigtype* source, valtable* tables, attr_def* defs)
{
    return copyList(
        source,
        [&](const sigtype* type) -> sigtype* {
            sigtype* copy = sig_db_create_sigtype();
            if (!copy)
                return nullptr;
            std::memcpy(copy->name, type->name, kSigDbNameSize);
            copy->length = type->length;
            copy->flags = type->flags & (kSigFlagMotorola | kSigFlagSigned);
            copy->offset = type->offset;
            copy->factor = type->factor;
            std::memcpy(copy->unit, type->unit, kSigDbNameSize);
            copy->min = type->min;
            copy->max = type->max;
            copy->default_value = type->default_value;
            copy->value_type = type->value_type;
            bool ok = dupText(copy->comment, type->comment);
            if (ok && type->attrs)
                ok = (copy->attrs = copy_attr_list(type->attrs, defs)) != nullptr;
            if (ok && type->value_list) {
                copy->value_list = sig_db_get_valtable_name(tables, type->value_list->name);
                ok = SIG_DB_CHECK(copy->value_list != nullptr, "copy->value_list != NULL", kSource);
            }
            if (!ok) {
                can_delete_sigtype(nullptr, copy);
                return nullptr;
            }
            return copy;
        },
        freeTypes);
}

valtable* copy_valtable_list(const valtable* source)
{
    return copyList(
        source,
        [](const valtable* table) -> valtable* {
            valtable* copy = sig_db_create_valtable();
            if (!copy)
                return nullptr;
            std::memcpy(copy->name, table->name, kSigDbNameSize);
            if (table->values && !(copy->values = copy_val_list(table->values))) {
                sig_db_mfree(copy);
                return nullptr;
            }
            return copy;
        },
        freeTables);
}

muxor_val_range* copy_muxor_val_range_list(const muxor_val_range* source)
{
    return copyList(
        source,
        [](const muxor_val_range* range) -> muxor_val_range* {
            muxor_val_range* copy = sig_db_create_muxor_value_range();
            if (copy) {
                copy->first = range->first;
                copy->last = range->last;
            }
            return copy;
        },
        freePlain<muxor_val_range>);
}
