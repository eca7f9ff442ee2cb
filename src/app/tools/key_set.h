#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

// A set of 64-bit keys in one table with open addressing: the route search asks it once for every
// state it reaches, and a node-based set spends more time and memory on its nodes than on the keys.
class KeySet {
  public:
    // Adds the key; whether it was new.
    bool insert(std::uint64_t key) {
        if (key == kEmpty) {
            const bool added = !hasEmptyKey_;
            hasEmptyKey_ = true;
            size_ += added ? 1 : 0;
            return added;
        }
        if ((size_ + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = spread(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return false;
            if (slots_[i] == kEmpty) {
                slots_[i] = key;
                ++size_;
                return true;
            }
        }
    }

    bool contains(std::uint64_t key) const {
        if (key == kEmpty) return hasEmptyKey_;
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = spread(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return true;
            if (slots_[i] == kEmpty) return false;
        }
    }

    std::size_t size() const { return size_; }

  private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    // The keys pack small fields side by side; their bits are mixed before they pick a slot.
    static std::size_t spread(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    void grow() {
        std::vector<std::uint64_t> old(slots_.empty() ? 1024 : slots_.size() * 2, kEmpty);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (std::uint64_t key : old) {
            if (key == kEmpty) continue;
            std::size_t i = spread(key) & mask;
            while (slots_[i] != kEmpty) i = (i + 1) & mask;
            slots_[i] = key;
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
    bool hasEmptyKey_ = false;
};

}  // namespace app
