// zdm::LogMetadata, the descriptive document every native log carries (dates, event details,
// weather, logger, log, application and user fields) as an XML element tree with a fixed template,
// and the names of the logger model codes.
#pragma once

#include <cstdint>

#include "vork/base/string.h"
#include "vork/value/datetime.h"
#include "vork/xml/dom.h"

namespace zdm {

/// The product name of a logger model code (the type id of a log item); empty for unknown codes.
vork::String loggerModelName(int code);

class LogMetadata : public vork::Dom
{
public:
    LogMetadata();
    ~LogMetadata() override;

    /// Creates what the template has and the document lacks, keeping existing elements, values and
    /// order; rewrites every label in the current language.
    void applyTemplate();

    /// The "value" attribute of the element at a slash-separated key; empty when there is none.
    vork::String value(const vork::String& key) const;
    /// Sets the value of an existing element; false (nothing created) when there is none.
    bool setValue(const vork::String& key, const vork::String& text);
    /// The date at key in any of the readable date forms; the empty date when missing or unreadable.
    vork::DateTime dateValue(const vork::String& key) const;
    vork::DateTime loggedDate() const { return dateValue("notes/main/dates/logged"); }
    vork::DateTime createdDate() const { return dateValue("notes/main/dates/created"); }

    void setLoggerSerial(const vork::String& text) { setValue("notes/main/logger/serial", text); }
    vork::String loggerVersion() const { return value("notes/main/logger/version"); }
    void setLoggerVersion(const vork::String& text) { setValue("notes/main/logger/version", text); }
    vork::String loggerName() const { return value("notes/main/logger/name"); }
    void setLoggerName(const vork::String& text) { setValue("notes/main/logger/name", text); }
    void setLoggerType(const vork::String& text) { setValue("notes/main/logger/type", text); }
    void setLoggerModel(int code) { setLoggerType(loggerModelName(code)); }
    /// "modified" becomes the local date and time now.
    void touchModified();
    void setTotalSamples(std::uint64_t count);
    void setRunTime(std::int64_t microseconds);

    /// UTF-8 XML with declaration, line breaks and an indentation of 2.
    void toXml(vork::String& text) const;
    /// Replaces the document by the one in text and completes it from the template; false (and an
    /// empty document) when text is no XML or has no "notes/main".
    bool fromXml(const vork::String& text);
    /// Drops every element.
    void clear();
    void swap(LogMetadata& other);

    vork::DomElement* notesElement() const { return notes_; }
    vork::DomElement* mainElement() const { return main_; }
    vork::DomElement* userGroup() const { return user_; }
    vork::DomElement* detailsGroup() const { return details_; }

private:
    vork::DomElement* notes_ = nullptr;
    vork::DomElement* main_ = nullptr;
    vork::DomElement* user_ = nullptr;
    vork::DomElement* details_ = nullptr;
};

} // namespace zdm
