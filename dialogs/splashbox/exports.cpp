// The exports of the splash and about window library, with C names. No exception leaves them.
#include "dialogs/splashbox/splashbox.h"

// C linkage keeps the names unmangled, and default visibility exports them even if the build hides
// symbols.
#define SPLASHBOX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Runs the call and swallows whatever it throws, since an exception must not cross into a C
// caller. The caller gets no sign of the failure.
template <class F> void guarded(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

SPLASHBOX_EXPORT void swShowSplashbox(void* parentWindow, int about)
{
    // Only the low byte of the flag counts, here and in the other int flags: 1 and 257 mean true,
    // 0 and 256 mean false.
    guarded([&] { splashbox::show(parentWindow, (about & 0xFF) != 0); });
}

SPLASHBOX_EXPORT void swCloseSplashbox(int wait)
{
    guarded([&] { splashbox::close((wait & 0xFF) != 0); });
}

SPLASHBOX_EXPORT void swSetInfoButton(int show)
{
    guarded([&] { splashbox::setInfoButton((show & 0xFF) != 0); });
}

SPLASHBOX_EXPORT void swSetBmpIDKorvidLogo(int id, void* module)
{
    guarded([&] { splashbox::setMakerLogoResource(id, module); });
}

SPLASHBOX_EXPORT void swSetBmpIDProdLogo(int id, void* module)
{
    guarded([&] { splashbox::setProductLogoResource(id, module); });
}

// The product logo can come as a resource, a bitmap handle or a file name, each with its own
// setter; this one passes the handle on as it is.
SPLASHBOX_EXPORT void swSetBmpProdHandle(void* bitmap)
{
    guarded([&] { splashbox::setProductLogoBitmap(bitmap); });
}

SPLASHBOX_EXPORT void swSetProdBmpFileName(const char* path)
{
    guarded([&] { splashbox::setProductLogoFile(path); });
}

// Does nothing, whatever pointer is given, but hosts that call it still find the name.
SPLASHBOX_EXPORT void swSetKorvidBmpFileName(const char*)
{
    // The maker logo comes from a resource only.
}

SPLASHBOX_EXPORT void swSetProductLine(const char* text)
{
    guarded([&] { splashbox::setProductLine(text); });
}

SPLASHBOX_EXPORT void swSetProductName(const char* text)
{
    guarded([&] { splashbox::setProductName(text); });
}

SPLASHBOX_EXPORT void swSetCopyright(const char* text)
{
    guarded([&] { splashbox::setCopyright(text); });
}

SPLASHBOX_EXPORT void swSetExtraLines(const char* first, const char* second, const char* third)
{
    guarded([&] { splashbox::setExtraLines(first, second, third); });
}

SPLASHBOX_EXPORT void swSetSplashboxCallBack(splashbox::InfoCallback callback, void* user)
{
    guarded([&] { splashbox::setInfoCallback(callback, user); });
}

// Despite its name this sets the close callback, a separate one from the info callback above; the
// user pointer goes along with it.
SPLASHBOX_EXPORT void swSetOnTimerCallBack(splashbox::CloseCallback callback, void* user)
{
    guarded([&] { splashbox::setCloseCallback(callback, user); });
}

// Does not use guarded, which returns nothing. On an exception the answer is a literal, so the
// pointer stays valid and is not null.
SPLASHBOX_EXPORT const char* swGetVersionString()
{
    try {
        return splashbox::versionString();
    } catch (...) {
        return "";
    }
}

// Fails like swGetVersionString, so an empty answer may also mean that an exception was caught.
SPLASHBOX_EXPORT const char* swGetVersionInfo(const char* key)
{
    try {
        return splashbox::versionInfo(key);
    } catch (...) {
        return "";
    }
}

SPLASHBOX_EXPORT void swUpdateSplash()
{
    guarded([] { splashbox::update(); });
}

// The code is passed on unchecked, null included.
SPLASHBOX_EXPORT void swSetLanguage(const char* code)
{
    guarded([&] { splashbox::setLanguage(code); });
}

SPLASHBOX_EXPORT void swSetCompanyName(const char* text)
{
    guarded([&] { splashbox::setCompanyName(text); });
}
