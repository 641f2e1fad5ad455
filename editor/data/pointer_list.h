// A short list of pointers for links that most objects have once or not at all: one pointer lives in
// the list itself, more in a heap array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace editor {

/// The pointers in the order added, in 16 bytes: no heap memory for none or one of them. Iterators and
/// references hold until the list changes.
template <typename T> class VPointerList
{
public:
    VPointerList() = default;
    VPointerList(const VPointerList& other) { Assign(other); }
    VPointerList& operator=(const VPointerList& other)
    {
        if (this != &other) {
            Clear();
            Assign(other);
        }
        return *this;
    }
    ~VPointerList() { FreeHeap(); }

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    T* const* begin() const { return Data(); }
    T* const* end() const { return Data() + mSize; }
    T* operator[](std::size_t i) const { return Data()[i]; }
    T* front() const { return Data()[0]; }
    T* back() const { return Data()[mSize - 1]; }
    /// A copy for code that keeps the links while the list may change.
    operator std::vector<T*>() const { return std::vector<T*>(begin(), end()); }

    /// Appends the pointer. Throws std::bad_alloc (the list is as before).
    void push_back(T* pointer)
    {
        if (mSize == 0 && mCapacity == 0) {
            mOne = pointer;
            mSize = 1;
            return;
        }
        if (mSize == Capacity())
            Grow();
        mMany[mSize++] = pointer;
    }
    /// Removes every entry equal to the pointer, keeping the others' order; the number removed.
    std::size_t erase(T* pointer)
    {
        T** data = Data();
        T** kept = std::remove(data, data + mSize, pointer);
        const auto removed = static_cast<std::size_t>(data + mSize - kept);
        mSize -= static_cast<std::uint32_t>(removed);
        return removed;
    }
    void clear() { Clear(); }

private:
    /// Entries live in mOne while there is no heap array (mCapacity 0).
    std::uint32_t Capacity() const { return mCapacity == 0 ? 1 : mCapacity; }
    T** Data() { return mCapacity == 0 ? &mOne : mMany; }
    T* const* Data() const { return mCapacity == 0 ? &mOne : mMany; }

    void Grow()
    {
        const std::uint32_t capacity = mCapacity == 0 ? 4 : mCapacity * 2;
        auto** many = static_cast<T**>(::operator new(capacity * sizeof(T*)));
        std::memcpy(many, Data(), mSize * sizeof(T*));
        FreeHeap();
        mMany = many;
        mCapacity = capacity;
    }
    void FreeHeap()
    {
        if (mCapacity != 0)
            ::operator delete(mMany);
        mCapacity = 0;
    }
    void Clear()
    {
        FreeHeap();
        mOne = nullptr;
        mSize = 0;
    }
    void Assign(const VPointerList& other)
    {
        if (other.mSize <= 1) {
            mOne = other.mSize ? other.front() : nullptr;
            mSize = other.mSize;
            return;
        }
        mMany = static_cast<T**>(::operator new(other.mSize * sizeof(T*)));
        std::memcpy(mMany, other.mMany, other.mSize * sizeof(T*));
        mCapacity = other.mSize;
        mSize = other.mSize;
    }

    union {
        T* mOne = nullptr;
        T** mMany;
    };
    std::uint32_t mSize = 0;
    std::uint32_t mCapacity = 0;
};

} // namespace editor
