// Message delegates: small call objects that a thread hands to the GUI thread, which invokes each
// once and deletes it. A delegate that watches its target does nothing once the target is gone.
#pragma once

#include "vork/signals/signal.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace vork {

class MessageDelegate
{
public:
    virtual ~MessageDelegate() = default;
    virtual void invoke() = 0;
    /// A heap copy with the same callable and copies of the stored arguments; the caller owns it.
    virtual MessageDelegate* clone() const = 0;
};

/// Calls a closure with no argument.
template <class F> class MessageDelegate0 final : public MessageDelegate
{
public:
    explicit MessageDelegate0(F f)
        : f_(std::move(f))
    {
    }
    void invoke() override { f_(); }
    MessageDelegate* clone() const override { return new MessageDelegate0(*this); }

private:
    F f_;
};

/// Calls a function (or a SignalProxy) with one stored argument copy.
template <class F, class A1> class MessageDelegate1 final : public MessageDelegate
{
public:
    MessageDelegate1(F f, A1 a1)
        : f_(std::move(f))
        , a1_(std::move(a1))
    {
    }
    void invoke() override { f_(a1_); }
    MessageDelegate* clone() const override { return new MessageDelegate1(*this); }

private:
    F f_;
    A1 a1_;
};

template <class F, class A1, class A2> class MessageDelegate2 final : public MessageDelegate
{
public:
    MessageDelegate2(F f, A1 a1, A2 a2)
        : f_(std::move(f))
        , a1_(std::move(a1))
        , a2_(std::move(a2))
    {
    }
    void invoke() override { f_(a1_, a2_); }
    MessageDelegate* clone() const override { return new MessageDelegate2(*this); }

private:
    F f_;
    A1 a1_;
    A2 a2_;
};

template <class F, class A1, class A2, class A3> class MessageDelegate3 final : public MessageDelegate
{
public:
    MessageDelegate3(F f, A1 a1, A2 a2, A3 a3)
        : f_(std::move(f))
        , a1_(std::move(a1))
        , a2_(std::move(a2))
        , a3_(std::move(a3))
    {
    }
    void invoke() override { f_(a1_, a2_, a3_); }
    MessageDelegate* clone() const override { return new MessageDelegate3(*this); }

private:
    F f_;
    A1 a1_;
    A2 a2_;
    A3 a3_;
};

/// A heap delegate over f with copies of up to three arguments; the caller owns it.
template <class F, class... A> MessageDelegate* makeMessageDelegate(F f, A... args)
{
    static_assert(sizeof...(A) <= 3, "at most three stored arguments");
    if constexpr (sizeof...(A) == 0)
        return new MessageDelegate0<F>(std::move(f));
    else if constexpr (sizeof...(A) == 1)
        return new MessageDelegate1<F, A...>(std::move(f), std::move(args)...);
    else if constexpr (sizeof...(A) == 2)
        return new MessageDelegate2<F, A...>(std::move(f), std::move(args)...);
    else
        return new MessageDelegate3<F, A...>(std::move(f), std::move(args)...);
}

/// A delegate that re-emits signal with copies of args on the thread that invokes it, if the
/// signal still exists then.
template <class... Args, class... A>
MessageDelegate* makeSignalDelegate(const Signal<Args...>& signal, A&&... args)
{
    return makeMessageDelegate(
        SignalProxy<Args...>(signal.impl()), std::decay_t<Args>(std::forward<A>(args))...);
}

} // namespace vork
