// Constant folding: one pass over the prepared instructions with an abstract stack. Operations whose
// operands are constants become one constant; +, -, * and / with one constant operand become a
// one-operand instruction carrying it. The scalar rules are the machine's (math_arithmetic.h).
#include <bit>
#include <cmath>
#include <vector>

#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_arithmetic.h"
#include "trelliq/math/math_program.h"
#include "trelliq/math/math_vm.h"
#include "vork/base/format.h"

namespace zdm {

namespace rules = math_rules;

// Shortens a prepared program in place in a single forward pass. The pass mirrors the machine's
// stack with one cell per value, marked either as a known constant or as unknown until the run.
// Each instruction is copied to the write position, its effect is applied to the cells, and the
// fold methods then rewrite the end of the list and step the write position back. The cells and
// that position must stay in step: a constant cell stands for exactly one constant instruction in
// the list. Both start empty and are not reset, so an object serves one run.
class MathOptimizer
{
public:
    explicit MathOptimizer(MathProgram& program)
        : program_(program)
        , in_(program.instructions_)
    {
    }

    /// Instructions are read at r_ and written back at w_: the list before w_ is the folded
    /// program so far, and a fold only ever touches its end.
    void run()
    {
        for (std::size_t r = 0; r < in_.size(); ++r) {
            // The write position never passes the read position, so nothing unread is overwritten.
            // For 2, 3, Add, End the fold at r = 2 leaves one constant at index 0 and w_ = 1; End
            // is then copied from 3 to 1 and the list is cut to two.
            if (r != w_)
                in_[w_] = in_[r];
            ++w_;
            MathInstruction& instruction = in_[w_ - 1];
            const MathInstructionType type = instruction.type();
            switch (type) {
            case MathInstructionType::ConstInt:
            case MathInstructionType::ConstRaw:
            case MathInstructionType::ConstReal:
                stack_.push_back(
                    Cell { instruction.typeNumber(), instruction.cell.payload, instruction.cell.aux });
                break;
            case MathInstructionType::ChannelByName:
            case MathInstructionType::Variable:
                // The value is known only when the machine runs, so the cell is unknown and
                // whatever uses it stays in the program.
                stack_.push_back(Cell {});
                break;
            case MathInstructionType::ChannelBound: {
                auto* cursor
                    = reinterpret_cast<SampleCursor*>(static_cast<std::uintptr_t>(instruction.cell.payload));
                // A channel with one value throughout becomes a literal. The payload then holds
                // the bits of that real instead of the cursor's address, so it must no longer be
                // read as a cursor.
                if (cursor && cursor->channel() && cursor->channel()->isConstant()) {
                    const Cell value = channelValue(cursor);
                    instruction.cell.type = std::uint32_t(MathInstructionType::ConstReal);
                    instruction.cell.payload = value.value;
                    instruction.cell.aux = 0;
                    stack_.push_back(value);
                } else {
                    stack_.push_back(Cell {});
                }
                break;
            }
            case MathInstructionType::Units:
                // Units have to be resolved into Scale or similar before this pass, because an
                // unresolved conversion has no factor to fold with.
                throw MathVMException(vork::translate("Unresolved Units."));
            case MathInstructionType::Negate:
                if (constant(top())) {
                    Cell& c = top();
                    if (c.kind == MathReal)
                        c.value = std::bit_cast<std::uint64_t>(rules::negate(std::bit_cast<double>(c.value)));
                    else
                        c.value = std::uint64_t(0) - c.value;
                    fold(1);
                }
                break;
            case MathInstructionType::LogicalNot:
                if (constant(top())) {
                    top() = intCell(truth(top()) ? 0 : 1);
                    fold(1);
                }
                break;
            case MathInstructionType::Call:
                foldCall();
                break;
            case MathInstructionType::Scale:
                foldScale(instruction);
                break;
            case MathInstructionType::LayerScale:
                foldLayerScale(instruction);
                break;
            case MathInstructionType::LayerBegin:
                // The layer number is consumed and nothing is pushed; the next cell to appear
                // belongs to the body, and LayerEnd later marks it unknown.
                pop();
                break;
            case MathInstructionType::LayerEnd:
                // The body is read on the lane's layer: never a constant of the program.
                top() = Cell {};
                break;
            case MathInstructionType::End:
                // Cuts off the leftovers of folded instructions, and also drops whatever followed
                // End.
                in_.resize(w_);
                return;
            default:
                // Depends on the numbering of the instruction table: 5 to 23 and 36 to 46 are the
                // two-operand operators. The fused forms 32 to 35 fall outside both ranges and
                // throw, so a program that already contains them cannot go through this pass
                // again.
                if ((type >= MathInstructionType::Add && type <= MathInstructionType::LessEqual)
                    || (type >= MathInstructionType::Assign && type <= MathInstructionType::XorAssign)) {
                    foldBinary(type);
                    break;
                }
                throw MathVMException(vork::translate("Unhandled Instruction."));
            }
        }
        in_.resize(w_);
    }

private:
    struct Cell
    {
        // The numbers of ConstInt, ConstRaw and ConstReal double as the kind, which lets fold
        // write the kind straight back as an instruction type.
        std::int32_t kind = 0; ///< 0: not constant; else 24, 25 or 26
        std::uint64_t value = 0;
        std::uint64_t extra = 0;
    };

    static bool constant(const Cell& c)
    {
        return c.kind == MathInt || c.kind == MathRaw || c.kind == MathReal;
    }
    static Cell intCell(std::int64_t v) { return Cell { MathInt, static_cast<std::uint64_t>(v), 0 }; }
    static Cell rawCell(std::uint64_t v) { return Cell { MathRaw, v, 0 }; }
    static Cell realCell(double v) { return Cell { MathReal, std::bit_cast<std::uint64_t>(v), 0 }; }

    Cell& top()
    {
        if (stack_.empty())
            throw MathVMException(vork::translate("Optimizer internal error"));
        return stack_.back();
    }
    Cell pop()
    {
        Cell c = top();
        stack_.pop_back();
        return c;
    }

    // The same bits mean different numbers by kind: all ones is -1 as a signed integer but about
    // 1.8e19 as an unsigned one. An unknown cell throws, since its stored 0 is not a value.
    static double real(const Cell& c)
    {
        switch (c.kind) {
        case MathInt:
            return double(static_cast<std::int64_t>(c.value));
        case MathRaw:
            return double(c.value);
        case MathReal:
            return std::bit_cast<double>(c.value);
        default:
            throw MathVMException(vork::translate("Optimizer internal error"));
        }
    }
    // An unsigned value is reinterpreted as signed, bit for bit. Unlike real, this does not reject
    // an unknown cell, so callers must have tested constant first.
    static std::int64_t integer(const Cell& c)
    {
        return c.kind == MathReal ? rules::realToInt(std::bit_cast<double>(c.value))
                                  : static_cast<std::int64_t>(c.value);
    }
    static std::uint64_t raw(const Cell& c)
    {
        return c.kind == MathReal ? rules::realToRaw(std::bit_cast<double>(c.value)) : c.value;
    }
    static bool truth(const Cell& c)
    {
        return c.kind == MathReal ? rules::realTruth(std::bit_cast<double>(c.value)) : c.value != 0;
    }

    Cell channelValue(SampleCursor* cursor)
    {
        // With a constant channel, sample 0 stands for all of them. The cursor belongs to the
        // program, so it is rewound after the read.
        cursor->seekIndex(0);
        const double v = detail::asDouble(cursor->value());
        cursor->rewind();
        return realCell(v);
    }

    /// The top cell replaces the n constant instructions before the current one and the current one.
    void fold(std::size_t n)
    {
        // Callers first replace the operand cells by the result cell, then call this, so the top
        // is already the folded value.
        const Cell result = top();
        if (!constant(result))
            throw MathVMException(vork::translate("Optimizer: unexpected fold of non-const result."));
        const std::size_t current = w_ - 1;
        // Checked before the subtractions below, which are unsigned and would wrap to a huge
        // index.
        if (n > current)
            throw MathVMException(vork::translate("Optimizer: unexpected fold of non-const expression."));
        for (std::size_t k = 1; k <= n; ++k) {
            const MathInstructionType t = in_[current - k].type();
            if (t != MathInstructionType::ConstInt && t != MathInstructionType::ConstRaw
                && t != MathInstructionType::ConstReal)
                throw MathVMException(vork::translate("Optimizer: unexpected fold of non-const expression."));
        }
        // The result takes the place of the first operand and the rest is abandoned. With operands
        // at 4 and 5 and the operator at 6, n is 2: the constant lands at 4 and w_ becomes 5. For
        // n = 0, a call without arguments, the call itself is replaced.
        MathInstruction& first = in_[current - n];
        first.cell.type = std::uint32_t(result.kind);
        first.cell.payload = result.value;
        first.cell.aux = result.extra;
        first.handler = nullptr;
        w_ = current - n + 1;
    }

    void foldBinary(MathInstructionType type)
    {
        if (stack_.size() < 2)
            throw MathVMException(vork::translate("Optimizer internal error"));
        Cell& left = stack_[stack_.size() - 2];
        const Cell right = stack_.back();
        // An assignment is kept whatever its operands are, because its effect is the store into
        // the variable.
        const bool isAssignment = type >= MathInstructionType::Assign;
        if (constant(left) && constant(right) && !isAssignment) {
            left = compute(type, left, right);
            stack_.pop_back();
            fold(2);
            return;
        }
        const bool arithmetic = type == MathInstructionType::Add || type == MathInstructionType::Subtract
            || type == MathInstructionType::Multiply || type == MathInstructionType::Divide;
        // A constant right operand is a single instruction directly before the operator, so it can
        // be turned into the fused one. x - 3 becomes AddConst -3 and x / 4 becomes MulConst 0.25;
        // x / 3 stays a Divide, as its reciprocal is not exact.
        if (arithmetic && constant(right) && !constant(left)
            && !(type == MathInstructionType::Divide && !exactReciprocal(real(right)))) {
            // x op k: the constant's instruction carries the operation; the operator goes.
            MathInstruction& k = in_[w_ - 2];
            const double r = real(right);
            double operand = r;
            MathInstructionType fused = MathInstructionType::AddConst;
            if (type == MathInstructionType::Multiply) {
                fused = MathInstructionType::MulConst;
            } else if (type == MathInstructionType::Divide) {
                fused = MathInstructionType::MulConst;
                operand = 1.0 / r;
            } else if (type == MathInstructionType::Subtract) {
                operand = -r;
            }
            k.cell = MathValue { std::uint32_t(fused), std::bit_cast<std::uint64_t>(operand), 0 };
            --w_; // the operator goes
            stack_.pop_back();
            stack_.back() = Cell {};
            return;
        }
        if (arithmetic && constant(left) && !constant(right)) {
            // k op x: the operator carries the constant; the constant's instruction goes.
            const std::size_t rightStart = program_.operandStart(w_ - 2);
            if (rightStart == 0)
                throw MathVMException(vork::translate("Optimizer internal error"));
            const std::size_t leftAt = rightStart - 1;
            // Subtraction and division do not commute, so k - x and k / x have forms of their own
            // instead of AddConst and MulConst.
            const MathInstructionType fused = type == MathInstructionType::Multiply
                ? MathInstructionType::MulConst
                : type == MathInstructionType::Divide ? MathInstructionType::ConstDiv
                : type == MathInstructionType::Add    ? MathInstructionType::AddConst
                                                      : MathInstructionType::ConstSub;
            in_[w_ - 1].cell
                = MathValue { std::uint32_t(fused), std::bit_cast<std::uint64_t>(real(left)), 0 };
            // Slides the right operand and the rewritten operator down over the constant, giving
            // x, y, Add, MulConst 2 in the example. The operator has to be rewritten before this,
            // while its index still holds.
            std::move(in_.begin() + std::ptrdiff_t(leftAt + 1), in_.begin() + std::ptrdiff_t(w_),
                in_.begin() + std::ptrdiff_t(leftAt));
            --w_;
            stack_.erase(stack_.end() - 2);
            stack_.back() = Cell {};
            return;
        }
        // Nothing could be folded or fused: the operator stays, and its two operands leave one
        // unknown result.
        stack_.pop_back();
        stack_.back() = Cell {};
    }

    /// x / k may become x * (1 / k) only where that gives the same bits: k a power of two whose
    /// reciprocal is a normal number. Zero (x / 0 is +inf) and other divisors keep the division.
    static bool exactReciprocal(double k)
    {
        int exponent = 0;
        // frexp yields a fraction of exactly 0.5 only for powers of two: 8 is 0.5 * 2^4 and
        // passes, 3 is 0.75 * 2^2 and fails. 2^1023 fails on its reciprocal, which is subnormal.
        return std::isfinite(k) && std::fabs(std::frexp(k, &exponent)) == 0.5 && std::isnormal(1.0 / k);
    }

    /// The machine's rules for two uniform frames: arithmetic, powers and comparisons on reals; for
    /// remainders, shifts and bit operations the left operand's kind decides the kind of both.
    static Cell compute(MathInstructionType type, const Cell& l, const Cell& r)
    {
        switch (type) {
        case MathInstructionType::Add:
            return realCell(real(l) + real(r));
        case MathInstructionType::Subtract:
            return realCell(real(l) - real(r));
        case MathInstructionType::Multiply:
            return realCell(real(l) * real(r));
        case MathInstructionType::Divide:
            return realCell(rules::divide(real(l), real(r)));
        case MathInstructionType::Modulo:
            // The left operand alone picks the kind: an integer left with a real right converts
            // the right to an integer before taking the remainder.
            if (l.kind == MathReal)
                return realCell(rules::remainder(real(l), real(r)));
            if (l.kind == MathRaw)
                return rawCell(rules::remainder(raw(l), raw(r)));
            return intCell(rules::remainder(integer(l), integer(r)));
        case MathInstructionType::Power:
            return realCell(rules::power(real(l), real(r)));
        case MathInstructionType::BitAnd:
        case MathInstructionType::BitOr:
        case MathInstructionType::BitXor:
        case MathInstructionType::ShiftLeft:
        case MathInstructionType::ShiftRight: {
            // Unified to the left operand's kind first, then both as signed integers.
            const Cell a = l;
            // A real right operand beside an unsigned left one is converted by realToRaw, and
            // those bits are then read as signed. The result is a signed integer whatever the
            // operand kinds were.
            const Cell b = l.kind == MathReal ? realCell(real(r)) : l.kind == MathRaw ? rawCell(raw(r)) : r;
            const std::int64_t x = integer(a);
            const std::int64_t y = integer(b);
            switch (type) {
            case MathInstructionType::BitAnd:
                return intCell(x & y);
            case MathInstructionType::BitOr:
                return intCell(x | y);
            case MathInstructionType::BitXor:
                return intCell(x ^ y);
            case MathInstructionType::ShiftLeft:
                return intCell(rules::shiftLeft(x, y));
            default:
                return intCell(rules::shiftRight(x, y));
            }
        }
        case MathInstructionType::LogicalAnd:
            return intCell(truth(l) && truth(r) ? 1 : 0);
        case MathInstructionType::LogicalOr:
            return intCell(truth(l) || truth(r) ? 1 : 0);
        default: {
            // Comparisons, as the machine makes them: both as reals, the result an integer.
            const double a = real(l);
            const double b = real(r);
            bool v = false;
            switch (type) {
            case MathInstructionType::Equal:
                v = a == b;
                break;
            case MathInstructionType::NotEqual:
                v = a != b;
                break;
            case MathInstructionType::Greater:
                v = a > b;
                break;
            case MathInstructionType::Less:
                v = a < b;
                break;
            case MathInstructionType::GreaterEqual:
                v = a >= b;
                break;
            default:
                v = a <= b;
                break;
            }
            return intCell(v ? 1 : 0);
        }
        }
    }

    void foldCall()
    {
        MathInstruction& call = in_[w_ - 1];
        const auto* function
            = reinterpret_cast<const MathFunction*>(static_cast<std::uintptr_t>(call.cell.payload));
        // The count comes from the call itself and says how many cells on top of the stack are its
        // arguments.
        const std::size_t n = std::size_t(static_cast<std::int64_t>(call.cell.aux));
        if (stack_.size() < n)
            throw MathVMException(vork::translate("Optimizer internal error"));
        // A function carrying either flag is left for the run even with constant arguments.
        // Without them, a call that takes no arguments is foldable, since the loop has nothing to
        // refuse.
        bool foldable
            = !function->hasFlag(MathFunction::FlagTime) && !function->hasFlag(MathFunction::FlagState);
        for (std::size_t k = 0; foldable && k < n; ++k)
            foldable = constant(stack_[stack_.size() - 1 - k]);
        if (!foldable) {
            stack_.resize(stack_.size() - n);
            stack_.push_back(Cell {});
            return;
        }
        std::vector<MathValue> arguments;
        // Goes from the deepest argument cell to the top, which is the order in which the
        // arguments were pushed.
        for (std::size_t k = stack_.size() - n; k < stack_.size(); ++k)
            arguments.push_back(
                MathValue { std::uint32_t(stack_[k].kind), stack_[k].value, stack_[k].extra });
        stack_.resize(stack_.size() - n);
        MathValue result;
        MathVM machine;
        // The function's value comes from a machine, not from a second implementation here. If the
        // call fails or yields something other than a number, the instruction stays in the program
        // and its result is unknown.
        if (machine.callOnConstants(program_, call, arguments, result)
            && (result.type == TagInt || result.type == TagRaw || result.type == TagReal)) {
            stack_.push_back(Cell { std::int32_t(result.type), result.payload, 0 });
            fold(n);
        } else {
            stack_.push_back(Cell {});
        }
    }

    void foldScale(MathInstruction& instruction)
    {
        const auto* pair = reinterpret_cast<const std::pair<double, double>*>(
            static_cast<std::uintptr_t>(instruction.cell.payload));
        if (!pair) {
            // The operand's cell stays as it is, so a constant remains foldable by what follows.
            --w_; // no conversion: the instruction goes
            return;
        }
        if (constant(top())) {
            // A pair of (1.8, 32) turns a constant 100 into 212, and the operand and this
            // instruction become one ConstReal.
            top() = realCell(pair->first * real(top()) + pair->second);
            fold(1);
        }
    }

    void foldLayerScale(MathInstruction& instruction)
    {
        const auto* pairs = reinterpret_cast<const std::vector<std::pair<double, double>>*>(
            static_cast<std::uintptr_t>(instruction.cell.payload));
        if (!pairs || pairs->empty()) {
            --w_;
            return;
        }
        if (constant(top())) {
            bool same = true;
            // The layer is not known here, so a constant survives only if every layer has exactly
            // the same factor and offset.
            for (const auto& p : *pairs)
                same &= p == pairs->front();
            if (same) {
                top() = realCell(pairs->front().first * real(top()) + pairs->front().second);
                fold(1);
                return;
            }
            // The instruction remains in the list, so a cell still marked constant would make a
            // later fold meet a LayerScale where it expects a literal, and throw.
            top() = Cell {}; // a different conversion per layer: no longer one constant
        }
    }

    MathProgram& program_;
    // Refers to the program's own list, so operandStart sees the rewritten instructions during the
    // pass.
    std::vector<MathInstruction>& in_;
    std::vector<Cell> stack_;
    // The next free slot; while an instruction is being handled, it sits at w_ - 1.
    std::size_t w_ = 0;
};

void MathProgram::optimize()
{
    // An exception can leave the list partly rewritten and not yet cut to length, so the program
    // must not be run after one.
    MathOptimizer(*this).run();
}

} // namespace zdm
