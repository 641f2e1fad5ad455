// Toolkit complaints (critical and warning messages of the toolkit's log domains) as test failures,
// for the GUI test main.
#pragma once

#include <string>
#include <string_view>

namespace qor::testing {

/// Whether messages of the log domain come from the toolkit or the libraries below it ("Gtk", "Gdk",
/// "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf").
bool isToolkitDomain(std::string_view domain);

/// From now on a critical or warning message of a toolkit domain fails the running test with its
/// text ("toolkit complaint: Gtk-CRITICAL: ..."), and one outside a test is remembered; the message is
/// still written as before. Once per process, before the toolkit starts; false when the process has
/// no log library to watch.
bool watchToolkitComplaints();

/// True once a complaint came while no test ran.
bool toolkitComplainedOutsideTests();

/// While set (not null), each complaint is also appended to the text as a line
/// ("Gtk-CRITICAL: ...\n"), for a test that reports them with its own context.
void collectToolkitComplaints(std::string* lines);

} // namespace qor::testing
