// What a math text may refer to: the function records with the machine handler that computes each,
// the named constants, and zdm::MathInfo, the counted bundle of both with the channel definitions
// and the units catalogue that a data source hands to every program it builds. Also the two
// exceptions of the math engine.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/mathbase/log_channel_info.h"
#include "trelliq/mathbase/units.h"
#include "vork/base/exception.h"
#include "vork/base/string.h"
#include "vork/model/list_model.h"
#include "vork/signals/refcount.h"
#include "vork/sys/uuid.h"

namespace zdm {

class MathVM;

/// A machine handler: works on the machine's stack, returns false to stop the program. Handlers
/// never throw; they record a failure in the machine and return false.
using MathHandler = bool (MathVM::*)() noexcept;

/// The math engine's failures; the message is the (translated) text.
class MathVMException : public vork::Exception
{
public:
    explicit MathVMException(const vork::String& message);
};

/// "Invalid argument passed to %0" with the function's name.
class MathVMInvalidArgument : public MathVMException
{
public:
    explicit MathVMInvalidArgument(const vork::String& functionName);
};

/// A function a math text can call.
class MathFunction : public vork::RCObject
{
public:
    enum Flag : std::int32_t {
        FlagTime = 1, ///< reads the time base: never folded; asks for a time base
        FlagState = 2, ///< evaluates its arguments elsewhere or keeps state: never folded, complex
        FlagLaps = 4,
        FlagDistance = 8,
        FlagFilter = 16, ///< needs a fixed sample rate
    };

    /// Flags 0; a fresh id; help passed through the translator; no link; enabled.
    MathFunction(const vork::String& name, const vork::String& signature, MathHandler implementation,
        std::int32_t argCount, const vork::String& help);
    MathFunction(const vork::String& name, const vork::String& signature, MathHandler implementation,
        std::int32_t argCount, std::int32_t flags, const vork::String& help);
    /// Every field, the id included; the link is shared.
    MathFunction(const MathFunction& other);
    MathFunction& operator=(const MathFunction& other);
    ~MathFunction() override;

    MathHandler implementation = nullptr;
    std::int32_t argCount = 0; ///< -1: any number
    vork::String name;
    vork::Uuid id;
    vork::String signature;
    vork::String help;
    std::int32_t flags = 0;
    vork::RCPtr<vork::RCObject> link; ///< carried, read by nothing
    bool enabled = true; ///< lookups skip a disabled record

    bool hasFlag(std::int32_t flag) const { return (flags & flag) != 0; }
};

using MathFunctionPtr = vork::RCPtrConst<MathFunction>;

/// Row texts of the function list: kind 5 the signature, kind 6 the help.
class MathFunctionModelTraits : public vork::FieldTraits<MathFunctionPtr>
{
public:
    MathFunctionModelTraits();
};

/// A read-only list of function records, in the order lookups try them.
class ConstMathFunctionModel final : public vork::DequeModel<MathFunctionPtr, MathFunctionModelTraits>
{
};

/// The value kinds of constants and machine lanes (the numbers of the constant instructions).
enum MathValueKind : std::int32_t { MathInt = 24, MathRaw = 25, MathReal = 26 };

/// A named constant: kind 24, 25 or 26 and the value's 64 bits.
struct MathConstant
{
    vork::String name;
    std::int32_t kind = MathReal;
    std::uint64_t value = 0;
    std::uint64_t extra = 0;
};

MathConstant makeRealConstant(const vork::String& name, double value);
MathConstant makeIntConstant(const vork::String& name, std::int64_t value);
/// The first record with exactly that name, or null.
const MathConstant* findConstant(const MathConstant* first, const MathConstant* last, const vork::String& name);
/// PI, PHI, E, true and false, in that order.
const std::vector<MathConstant>& builtinConstants();
const MathConstant* findBuiltinConstant(const vork::String& name);
/// Appends copies of the five built-in constants.
void listBuiltinConstants(std::vector<MathConstant>& list);

/// The context of a program: shared by every program of one data source.
class MathInfo : public vork::RCObject
{
public:
    /// The five built-in constants, nothing else.
    MathInfo();
    ~MathInfo() override;

    std::vector<LogChannelInfoConstPtr> channelDefinitions;
    std::vector<MathConstant> constants;
    vork::RefCountedGuardedPtr<ConstMathFunctionModel> functions;
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> units;
};

using MathInfoPtr = vork::RCPtr<MathInfo>;

} // namespace zdm

namespace zdm {

/// Whatever hands a program's context out: a log file, a data source.
class MathInfoProvider
{
public:
    virtual ~MathInfoProvider();
    /// A counted reference to the current context; null when there is none.
    virtual MathInfoPtr mathInfo() = 0;
    /// A notification from a user of the context; nothing by default.
    virtual void mathInfoNotify(int) { }
};

} // namespace zdm
