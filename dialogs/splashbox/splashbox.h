// The splash and about window of a host program: one window per process, configured by setters and
// shown either as a borderless splash that stays at least three seconds or as a modal about box.
// Window handles are wxWindow pointers, a bitmap handle a wxBitmap pointer (both stay the caller's), a
// module handle any non-null value: resources are then looked up by their number among the bitmaps
// compiled into the process. Texts are UTF-8 and copied.
#pragma once

#include <cstdint>

namespace splashbox {

using InfoCallback = void (*)(void* buttonWindow, void* user);
using CloseCallback = void (*)(void* user);

/// Does nothing while a window is shown. About mode returns when the box is closed.
void show(void* parentWindow, bool about);
/// wait: close only once the minimum time is over (at once when it is).
void close(bool wait);
void setInfoButton(bool show);
void setMakerLogoResource(int id, void* module);
void setProductLogoResource(int id, void* module);
void setProductLogoBitmap(void* bitmap);
void setProductLogoFile(const char* path);
void setProductLine(const char* text);
void setProductName(const char* text);
void setCopyright(const char* text);
void setExtraLines(const char* first, const char* second, const char* third);
void setInfoCallback(InfoCallback callback, void* user);
void setCloseCallback(CloseCallback callback, void* user);
void setCompanyName(const char* text);
/// The country code as decimal text.
void setLanguage(const char* code);
void update();

/// The version text and a version string of the library's own file, in buffers of 256 bytes that the
/// next call overwrites (kept as they were when the file has no such version information).
const char* versionString();
const char* versionInfo(const char* key);

} // namespace splashbox
