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

vork::String valueKindText(const VARIANT& given)
{
    const VARIANT* value = &given;
    if (value->vt == (com::VT_VARIANT | com::VT_BYREF) && value->pvarVal)
        value = value->pvarVal;
    switch (value->vt) {
    case com::VT_EMPTY:
    case com::VT_NULL:
    case com::VT_ERROR:
        return vork::translate("nothing");
    case com::VT_BSTR:
        return vork::FormatArgs(vork::translate("the text \"%0\"")).arg(stringOf(value->bstrVal)).str();
    case com::VT_BOOL:
        return vork::translate(value->boolVal == com::VARIANT_TRUE ? "the truth value true" : "the truth value false");
    case com::VT_DISPATCH:
    case com::VT_UNKNOWN:
        return vork::translate("an object");
    default:
        break;
    }
    com::Variant text;
    if (SUCCEEDED(com::VariantChangeType(text.get(), const_cast<VARIANT*>(value), 0, com::VT_BSTR)))
        return vork::FormatArgs(vork::translate("the number %0")).arg(stringOf(text.v.bstrVal)).str();
    return vork::translate("a value of another kind");
}

vork::String parameterKindText(com::VARTYPE type)
{
    switch (type) {
    case com::VT_BSTR:
        return vork::translate("a text");
    case com::VT_TEXT_ONLY:
        return vork::translate("the path of a file, as text");
    case com::VT_I2:
    case com::VT_I4:
    case com::VT_UI4:
        return vork::translate("a whole number");
    case com::VT_R4:
    case com::VT_R8:
        return vork::translate("a number");
    case com::VT_BOOL:
        return vork::translate("true or false");
    case com::VT_DISPATCH:
        return vork::translate("an object");
    default:
        return vork::translate("a value");
    }
}

vork::String argumentCountText(UINT required, UINT count)
{
    if (count == 0)
        return vork::translate("no arguments");
    if (required == count)
        return count == 1 ? vork::translate("1 argument")
                          : vork::FormatArgs(vork::translate("%0 arguments")).argNumber(static_cast<unsigned long>(count)).str();
    return vork::FormatArgs(vork::translate("%0 to %1 arguments"))
        .argNumber(static_cast<unsigned long>(required))
        .argNumber(static_cast<unsigned long>(count))
        .str();
}

void recordComError(const char* text)
{
    recordComError(vork::String(text));
}

} // namespace trelliq::automation
