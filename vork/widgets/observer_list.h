// The observer list of colour and gradient sources: a singly linked list, newest first, in which an
// observer may stand more than once.
#pragma once

#include <cstddef>

namespace vork::gui::wx {

template <class Observer> class ObserverList
{
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    /// Frees the nodes without telling anyone.
    ~ObserverList()
    {
        while (head_) {
            Node* n = head_;
            head_ = n->next;
            delete n;
        }
    }

    void add(Observer* observer) { head_ = new Node { observer, head_ }; }

    /// Removes every entry of the observer.
    void remove(Observer* observer)
    {
        Node** link = &head_;
        while (*link) {
            if ((*link)->observer == observer) {
                Node* dead = *link;
                *link = dead->next;
                delete dead;
            } else {
                link = &(*link)->next;
            }
        }
    }

    std::size_t size() const
    {
        std::size_t n = 0;
        for (Node* p = head_; p; p = p->next)
            ++n;
        return n;
    }

    /// Calls f for each entry, newest first; f must not remove its own entry.
    template <class F> void forEach(F f) const
    {
        for (Node* n = head_; n; n = n->next)
            f(n->observer);
    }

    /// Empties the list; each entry leaves before f sees its observer, so f may detach freely.
    template <class F> void drain(F f)
    {
        while (head_) {
            Node* n = head_;
            head_ = n->next;
            Observer* observer = n->observer;
            delete n;
            f(observer);
        }
    }

private:
    struct Node
    {
        Observer* observer;
        Node* next;
    };
    Node* head_ = nullptr;
};

} // namespace vork::gui::wx
