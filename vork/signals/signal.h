// Signals and slots: typed signals call their connected slots in connection order; a slot bound to
// a receiver is skipped, and later pruned, once the receiver has died.
#pragma once

#include "vork/signals/guarded.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vork {

class BasicSignal;

/// One connection's slot: counted and watched itself, and watching its receiver (if any).
class BasicSlot : public RefCountedGuardedObject
{
public:
    /// A null receiver makes an unguarded slot that is always live. Throws EBadGuardedPtr.
    explicit BasicSlot(const GuardedObject* receiver);
    ~BasicSlot() override;

    bool receiverAlive() const noexcept { return receiver_.isLive(); }
    /// The live receiver, else null (also null for an unguarded slot).
    const GuardedObject* receiver() const noexcept { return receiver_.get(); }

private:
    GuardedPtr<const GuardedObject> receiver_;
};

template <class... Args> class SlotBase : public BasicSlot
{
public:
    using BasicSlot::BasicSlot;
    virtual void call(Args... args) = 0;
};

/// A slot over a callable that receives the first N of the signal's arguments.
template <class F, std::size_t N, class... Args> class SlotImpl final : public SlotBase<Args...>
{
    static_assert(N <= sizeof...(Args));

public:
    SlotImpl(const GuardedObject* receiver, F callable)
        : SlotBase<Args...>(receiver)
        , callable_(std::move(callable))
    {
    }

    void call(Args... args) override
    {
        auto all = std::forward_as_tuple(std::forward<Args>(args)...);
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            std::invoke(callable_, std::get<I>(std::move(all))...);
        }
        (std::make_index_sequence<N> {});
    }
    const F& callable() const noexcept { return callable_; }

private:
    F callable_;
};

/// Member-function call on an object; compared by object and member.
template <class R, class M> class MemberDelegate
{
public:
    MemberDelegate(R* object, M member) noexcept
        : object_(object)
        , member_(member)
    {
    }
    template <class... A> decltype(auto) operator()(A&&... args) const
    {
        return (object_->*member_)(std::forward<A>(args)...);
    }
    friend bool operator==(const MemberDelegate& a, const MemberDelegate& b) noexcept
    {
        return a.object_ == b.object_ && a.member_ == b.member_;
    }

private:
    R* object_;
    M member_;
};

/// The value connect returns. Owns nothing; watches the signal and the slot, so disconnect() is
/// harmless after either is gone.
class Connection
{
public:
    Connection() noexcept = default;
    Connection(BasicSignal* signal, BasicSlot* slot);

    BasicSlot* slot() const noexcept { return slot_.get(); }
    BasicSignal* signal() const noexcept { return signal_.get(); }
    /// Undoes the connection; nothing when the signal or the slot no longer exists.
    void disconnect();

private:
    GuardedPtr<BasicSignal> signal_;
    GuardedPtr<BasicSlot> slot_;
};

/// Untyped core of a signal: the slot list, the emission chain and the blocked count. Connect,
/// disconnect and emit of one signal happen on one thread.
class BasicSignal : public GuardedObject
{
public:
    BasicSignal() noexcept = default;
    BasicSignal(const BasicSignal&) = delete;
    BasicSignal& operator=(const BasicSignal&) = delete;
    /// Frees every connection; emissions in progress stop after their current slot.
    ~BasicSignal() override;

    /// Disconnects one slot object.
    virtual void disconnect(BasicSlot* slot);
    /// True when the slot object is connected.
    virtual bool isConnected(const BasicSlot* slot) const;
    /// Disconnects every slot whose live receiver is the given object (null matches none);
    /// also prunes dead connections when not emitting.
    void disconnectAll(const GuardedObject* receiver);
    void disconnect(const GuardedObject* receiver) { disconnectAll(receiver); }

    /// Blocking nests: emit does nothing while the blocked count is above 0.
    void block() noexcept { ++blocked_; }
    void unblock() noexcept { --blocked_; }
    bool isBlocked() const noexcept { return blocked_ > 0; }
    bool isEmitting() const noexcept { return emitting_ != nullptr; }
    /// Connections kept in the list, including disconnected or dead ones not yet pruned.
    std::size_t nodeCount() const noexcept;
    /// Connections that would be called now.
    std::size_t liveSlotCount() const noexcept;

protected:
    struct Node
    {
        RefCountedGuardedPtr<BasicSlot> slot;
        Node* next = nullptr;
    };

    /// One record per emission in progress, on the emitting thread's stack.
    struct EmitGuard
    {
        explicit EmitGuard(BasicSignal& s) noexcept
            : previous(s.emitting_)
            , signal(&s)
        {
            s.emitting_ = this;
        }
        ~EmitGuard()
        {
            if (signal)
                signal->emitting_ = previous;
        }
        EmitGuard(const EmitGuard&) = delete;
        EmitGuard& operator=(const EmitGuard&) = delete;
        EmitGuard* previous;
        BasicSignal* signal;
    };

    /// Appends a connection at the end of the list.
    void append(RefCountedGuardedPtr<BasicSlot> slot);
    static bool nodeLive(const Node* n) noexcept { return n->slot && n->slot->receiverAlive(); }
    /// Unlinks and frees n, whose predecessor is prev (null for the head).
    void unlink(Node* prev, Node* n) noexcept;
    /// From n on, the first live node; dead nodes passed on the way are freed when no outer emission
    /// is running. prev tracks the predecessor of the returned node.
    Node* nextLiveSlot(Node*& prev, Node* n, const EmitGuard& guard) noexcept;

    Node* head_ = nullptr;

private:
    void removeMatching(const void* match, bool bySlot);

    Node* tail_ = nullptr;
    EmitGuard* emitting_ = nullptr;
    int blocked_ = 0;
};

/// The slot-typed layer of a signal.
template <class Slot> class BasicSignalTemplate : public BasicSignal
{
public:
    using SlotType = Slot;
};

/// The shared implementation of a signal with the given argument types; always made with
/// std::make_shared so that weak references can tell whether it still exists.
template <class... Args> class SignalImpl : public BasicSignalTemplate<SlotBase<Args...>>
{
    using Base = BasicSignalTemplate<SlotBase<Args...>>;
    using Node = typename Base::Node;
    using Guard = typename Base::EmitGuard;

public:
    /// Appends a slot; returns the connection.
    Connection connect(RefCountedGuardedPtr<SlotBase<Args...>> slot)
    {
        SlotBase<Args...>* raw = slot.get();
        this->append(RefCountedGuardedPtr<BasicSlot>(std::move(slot)));
        return Connection(this, raw);
    }

    /// Appends the slots of other, in its order, so that both signals call the same slots.
    void connectSlotsOf(const SignalImpl& other)
    {
        for (const Node* n = other.head_; n; n = n->next)
            if (n->slot)
                this->append(n->slot);
    }

    /// Calls every live slot in connection order. A slot that throws ends the emission and the
    /// exception reaches the caller. Allocates nothing.
    void emit(Args... args)
    {
        if (this->isBlocked())
            return;
        Guard guard(*this);
        GuardedPtr<BasicSignal> self(this);
        Node* prev = nullptr;
        Node* node = this->nextLiveSlot(prev, this->head_, guard);
        while (node && self.isLive()) {
            Node* next = node->next;
            {
                // keeps the slot alive through the call even if it is disconnected meanwhile
                RefCountedGuardedPtr<BasicSlot> hold(node->slot);
                static_cast<SlotBase<Args...>*>(hold.get())->call(args...);
                if (!self.isLive())
                    return;
            }
            prev = node;
            node = this->nextLiveSlot(prev, next, guard);
        }
    }
};

template <class... Args> class Signal;

/// Callable that re-emits a target signal while it exists; it keeps the target alive only for the
/// duration of one emission.
template <class... Args> class SignalProxy
{
public:
    explicit SignalProxy(std::weak_ptr<SignalImpl<Args...>> target) noexcept
        : target_(std::move(target))
    {
    }
    void operator()(Args... args) const
    {
        if (auto target = target_.lock())
            target->emit(args...);
    }
    bool expired() const noexcept { return target_.expired(); }

private:
    std::weak_ptr<SignalImpl<Args...>> target_;
};

namespace detail {

template <class F, class Tuple, class Seq> struct InvocablePrefix;
template <class F, class Tuple, std::size_t... I>
struct InvocablePrefix<F, Tuple, std::index_sequence<I...>>
    : std::is_invocable<F&, std::tuple_element_t<I, Tuple>...>
{
};

/// The largest N such that F can be called with the first N of Args (or -1 when none).
template <class F, class... Args> constexpr int slotArity()
{
    using Tuple = std::tuple<Args...>;
    int found = -1;
    [&]<std::size_t... N>(std::index_sequence<N...>)
    {
        ((InvocablePrefix<F, Tuple, std::make_index_sequence<N>>::value ? (found = int(N)) : 0), ...);
    }
    (std::make_index_sequence<sizeof...(Args) + 1> {});
    return found;
}

template <class M> struct MemberArity;
template <class C, class R, class... A>
struct MemberArity<R (C::*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)>
{
};
template <class C, class R, class... A>
struct MemberArity<R (C::*)(A...) const> : std::integral_constant<std::size_t, sizeof...(A)>
{
};
template <class C, class R, class... A>
struct MemberArity<R (C::*)(A...) noexcept> : std::integral_constant<std::size_t, sizeof...(A)>
{
};
template <class C, class R, class... A>
struct MemberArity<R (C::*)(A...) const noexcept> : std::integral_constant<std::size_t, sizeof...(A)>
{
};

} // namespace detail

/// The signal member that classes declare. Copying an owner gives the copy its own, unconnected
/// signal.
template <class... Args> class Signal
{
public:
    using Impl = SignalImpl<Args...>;

    Signal()
        : impl_(std::make_shared<Impl>())
    {
    }
    Signal(const Signal&)
        : Signal()
    {
    }
    Signal& operator=(const Signal&) noexcept { return *this; }

    /// Connects a member function of a guarded receiver; it takes the first N arguments.
    template <class R, class M>
    requires std::is_member_function_pointer_v<M> Connection connect(R* receiver, M member)
    {
        static_assert(
            std::is_base_of_v<GuardedObject, R>, "receivers of member slots must be guarded objects");
        constexpr std::size_t n = detail::MemberArity<M>::value;
        static_assert(n <= sizeof...(Args), "the member takes more arguments than the signal has");
        using D = MemberDelegate<R, M>;
        return add<D, n>(receiver, D(receiver, member));
    }

    /// Connects a function object, skipped once guard (if not null) has died. It takes as many
    /// leading arguments as it can be called with.
    template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) Connection
        connect(const GuardedObject* guard, F&& f)
    {
        using D = std::decay_t<F>;
        constexpr int n = detail::slotArity<D, Args...>();
        static_assert(n >= 0, "the function object cannot be called with the signal's arguments");
        return add<D, std::size_t(n)>(guard, std::forward<F>(f));
    }

    /// Chains another signal: emitting this one emits target with the leading arguments while target
    /// exists.
    template <class... B> Connection connect(Signal<B...>& target)
    {
        return connect(static_cast<const GuardedObject*>(nullptr), SignalProxy<B...>(target.impl()));
    }

    void disconnect(const Connection& c) { impl_->disconnect(c.slot()); }
    void disconnect(BasicSlot* slot) { impl_->disconnect(slot); }
    void disconnect(const GuardedObject* receiver) { impl_->disconnectAll(receiver); }
    bool isConnected(const Connection& c) const { return impl_->isConnected(c.slot()); }
    /// Connects the slots of other too (the slots are shared, not copied): what a copied signal
    /// that keeps its connections holds.
    void connectSlotsOf(const Signal& other) { impl_->connectSlotsOf(*other.impl_); }

    void emit(Args... args) const { impl_->emit(args...); }

    void block() noexcept { impl_->block(); }
    void unblock() noexcept { impl_->unblock(); }
    bool isBlocked() const noexcept { return impl_->isBlocked(); }

    /// The shared implementation (for weak references and cross-thread posting).
    const std::shared_ptr<Impl>& impl() const noexcept { return impl_; }
    Impl* operator->() const noexcept { return impl_.get(); }

private:
    template <class D, std::size_t N, class F> Connection add(const GuardedObject* receiver, F&& f)
    {
        RefCountedGuardedPtr<SlotBase<Args...>> slot(
            new SlotImpl<D, N, Args...>(receiver, D(std::forward<F>(f))));
        return impl_->connect(std::move(slot));
    }

    std::shared_ptr<Impl> impl_;
};

/// Blocks a signal for the lifetime of the blocker.
class SignalBlocker
{
public:
    explicit SignalBlocker(BasicSignal& signal) noexcept
        : signal_(signal)
    {
        signal_.block();
    }
    template <class... Args>
    explicit SignalBlocker(Signal<Args...>& signal) noexcept
        : SignalBlocker(*signal.impl())
    {
    }
    ~SignalBlocker() { signal_.unblock(); }
    SignalBlocker(const SignalBlocker&) = delete;
    SignalBlocker& operator=(const SignalBlocker&) = delete;

private:
    BasicSignal& signal_;
};

} // namespace vork
