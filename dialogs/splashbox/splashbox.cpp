/*
 * Carries the public functions over to the one Splashbox instance: setters store their values
 * there, and show and close hand over to its methods. Settings can be made before a window exists,
 * since a repaint is requested when there is one to repaint. The version functions read the file
 * this code was loaded from and return text held in two buffers of the instance.
 */
#include "dialogs/splashbox/splashbox.h"

#include "dialogs/splashbox/internal/window.h"
#include "dialogs/splashbox/settings.h"
#include "platform/resource/version_record.h"

#include <dlfcn.h>

namespace splashbox {

using internal::Splashbox;

namespace {

// Null becomes an empty text, since a std::string must not be built from a null pointer.
std::string copied(const char* text)
{
    return text ? std::string(text) : std::string();
}

void repaint()
{
    if (Splashbox::instance().window)
        Splashbox::instance().window->Refresh();
}

/// The version block of the file this code was loaded from.
std::optional<std::string> ownVersionBlock()
{
    // The address of this function lets dladdr name the executable or shared library that contains
    // it.
    Dl_info info {};
    if (!::dladdr(reinterpret_cast<const void*>(&ownVersionBlock), &info) || !info.dli_fname)
        return std::nullopt;
    return platform::resource::readVersionBlock(info.dli_fname);
}

/// Copies at most 255 bytes into a buffer of 256.
const char* keep(std::string& buffer, const std::optional<std::string>& value)
{
    // Nothing found leaves the earlier text in place. The pointer returned points into the buffer,
    // so it holds until the next assignment.
    if (value)
        buffer = value->substr(0, 255);
    return buffer.c_str();
}

} // namespace

void show(void* parentWindow, bool about)
{
    Splashbox::instance().Show(static_cast<wxWindow*>(parentWindow), about);
}

void close(bool wait)
{
    Splashbox::instance().Close(wait);
}

void setInfoButton(bool show)
{
    Splashbox::instance().infoButton = show;
}

void setMakerLogoResource(int id, void* module)
{
    // Keeps the low 16 bits: 0x10005 becomes 5.
    Splashbox::instance().makerId = id & 0xFFFF;
    Splashbox::instance().makerModule = module;
}

void setProductLogoResource(int id, void* module)
{
    // Resource and bitmap exclude each other: each setter clears the other's fields, so the later
    // call wins.
    Splashbox& box = Splashbox::instance();
    box.productHandle = nullptr;
    box.productHandleGiven = false;
    box.productId = id & 0xFFFF;
    box.productModule = module;
}

void setProductLogoBitmap(void* bitmap)
{
    Splashbox& box = Splashbox::instance();
    box.productId = 0;
    box.productModule = nullptr;
    box.productHandle = static_cast<wxBitmap*>(bitmap);
    // Set even for a null bitmap, which keeps that case apart from no bitmap given.
    box.productHandleGiven = true;
}

void setProductLogoFile(const char* path)
{
    Splashbox::instance().productFile = copied(path);
}

void setProductLine(const char* text)
{
    Splashbox::instance().productLine = copied(text);
    repaint();
}

void setProductName(const char* text)
{
    Splashbox::instance().productName = copied(text);
}

void setCopyright(const char* text)
{
    Splashbox::instance().copyright = copied(text);
}

void setExtraLines(const char* first, const char* second, const char* third)
{
    Splashbox& box = Splashbox::instance();
    box.extra[0] = copied(first);
    box.extra[1] = copied(second);
    box.extra[2] = copied(third);
    // Counts the texts but closes no gaps: "A", "", "C" gives 2, with slot 1 still empty.
    box.extraCount = 0;
    for (const std::string& line : box.extra)
        box.extraCount += line.empty() ? 0 : 1;
}

void setInfoCallback(InfoCallback callback, void* user)
{
    Splashbox::instance().infoCallback = callback;
    Splashbox::instance().infoUser = user;
}

void setCloseCallback(CloseCallback callback, void* user)
{
    Splashbox::instance().closeCallback = callback;
    Splashbox::instance().closeUser = user;
}

void setCompanyName(const char* text)
{
    Splashbox::instance().companyName = copied(text);
}

void setLanguage(const char* code)
{
    Splashbox::instance().SelectLanguage(codeOfText(code));
}

void update()
{
    repaint();
}

const char* versionString()
{
    const std::optional<std::string> block = ownVersionBlock();
    return keep(Splashbox::instance().versionBuffer, block ? versionText(*block) : std::nullopt);
}

const char* versionInfo(const char* key)
{
    const std::optional<std::string> block = ownVersionBlock();
    // A null key is caught here, because versionValue takes a string_view.
    return keep(Splashbox::instance().infoBuffer, block && key ? versionValue(*block, key) : std::nullopt);
}

} // namespace splashbox
