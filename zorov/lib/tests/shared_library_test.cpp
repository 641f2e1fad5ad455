// The shared library: its exports and a create, write and read cycle through it.
#include "zorov/core/symbols.h"
#include "zorov/db/library.h"
#include "zorov/db/write_manager.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// The names are written as they stand in the symbol table, without C++ mangling, so the lookup
// passes only while both functions keep C linkage. Giving either one C++ linkage changes its
// symbol and fails here.
TEST(SharedLibrary, ExportsThePlainFunctions)
{
    // RTLD_DEFAULT searches what is already loaded into the process in the default lookup order,
    // so no library handle is needed.
    for (const char* symbol : { "sig_db_set_symbol_length", "ZOROVGetModuleParameters" }) {
        SCOPED_TRACE(symbol);
        EXPECT_NE(dlsym(RTLD_DEFAULT, symbol), nullptr);
    }
    Dl_info info {};
    // dladdr reports which loaded object holds the address. The file name shows that the function
    // comes from the shared library and not from a copy linked into the test program.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&SigbaseVerifyDatabaseName), &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("libSgbmsprvo.so"), std::string::npos);
}

// Only the interface is exported: the static parts inside (the platform helpers with the save fault
// hook, the reader's lexer) stay private to the library.
TEST(SharedLibrary, ExportsOnlyItsInterface)
{
    Dl_info info {};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&SigbaseVerifyDatabaseName), &info), 0);
    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the process,
    // and null otherwise. The handle limits the lookups below to this library and its
    // dependencies, so a private symbol that the test program itself contains cannot be mistaken
    // for an export.
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    struct Case
    {
        const char* name;
        const char* symbol;
        bool exported;
    };
    // C++ entries are mangled names and carry the full signature. For example, the one ending in
    // C1EPv is the constructor that takes a void pointer, so a changed parameter type needs a new
    // text here.
    const Case cases[] = {
        { "record creator", "sig_db_set_symbol_length", true },
        { "module parameters", "ZOROVGetModuleParameters", true },
        { "manager constructor", "_ZN14SigbaseManagerC1EPv", true },
        { "save fault hook", "_ZN8platform5files5fault6failAtEi", false },
        { "reader's lexer", "_ZN10zorov_core5Lexer4nextERNS_5TokenE", false },
        { "LDF converter", "_ZN9zorov_ldf9ParseFileEPKc", false },
        { "LDF parser", "_Z8ldfparseRN9zorov_ldf12ParseContextE", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT lets the loop go on after a mismatch, so one run reports each wrong symbol under
        // its own trace name.
        EXPECT_EQ(dlsym(library, c.symbol) != nullptr, c.exported);
    }
    // Gives back the reference that dlopen added; the library stays loaded for the program that is
    // linked to it.
    dlclose(library);
}

TEST(SharedLibrary, ExportsTheFibexInterfaces)
{
    // Base-object constructors (C2) of the abstract interfaces: clang emits no complete-object
    // constructor (C1) for a class that can never be a complete object.
    for (const char* symbol : { "_ZN13IFibexClusterC2Ev", "_ZN21IXCPSubFrameExtensionC2ERKS_",
             "_ZN18VFibexDBIdentifierD1Ev", "_ZN14SigbaseManager15GetFibexClusterEPKc",
             "_ZN5Fibex21VFlexRayFibexDatabase19AssignFibexDatabaseEPKcPK18VFibexDBIdentifier" }) {
        SCOPED_TRACE(symbol);
        EXPECT_NE(dlsym(RTLD_DEFAULT, symbol), nullptr);
    }
}

// The LIN and NCF databases, their interfaces, the slot objects, the iterators and the managers'
// LIN operations are exported; the checker, the object implementations and the name index stay
// private.
TEST(SharedLibrary, ExportsTheLinInterfaces)
{
    Dl_info info {};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&SigbaseVerifyDatabaseName), &info), 0);
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    struct Case
    {
        const char* name;
        const char* symbol;
        bool exported;
    };
    const Case cases[] = {
        { "LIN database", "_ZN13LINdbDatabase17CreateLINDatabaseEPKc", true },
        { "node interface", "_ZN14I_lin_db_sym_tC2Ev", true },
        { "last-error record", "_ZN15V_last_db_error8SetErrorEjPKcj", true },
        { "LIN node iterator", "_ZNK14SigbaseManager18GetLINNodeIteratorEPKc", true },
        { "checker", "_Z24GetLINConsistencyCheckerv", false },
        { "node implementation", "_ZN14V_lin_db_sym_tC1EPKcP13LINdbDatabase", false },
        { "NCF database", "_ZNK13NCFdbDatabase17IsNCFdbConsistentEv", true },
        { "NCF node interface", "_ZN17I_lin_db_ncf_nodeC2Ev", true },
        { "frame slot", "_ZN22I_lin_db_slot_uncframeC1EP22V_lin_db_slot_uncframe", true },
        { "LIN query", "_ZNK14SigbaseManager17IsLINdbConsistentEPKc", true },
        { "NCF node iterator", "_ZNK14SigbaseManager18GetNCFNodeIteratorEPKc", true },
        { "write manager LIN operation", "_ZN19SigbaseWriteManager13CreateNCFNodeEPKcS1_j", true },
        { "schedule table implementation", "_ZN16V_lin_db_sched_tC1EPKcP13LINdbDatabase", false },
        { "NCF node implementation", "_ZN17V_lin_db_ncf_nodeC1EPKcP13NCFdbDatabase", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dlsym(library, c.symbol) != nullptr, c.exported);
    }
    dlclose(library);
}

// Checks state that exists as soon as the library is loaded, before a manager has been created.
TEST(SharedLibrary, LoadedLibraryHasItsPlaceholders)
{
    EXPECT_FALSE(SigbaseLibraryUnloading());
    EXPECT_STREQ(SigbaseNoneFilterNode().name, "None");
    EXPECT_STREQ(SigbaseNoneSubsignal().name, "None");
}

TEST(SharedLibrary, CreateWriteAndReadBack)
{
    // The file's base name matters: the reader is expected to name the database after it.
    const std::string path = (qor::testing::scratchFolder() / "lib.dbc").string();
    {
        // The cast gives the null pointer the type void*, which selects the constructor taking
        // one. The block ends the writer's life before the reader opens the file, so the data can
        // only come from the file.
        SigbaseWriteManager writer(static_cast<void*>(nullptr));
        const char* name = nullptr;
        // ASSERT is needed here because the calls that follow use the name this call fills in.
        ASSERT_EQ(writer.CreateDatabase("Lib", &name, path.c_str()), kSigbaseOk);
        symblk* node = writer.CreateNode(name, 0);
        SigbaseWriteManager::SetName(*node, "Engine");
        ASSERT_EQ(writer.WriteDatabase(name, nullptr), kSigbaseOk);
    }
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(reader.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk);
    // The database was created as "Lib" but is read back as "lib", the base name of lib.dbc.
    EXPECT_STREQ(name, "lib");
    EXPECT_NE(reader.GetNode("Engine", name), nullptr);
}

} // namespace
