// Helpers of the math engine tests: in-memory logs, function records made from machine handlers,
// building and preparing programs from texts, and running them.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_disassembler.h"
#include "trelliq/math/math_program.h"
#include "trelliq/math/math_vm.h"

namespace mathtest {

using zdm::LogChannelInfo;
using zdm::LogChannelInfoPtr;
using zdm::MathFunction;
using zdm::MathInfo;
using zdm::MathInfoPtr;
using zdm::MathProgram;
using zdm::MathVM;

/// A channel of doubles: fixed period (times empty) or stored times (period -1).
struct ChannelSpec
{
    const char* name;
    std::int64_t period;
    std::vector<double> values;
    std::vector<std::int64_t> times = {};
    const char* units = ""; ///< "quantity:key" or a bare key
    std::uint32_t setFlags = 0;
    double resampleMs = 1.0;
    std::uint32_t clearFlags = 0;
};

/// A run in whole blocks and one lane at a time give the same n lanes; no data agrees only with no data.
inline void expectSameLanes(const std::vector<double>& whole, const std::vector<double>& single, std::size_t n)
{
    ASSERT_EQ(whole.size(), n);
    ASSERT_EQ(single.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(single[i]))
            ASSERT_TRUE(std::isnan(whole[i])) << i;
        else
            ASSERT_EQ(whole[i], single[i]) << i;
    }
}

inline std::vector<double> ramp(std::size_t n, double start = 0.0, double step = 1.0)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = start + step * double(i);
    return v;
}

/// An open in-memory log, closed when the test lets go of it (closing frees its math channels,
/// whose programs hold the source).
class OpenSource : public vork::RCPtr<zdm::MemoryLogDataSource>
{
public:
    explicit OpenSource(zdm::MemoryLogDataSource* source)
        : vork::RCPtr<zdm::MemoryLogDataSource>(source)
    {
    }
    OpenSource(OpenSource&&) = delete;
    ~OpenSource()
    {
        if (get())
            get()->close();
    }
};

inline OpenSource makeSource(const std::vector<ChannelSpec>& channels)
{
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource);
    for (const ChannelSpec& c : channels) {
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = vork::String(c.name);
        info->format.typeCode = 72;
        info->format.size = 8;
        info->ownTimeBase = zdm::SampleRate { c.period, -2 };
        info->interpolation = LogChannelInfo::InterpolationLinear;
        info->flags |= c.setFlags;
        info->flags &= ~c.clearFlags;
        info->resamplePeriod = c.resampleMs;
        const std::string units = c.units;
        if (!units.empty()) {
            const std::size_t colon = units.find(':');
            zdm::UnitReference reference;
            if (colon == std::string::npos) {
                reference.key = vork::String(units.c_str());
            } else {
                reference.quantityId = vork::String(units.substr(0, colon).c_str());
                reference.key = vork::String(units.substr(colon + 1).c_str());
            }
            info->setBaseUnits(reference);
        }
        std::vector<std::uint8_t> raw(c.values.size() * 8);
        if (!c.values.empty())
            std::memcpy(raw.data(), c.values.data(), raw.size());
        source->addData(info, std::move(raw), c.times);
    }
    EXPECT_TRUE(source->open(L"memory", nullptr));
    return OpenSource(source.get());
}

/// A context with the built-in constants, the units catalogue and the given functions.
inline MathInfoPtr makeInfo(const std::vector<MathFunction*>& functions = {})
{
    MathInfoPtr info(new MathInfo);
    vork::RefCountedGuardedPtr<zdm::ConstMathFunctionModel> model(new zdm::ConstMathFunctionModel);
    for (MathFunction* f : functions)
        model->append(zdm::MathFunctionPtr(f));
    info->functions = model;
    info->units = zdm::unitsCatalogueSnapshot();
    return info;
}

/// Functions made from machine handlers: neg(x), plus(a, b) and their flagged forms.
inline std::vector<MathFunction*> testFunctions()
{
    return {
        new MathFunction(L"neg", L"neg(x)", &MathVM::opNegate, 1, L"minus x"),
        new MathFunction(L"plus", L"plus(a, b)", &MathVM::opAdd, 2, L"a + b"),
        new MathFunction(L"stateful", L"stateful(x)", &MathVM::opNegate, 1, MathFunction::FlagState, L"state"),
        new MathFunction(L"stateful2", L"stateful2(a, b)", &MathVM::opAdd, 2, MathFunction::FlagState, L"state"),
        new MathFunction(L"timed", L"timed(x)", &MathVM::opNegate, 1, MathFunction::FlagTime, L"time"),
        new MathFunction(L"clock", L"clock()", &MathVM::opPush, 0, MathFunction::FlagTime, L"time"),
        new MathFunction(L"filtered", L"filtered(x)", &MathVM::opNegate, 1, MathFunction::FlagFilter, L"filter"),
        new MathFunction(L"lapped", L"lapped(x)", &MathVM::opNegate, 1, MathFunction::FlagLaps, L"laps"),
    };
}

/// The text built into a new program; the parse must succeed.
inline std::unique_ptr<MathProgram> build(const vork::String& text, const MathInfoPtr& info)
{
    auto program = std::make_unique<MathProgram>(info);
    const zdm::MathParseResult r = zdm::parseMathText(text, *program, nullptr, info);
    EXPECT_TRUE(r.ok) << text << ": " << r.message;
    return program;
}

/// Prepared against one source (the main layer) or several.
inline std::unique_ptr<MathProgram> prepared(const vork::String& text, const MathInfoPtr& info,
    const std::vector<zdm::LogDataSource*>& sources, zdm::LogChannel* computing = nullptr, bool byDistance = false)
{
    auto program = build(text, info);
    std::vector<zdm::MathLayerDefinition> layers;
    for (zdm::LogDataSource* s : sources)
        layers.emplace_back(s);
    EXPECT_TRUE(program->prepare(layers, computing, byDistance));
    return program;
}

inline std::string listing(const MathProgram& program)
{
    std::string out;
    for (const std::string& line : zdm::disassemble(program))
        out += (out.empty() ? "" : "; ") + line;
    return out;
}

/// Runs from the time base's first sample for the given lanes.
inline zdm::MathFrame runBlock(MathProgram& program, MathVM& vm, std::uint64_t lanes, std::uint64_t first = 0)
{
    if (program.timeBase())
        program.seekTimebase(first);
    zdm::MathFrame result;
    vm.run(result, program, lanes);
    return result;
}

inline double realLane(const zdm::MathFrame& f, std::size_t i)
{
    return f.lanes[i].type == zdm::TagReal ? f.lanes[i].asReal()
        : f.lanes[i].type == zdm::TagRaw   ? double(f.lanes[i].payload)
                                           : double(f.lanes[i].asInt());
}

/// The message of the MathVMException that f throws; empty when it throws none.
template <class F> std::string mathError(F&& f)
{
    try {
        f();
    } catch (const zdm::MathVMException& e) {
        return e.message().utf8_string();
    }
    return std::string();
}

} // namespace mathtest
