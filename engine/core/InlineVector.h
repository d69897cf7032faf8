#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A vector whose first N elements live inside it. An object's components and a transform's
// children are a handful each; keeping them inline saves two heap blocks per object, which is
// most of what making and destroying thousands of objects in one frame used to cost.
// Reads like std::vector (indexing, iteration, front/back, insert/erase at a place); erase and
// erase_if by value are free functions found by argument lookup, as for std::vector.
// Once it outgrows its places, the address of its heap block is kept in them, so it costs no
// more than the places and two 32-bit counts (the objects that hold one are made by the thousand).
template <class T, std::size_t N>
class InlineVector {
    static_assert(N * sizeof(T) >= sizeof(T*), "the inline places must hold the heap block's address");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVector() = default;
    InlineVector(const InlineVector& other)
        requires std::is_copy_constructible_v<T>
    {
        reserve(other.size_);
        for (const T& v : other) push_back(v);
    }
    InlineVector(InlineVector&& other) noexcept { TakeFrom(other); }
    InlineVector& operator=(const InlineVector& other)
        requires std::is_copy_constructible_v<T>
    {
        if (this != &other) {
            clear();
            reserve(other.size_);
            for (const T& v : other) push_back(v);
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this != &other) {
            clear();
            ReleaseHeap();
            TakeFrom(other);
        }
        return *this;
    }
    ~InlineVector() {
        clear();
        ReleaseHeap();
    }

    // A plain vector copy (for callers that keep a snapshot of the list).
    operator std::vector<T>() const
        requires std::is_copy_constructible_v<T>
    {
        return std::vector<T>(begin(), end());
    }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_type capacity() const { return capacity_; }
    T* data() { return OnHeap() ? heap_ : InlineData(); }
    const T* data() const { return OnHeap() ? heap_ : InlineData(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    const_iterator cbegin() const { return data(); }
    const_iterator cend() const { return data() + size_; }
    T& operator[](size_type i) { return data()[i]; }
    const T& operator[](size_type i) const { return data()[i]; }
    T& at(size_type i) {
        if (i >= size_) throw std::out_of_range("InlineVector::at");
        return data()[i];
    }
    const T& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("InlineVector::at");
        return data()[i];
    }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    void reserve(size_type n) {
        if (n > capacity_) Grow(n);
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) {
            // The new element may be made from one of ours: make it before the move.
            T made(std::forward<Args>(args)...);
            Grow(size_type(capacity_) * 2);
            T* slot = ::new (static_cast<void*>(data() + size_)) T(std::move(made));
            ++size_;
            return *slot;
        }
        T* slot = ::new (static_cast<void*>(data() + size_)) T(std::forward<Args>(args)...);
        ++size_;
        return *slot;
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    void pop_back() {
        --size_;
        std::destroy_at(data() + size_);
    }
    iterator insert(const_iterator pos, T value) {
        const size_type at = static_cast<size_type>(pos - data());
        if (at == size_) {
            emplace_back(std::move(value));
            return data() + at;
        }
        if (size_ == capacity_) Grow(size_type(capacity_) * 2);
        emplace_back(std::move(back()));
        T* d = data();
        for (size_type i = size_ - 2; i > at; --i) d[i] = std::move(d[i - 1]);
        d[at] = std::move(value);
        return d + at;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        T* d = data();
        T* f = d + (first - d);
        T* l = d + (last - d);
        if (f == l) return f;
        T* out = std::move(l, end(), f);
        for (T* p = out; p != end(); ++p) std::destroy_at(p);
        size_ = static_cast<std::uint32_t>(out - d);
        return f;
    }
    void clear() {
        T* d = data();
        for (size_type i = 0; i < size_; ++i) std::destroy_at(d + i);
        size_ = 0;
    }

private:
    T* InlineData() { return std::launder(reinterpret_cast<T*>(inline_)); }
    const T* InlineData() const { return std::launder(reinterpret_cast<const T*>(inline_)); }
    bool OnHeap() const { return capacity_ > N; }
    void ReleaseHeap() {
        if (OnHeap()) ::operator delete(static_cast<void*>(heap_));
        capacity_ = N;
    }
    void Grow(size_type want) {
        if (want < 4) want = 4;
        if (want > UINT32_MAX) throw std::length_error("InlineVector");
        T* fresh = static_cast<T*>(::operator new(want * sizeof(T)));
        T* old = data();
        for (size_type i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(fresh + i)) T(std::move(old[i]));
            std::destroy_at(old + i);
        }
        // The inline places are free now (their elements moved out): the address goes there.
        if (OnHeap()) ::operator delete(static_cast<void*>(heap_));
        heap_ = fresh;
        capacity_ = static_cast<std::uint32_t>(want);
    }
    // Leaves `other` empty and inline.
    void TakeFrom(InlineVector& other) {
        if (other.OnHeap()) {
            heap_ = other.heap_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.size_ = 0;
            other.capacity_ = N;
            return;
        }
        capacity_ = N;
        size_ = 0;
        for (T& v : other) emplace_back(std::move(v));
        other.clear();
    }

    // The elements while they fit; past that, the address of the heap block that holds them.
    union {
        alignas(T) unsigned char inline_[N * sizeof(T)];
        T* heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = N;
};

template <class T, std::size_t N, class Pred>
std::size_t erase_if(InlineVector<T, N>& v, Pred pred) {
    std::size_t n = 0;
    auto out = v.begin();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (pred(*it)) {
            ++n;
            continue;
        }
        if (out != it) *out = std::move(*it);
        ++out;
    }
    v.erase(out, v.end());
    return n;
}

template <class T, std::size_t N, class U>
std::size_t erase(InlineVector<T, N>& v, const U& value) {
    return erase_if(v, [&value](const T& item) { return item == value; });
}

}  // namespace engine
