// Fuzz target: any bytes as a math text (UTF-8). The text is parsed with its references, built into a
// program, prepared against two in-memory logs and run over a few blocks, then copied and run again.
// Failures must be the engine's exceptions; a parse reports columns inside the text; deep nesting is
// an error, never a stack overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "trelliq/logdata/memory_source.h"
#include "trelliq/math/math_disassembler.h"
#include "trelliq/math/math_program.h"
#include "trelliq/math/math_vm.h"

namespace {

// Both logs have a channel "a", with different length, scale and unit, so a text that names it by
// layer meets different data. "k" has a single sample.
struct Fixture
{
    vork::RCPtr<zdm::MemoryLogDataSource> main { new zdm::MemoryLogDataSource };
    vork::RCPtr<zdm::MemoryLogDataSource> overlay { new zdm::MemoryLogDataSource };
    zdm::MathInfoPtr info { new zdm::MathInfo };

    // Values climb in a saw of 97 steps: with scale 1, sample 0 is -3, sample 96 is 93 and sample
    // 97 is -3 again.
    static void add(zdm::MemoryLogDataSource& source, const char* name, std::int64_t period,
        std::size_t count, double scale, const char* quantity, const char* key, bool stored = false)
    {
        zdm::LogChannelInfoPtr definition = zdm::LogChannelInfo::create();
        definition->name = vork::String(name);
        definition->format.typeCode = 72;
        // Must match the width of the doubles copied byte for byte into raw below.
        definition->format.size = 8;
        definition->ownTimeBase = zdm::SampleRate { stored ? -1 : period, -2 };
        definition->interpolation = zdm::LogChannelInfo::InterpolationLinear;
        definition->setBaseUnits(zdm::UnitReference { vork::String(key), vork::String(quantity) });
        std::vector<double> values(count);
        std::vector<std::int64_t> times;
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = scale * double(i % 97) - 3.0;
            // Stored times are slightly uneven but still rise: period 1500 gives 0, 1501, 3002,
            // 4500. For the other channels the list stays empty and the period alone gives the
            // times.
            if (stored)
                times.push_back(std::int64_t(i) * period + std::int64_t(i % 3));
        }
        std::vector<std::uint8_t> raw(count * 8);
        std::memcpy(raw.data(), values.data(), raw.size());
        source.addData(definition, std::move(raw), times);
    }

    Fixture()
    {
        add(*main, "a", 1000, 300, 1.0, "speed", "km/h");
        add(*main, "b", 2000, 150, 0.5, "speed", "m/s");
        add(*main, "c", 1500, 200, 2.0, "temperature", "C", true);
        add(*main, "k", 1000, 1, 4.0, "", "");
        add(*overlay, "a", 1000, 250, -1.0, "speed", "m/s");
        if (!main->open(L"main", nullptr) || !overlay->open(L"overlay", nullptr))
            std::abort();
        vork::RefCountedGuardedPtr<zdm::ConstMathFunctionModel> model(new zdm::ConstMathFunctionModel);
        // From here on this lambda hides the static add() above. The functions share two
        // operations and differ in argument count and flags, so the flags decide which path a call
        // takes.
        auto add = [&](zdm::MathFunction* f) { model->append(zdm::MathFunctionPtr(f)); };
        add(new zdm::MathFunction(L"neg", L"neg(x)", &zdm::MathVM::opNegate, 1, L""));
        add(new zdm::MathFunction(L"plus", L"plus(a, b)", &zdm::MathVM::opAdd, 2, L""));
        add(new zdm::MathFunction(
            L"state", L"state(x)", &zdm::MathVM::opNegate, 1, zdm::MathFunction::FlagState, L""));
        add(new zdm::MathFunction(
            L"timed", L"timed(a, b)", &zdm::MathVM::opAdd, 2, zdm::MathFunction::FlagTime, L""));
        add(new zdm::MathFunction(
            L"filter", L"filter(x)", &zdm::MathVM::opNegate, 1, zdm::MathFunction::FlagFilter, L""));
        info->functions = model;
        info->units = zdm::unitsCatalogueSnapshot();
    }
};

// Counts a character above 0xFFFF as two units, so "a" followed by U+1F600 has length 3. The
// parser's columns are checked against this length.
std::size_t utf16Length(const vork::String& text)
{
    std::size_t n = 0;
    for (wxUniChar c : text)
        n += c.GetValue() >= 0x10000 && c.GetValue() <= 0x10FFFF ? 2 : 1;
    return n;
}

void runBlocks(zdm::MathProgram& program)
{
    zdm::MathVM vm;
    zdm::MathFrame frame;
    // Two adjoining blocks, then a jump. On a time base of 300 samples the last one runs past the
    // end, since 250 + 64 = 314.
    for (std::uint64_t block : { 0, 64, 250 }) {
        program.seekTimebase(block);
        vm.run(frame, program, 64);
        if (frame.count > 64)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built for the first input and shared by all later ones, so a run must not leave changes in
    // it.
    static Fixture fixture;
    const vork::String text = vork::String::fromUtf8(reinterpret_cast<const char*>(data), size);
    const std::size_t length = utf16Length(text);
    std::vector<zdm::MathReference> references;
    zdm::MathProgram program(fixture.info);
    const zdm::MathParseResult result = zdm::parseMathText(text, program, &references, fixture.info);
    // A position equal to the length is valid: it points just behind the last character. The check
    // comes before the test of result.ok, so failed parses are covered too.
    if (result.position < 0 || std::size_t(result.position) > length)
        std::abort();
    for (const zdm::MathReference& r : references)
        if (r.start > r.end || r.end > length)
            std::abort();
    if (!result.ok)
        return 0;
    if (program.instructions().empty()
        || program.instructions().back().type() != zdm::MathInstructionType::End)
        std::abort();
    try {
        // The layers hold plain pointers; the static fixture keeps both logs alive.
        std::vector<zdm::MathLayerDefinition> layers { zdm::MathLayerDefinition(fixture.main.get()),
            zdm::MathLayerDefinition(fixture.overlay.get()) };
        layers[1].timeOffset = 3000;
        if (!program.prepare(layers, nullptr, false))
            return 0;
        (void)zdm::disassemble(program);
        runBlocks(program);
        // The copy is taken after a full run and is not prepared again, so it has to work from
        // what clone() carries over.
        std::unique_ptr<zdm::MathProgram> copy = program.clone();
        runBlocks(*copy);
    } catch (const zdm::MathVMException&) {
    } catch (const vork::Exception&) {
    }
    return 0;
}
