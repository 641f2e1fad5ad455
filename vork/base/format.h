// Translation of user-visible texts and filling of numbered placeholders (%1, %{1}) with arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vork/base/string.h"

namespace vork {

/// The translated text: the installed hook's answer, else the text itself. Any thread.
String translate(const String& text);

using TranslationHook = std::function<String(const String&)>;

/// Replaces the process-wide translation hook (an empty hook passes texts unchanged). The hook runs
/// under a recursive lock, so it may call translate itself.
void setTranslationHook(TranslationHook hook);

/// Fills a format text with arguments, written as one chain:
///   FormatArgs(translate("Copied %1 of %2")).argInt(done).argInt(total).str()
/// The distinct placeholder numbers are ranked, so %0 %1 and %1 %2 both take the first argument first;
/// a placeholder without an argument stays as written; "%%" stands for one percent sign.
/// A non-zero width pads the rendered argument (positive right-aligns, negative left-aligns); a value
/// wider than its field is kept whole.
class FormatArgs
{
public:
    explicit FormatArgs(const String& format);
    explicit FormatArgs(const char* format);
    explicit FormatArgs(const wchar_t* format);

    FormatArgs& arg(const String& value);
    FormatArgs& argRef(const String& value);
    FormatArgs& argText(const char* ansi);
    FormatArgs& argWide(const wchar_t* text);
    FormatArgs& argInt(int value, int width = 0, int base = 10, wchar_t fill = L' ');
    FormatArgs& argNumber(unsigned int value, int width = 0, int base = 10, wchar_t fill = L' ');
    FormatArgs& argNumber(unsigned short value, int width = 0, int base = 10, wchar_t fill = L' ');
    FormatArgs& argNumber(long value, int width = 0, int base = 10, wchar_t fill = L' ');
    FormatArgs& argNumber(unsigned long value, int width = 0, int base = 10, wchar_t fill = L' ');
    FormatArgs& argNumber(long long value, int width = 0, int base = 10, wchar_t fill = L' ');
    FormatArgs& argNumber(unsigned long long value, int width = 0, int base = 10, wchar_t fill = L' ');
    /// Shortest general form (String::number with 'g' and precision -1).
    FormatArgs& argReal(double value);
    FormatArgs& argReal(double value, char format, int precision);
    /// "true" or "false", not translated.
    FormatArgs& argBool(bool value);

    String str() const;
    operator String() const { return str(); }

private:
    FormatArgs& add(String rendered, int width, wchar_t fill);

    String format_;
    std::vector<String> args_;
};

/// The placeholder substitution used by FormatArgs::str.
String formatPlaceholders(const String& format, const std::vector<String>& args);

} // namespace vork
