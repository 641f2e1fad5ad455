// Export marker, read status and the plain result records that the FIBEX queries hand to clients.
#pragma once

#define ZOROV_FIBEX_API __attribute__((visibility("default")))

/// Status of one FIBEX read; also the result of the manager's FIBEX document queries.
enum XMLNodeReadStatus : int {
    XMLNodeReadOk = 0,
    XMLNodeReadNoContext = 1, ///< no context node; as a value status: invalid or unreadable
    XMLNodeReadNoName = 2,
    XMLNodeReadNotFound = 3, ///< nothing of that name; as a value status: absent
    XMLNodeReadNotFibex = 4, ///< the database is not a FlexRay database
    XMLNodeReadNoDatabase = 5, ///< no database of that name is open
};

/// One cluster and channel reference of a FIBEX file. The text fields are owned heap arrays; the
/// destructor frees them but not the next record.
struct ZOROV_FIBEX_API VFibexDBIdentifier
{
    char* clusterId = nullptr; ///< ID of the cluster element
    char* clusterName = nullptr; ///< short name of the cluster; selects the cluster to open
    char* protocol = nullptr;
    char* channelRef = nullptr; ///< ID-REF of one channel reference of the cluster
    char* channelName = nullptr; ///< short name of that channel
    VFibexDBIdentifier* next = nullptr;

    VFibexDBIdentifier() = default;
    VFibexDBIdentifier(const VFibexDBIdentifier&) = delete;
    /// Copies the six fields as they are (the texts are shared, not duplicated).
    VFibexDBIdentifier& operator=(const VFibexDBIdentifier& other);
    ~VFibexDBIdentifier();
};

/// One element found by an element query; owned by the database until its next query of the kind.
struct ZOROV_FIBEX_API VFibexElement
{
    char* path = nullptr;
    char* elementName = nullptr;
    char* elementText = nullptr;
    VFibexElement* next = nullptr;

    VFibexElement() = default;
    VFibexElement(const VFibexElement&) = delete;
    VFibexElement& operator=(const VFibexElement& other);
    ~VFibexElement();
};

/// One attribute found by an attribute query; owned by the database until its next query of the kind.
struct ZOROV_FIBEX_API VFibexAttribute
{
    char* path = nullptr;
    char* attributeName = nullptr;
    char* attributeValue = nullptr;
    char* elementName = nullptr;
    VFibexAttribute* next = nullptr;

    VFibexAttribute() = default;
    VFibexAttribute(const VFibexAttribute&) = delete;
    VFibexAttribute& operator=(const VFibexAttribute& other);
    ~VFibexAttribute();
};
