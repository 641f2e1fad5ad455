// A run as the LIN database import makes it, with an import interface that records every call.
#pragma once

#include <string>
#include <vector>

namespace ldf_test {

/// One line per call of the import interface, in call order.
using Calls = std::vector<std::string>;

struct ImportRun
{
    int parseErrors = 0;
    int printResult = -1;
    Calls calls;
};

/// ParseFile of ldf with the recording interface registered, then PrintDB to it when it parsed.
ImportRun importText(const std::string& ldf);

} // namespace ldf_test
