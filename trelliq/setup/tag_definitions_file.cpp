// Reading and writing a tag definitions file.
#include "trelliq/setup/tag_definitions_file.h"

#include <fstream>
#include <sstream>

#include "platform/files/atomic_save.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

namespace {

// Keeps a tag definitions document in memory, loaded from a path or a stream, and edits it in
// place. Both constructors end with a valid tags_ element or throw, and the other methods rely on
// that. Changes reach the disk only through save().
[[noreturn]] void failLoad(const vork::String& path)
{
    throw vork::Exception(
        vork::FormatArgs(vork::translate("Failed to load tag definitions file: %0")).arg(path).str());
}

} // namespace

TagDefinitionsFile::TagDefinitionsFile(const vork::String& path)
    : path_(path)
    , dom_(new vork::Dom)
{
    // A missing file is an ordinary start: the root element exists in memory until save() creates
    // the file.
    if (!vork::pathExists(path)) {
        tags_ = dom_->root().addChildElement(vork::String("tags"));
        return;
    }
    try {
        dom_->load(path);
    } catch (const vork::Exception&) {
        failLoad(path);
    }
    // Outside the try block, so its message about the missing root is not replaced by the general
    // load failure.
    findRoot();
}

TagDefinitionsFile::TagDefinitionsFile(std::istream& input, const vork::String& path)
    : path_(path)
    , dom_(new vork::Dom)
{
    vork::XmlSerializer reader;
    try {
        // The exception thrown here is caught just below and raised again with the same text, so
        // both kinds of failure look alike to the caller.
        if (!reader.read(*dom_, input).ok)
            failLoad(path);
    } catch (const vork::Exception&) {
        failLoad(path);
    }
    findRoot();
}

TagDefinitionsFile::~TagDefinitionsFile() = default;

void TagDefinitionsFile::findRoot()
{
    // tags_ points into dom_ and does not own the element.
    tags_ = dom_->root().findChildElement(vork::String("tags"));
    if (!tags_)
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Tag definitions file does not contain a root <tags> element: %0"))
                .arg(path_)
                .str());
}

std::vector<vork::String> TagDefinitionsFile::names() const
{
    std::vector<vork::String> out;
    for (const auto& node : tags_->children())
        if (const vork::DomElement* element = node->asElement(); element && element->name() == L"tag")
            out.push_back(element->attribute(vork::String("name")));
    return out;
}

bool TagDefinitionsFile::contains(const vork::String& name) const
{
    for (const vork::String& known : names())
        if (known == name)
            return true;
    return false;
}

bool TagDefinitionsFile::add(const vork::String& name)
{
    if (contains(name))
        return false;
    tags_->addChildElement(vork::String("tag"))->setAttribute(vork::String("name"), name);
    return true;
}

bool TagDefinitionsFile::remove(const vork::String& name)
{
    // Collected first, because removing a child while looping over children() would disturb the
    // loop.
    std::vector<vork::DomNode*> doomed;
    for (const auto& node : tags_->children())
        if (const vork::DomElement* element = node->asElement();
            element && element->name() == L"tag" && element->attribute(vork::String("name")) == name)
            doomed.push_back(node.get());
    for (vork::DomNode* node : doomed)
        tags_->removeChild(node);
    return !doomed.empty();
}

void TagDefinitionsFile::save() const
{
    // The document is serialized in memory first, so an error while writing the XML leaves the
    // existing file alone.
    std::ostringstream bytes;
    vork::XmlSerializer writer;
    writer.write(*dom_, bytes);
    platform::files::saveFileAtomically(std::filesystem::path(vork::toUtf8(path_)), bytes.str());
}
