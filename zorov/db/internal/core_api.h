// The record functions, reader and writer of zorov_core as this component uses them.
#pragma once

#include "zorov/core/attribute_enum.h"
#include "zorov/core/check.h"
#include "zorov/core/dbc_reader.h"
#include "zorov/core/dbc_writer.h"
#include "zorov/core/errors.h"
#include "zorov/core/heap.h"
#include "zorov/core/list_copy.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/records.h"
#include "zorov/core/symbols.h"

#include <string>

namespace zorov_db {

/// Heap copy of a text (null for null or when memory runs out).
inline char* heapCopy(const char* text)
{
    return sig_db_strdup(text);
}

/// Replaces an owned heap text by a copy of text (null: no text).
inline void replaceText(char*& field, const char* text)
{
    char* copy = text ? sig_db_strdup(text) : nullptr;
    if (text && !copy)
        return;
    sig_db_mfree(field);
    field = copy;
}

/// Shows a task-modal error box with an OK button and the caption.
void showErrorBox(const std::string& text, const char* caption);

/// Links record into the list so that it becomes the element at the 0-based index position
/// (appended when the list is shorter).
template <class T> void linkAt(T*& head, T* record, unsigned position)
{
    T** link = &head;
    while (position > 0 && *link) {
        link = &(*link)->next;
        --position;
    }
    record->next = *link;
    *link = record;
}

/// Unlinks record from the list; false when it is not in it.
template <class T> bool unlink(T*& head, T* record)
{
    for (T** link = &head; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

} // namespace zorov_db
