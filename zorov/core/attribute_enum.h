// Cache of the parsed value texts of ENUM attribute definitions, kept per database by a manager.
#pragma once

#include "zorov/core/records.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// The value texts of one ENUM definition: a private copy of its value text split at line feeds.
class VSigbaseAttributeEnumContainer
{
public:
    /// Splits the definition's value text (no values for a definition that is not ENUM or has none).
    /// A null definition is an assertion and gives no values.
    explicit VSigbaseAttributeEnumContainer(const attr_def* def);
    virtual ~VSigbaseAttributeEnumContainer();
    VSigbaseAttributeEnumContainer(const VSigbaseAttributeEnumContainer&) = delete;
    VSigbaseAttributeEnumContainer& operator=(const VSigbaseAttributeEnumContainer&) = delete;

    /// The index-th value text, or null when index is not below the number of values.
    const char* GetEnumText(unsigned index) const;
    unsigned GetCount() const { return m_count; }
    const attr_def* GetAttrDef() const { return m_attrDef; }

private:
    char* m_text = nullptr;
    unsigned m_count = 0;
    char** m_values = nullptr;
    const attr_def* m_attrDef = nullptr;
};

/// Singly linked list of containers, each entered with the name of its database.
class VSigbaseAttributeEnumContainerList
{
public:
    VSigbaseAttributeEnumContainerList() = default;
    virtual ~VSigbaseAttributeEnumContainerList();
    VSigbaseAttributeEnumContainerList(const VSigbaseAttributeEnumContainerList&) = delete;
    VSigbaseAttributeEnumContainerList& operator=(const VSigbaseAttributeEnumContainerList&) = delete;

    /// The container built from the definition, or null.
    VSigbaseAttributeEnumContainer* Find(const attr_def* def) const;
    /// Appends a new container for the definition under the database name (first 32 characters);
    /// with reuse an existing container of the definition is returned instead. Null when out of memory.
    VSigbaseAttributeEnumContainer* Add(const attr_def* def, const char* dbName, bool reuse);
    /// Drops the first entry of the definition.
    void Remove(const attr_def* def);
    /// Drops every entry of the database (first 32 characters), or every entry for a null name.
    void RemoveDatabase(const char* dbName);

private:
    struct Entry
    {
        char name[kSigDbNameSize];
        VSigbaseAttributeEnumContainer* container;
        Entry* next;
    };
    static void release(Entry* entry);

    Entry* m_head = nullptr;
    Entry* m_tail = nullptr;
};

/// The ENUM value cache of one manager.
class VSigbaseAttributeEnumManager
{
public:
    VSigbaseAttributeEnumManager() = default;
    virtual ~VSigbaseAttributeEnumManager() = default;

    /// The index-th value text of the definition, building its container under dbName on first use.
    /// Null when the index is out of range.
    const char* GetValueText(const attr_def* def, const char* dbName, unsigned index);
    void Remove(const attr_def* def) { m_list.Remove(def); }
    void RemoveDatabase(const char* dbName) { m_list.RemoveDatabase(dbName); }

private:
    VSigbaseAttributeEnumContainerList m_list;
};

#pragma GCC visibility pop
