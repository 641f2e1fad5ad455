// A run of the built editor in an end-to-end test: the toolkit must not complain on its standard
// error (a Gtk-CRITICAL or Gtk-WARNING is a fault of the program), checked when the run ends.
#pragma once

#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace editor::testing {

class SigbaseRun : public qor::testing::ProgramRun
{
public:
    using ProgramRun::ProgramRun;
    ~SigbaseRun()
    {
        const std::string complaints = toolkitComplaints();
        EXPECT_EQ(complaints, "") << "the toolkit complained on the program's standard error";
    }
    SigbaseRun(const SigbaseRun&) = delete;
    SigbaseRun& operator=(const SigbaseRun&) = delete;
};

} // namespace editor::testing
