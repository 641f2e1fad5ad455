// Fuzz target: arbitrary bytes read as a log setup file. The reader answers with entries, the
// store's error or "File does not contain a logger setup."; any other outcome is a finding.
#include "trelliq/app/configure/logger_setup.h"

#include "trelliq/setup/calbrin_session.h"
#include "vork/base/exception.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        for (const LogSetupEntry& entry : readLogSetup(data, size))
            (void)entry.name.length();
    } catch (const CalbrinError&) {
    } catch (const vork::Exception& e) {
        if (e.message() != vork::String("File does not contain a logger setup."))
            std::abort();
    }
    return 0;
}
