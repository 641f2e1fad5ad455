// TagDefinitionsFile: one "tags.xml" file: a root <tags> element holding one <tag name="..."/> per tag
// name. Other content is kept and written back unchanged.
#pragma once

#include <istream>
#include <vector>

#include "vork/base/string.h"
#include "vork/signals/refcount.h"

namespace vork {
class Dom;
class DomElement;
} // namespace vork

class TagDefinitionsFile
{
public:
    /// A path where no file exists gives an empty <tags> document (nothing is written). Throws
    /// vork::Exception "Failed to load tag definitions file: %0" for a file that does not read and
    /// "Tag definitions file does not contain a root <tags> element: %0" for one without the root.
    explicit TagDefinitionsFile(const vork::String& path);
    ~TagDefinitionsFile();

    /// The same from a stream; path names the source in messages.
    TagDefinitionsFile(std::istream& input, const vork::String& path);

    const vork::String& path() const { return path_; }
    /// The name attributes of the <tag> elements in document order (absent reads as empty).
    std::vector<vork::String> names() const;
    bool contains(const vork::String& name) const;
    /// Appends a <tag> element unless one with the name exists; false when it did.
    bool add(const vork::String& name);
    /// Deletes every <tag> element of the name; false when there was none.
    bool remove(const vork::String& name);
    /// Writes the document in place of the file through an atomic save.
    void save() const;

private:
    void findRoot();

    vork::String path_;
    vork::RCPtr<vork::Dom> dom_;
    vork::DomElement* tags_ = nullptr;
};
