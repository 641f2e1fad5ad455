/*
 * Splits the value text of an ENUM definition into strings and serves them by index from a linked
 * list. GetValueText asks Add for the container with reuse on, so the first request builds it and
 * later ones find it by the definition's address. The list owns its entries and their containers;
 * release frees both once the caller has unlinked the entry. Returned texts point into the
 * container's own buffer and last until its entry is removed.
 */
#include "zorov/core/attribute_enum.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"

#include <cstring>
#include <new>

namespace {
constexpr const char* kSource = "dbmsattr";
}

VSigbaseAttributeEnumContainer::VSigbaseAttributeEnumContainer(const attr_def* def)
    : m_attrDef(def)
{
    if (!SIG_DB_CHECK(def != nullptr, "m_attrDef!=NULL", kSource))
        return;
    if (def->dtyp != kDtypEnum || !def->enum_values || def->enum_values[0] == '\0')
        return;
    m_text = sig_db_strdup(def->enum_values);
    if (!m_text)
        return;
    const std::size_t length = std::strlen(m_text);
    unsigned count = 0;
    for (std::size_t i = 0; i < length; ++i)
        count += m_text[i] == '\n';
    // A last value without a line feed counts too: "Off\nOn" has one line feed and two values,
    // "Off\nOn\n" has two of each. The text is not empty here, so length - 1 stays in range.
    if (m_text[length - 1] != '\n')
        ++count;
    m_values = static_cast<char**>(sig_db_malloc(sizeof(char*) * count));
    if (!m_values)
        return;
    char* piece = m_text;
    for (unsigned i = 0; i < count; ++i) {
        m_values[i] = piece;
        char* lf = std::strchr(piece, '\n');
        if (!lf)
            break;
        *lf = '\0';
        piece = lf + 1;
    }
    // Set last, so that after an early return the count is still 0 and GetEnumText gives null
    // without touching m_values.
    m_count = count;
}

VSigbaseAttributeEnumContainer::~VSigbaseAttributeEnumContainer()
{
    sig_db_mfree(m_values);
    sig_db_mfree(m_text);
}

const char* VSigbaseAttributeEnumContainer::GetEnumText(unsigned index) const
{
    return index < m_count ? m_values[index] : nullptr;
}

VSigbaseAttributeEnumContainerList::~VSigbaseAttributeEnumContainerList()
{
    RemoveDatabase(nullptr);
}

VSigbaseAttributeEnumContainer* VSigbaseAttributeEnumContainerList::Find(const attr_def* def) const
{
    for (Entry* entry = m_head; entry; entry = entry->next) {
        if (entry->container->GetAttrDef() == def)
            return entry->container;
    }
    return nullptr;
}

VSigbaseAttributeEnumContainer* VSigbaseAttributeEnumContainerList::Add(
    const attr_def* def, const char* dbName, bool reuse)
{
    if (reuse) {
        // A hit leaves the entry under the database name it was first added with; dbName is not
        // looked at.
        if (VSigbaseAttributeEnumContainer* found = Find(def))
            return found;
    }
    auto* entry = new (std::nothrow) Entry {};
    if (!entry)
        return nullptr;
    entry->container = new (std::nothrow) VSigbaseAttributeEnumContainer(def);
    if (!entry->container) {
        delete entry;
        return nullptr;
    }
    if (dbName) {
        std::strncpy(entry->name, dbName, kSigDbNameMax);
        // strncpy writes no terminator when dbName has kSigDbNameMax characters or more.
        entry->name[kSigDbNameMax] = '\0';
    }
    if (m_tail)
        m_tail->next = entry;
    else
        m_head = entry;
    m_tail = entry;
    return entry->container;
}

void VSigbaseAttributeEnumContainerList::release(Entry* entry)
{
    if (!SIG_DB_CHECK(entry != nullptr, "node!=NULL", kSource))
        return;
    if (SIG_DB_CHECK(entry->container != nullptr, "node->attr!=NULL", kSource))
        delete entry->container;
    delete entry;
}

void VSigbaseAttributeEnumContainerList::Remove(const attr_def* def)
{
    Entry* previous = nullptr;
    for (Entry* entry = m_head; entry; previous = entry, entry = entry->next) {
        if (entry->container->GetAttrDef() != def)
            continue;
        (previous ? previous->next : m_head) = entry->next;
        // When the only entry goes, previous is null and the tail becomes null too, so the next
        // Add sets the head again.
        if (m_tail == entry)
            m_tail = previous;
        release(entry);
        return;
    }
}

void VSigbaseAttributeEnumContainerList::RemoveDatabase(const char* dbName)
{
    Entry* previous = nullptr;
    for (Entry* entry = m_head; entry;) {
        // Read now, because release deletes the entry.
        Entry* next = entry->next;
        if (!dbName || std::strncmp(entry->name, dbName, kSigDbNameMax) == 0) {
            (previous ? previous->next : m_head) = next;
            if (m_tail == entry)
                m_tail = previous;
            release(entry);
        } else {
            previous = entry;
        }
        entry = next;
    }
}

const char* VSigbaseAttributeEnumManager::GetValueText(
    const attr_def* def, const char* dbName, unsigned index)
{
    VSigbaseAttributeEnumContainer* container = m_list.Add(def, dbName, true);
    return container ? container->GetEnumText(index) : nullptr;
}
