// The application message log.
#include "trelliq/gauges/app_log.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace {

// Shared by displayText and compare, so both refusals carry the same text.
const char* const kUnexpected = "ModelTraits: Unexpected function call getDisplayText";

} // namespace

// The clock has whole seconds, so messages logged within one second carry equal times and only
// their row order tells them apart. The type is stored unchecked.
AppLogMessage::AppLogMessage(std::int32_t type, const vork::String& text)
    : type(type)
    , time(boost::posix_time::second_clock::local_time())
    , text(text)
{
}

vork::String AppLogMessage::typeName() const
{
    switch (type) {
    case Error:
        return vork::translate("Error");
    case Warning:
        return vork::translate("Warning");
    case Info:
        return vork::translate("Info");
    case Debug:
        return vork::translate("Debug");
    default:
        return vork::String();
    }
}

vork::String AppLogMessage::timeText() const
{
    return vork::String(boost::posix_time::to_simple_string(time).c_str());
}

vork::String AppLogMessage::format() const
{
    // A warning "Low fuel" becomes "2024-Mar-05 14:30:10: Warning: Low fuel". A type outside 1 to
    // 4 leaves the middle part empty.
    return vork::FormatArgs(vork::String("%0: %1: %2")).arg(timeText()).arg(typeName()).arg(text).str();
}

AppLogMessageTraits::AppLogMessageTraits()
{
    // Fields are added in column order, so moving one of these calls moves its column.
    addField(vork::translate("Time")).displayText
        = [](const AppLogMessage& m, const vork::ModelIndex&) { return m.timeText(); };
    addField(vork::translate("Type")).displayText
        = [](const AppLogMessage& m, const vork::ModelIndex&) { return m.typeName(); };
    addField(vork::translate("Message")).displayText
        = [](const AppLogMessage& m, const vork::ModelIndex&) { return m.text; };
}

vork::String AppLogMessageTraits::displayText(const AppLogMessage& message, int request)
{
    // Cell text comes from the per-field functions set in the constructor; a whole row has no
    // single display text, only the alternative text below.
    if (request == vork::RoleDisplay)
        throw vork::InternalException(kUnexpected);
    if (request == vork::RoleAltText)
        return message.format();
    return vork::String();
}

void AppLogModel::addMessage(const AppLogMessage& message)
{
    // The cast passes the number through unchanged, so the values of Type must stay in step with
    // the log levels.
    if (vork::logging::hasLog())
        vork::logging::write(static_cast<vork::logging::Level>(message.type), message.text);
    // The row is appended before the signal goes out, so a listener already finds the message in
    // the model.
    append(message);
    notifyAllChanged();
    messageAdded.emit(message);
}

vork::ModelIndex AppLogModel::find(const vork::String& text, int kind, bool caseSensitive) const
{
    // Searches from the oldest row and returns column 0 of the first match. RoleDisplay throws as
    // soon as there is a row to look at, while a kind that displayText answers with empty text
    // matches only an empty search text. No match, or an empty model, gives the default index.
    for (int row = 0; row < size(); ++row) {
        const vork::String shown = AppLogMessageTraits::displayText(at(row), kind);
        if (caseSensitive ? shown == text : shown.CmpNoCase(text) == 0)
            return index(row, 0);
    }
    return vork::ModelIndex();
}

int AppLogModel::compare(const vork::ModelIndex&, const vork::ModelIndex&) const
{
    throw vork::InternalException(kUnexpected);
}

AppLogModel& appLogModel()
{
    // held by a strong pointer: views that take and drop references never bring the count to 0
    static const vork::RefCountedGuardedPtr<AppLogModel> model(new AppLogModel);
    return *model;
}

void logWarning(const vork::String& text)
{
    appLogModel().addMessage(AppLogMessage::warning(text));
}

void logError(const vork::String& text)
{
    appLogModel().addMessage(AppLogMessage::error(text));
}
