// Lists the cluster and channel identifiers of a FIBEX file before it is opened as a database.
#pragma once

#include "zorov/fibex/api.h"
#include "zorov/fibex/internal/messages.h"
#include "zorov/fibex/internal/xml.h"

#include <string>

class VFibexIdentifierScanner
{
public:
    /// The path is kept whole.
    explicit VFibexIdentifierScanner(const char* path);
    /// The identifier chain of the file (owned by the caller), or null.
    VFibexDBIdentifier* Scan();
    /// The rendered messages, or null when there are none; valid while the scanner lives.
    const char* GetErrorText();

private:
    std::string mErrorText;
    VFibexImportMessages mMessages;
    std::string mPath;
    bool mHasPath;
    Fibex::XmlDocument mDocument;
};
