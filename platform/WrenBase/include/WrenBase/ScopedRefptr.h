#pragma once
// CScopedRefptr<T>: an owning pointer to an intrusively counted object (one
// with AddRef() and Release(), usually by deriving from CRefCountedThreadSafe).
//
// It may be empty (a lookup's "not found"). A copy adds a reference, a move
// transfers it, and the destructor or reset() releases it. Two pointers are
// equal when they point at the same object. One CScopedRefptr object is not
// itself safe to change from two threads at once; copies of it on different
// threads are.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "WrenBase/RefCountedThreadSafe.h"

namespace Wren {
namespace Base {

template <typename T>
class CScopedRefptr {
public:
    using element_type = T;

    CScopedRefptr() noexcept = default;
    CScopedRefptr(std::nullptr_t) noexcept {}  // NOLINT: implicit like a raw null
    CScopedRefptr(T* object) : m_ptr(object) { AddRefIfAny(); }  // NOLINT: takes a reference

    CScopedRefptr(const CScopedRefptr& other) : m_ptr(other.m_ptr) { AddRefIfAny(); }
    CScopedRefptr(CScopedRefptr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }

    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    CScopedRefptr(const CScopedRefptr<U>& other) : m_ptr(other.get()) {  // NOLINT: upcast
        AddRefIfAny();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    CScopedRefptr(CScopedRefptr<U>&& other) noexcept : m_ptr(other.Detach()) {}  // NOLINT: upcast

    ~CScopedRefptr() { ReleaseIfAny(); }

    // Copy-and-swap: safe for self-assignment and for an assignment that
    // releases the last reference of the object holding *this.
    CScopedRefptr& operator=(CScopedRefptr other) noexcept {
        swap(other);
        return *this;
    }
    CScopedRefptr& operator=(T* object) {
        CScopedRefptr(object).swap(*this);
        return *this;
    }
    CScopedRefptr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept { CScopedRefptr().swap(*this); }
    void reset(T* object) { CScopedRefptr(object).swap(*this); }
    void swap(CScopedRefptr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }

    // Gives up ownership without releasing; the caller owns one reference.
    T* Detach() noexcept {
        T* object = m_ptr;
        m_ptr = nullptr;
        return object;
    }

private:
    void AddRefIfAny() const {
        if (m_ptr != nullptr) {
            m_ptr->AddRef();
        }
    }
    void ReleaseIfAny() const {
        if (m_ptr != nullptr) {
            m_ptr->Release();
        }
    }

    T* m_ptr = nullptr;
};

template <typename T, typename U>
bool operator==(const CScopedRefptr<T>& a, const CScopedRefptr<U>& b) noexcept {
    return a.get() == b.get();
}
template <typename T, typename U>
bool operator!=(const CScopedRefptr<T>& a, const CScopedRefptr<U>& b) noexcept {
    return a.get() != b.get();
}
template <typename T, typename U>
bool operator==(const CScopedRefptr<T>& a, const U* b) noexcept {
    return a.get() == b;
}
template <typename T, typename U>
bool operator==(const U* a, const CScopedRefptr<T>& b) noexcept {
    return a == b.get();
}
template <typename T, typename U>
bool operator!=(const CScopedRefptr<T>& a, const U* b) noexcept {
    return a.get() != b;
}
template <typename T, typename U>
bool operator!=(const U* a, const CScopedRefptr<T>& b) noexcept {
    return a != b.get();
}
template <typename T>
bool operator==(const CScopedRefptr<T>& a, std::nullptr_t) noexcept {
    return !a;
}
template <typename T>
bool operator==(std::nullptr_t, const CScopedRefptr<T>& a) noexcept {
    return !a;
}
template <typename T>
bool operator!=(const CScopedRefptr<T>& a, std::nullptr_t) noexcept {
    return static_cast<bool>(a);
}
template <typename T>
bool operator!=(std::nullptr_t, const CScopedRefptr<T>& a) noexcept {
    return static_cast<bool>(a);
}
// Ordering by address, so that refptrs can key ordered containers.
template <typename T, typename U>
bool operator<(const CScopedRefptr<T>& a, const CScopedRefptr<U>& b) noexcept {
    return std::less<const void*>()(a.get(), b.get());
}

template <typename T>
void swap(CScopedRefptr<T>& a, CScopedRefptr<T>& b) noexcept {
    a.swap(b);
}

}  // namespace Base
}  // namespace Wren

template <typename T>
struct std::hash<Wren::Base::CScopedRefptr<T>> {
    std::size_t operator()(const Wren::Base::CScopedRefptr<T>& p) const noexcept {
        return std::hash<T*>()(p.get());
    }
};
