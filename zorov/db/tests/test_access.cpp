// Helpers shared by the database tests.
#include "test_access.h"

#include "testing/testsupport.h"

namespace dbtest {

// The file is on disk before the string is returned, so a caller can pass the result straight to
// OpenDatabase.
std::string writeText(const std::filesystem::path& path, const std::string& text)
{
    qor::testing::writeFile(path, text);
    return path.string();
}

// Line ends are bare line feeds, which withCrLf relies on. Speed's upper limit is its 16 unsigned
// bits times the factor: 65535 * 0.1 = 6553.5.
const char* const kSmallDbc = "VERSION \"\"\n"
                              "\n"
                              "NS_ :\n"
                              "\n"
                              "BS_:\n"
                              "\n"
                              "BU_: Engine Gateway\n"
                              "\n"
                              "BO_ 100 EngineData: 8 Engine\n"
                              " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n"
                              " SG_ Temp : 16|8@1- (1,-40) [-40|215] \"degC\" Gateway\n"
                              "\n";

} // namespace dbtest
