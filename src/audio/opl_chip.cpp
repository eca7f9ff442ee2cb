// Music::Chip over Debian's libadplug emulators.
#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>

#include "audio/music.h"

namespace audio {

namespace {
// Nuked OPL3 runs at one sample per 288 clocks of its 14.318 MHz crystal, the same rate as an
// OPL2 on 3.58 MHz; 49716 is the figure it treats as native and does not resample.
constexpr int kNukedRate = 49716;
// MAME's core scales its tables to whatever rate it is given; 3579545 / 72 in integer division
// is the rate an OPL2 on the PC's 3579545 Hz clock makes samples at.
constexpr int kMameRate = 3579545 / (18 * 4);
}  // namespace

struct Music::Chip::Emulator {
    std::unique_ptr<Copl> opl;
    short buffer[2] = {0, 0};  // the Nuked core always writes a stereo pair
};

Music::Chip::Chip(Core core)
    : emulator_(std::make_unique<Emulator>()),
      core_(core),
      rate_(core == Core::kNukedOpl3 ? kNukedRate : kMameRate) {
    if (core == Core::kNukedOpl3) {
        emulator_->opl = std::make_unique<CNemuopl>(kNukedRate);
    } else {
        auto mame = std::make_unique<CEmuopl>(kMameRate, true, false);
        mame->settype(Copl::TYPE_OPL2);  // it would be a dual OPL2 otherwise
        emulator_->opl = std::move(mame);
    }
    reset();
}

Music::Chip::~Chip() = default;

void Music::Chip::reset() {
    emulator_->opl->init();
    address_ = 0;
}

void Music::Chip::writeData(std::uint8_t value) {
    emulator_->opl->write(address_, value);
}

int Music::Chip::generate() {
    emulator_->opl->update(emulator_->buffer, 1);
    return emulator_->buffer[0];  // the left channel of the stereo core
}

}  // namespace audio
