// A toolkit complaint (a critical or warning message of the toolkit's own log domains) fails the
// test it comes in, or the run when it comes outside a test. The log library is reached through the
// process's own symbols, so a test program that does not load it is left alone.
#include "testing/toolkit_complaints.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <sys/types.h>

namespace qor::testing {

namespace {

// The log library's structured message field and writer, as its interface declares them.
struct LogField
{
    const char* key;
    const void* value;
    ssize_t length;
};
using LogWriter = int (*)(int level, const LogField* fields, std::size_t count, void* data);
using SetLogWriter = void (*)(LogWriter writer, void* data, void (*destroy)(void*));

constexpr int kLevelCritical = 1 << 3;
constexpr int kLevelWarning = 1 << 4;

LogWriter gDefaultWriter = nullptr;
std::atomic<bool> gComplaintOutsideTest { false };
std::string* gCollected = nullptr;

std::string_view FieldText(const LogField& field)
{
    if (!field.value)
        return {};
    const char* text = static_cast<const char*>(field.value);
    return field.length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(field.length));
}

int WriteMessage(int level, const LogField* fields, std::size_t count, void* data)
{
    std::string_view domain;
    std::string_view message;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = FieldText(fields[i]);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = FieldText(fields[i]);
    }
    if ((level & (kLevelCritical | kLevelWarning)) != 0 && isToolkitDomain(domain)) {
        const std::string text = std::string(domain) + ((level & kLevelCritical) ? "-CRITICAL: " : "-WARNING: ")
            + std::string(message);
        if (gCollected)
            *gCollected += text + "\n";
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "toolkit complaint: " << text;
        } else {
            gComplaintOutsideTest = true;
        }
    }
    return gDefaultWriter ? gDefaultWriter(level, fields, count, data) : 0;
}

} // namespace

bool isToolkitDomain(std::string_view domain)
{
    static const std::string_view domains[]
        = { "Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf" };
    for (std::string_view known : domains)
        if (domain == known)
            return true;
    return false;
}

bool watchToolkitComplaints()
{
    static const bool installed = [] {
        auto set = reinterpret_cast<SetLogWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
        gDefaultWriter = reinterpret_cast<LogWriter>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
        if (!set || !gDefaultWriter)
            return false;
        set(WriteMessage, nullptr, nullptr);
        return true;
    }();
    return installed;
}

bool toolkitComplainedOutsideTests()
{
    return gComplaintOutsideTest;
}

void collectToolkitComplaints(std::string* lines)
{
    gCollected = lines;
}

} // namespace qor::testing
