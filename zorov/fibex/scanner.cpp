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
    return ListFibexDBIdentifiers(root);
}

const char* VFibexIdentifierScanner::GetErrorText()
{
    mErrorText = mMessages.GetText();
    return mErrorText.empty() ? nullptr : mErrorText.c_str();
}
