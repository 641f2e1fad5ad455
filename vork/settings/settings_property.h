// Settings properties bind one key of a settings store to a piece of live program state (a window's
// geometry, a panel's layout): applied from the store at start-up, written back before it is saved.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vork/base/string.h"
#include "vork/value/variant.h"
#include "vork/xml/archive_xml.h"

class wxWindow;

namespace vork {

class Settings;

class SettingsProperty
{
public:
    explicit SettingsProperty(const String& key) : key_(key) {}
    virtual ~SettingsProperty();

    /// Sets the bound state from a value.
    virtual void apply(const Variant& value) = 0;
    /// The bound state as a value.
    virtual Variant value() = 0;

    const String& key() const { return key_; }
    /// Handed to Settings::getValue when the property is loaded; Invalid unless set.
    const Variant& defaultValue() const { return defaultValue_; }
    void setDefaultValue(const Variant& value) { defaultValue_ = value; }

protected:
    String key_;
    Variant defaultValue_;
};

/// A property over a getter and a setter; calling an empty one throws std::bad_function_call.
class SettingsPropertyLambda : public SettingsProperty
{
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;

    SettingsPropertyLambda(const String& key, Getter getter, Setter setter);
    ~SettingsPropertyLambda() override;
    /// A property over the window's geometry text (vork_settings_wx, window_geometry.h): reading
    /// gives the text, applying restores the window from the value's text. Invalid, and nothing
    /// applied, once the window is gone.
    static std::shared_ptr<SettingsPropertyLambda> create(const String& key, wxWindow* window);
    void apply(const Variant& value) override { setter_(value); }
    Variant value() override { return getter_(); }

private:
    Getter getter_;
    Setter setter_;
};

/// A property whose value is the XML text that a serialize function writes into an in-memory
/// archive, and that is read back through the same function.
class SettingsPropertySerializeXml : public SettingsProperty
{
public:
    using Serializer = std::function<void(Archive&)>;

    SettingsPropertySerializeXml(const String& key, Serializer serializer);
    ~SettingsPropertySerializeXml() override;
    /// Throws vork::DomXmlException when the stored text is not a document; nothing is applied then.
    void apply(const Variant& value) override;
    Variant value() override;

    /// The XML text of what serializer writes.
    static String writeXml(const Serializer& serializer);
    /// Reads text through serializer; throws vork::DomXmlException for text that does not parse.
    static void readXml(const String& text, const Serializer& serializer);

private:
    Serializer serializer_;
};

/// As SettingsPropertySerializeXml, calling target->serialize(Archive&).
template <class T>
class SettingsPropertyXmlImpl : public SettingsProperty
{
public:
    SettingsPropertyXmlImpl(const String& key, T* target) : SettingsProperty(key), target_(target) {}
    void apply(const Variant& value) override
    {
        SettingsPropertySerializeXml::readXml(value.toString(), [this](Archive& a) { target_->serialize(a); });
    }
    Variant value() override
    {
        return SettingsPropertySerializeXml::writeXml([this](Archive& a) { target_->serialize(a); });
    }

private:
    T* target_;
};

/// A property that mirrors the same key of a second store.
class SettingsPropertyAccess : public SettingsProperty
{
public:
    SettingsPropertyAccess(const String& key, Settings* store) : SettingsProperty(key), store_(store) {}
    void apply(const Variant& value) override;
    Variant value() override;

private:
    Settings* store_;
};

/// Applies the stored value (or the property's default) unless it is Invalid.
void loadSettingsProperty(const Settings& store, SettingsProperty& property);
/// Stores the property's current value.
void saveSettingsProperty(Settings& store, SettingsProperty& property);

/// Splits at every comma, keeping empty parts ("a,,b" gives three, "a," two); empty text gives none.
std::vector<String> splitCommaList(const String& text);
/// Splits at any of the separator characters, dropping empty parts.
std::vector<String> splitAtAny(const String& text, const String& separators);
/// Parses parts[index] as an integer with automatic base into out; false when it does not parse
/// (out then holds what was read, 0 for nothing). An index past the end leaves out untouched.
bool intAt(const std::vector<String>& parts, std::size_t index, int& out);

} // namespace vork
