// Starting a difference window: the editor's comparison of one open database with another.
#pragma once

#include <string>

namespace editor {

class VSgbDatabaseDocument;

/// Builds the comparison of document's database against other's and opens it in a frame of the
/// difference-list template, titled "Difference <first>" (and " - <second>" when given); the sides are
/// named first and second, or the documents' titles where they are empty. other must outlive the
/// window (the document keeps the one it compares with and lets it go when the window closes). No
/// frame: a beep.
void OpenComparison(VSgbDatabaseDocument& document, VSgbDatabaseDocument& other, const std::string& first,
    const std::string& second);

} // namespace editor
