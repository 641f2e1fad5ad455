// Type libraries do not exist here: loading answers as for a missing library.
#include "platform/com/typelib.h"

#include <gtest/gtest.h>

using namespace platform::com;

TEST(TypeLib, LoadingFailsAsForAMissingLibrary)
{
    // A non-null marker that is never dereferenced; it shows that the call itself writes null.
    ITypeLib* library = reinterpret_cast<ITypeLib*>(0x1);
    EXPECT_EQ(LoadTypeLib(u"/usr/bin/program", &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
    // Set again because the call before has cleared it, and the next check would otherwise pass
    // without any write.
    library = reinterpret_cast<ITypeLib*>(0x1);
    EXPECT_EQ(LoadTypeLib(u"program.tlb", &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
    // A null file is a caller's mistake and is told apart from a library that cannot be loaded.
    EXPECT_EQ(LoadTypeLib(nullptr, &library), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLib(u"x", nullptr), E_INVALIDARG);
    library = reinterpret_cast<ITypeLib*>(0x1);
    // Any GUID will do as the library id, since the answer does not depend on it.
    EXPECT_EQ(LoadRegTypeLib(IID_IUnknown, 1, 0, 0, &library), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(LoadRegTypeLib(IID_IUnknown, 1, 0, 0, nullptr), E_INVALIDARG);
}
