// Symbol length limit: 128 until the first sig_db_set_symbol_length, then 32 for good.
#include "zorov/core/symbols.h"

#include <gtest/gtest.h>

#include <string>

TEST(SymbolLength, LimitIsLoweredOnceToThirtyTwo)
{
    // The two names differ only in their 40th character, so they compare as different under the
    // limit of 128 and as equal once 32 characters count.
    const std::string forty = std::string(39, 'a') + "b";
    const std::string fortyOther = std::string(39, 'a') + "c";
    char buffer[200];

    reset_symbols_truncated();
    // Holds only in a process where no limit was set before, as nothing here raises it again.
    EXPECT_EQ(sig_db_symbol_length(), 128);
    copy_symbol_limited(buffer, forty.c_str(), 150);
    EXPECT_EQ(std::string(buffer), forty);
    EXPECT_FALSE(symbols_truncated());
    EXPECT_NE(compare_symbols_limited(forty.c_str(), fortyOther.c_str()), 0);

    // The call succeeds, yet the limit becomes 32, not 200; the second call is refused.
    EXPECT_EQ(sig_db_set_symbol_length(200), 0);
    EXPECT_EQ(sig_db_symbol_length(), 32);
    EXPECT_NE(sig_db_set_symbol_length(64), 0);
    EXPECT_EQ(sig_db_symbol_length(), 32);

    copy_symbol_limited(buffer, forty.c_str(), 150);
    EXPECT_EQ(std::string(buffer), forty.substr(0, 32));
    EXPECT_TRUE(symbols_truncated());
    EXPECT_EQ(compare_symbols_limited(forty.c_str(), fortyOther.c_str()), 0);

    reset_symbols_truncated();
    const std::string exact(32, 'x');
    // A name of exactly 32 characters fits and must not set the truncation flag.
    copy_symbol_limited(buffer, exact.c_str(), 32);
    EXPECT_EQ(std::string(buffer), exact);
    EXPECT_FALSE(symbols_truncated());

    copy_symbol_limited(buffer, nullptr, 32);
    EXPECT_EQ(std::string(buffer), "");
}
