#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace sim {

// A list with its storage inside the object, so that a GameState holding several of them is one
// block of memory without heap members. A copy copies only the elements in use: the route search
// copies states very often, and the lists are far from full. Elements beyond the size are never
// read. T must be a trivially copyable record.
template <class T, std::size_t N>
class FixedList {
  public:
    static constexpr std::size_t kCapacity = N;

    FixedList() : size_(0), items_{} {}
    FixedList(const FixedList& other) : size_(other.size_) {
        std::copy_n(other.items_.begin(), size_, items_.begin());
    }
    FixedList& operator=(const FixedList& other) {
        size_ = other.size_;
        std::copy_n(other.items_.begin(), size_, items_.begin());
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == N; }
    // Appends when there is room; returns whether it did.
    bool push_back(const T& item) {
        if (size_ == N) return false;
        items_[size_++] = item;
        return true;
    }
    void clear() { size_ = 0; }

    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

    bool operator==(const FixedList& other) const {
        return size_ == other.size_ && std::equal(begin(), end(), other.begin());
    }

  private:
    std::uint32_t size_;
    std::array<T, N> items_;
};

}  // namespace sim
