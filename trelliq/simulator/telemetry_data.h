// The channel data messages of the data-analysis program's telemetry pipe: framed like the
// simulator's pipe (read by the same reader), type 0 carrying a NUL-ended JSON text
// {"cd": [{"n": name, "v": number}, ...]}.
#pragma once

#include "simrunner/message.h"
#include "vork/base/string.h"

#include <map>
#include <string_view>

namespace Zdm {

/// The name of the data-analysis program's channel data pipe.
inline constexpr const char* channelDataPipe = "\\\\.\\Pipe\\RODerarChannelDataServer";

using ChannelValues = std::map<vork::String, double>;

/// Sets values[name] for every element of "cd" with a string "n" and a number "v"; true when any
/// was set. Malformed text and other elements are ignored.
bool parseChannelData(std::string_view text, ChannelValues& values);

/// One received message: a type other than 0 throws std::runtime_error "Unknown message ID", a body
/// without NUL simrunner::Message::RecordExceptionRead; otherwise parseChannelData on the text
/// before the NUL.
bool handleChannelMessage(const simrunner::Message::Record& record, ChannelValues& values);

} // namespace Zdm
