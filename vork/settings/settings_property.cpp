// Settings properties over callables, XML serialisation and a second store; list-text helpers.
#include "vork/settings/settings_property.h"

#include <list>

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/settings/settings.h"

namespace vork {

// Carries one keyed value at a time between a Settings store and whatever a property is bound to.
// loadSettingsProperty reads the store and calls apply; saveSettingsProperty calls value and hands
// the result to setValue, which posts a save when it differs. The XML form runs one serializer in
// both directions, over an archive that lives only for that call. The text helpers at the end turn
// stored lists into parts and integers.
SettingsProperty::~SettingsProperty() = default;

SettingsPropertyLambda::SettingsPropertyLambda(const String& key, Getter getter, Setter setter)
    : SettingsProperty(key), getter_(std::move(getter)), setter_(std::move(setter))
{
}

SettingsPropertyLambda::~SettingsPropertyLambda()
{
    // Frees the getter's captures before the setter's; plain member destruction would go in the
    // reverse order.
    getter_ = nullptr;
    setter_ = nullptr;
}

SettingsPropertySerializeXml::SettingsPropertySerializeXml(const String& key, Serializer serializer)
    : SettingsProperty(key), serializer_(std::move(serializer))
{
}

SettingsPropertySerializeXml::~SettingsPropertySerializeXml()
{
    serializer_ = nullptr;
}

String SettingsPropertySerializeXml::writeXml(const Serializer& serializer)
{
    ArchiveXml archive(0);
    serializer(archive);
    return archive.toString(true);
}

void SettingsPropertySerializeXml::readXml(const String& text, const Serializer& serializer)
{
    ArchiveXml archive(ArchiveLoad);
    const XmlParseResult parsed = archive.fromString(text);
    if (!parsed.ok) {
        throw DomXmlException(FormatArgs(translate("Parse failed at line: %1, column: %2"))
                                  .argInt(parsed.line)
                                  .argInt(parsed.column)
                                  .str());
    }
    serializer(archive);
}

void SettingsPropertySerializeXml::apply(const Variant& value)
{
    readXml(value.toString(), serializer_);
}

Variant SettingsPropertySerializeXml::value()
{
    return writeXml(serializer_);
}

void SettingsPropertyAccess::apply(const Variant& value)
{
    // store_ is not owned and has to outlive this property.
    store_->setValue(key_, value);
}

Variant SettingsPropertyAccess::value()
{
    return store_->getValue(key_, defaultValue_);
}

void loadSettingsProperty(const Settings& store, SettingsProperty& property)
{
    const Variant v = store.getValue(property.key(), property.defaultValue());
    if (v.isValid())
        property.apply(v);
}

void saveSettingsProperty(Settings& store, SettingsProperty& property)
{
    store.setValue(property.key(), property.value());
}

std::vector<String> splitCommaList(const String& text)
{
    std::list<String> parts;
    splitString(parts, text, L',', true);
    return {parts.begin(), parts.end()};
}

std::vector<String> splitAtAny(const String& text, const String& separators)
{
    std::vector<String> parts;
    String part;
    for (wxUniChar c : text) {
        // A separator closes a part only if one has begun, so " a;b ;; c" split at " ;" gives a, b
        // and c.
        if (separators.Find(c) != wxNOT_FOUND) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part.append(1, static_cast<wchar_t>(c.GetValue()));
        }
    }
    // The last part has no separator after it; without this, "1,2,,4" would lose its 4.
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool intAt(const std::vector<String>& parts, std::size_t index, int& out)
{
    if (index >= parts.size())
        return false;
    bool ok = false;
    // out is assigned even when parsing fails, so callers have to test the result, not out.
    out = parts[index].toInt(&ok, -1);
    return ok;
}

} // namespace vork
