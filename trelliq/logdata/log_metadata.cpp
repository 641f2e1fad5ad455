/*
 * Keeps the notes of a log as an XML tree and fills, reads and writes them. A static table of
 * groups and fields gives the layout, which applyTemplate lays over the tree, adding what is
 * absent and caching pointers to four of its elements. Texts sit in "value" attributes and are
 * reached by paths such as "notes/main/dates/logged". The setters change only elements that exist,
 * so applyTemplate or a successful fromXml has to come first. Whatever replaces the tree must also
 * renew the cached pointers, as clear, swap and fromXml do.
 */
#include "trelliq/logdata/log_metadata.h"

#include <array>
#include <sstream>

#include "trelliq/logdata/formatters.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/xml/xml_serializer.h"

namespace zdm {

namespace {

// A field with a quantity needs a unit as well: applyTemplate tests only the quantity before it
// passes both on.
struct Field
{
    const char* key;
    const char* label;
    const char* quantity = nullptr;
    const char* unit = nullptr;
};

struct Group
{
    const char* key;
    const char* label;
    std::vector<Field> fields;
};

// applyTemplate picks rows by position: 1 for details, 6 for user, and 3, 4, 0, 5, 1, 2 when it
// adds fields. Inserting or moving a group means changing those numbers too. Labels are stored
// untranslated and translated on each application, so this once-built table does not fix the
// language.
const std::vector<Group>& groups()
{
    static const std::vector<Group> table {
        { "dates", "Dates", { { "logged", "Logged" }, { "created", "Downloaded" }, { "modified", "Modified" } } },
        { "details", "Details",
            { { "team", "Team" }, { "driver", "Driver" }, { "car", "Car" }, { "track", "Track" },
                { "country", "Country" }, { "season", "Season" }, { "session", "Session" }, { "outing", "Outing" },
                { "tyre_type", "Tyre Type" }, { "engine", "Engine" }, { "lap", "Lap" }, { "type", "Type" },
                { "other", "Other" } } },
        { "weather", "Weather",
            { { "conditions", "Conditions" }, { "air_temp", "Air Temperature", "temperature", "C" },
                { "track_temp", "Track Temperature", "temperature", "C" },
                { "baro", "Barometric Pressure", "pressure", "kPa" },
                { "humidity", "Relative Humidity", "fraction", "%" }, { "wind_speed", "Wind Speed", "speed", "km/h" },
                { "wind_direction", "Wind Direction", "angle", "deg" }, { "altitude", "Altitude", "distance", "m" },
                { "other", "Other" } } },
        { "logger", "Logger",
            { { "type", "Type" }, { "name", "Name" }, { "serial", "Serial" }, { "version", "Version" },
                { "life_timer", "Life Timer" }, { "odometer_km", "Odometer [km]" },
                { "boot_version", "Boot Version" } } },
        { "log", "Log", { { "run_time", "Run Time" }, { "total_samples", "Total Samples" } } },
        { "application", "Application", { { "name", "Name" }, { "version", "Version" } } },
        { "user", "User", {} },
    };
    return table;
}

// Returning an existing child before adding one lets the template run over a loaded tree without
// duplicating elements or losing their values.
vork::DomElement* childElement(vork::DomComposite& parent, const char* name)
{
    const vork::String key(name);
    if (vork::DomElement* found = parent.findChildElement(key))
        return found;
    return parent.addChildElement(key);
}

} // namespace

// The code is the index into the table, so entries must keep their places. Codes outside 1 to 32
// give an empty string. Codes 23 and 26 share one name, so a name does not always lead back to a
// single code.
vork::String loggerModelName(int code)
{
    static const std::array<const char*, 33> names { "", "Qz50 logger", "Qz97 logger", "Qz99 logger",
        "Qz36 display", "Vx99 display", "Ekton", "Qz94 logger", "Corvane", "External", "Qz39 logger",
        "Qz39 display", "Qz99-L2", "Qz38 display", "Qz98 logger", "Qz99-L1", "Qz99S", "Qz36 Vesk", "VxL", "Brast",
        "Vx23 display", "Qz60", "Qz99P", "Wq10", "Qz37 display", "Qz1", "Wq10", "", "Qz2", "Jx90", "Qz3",
        "Kolva3", "ECU logger" };
    if (code < 1 || code >= static_cast<int>(names.size()))
        return vork::String();
    return vork::String(names[static_cast<std::size_t>(code)]);
}

LogMetadata::LogMetadata() = default;
LogMetadata::~LogMetadata() = default;

// Works on an empty tree and on a loaded one. "name" is overwritten with the current translation,
// while quantity, unit and enum are written only when absent, and "value" is left alone.
void LogMetadata::applyTemplate()
{
    notes_ = childElement(root(), "notes");
    main_ = childElement(*notes_, "main");
    std::vector<vork::DomElement*> groupElements;
    for (const Group& group : groups()) {
        vork::DomElement* element = childElement(*main_, group.key);
        element->setAttribute("name", vork::translate(group.label));
        groupElements.push_back(element);
    }
    details_ = groupElements[1];
    user_ = groupElements[6];
    // Fields group by group in this order: logger, log, dates, application, details, weather.
    for (std::size_t g : { 3u, 4u, 0u, 5u, 1u, 2u }) {
        for (const Field& field : groups()[g].fields) {
            vork::DomElement* element = childElement(*groupElements[g], field.key);
            element->setAttribute("name", vork::translate(field.label));
            bool found = false;
            if (field.quantity != nullptr) {
                // Only the found flag matters here. Unit follows quantity: an air_temp loaded with
                // a quantity and the unit "F" keeps "F", while a newly added one gets "C".
                element->attribute("quantity", &found);
                if (!found) {
                    element->setAttribute("quantity", field.quantity);
                    element->setAttribute("unit", field.unit);
                }
            }
            if (std::string_view(field.key) == "conditions") {
                element->attribute("enum", &found);
                if (!found)
                    element->setAttribute("enum", "WeatherConditions");
            }
        }
    }
}

// A missing element reads as an empty string, so the result alone does not tell it from an element
// with an empty value.
vork::String LogMetadata::value(const vork::String& key) const
{
    vork::DomElement* element = root().findElementByPath(key);
    return element != nullptr ? element->attribute("value") : vork::String();
}

// Never creates an element: for an unknown path the text is dropped and the result is false.
bool LogMetadata::setValue(const vork::String& key, const vork::String& text)
{
    vork::DomElement* element = root().findElementByPath(key);
    if (element == nullptr)
        return false;
    element->setAttribute("value", text);
    return true;
}

vork::DateTime LogMetadata::dateValue(const vork::String& key) const
{
    if (root().findElementByPath(key) == nullptr)
        return vork::DateTime();
    const vork::String text = value(key);
    if (text.empty())
        return vork::DateTime();
    bool ok = false;
    // Day first is tried before month first, so a text both orders accept, such as 03 then 04,
    // means 3 April. The time-string form comes last.
    vork::DateTime date = vork::DateTime::parseDayMonthYear(text, ok);
    if (!ok)
        date = vork::DateTime::parseMonthDayYear(text, ok);
    if (!ok)
        date = vork::DateTime::parseTimeString(text, ok);
    return ok ? date : vork::DateTime();
}

// Like the two setters below, this ignores the result of setValue, so it silently does nothing
// while the tree lacks the element.
void LogMetadata::touchModified()
{
    setValue("notes/main/dates/modified", vork::DateTime::formatLocalNow());
}

void LogMetadata::setTotalSamples(std::uint64_t count)
{
    setValue("notes/main/log/total_samples", vork::String(std::to_string(count)));
}

void LogMetadata::setRunTime(std::int64_t microseconds)
{
    vork::String text;
    formatDuration(microseconds, text, -1);
    setValue("notes/main/log/run_time", text);
}

void LogMetadata::toXml(vork::String& text) const
{
    vork::XmlSerializer writer;
    writer.setWriteDeclaration(true);
    writer.setPrettyPrint(true);
    writer.setIndentStep(2);
    std::ostringstream bytes;
    writer.write(*this, bytes);
    // The string is named because both pointers below must come from the same buffer; each call of
    // str() returns a new copy.
    const std::string utf8 = bytes.str();
    text = vork::String::fromUtf8Bytes(utf8.data(), utf8.data() + utf8.size());
}

// The text is parsed into a separate tree and taken over only if it holds "notes/main". The old
// content is cleared beforehand, so a false result leaves the object empty rather than unchanged.
// Exceptions other than vork::Exception pass through to the caller.
bool LogMetadata::fromXml(const vork::String& text)
{
    clear();
    try {
        vork::RCPtr<vork::Dom> parsed(new vork::Dom);
        vork::XmlSerializer reader;
        reader.setThrowOnError(false);
        if (!reader.parse(*parsed, text).ok || parsed->root().findElementByPath("notes/main") == nullptr)
            return false;
        clear();
        root().swapChildren(parsed->root());
        // Adds the elements the text lacked and sets the cached pointers, which clear had set to
        // null, to the elements just swapped in.
        applyTemplate();
        return true;
    } catch (const vork::Exception&) {
        // The exception may come after the swap, with the template half applied, so both the tree
        // and the pointers are dropped.
        clear();
        return false;
    }
}

void LogMetadata::clear()
{
    reset();
    // The pointers refer to elements of the tree just reset and must not outlive them.
    notes_ = main_ = user_ = details_ = nullptr;
}

// The elements move to the other object with the root's children, so the cached pointers have to
// change sides with them.
void LogMetadata::swap(LogMetadata& other)
{
    root().swapChildren(other.root());
    std::swap(notes_, other.notes_);
    std::swap(main_, other.main_);
    std::swap(user_, other.user_);
    std::swap(details_, other.details_);
}

} // namespace zdm
