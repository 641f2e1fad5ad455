// Shortening a path for a label of a fixed width: the first folder, a marker and the last parts that fit.
#include "editor/compare/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace editor {
namespace {

TEST(PathTextTest, ShortensInTheMiddle)
{
    const auto chars = [](std::string_view text) { return static_cast<int>(text.size()); };
    struct Case
    {
        const char* text;
        int available;
        const char* shown;
        bool fits;
    };
    for (const Case& c : {
             Case { "/data/Projects/Cars/body.dbc", 40, "/data/Projects/Cars/body.dbc", true },
             // exactly as wide is shortened too
             Case { "/data/Projects/Cars/body.dbc", 28, "/data/[..]/Cars/body.dbc", true },
             Case { "/data/Projects/Cars/body.dbc", 20, "/data/[..]/body.dbc", true },
             Case { "C:\\Data\\Projects\\Cars\\body.dbc", 22, "C:/[..]/Cars/body.dbc", true },
             Case { "/data/body.dbc", 5, "/data/[..]/body.dbc", false },
             Case { "body.dbc", 3, "body.dbc", false },
             // a leading backslash becomes the leading slash
             Case { "\\Data\\Projects\\Cars\\body.dbc", 22, "/Data/[..]/body.dbc", true },
             // only separators: nothing to keep
             Case { "/", 0, "/", false },
             Case { "//", 1, "//", false },
         }) {
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.available));
        std::string shown;
        EXPECT_EQ(ShortenPathText(shown, c.text, c.available, chars), c.fits);
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
} // namespace editor
