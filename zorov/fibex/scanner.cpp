// The identifier scan of a FIBEX file.
#include "zorov/fibex/internal/scanner.h"

#include "zorov/fibex/internal/document.h"

VFibexIdentifierScanner::VFibexIdentifierScanner(const char* path)
    : mPath(path ? path : "")
    , mHasPath(path != nullptr)
{
}

VFibexDBIdentifier* VFibexIdentifierScanner::Scan()
{
    if (Fibex::OpenFibexXmlDocument(mHasPath ? mPath.c_str() : nullptr, mDocument) != Fibex::kFibexOk) {
        mMessages.AddError("Error opening XML file.");
        return nullptr;
    }
    Fibex::XmlNode* root = mDocument.root();
    if (!root) {
        mMessages.AddError(
            "Error opening XML file: Invalid XML file, no root element found. Couldn't read data.");
        return nullptr;
    }
    VFibexDBIdentifier* identifiers = ListFibexDBIdentifiers(root);
    // A refusal says why: a file of CAN clusters alone offers nothing to open as FlexRay.
    if (!identifiers)
        mMessages.AddError("No FlexRay clusters found.");
    return identifiers;
}

const char* VFibexIdentifierScanner::GetErrorText()
{
    mErrorText = mMessages.GetText();
    return mErrorText.empty() ? nullptr : mErrorText.c_str();
}
