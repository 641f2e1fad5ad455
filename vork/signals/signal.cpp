// Slot list management of signals: appending, pruning and disconnecting.
#include "vork/signals/signal.h"

namespace vork {

BasicSlot::BasicSlot(const GuardedObject* receiver)
    : receiver_(receiver ? GuardedPtr<const GuardedObject>(receiver)
                         : GuardedPtr<const GuardedObject>::unguarded(nullptr))
{
}

BasicSlot::~BasicSlot() = default;

Connection::Connection(BasicSignal* signal, BasicSlot* slot)
    : signal_(signal)
    , slot_(slot)
{
}

void Connection::disconnect()
{
    BasicSignal* signal = signal_.get();
    BasicSlot* slot = slot_.get();
    if (signal && slot)
        signal->disconnect(slot);
}

BasicSignal::~BasicSignal()
{
    for (Node* n = head_; n;) {
        Node* next = n->next;
        delete n;
        n = next;
    }
    head_ = tail_ = nullptr;
    // emissions in progress must neither restore the pointer nor touch the list
    for (EmitGuard* g = emitting_; g;) {
        EmitGuard* previous = g->previous;
        g->previous = nullptr;
        g->signal = nullptr;
        g = previous;
    }
    emitting_ = nullptr;
}

void BasicSignal::append(RefCountedGuardedPtr<BasicSlot> slot)
{
    Node* n = new Node { std::move(slot), nullptr };
    if (tail_)
        tail_->next = n;
    else
        head_ = n;
    tail_ = n;
}

void BasicSignal::unlink(Node* prev, Node* n) noexcept
{
    if (prev)
        prev->next = n->next;
    else
        head_ = n->next;
    if (tail_ == n)
        tail_ = prev;
    delete n;
}

BasicSignal::Node* BasicSignal::nextLiveSlot(Node*& prev, Node* n, const EmitGuard& guard) noexcept
{
    const bool outermost = guard.previous == nullptr;
    while (n && !nodeLive(n)) {
        Node* next = n->next;
        if (outermost)
            unlink(prev, n);
        else
            prev = n;
        n = next;
    }
    return n;
}

void BasicSignal::removeMatching(const void* match, bool bySlot)
{
    auto matches = [&](const Node* n) {
        if (!match || !n->slot)
            return false;
        if (bySlot)
            return static_cast<const void*>(n->slot.get()) == match;
        return n->slot->receiverAlive() && static_cast<const void*>(n->slot->receiver()) == match;
    };
    if (isEmitting()) {
        // the list stays intact; the outermost emission prunes the emptied nodes
        for (Node* n = head_; n; n = n->next)
            if (matches(n))
                n->slot.reset();
        return;
    }
    Node* prev = nullptr;
    for (Node* n = head_; n;) {
        Node* next = n->next;
        if (!nodeLive(n) || matches(n))
            unlink(prev, n);
        else
            prev = n;
        n = next;
    }
}

void BasicSignal::disconnect(BasicSlot* slot)
{
    removeMatching(slot, true);
}

void BasicSignal::disconnectAll(const GuardedObject* receiver)
{
    removeMatching(receiver, false);
}

bool BasicSignal::isConnected(const BasicSlot* slot) const
{
    if (!slot)
        return false;
    for (const Node* n = head_; n; n = n->next)
        if (n->slot.get() == slot)
            return true;
    return false;
}

std::size_t BasicSignal::nodeCount() const noexcept
{
    std::size_t count = 0;
    for (const Node* n = head_; n; n = n->next)
        ++count;
    return count;
}

std::size_t BasicSignal::liveSlotCount() const noexcept
{
    std::size_t count = 0;
    for (const Node* n = head_; n; n = n->next)
        if (nodeLive(n))
            ++count;
    return count;
}

} // namespace vork
