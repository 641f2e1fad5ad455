// The frame every automation call runs in: the call depth, the last error text (cleared when an
// outermost call begins) and the file options read from the call's options object for its duration;
// the option readers, and the guard that turns an escaping exception into a failure result.
#pragma once

#include "trelliq/app/automation/com_object.h"

#include <exception>
#include <new>

namespace trelliq::automation {

class ComCallScope
{
public:
    ComCallScope();
    /// Puts back the file options when they were installed, then lowers the depth.
    ~ComCallScope();
    ComCallScope(const ComCallScope&) = delete;
    ComCallScope& operator=(const ComCallScope&) = delete;

    /// Installs readComOptions(options) as the file options until the scope ends.
    void installOptions(const VARIANT& options);

private:
    bool installed_ = false;
    int saved_ = 0;
};

/// The dispatch interface a VARIANT holds (VT_DISPATCH, or VT_DISPATCH by reference); null otherwise.
IDispatch* dispatchOf(const VARIANT& value);
/// The file options of an options argument: 6, with each key's bit set or cleared by its value.
int readComOptions(const VARIANT& options);
/// Reads a property of any scriptable object as a boolean: false (value unchanged) when it has no
/// such property, its value is an object or does not convert.
bool readComBoolOption(const char16_t* name, IDispatch* dispatch, bool& value);
/// Stores the translated text as the last error text when none was stored in this outermost call.
void recordComError(const char* text);
void recordComError(const vork::String& text);
/// The same without translation.
void recordComErrorAsIs(const vork::String& text);

/// Runs a member's work; an exception becomes a failure (its text recorded as the last error text
/// when none was), after the work's scope has ended.
template <class Work> HRESULT guardComCall(Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return platform::com::E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        try {
            recordComError(vork::String::fromUtf8(e.what(), std::char_traits<char>::length(e.what())));
        } catch (...) {
        }
        return platform::com::E_FAIL;
    } catch (...) {
        return platform::com::E_FAIL;
    }
}

} // namespace trelliq::automation
