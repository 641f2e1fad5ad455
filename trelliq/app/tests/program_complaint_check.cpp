// In these tests every run of the built program ends without a complaint of the toolkit on its
// output (a Gtk-CRITICAL or Gtk-WARNING is a fault of the program), whether or not the test looks.
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool checked = [] {
    qor::testing::checkToolkitComplaintsWith([](const std::string& program, const std::string& complaints) {
        ADD_FAILURE() << program << ": the toolkit complained on the program's standard error:\n" << complaints;
    });
    return true;
}();

} // namespace
