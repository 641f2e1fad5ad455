#include "vork/update/update_feed.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/xml/archive_xml.h"

namespace vork {
namespace {

// The markup is meant for an HTML view, so it is written with the plain XML escapes only: the
// library writer's second entity layer ("&amp;apos;" for an apostrophe) would show literally there.
void escape(const String& text, bool attribute, String& out)
{
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += attribute ? L"&quot;" : L"\"";
            break;
        default:
            out += c;
        }
    }
}

void writeMarkup(const DomNode& node, String& out)
{
    if (const DomElement* element = node.asElement()) {
        out += L"<" + element->name();
        for (const auto& [name, value] : element->attributes()) {
            out += L" " + name + L"=\"";
            escape(value, true, out);
            out += L"\"";
        }
        if (!element->hasChildren()) {
            out += L"/>";
            return;
        }
        out += L">";
        for (const auto& child : element->children())
            writeMarkup(*child, out);
        out += L"</" + element->name() + L">";
    } else if (const DomText* text = node.asText()) {
        if (text->verbatim())
            out += text->text();
        else
            escape(text->text(), false, out);
    } else if (const DomCDATA* cdata = node.asCDATA()) {
        out += L"<![CDATA[" + cdata->text() + L"]]>";
    } else if (const DomComment* comment = node.asComment()) {
        out += L"<!--" + comment->text() + L"-->";
    }
}

} // namespace

void parseUpdateFeed(const String& text, AppUpdateItem& item)
{
    ArchiveXml archive(ArchiveLoad);
    const XmlParseResult parsed = archive.fromString(text);
    if (!parsed.ok)
        throw DomXmlException(FormatArgs(translate("Parse failed at line: %1, column: %2"))
                                  .argInt(parsed.line)
                                  .argInt(parsed.column)
                                  .str());
    if (!archive.beginGroup(L"update")) {
        archive.endGroup();
        return;
    }
    archive.exchangeGroup(L"name", item.name);
    archive.exchangeGroup(L"version", item.version);
    archive.exchangeGroup(L"installer", item.installer);
    archive.exchangeGroup(L"sha256", item.sha256);
    if (archive.beginGroup(L"whats_new")) {
        const DomNode* node = archive.currentNode();
        if (const DomComposite* element = node ? node->asComposite() : nullptr) {
            String markup;
            for (const auto& child : element->children())
                writeMarkup(*child, markup);
            item.whats_new = markup;
        }
    }
    archive.endGroup();
    archive.endGroup();
}

} // namespace vork
