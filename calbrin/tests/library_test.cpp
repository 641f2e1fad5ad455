// The shared library as programs load it: it exports exactly the CBX_ functions its header declares,
// and its version text comes from its own version record.
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Names of the functions calbrin.h declares with CALBRIN_API.
std::set<std::string> declaredFunctions()
{
    std::ifstream in(CALBRIN_HEADER);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::set<std::string> names;
    std::regex declaration(R"(CALBRIN_API[^;{]*?\b(CBX_\w+)\s*\()");
    for (std::sregex_iterator it(all.begin(), all.end(), declaration), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// Defined dynamic symbols of the library, as nm lists them.
std::set<std::string> exportedSymbols()
{
    return qor::testing::exportedSymbols(CALBRIN_LIBRARY);
}

class Library : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handle = ::dlopen(CALBRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
    }
    void TearDown() override
    {
        if (handle)
            ::dlclose(handle);
    }
    void* handle = nullptr;
};

} // namespace

TEST_F(Library, ExportsOnlyTheDeclaredInterface)
{
    std::set<std::string> declared = declaredFunctions();
    ASSERT_GE(declared.size(), 86u);
    std::set<std::string> exported = exportedSymbols();
    ASSERT_FALSE(exported.empty()) << "nm gave no symbols";
    for (const std::string& name : exported)
        EXPECT_EQ(name.rfind("CBX_", 0), 0u) << "exported but not part of the interface: " << name;
    EXPECT_EQ(exported, declared);
    for (const std::string& name : declared)
        EXPECT_NE(::dlsym(handle, name.c_str()), nullptr) << name;
    EXPECT_EQ(::dlsym(handle, "_ZN8platform5files5fault6failAtEi"), nullptr)
        << "the save fault hook stays inside";
}

TEST_F(Library, VersionTextComesFromTheLibrarysRecord)
{
    using Version = const char* (*)();
    auto version = reinterpret_cast<Version>(::dlsym(handle, "CBX_version"));
    ASSERT_NE(version, nullptr);
    const char* a = version();
    const char* b = version();
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, "5.1.274.5");
}
