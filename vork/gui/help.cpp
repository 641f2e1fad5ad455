// The help registry and the reader of help documents.
#include "vork/gui/help.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

namespace vork::gui::wx {

namespace {

String fromUtf8(const std::string& text)
{
    return String::fromUtf8(text.data(), text.size());
}

// Text nodes in order; "br" is a line break, other elements give their own text by the same rule.
void appendText(const DomComposite& element, String& out)
{
    for (const auto& child : element.children()) {
        if (const DomText* text = child->asText())
            out += text->text();
        else if (const DomCDATA* cdata = child->asCDATA())
            out += cdata->text();
        else if (const DomElement* e = child->asElement()) {
            // A tip made of "Open", a br element and a b element around "file" reads "Open", a
            // line break, "file"; the nested element's name is lost.
            if (e->name() == "br")
                out += L"\n";
            else
                appendText(*e, out);
        }
    }
}

String textOf(const DomElement& element)
{
    String out;
    appendText(element, out);
    return out;
}

// Builds an entry from one item without touching the registry. Fields that are absent keep their
// defaults, which merge takes as "leave the old value"; child elements with other names are
// ignored, and of a repeated field the last one counts.
HelpEntry readItem(DomElement& item, bool translateTexts)
{
    bool found = false;
    const String id = item.attribute("id", &found);
    if (!found)
        throw Exception(translate("Help system parse error: <item> is missing id attibute"));
    HelpEntry entry;
    entry.id = toUtf8(id);
    for (auto& child : item.children()) {
        DomElement* field = child->asElement();
        if (!field)
            continue;
        // Translates in the document itself, before any field is read, so that the serialized help
        // below carries the translated text too. This reaches only the field's direct text nodes;
        // CDATA and text inside nested elements stay as written.
        if (translateTexts)
            for (auto& node : field->children())
                if (DomText* text = node->asText())
                    text->setText(translate(text->text()));
        const String& name = field->name();
        if (name == "title")
            entry.title = textOf(*field);
        else if (name == "tip")
            entry.tip = textOf(*field);
        else if (name == "status")
            entry.status = textOf(*field);
        else if (name == "help") {
            // Help keeps its markup, so the element is written back as XML instead of being
            // flattened by textOf.
            XmlSerializer writer;
            String xml;
            writer.writeNode(*field, xml);
            entry.help = xml;
        } else if (name == "context")
            entry.context = static_cast<int>(textOf(*field).toUInt());
    }
    return entry;
}

} // namespace

// The pointer goes straight into the map, so changes made through it are changes to the registry.
// Inserting other entries does not invalidate it.
HelpEntry* HelpRegistry::find(const std::string& id)
{
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

HelpEntry& HelpRegistry::get(const std::string& id)
{
    if (HelpEntry* entry = find(id))
        return *entry;
    throw HelpIdNotFoundException(FormatArgs(translate("Help ID not found: %0")).arg(fromUtf8(id)).str());
}

// Lets a later document override single fields: merging an item that has only a tip replaces the
// tip and keeps title, status, help and context. An empty text therefore cannot erase an old one.
void HelpRegistry::merge(const std::string& id, const HelpEntry& entry)
{
    if (HelpEntry* old = find(id)) {
        if (!entry.title.empty())
            old->title = entry.title;
        if (!entry.tip.empty())
            old->tip = entry.tip;
        if (!entry.status.empty())
            old->status = entry.status;
        if (!entry.help.empty())
            old->help = entry.help;
        // 0 is a usable context; only negative values count as not given.
        if (entry.context >= 0)
            old->context = entry.context;
        return;
    }
    if (rejectUnknownIds)
        throw Exception(FormatArgs(translate("Help ID '%0' is invalid")).arg(fromUtf8(id)).str());
    // The entry is stored as passed, so the caller must see that entry.id equals id; loadHelp does
    // so by passing the entry's own id.
    entries_.emplace(id, entry);
}

// Inserts whether or not rejectUnknownIds is set, so a program can register its ids here first and
// then let documents fill in only those.
HelpEntry& HelpRegistry::entryFor(const std::string& id)
{
    // operator[] creates an empty entry for a new id, which is why its id has to be filled in
    // afterwards.
    HelpEntry& entry = entries_[id];
    if (entry.id.empty())
        entry.id = id;
    return entry;
}

HelpRegistry& helpRegistry()
{
    static HelpRegistry registry;
    return registry;
}

void loadHelp(HelpRegistry& registry, const char* begin, const char* end)
{
    Dom document;
    XmlSerializer reader;
    // The whole text is parsed before the first merge, so malformed XML leaves the registry
    // unchanged.
    const XmlParseResult result = reader.parse(document, String::fromUtf8Bytes(begin, end));
    if (!result.ok)
        throw Exception(FormatArgs(translate("Failed to parse help xml line %0 col %1"))
                            .argInt(result.line)
                            .argInt(result.column)
                            .str());
    DomElement* resources = document.root().findChildElement("resources");
    if (!resources)
        throw Exception(translate("Failed to parse help xml: resources section not found"));
    bool found = false;
    const String translateText = resources->attribute("translate", &found);
    // Texts are translated unless the resources element's "translate" attribute says otherwise.
    const bool translateTexts = found ? translateText.toBool() : true;
    DomElementIterator items(*resources, "item");
    while (items.next()) {
        HelpEntry entry = readItem(*items.current(), translateTexts);
        // Merged one by one, so a later item with the same id overlays the earlier one.
        registry.merge(entry.id, entry);
    }
}

HelpEntry& helpEntryFor(const std::string& id)
{
    return helpRegistry().entryFor(id);
}

HelpEntry& getHelp(const std::string& id)
{
    return helpRegistry().get(id);
}

} // namespace vork::gui::wx
