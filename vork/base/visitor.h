// Visitors over class trees: a visitor derives from vork::Visitor and from one vork::VTarget per
// class it handles; the visited object finds the target of its own class by a run-time type check.
#pragma once

#include <cstdint>

namespace vork {

class Visitor
{
public:
    virtual ~Visitor() = default;
};

/// The visit of one class; the result is the visitor's own 64-bit answer.
template <class T> class VTarget
{
public:
    virtual ~VTarget() = default;
    virtual std::uint64_t visit(T& object) = 0;
};

} // namespace vork
