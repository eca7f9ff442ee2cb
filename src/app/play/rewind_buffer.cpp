#include "app/play/rewind_buffer.h"

#include <algorithm>

namespace app {

namespace {

constexpr std::size_t kPagePixels = gfx::IndexedFrame{}.pixels.size();

// Two pixels a byte, or false (nothing written) when a pixel does not fit four bits.
bool packPages(const std::array<gfx::IndexedFrame, 2>& pages, std::vector<std::uint8_t>& out) {
    out.resize(kPagePixels);  // both pages at half a byte a pixel
    std::uint8_t* to = out.data();
    for (const gfx::IndexedFrame& page : pages) {
        const std::uint8_t* from = page.pixels.data();
        std::uint8_t high = 0;
        for (std::size_t i = 0; i < kPagePixels; i += 2) high |= from[i] | from[i + 1];
        if (high > 15) return false;
        for (std::size_t i = 0; i < kPagePixels; i += 2) {
            *to++ = static_cast<std::uint8_t>(from[i] << 4 | from[i + 1]);
        }
    }
    return true;
}

}  // namespace

RewindBuffer::RewindBuffer(std::size_t windowSteps, std::size_t interval)
    : window_(windowSteps),
      interval_(std::max<std::size_t>(interval, 1)),
      // Snapshots are at least an interval apart and one older than the window is kept, so this
      // many slots always suffice.
      capacity_(window_ / interval_ + 2) {}

void RewindBuffer::clear() {
    head_ = 0;
    count_ = 0;
}

bool RewindBuffer::due(std::size_t step) const {
    if (count_ == 0) return true;
    const std::size_t newest = at(count_ - 1).step;
    return step >= newest + interval_;
}

void RewindBuffer::record(std::size_t step, const sim::GameState& state,
                          const gfx::FrameRenderer& renderer) {
    if (slots_.empty()) slots_.resize(capacity_);  // only once something is kept
    cutAfter(step);
    if (count_ > 0 && at(count_ - 1).step == step) --count_;
    if (count_ == slots_.size()) dropOldest();
    RewindSnapshot& slot = slots_[(head_ + count_) % slots_.size()];
    slot.step = step;
    slot.state = state;
    slot.drawPage = renderer.drawPage;
    slot.caches = renderer.caches;
    slot.packed = packPages(renderer.pages, slot.pages);
    if (!slot.packed) {
        slot.pages.resize(2 * kPagePixels);
        std::copy(renderer.pages[0].pixels.begin(), renderer.pages[0].pixels.end(),
                  slot.pages.begin());
        std::copy(renderer.pages[1].pixels.begin(), renderer.pages[1].pixels.end(),
                  slot.pages.begin() + static_cast<std::ptrdiff_t>(kPagePixels));
    }
    ++count_;
    // The oldest goes once the next one alone reaches a whole window back.
    const std::size_t reach = step > window_ ? step - window_ : 0;
    while (count_ >= 2 && at(1).step <= reach) dropOldest();
}

void RewindBuffer::dropOldest() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
}

void RewindBuffer::cutAfter(std::size_t step) {
    while (count_ > 0 && at(count_ - 1).step > step) --count_;
}

const RewindSnapshot* RewindBuffer::atOrBefore(std::size_t step) const {
    for (std::size_t i = count_; i-- > 0;) {
        if (at(i).step <= step) return &at(i);
    }
    return nullptr;
}

std::size_t RewindBuffer::earliest(std::size_t now) const {
    if (count_ == 0 || at(0).step > now) return now;
    return at(0).step;
}

std::size_t RewindBuffer::bytes() const {
    std::size_t total = sizeof(*this) + slots_.capacity() * sizeof(RewindSnapshot);
    for (const RewindSnapshot& slot : slots_) total += slot.pages.capacity();
    return total;
}

std::size_t RewindBuffer::boundBytes() const {
    // A slot's pages grow to both whole pages at most.
    return sizeof(*this) + capacity_ * (sizeof(RewindSnapshot) + 2 * kPagePixels);
}

void restorePages(const RewindSnapshot& snapshot, gfx::FrameRenderer& renderer) {
    renderer.drawPage = snapshot.drawPage;
    renderer.caches = snapshot.caches;
    const std::uint8_t* from = snapshot.pages.data();
    for (gfx::IndexedFrame& page : renderer.pages) {
        if (snapshot.packed) {
            for (std::size_t i = 0; i < kPagePixels; i += 2, ++from) {
                page.pixels[i] = static_cast<std::uint8_t>(*from >> 4);
                page.pixels[i + 1] = static_cast<std::uint8_t>(*from & 15);
            }
        } else {
            std::copy(from, from + kPagePixels, page.pixels.begin());
            from += kPagePixels;
        }
    }
}

}  // namespace app
