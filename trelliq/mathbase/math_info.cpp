// Function records, the built-in constants, the math context and the engine's exceptions.
#include "trelliq/mathbase/math_info.h"

#include <bit>

#include "vork/base/format.h"

namespace zdm {

// The message reaches the base class as given, so callers pass text that is already translated, as
// the derived constructor below does.
MathVMException::MathVMException(const vork::String& message) : vork::Exception(message) {}

// The template is translated first and the name filled in afterwards, so a translation has to keep
// the %0 placeholder; the function name itself is not translated.
MathVMInvalidArgument::MathVMInvalidArgument(const vork::String& functionName)
    : MathVMException(vork::FormatArgs(vork::translate("Invalid argument passed to %0")).arg(functionName).str())
{
}

// Passes the help on untranslated, because the constructor it delegates to runs the translator;
// translating here as well would do it twice.
MathFunction::MathFunction(const vork::String& name, const vork::String& signature, MathHandler implementation,
    std::int32_t argCount, const vork::String& help)
    : MathFunction(name, signature, implementation, argCount, 0, help)
{
}

// Two records built from the same arguments still get different ids; only copying keeps an id.
// Name and signature stay untranslated, since lookups and math texts depend on their exact
// spelling.
MathFunction::MathFunction(const vork::String& name, const vork::String& signature, MathHandler implementation,
    std::int32_t argCount, std::int32_t flags, const vork::String& help)
    : implementation(implementation), argCount(argCount), name(name), id(true), signature(signature),
      help(vork::translate(help)), flags(flags)
{
}

MathFunction::MathFunction(const MathFunction& other)
    : vork::RCObject(other), implementation(other.implementation), argCount(other.argCount), name(other.name),
      id(other.id), signature(other.signature), help(other.help), flags(other.flags), link(other.link),
      enabled(other.enabled)
{
}

// Copies members one by one and leaves the RCObject base of the target alone. A new field has to
// be added here and in the copy constructor, or copies silently lose it.
MathFunction& MathFunction::operator=(const MathFunction& other)
{
    implementation = other.implementation;
    argCount = other.argCount;
    name = other.name;
    id = other.id;
    signature = other.signature;
    help = other.help;
    flags = other.flags;
    link = other.link;
    enabled = other.enabled;
    return *this;
}

MathFunction::~MathFunction() = default;

MathFunctionModelTraits::MathFunctionModelTraits()
{
    auto& field = addField(vork::String());
    // A null record gives an empty text here and in the help text below.
    field.displayText = [](const MathFunctionPtr& f, const vork::ModelIndex&) {
        return f ? f->signature : vork::String();
    };
    field.altText = [](const MathFunctionPtr& f, const vork::ModelIndex&) { return f ? f->help : vork::String(); };
}

MathConstant makeRealConstant(const vork::String& name, double value)
{
    // Keeps the bit pattern rather than the number: 1.0 is stored as 0x3FF0000000000000, where a
    // plain cast would store 1. The kind tells a reader how to interpret the bits.
    return MathConstant { name, MathReal, std::bit_cast<std::uint64_t>(value), 0 };
}

MathConstant makeIntConstant(const vork::String& name, std::int64_t value)
{
    return MathConstant { name, MathInt, static_cast<std::uint64_t>(value), 0 };
}

const MathConstant* findConstant(const MathConstant* first, const MathConstant* last, const vork::String& name)
{
    // With duplicate names the earliest record wins. An empty range, even one of two null
    // pointers, falls straight through to null.
    for (; first != last; ++first)
        if (first->name == name)
            return first;
    return nullptr;
}

const std::vector<MathConstant>& builtinConstants()
{
    // Built on the first call and constant afterwards, so pointers that findBuiltinConstant
    // returns into it stay valid for as long as the table exists.
    static const std::vector<MathConstant> table {
        makeRealConstant(L"PI", 3.141592653589793),
        makeRealConstant(L"PHI", 1.618033988749895),
        makeRealConstant(L"E", 2.718281828459045),
        makeIntConstant(L"true", 1),
        makeIntConstant(L"false", 0),
    };
    return table;
}

const MathConstant* findBuiltinConstant(const vork::String& name)
{
    const std::vector<MathConstant>& table = builtinConstants();
    return findConstant(table.data(), table.data() + table.size(), name);
}

void listBuiltinConstants(std::vector<MathConstant>& list)
{
    // The 5 matches the table's length but is only a capacity hint; a longer table would still be
    // copied completely.
    list.reserve(list.size() + 5);
    for (const MathConstant& c : builtinConstants())
        list.push_back(c);
}

MathInfo::MathInfo()
{
    listBuiltinConstants(constants);
}

MathInfo::~MathInfo() = default;
MathInfoProvider::~MathInfoProvider() = default;

} // namespace zdm
