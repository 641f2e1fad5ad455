#include "trelliq/app/automation/com_call.h"

#include "trelliq/settings/shell_messages.h"
#include "vork/base/format.h"
#include "vork/gui/message_box.h"

namespace trelliq::automation {

namespace com = platform::com;

ComCallScope::ComCallScope()
{
    if (comCallDepth() == 0) {
        comLastError().clear();
        vork::gui::wx::automationErrorSet() = false;
    }
    ++comCallDepth();
}

ComCallScope::~ComCallScope()
{
    if (installed_)
        restoreFileOptions(saved_);
    decrementAutomationCallDepth();
}

void ComCallScope::installOptions(const VARIANT& options)
{
    const int read = readComOptions(options);
    if (!installed_) {
        saved_ = comFileOptions();
        installed_ = true;
    }
    comFileOptions() = read;
}

IDispatch* dispatchOf(const VARIANT& value)
{
    if (value.vt == com::VT_DISPATCH)
        return value.pdispVal;
    if (value.vt == (com::VT_DISPATCH | com::VT_BYREF) && value.byref)
        return *static_cast<IDispatch**>(value.byref);
    if (value.vt == (com::VT_VARIANT | com::VT_BYREF) && value.pvarVal)
        return value.pvarVal->vt == com::VT_DISPATCH ? value.pvarVal->pdispVal : nullptr;
    return nullptr;
}

int readComOptions(const VARIANT& options)
{
    int flags = vork::gui::wx::defaultAutomationFileOptions;
    IDispatch* dispatch = dispatchOf(options);
    if (!dispatch)
        return flags;
    struct Key
    {
        const char16_t* name;
        int bit;
    };
    static constexpr Key keys[] = {
        { u"allowFileOverwrite", vork::gui::wx::allowFileOverwrite },
        { u"silentFileOverwrite", vork::gui::wx::silentFileOverwrite },
        { u"discardModifiedFiles", vork::gui::wx::discardModifiedFiles },
        { u"promptSaveModified", vork::gui::wx::promptSaveModified },
        { u"updateRecentFiles", vork::gui::wx::updateRecentFiles },
    };
    for (const Key& key : keys) {
        bool value = (flags & key.bit) != 0;
        readComBoolOption(key.name, dispatch, value);
        if (value)
            flags |= key.bit;
        else
            flags &= ~key.bit;
    }
    return flags;
}

bool readComBoolOption(const char16_t* name, IDispatch* dispatch, bool& value)
{
    if (!dispatch || !name)
        return false;
    std::u16string text(name);
    com::OLECHAR* names[] = { text.data() };
    DISPID id = 0;
    if (FAILED(dispatch->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id)))
        return false;
    com::DISPPARAMS none;
    com::Variant result;
    if (FAILED(dispatch->Invoke(id, com::IID_NULL, com::LOCALE_SYSTEM_DEFAULT, com::DISPATCH_PROPERTYGET, &none,
            result.get(), nullptr, nullptr))
        || result.v.vt == com::VT_UNKNOWN)
        return false;
    com::Variant converted;
    if (FAILED(com::VariantChangeType(converted.get(), result.get(), 0, com::VT_BOOL)))
        return false;
    value = converted.v.boolVal == com::VARIANT_TRUE;
    return true;
}

void recordComError(const vork::String& text)
{
    recordComErrorAsIs(vork::translate(text));
}

void recordComErrorAsIs(const vork::String& text)
{
    if (!comLastError().empty() || vork::gui::wx::automationErrorSet())
        return;
    comLastError() = text;
    vork::gui::wx::automationErrorSet() = true;
}

void recordComError(const char* text)
{
    recordComError(vork::String(text));
}

} // namespace trelliq::automation
