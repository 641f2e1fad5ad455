// The application message log: warnings and errors that editors report without interrupting the
// user, time-stamped, written to the process log, kept in one process-wide list model and announced.
#pragma once

#include <cstdint>

#include <boost/date_time/posix_time/ptime.hpp>

#include "vork/model/list_model.h"
#include "vork/signals/signal.h"

struct AppLogMessage
{
    enum Type : std::int32_t { Error = 1, Warning = 2, Info = 3, Debug = 4 };

    AppLogMessage() = default;
    /// Time: now, local, to the second.
    AppLogMessage(std::int32_t type, const vork::String& text);
    static AppLogMessage warning(const vork::String& text) { return AppLogMessage(Warning, text); }
    static AppLogMessage error(const vork::String& text) { return AppLogMessage(Error, text); }

    /// "Error", "Warning", "Info", "Debug" (translated); empty for any other type.
    vork::String typeName() const;
    /// The default date-time text ("2024-Mar-05 14:30:10").
    vork::String timeText() const;
    /// "%0: %1: %2" with time, type and text.
    vork::String format() const;

    std::int32_t type = 0;
    boost::posix_time::ptime time;
    vork::String text;
};

/// Columns "Time", "Type", "Message".
class AppLogMessageTraits : public vork::FieldTraits<AppLogMessage>
{
public:
    AppLogMessageTraits();
    /// The text of a row as the model's searches ask for it: request 6 the whole line, request 5
    /// throws vork::InternalException "ModelTraits: Unexpected function call getDisplayText",
    /// anything else the empty text.
    static vork::String displayText(const AppLogMessage& message, int request);
};

/// Rows are never removed. Sorting is not supported.
class AppLogModel final : public vork::DequeModel<AppLogMessage, AppLogMessageTraits>
{
public:
    /// Writes the message to the process log when one is open, appends it (rows inserted, then a
    /// general change), then emits messageAdded.
    void addMessage(const AppLogMessage& message);

    /// The first row whose request-6 (or 5) text matches.
    vork::ModelIndex find(const vork::String& text, int kind, bool caseSensitive) const override;
    /// Throws vork::InternalException "ModelTraits: Unexpected function call getDisplayText".
    int compare(const vork::ModelIndex& a, const vork::ModelIndex& b) const override;

    vork::Signal<const AppLogMessage&> messageAdded;
};

/// The process-wide model, made on the first call (safe from any thread).
AppLogModel& appLogModel();

void logWarning(const vork::String& text);
void logError(const vork::String& text);
