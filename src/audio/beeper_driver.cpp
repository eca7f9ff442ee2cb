/*
 * Models a four-channel PC-speaker driver over its 64 KiB image. loadImage copies the image into
 * DriverMemory and lifts the driver's variables and channel records from fixed addresses. After
 * that the request methods only set variables, and tick does the work in order: a pending stop, a
 * pending tune start, the tempo accumulator, and each active channel's event stream. speakerOutput
 * then gives the timer to one sounding channel. Every hardware effect goes through writePort,
 * which records the ports and calls the optional hook.
 */
#include "audio/beeper_driver.h"

#include "audio/audio_log.h"

namespace audio {

namespace {

constexpr std::uint16_t kDivisorTable = 0x05AB;  // keys 24..119
constexpr std::uint16_t kIdleSequence = 0x066B;
constexpr std::uint16_t kChannelRecords = 0x0696;
constexpr std::uint16_t kChannelRecordSize = 18;
constexpr std::uint16_t kTuneBase = 0x06EE;
constexpr std::uint16_t kInstrumentBase = 0x06F2;

// Wraps like the driver's 16-bit addresses: add(0xFFFF, 2) is 1.
std::uint16_t add(std::uint16_t a, unsigned b) {
    return static_cast<std::uint16_t>(a + b);
}

BeeperChannel channelFromImage(const DriverMemory& m, std::uint16_t at) {
    BeeperChannel ch;
    ch.position = m.word(at);
    ch.wait = static_cast<std::int32_t>(m.dword(add(at, 2)));
    ch.loopPoint = m.word(add(at, 6));
    ch.note = m.byte(add(at, 9));
    ch.active = m.byte(add(at, 0x0A));
    ch.sounding = m.byte(add(at, 0x0B));
    ch.instrument = m.word(add(at, 0x0C));
    ch.divisor = m.word(add(at, 0x0F));
    ch.countdown = m.byte(add(at, 0x11));
    return ch;
}

// Stops the note but leaves the channel active, so its stream is still read.
void silenceChannel(BeeperChannel& ch) {
    ch.note = 0;
    ch.sounding = 0;
    ch.countdown = 0;
}

}  // namespace

bool BeeperDriver::loadImage(const std::vector<std::uint8_t>& image) {
    if (!isDriverImage(image, kMinImageSize)) {
        logMessage(kError, "beeper driver: not a Sonoglyphics driver image");
        return false;
    }
    memory_.assign(image);
    const DriverMemory& m = memory_;
    vars_.timerDivisor = m.word(0x0670);
    vars_.requestedTune = m.byte(0x0674);
    vars_.currentTune = m.byte(0x0675);
    vars_.stop = m.byte(0x0676) != 0;
    vars_.tempo1 = m.byte(0x0678);
    vars_.tempo2 = m.byte(0x0679);
    vars_.increment = m.dword(0x067B);
    vars_.accumulator = m.dword(0x067F);
    vars_.lastDivisor = m.word(0x068B);
    vars_.roundRobin = m.byte(0x068D);
    for (int i = 0; i < kChannels; ++i) {
        channels_[i] = channelFromImage(m, add(kChannelRecords, i * kChannelRecordSize));
    }
    return true;
}

void BeeperDriver::setTimerDivisor(std::uint16_t divisor) {
    if (!loaded()) return;
    vars_.timerDivisor = divisor;
    vars_.increment = tempoIncrement(divisor, vars_.tempo1, vars_.tempo2, 1);
}

void BeeperDriver::requestTune(std::uint8_t tune) {
    if (loaded()) vars_.requestedTune = tune;
}

void BeeperDriver::requestStop() {
    if (loaded()) vars_.stop = true;
}

void BeeperDriver::clearActiveFlags() {
    for (BeeperChannel& ch : channels_) ch.active = 0;
}

// A stop and a new tune both take effect before this tick's channels run. Each channel consumes
// the accumulator's integer part as ticks due; only after that is the accumulator cut to its
// fraction. With increment 93245 from 0, due is 1 and 27709 carries over; the next tick reaches
// 120954, so due is 1 again.
void BeeperDriver::tick() {
    if (!loaded()) return;
    if (vars_.stop) {
        for (BeeperChannel& ch : channels_) {
            ch.active = 0;
            ch.sounding = 0;
        }
        vars_.currentTune = 0;
        vars_.stop = false;
        // Clears both the gate and the data bit.
        writePort(0x61, ports_.port61 & 0xFC);
    }
    startRequestedTune();
    vars_.accumulator += vars_.increment;
    for (BeeperChannel& ch : channels_) updateChannel(ch);
    vars_.accumulator &= 0xFFFF;
    speakerOutput();
}

void BeeperDriver::silence() {
    if (!loaded()) return;
    for (BeeperChannel& ch : channels_) {
        ch.active = 0;
        ch.sounding = 0;
    }
    vars_.requestedTune = 0;
    vars_.currentTune = 0;
    vars_.stop = false;
    writePort(0x61, ports_.port61 & 0xFC);
}

// The tune area starts at the address stored at kTuneBase: a count byte, then a word giving the
// offset of a pointer table. Pointers and channel offsets are relative to that base. A tune header
// holds tempo1, tempo2, a channel count and one word per channel. A tune beyond the count is
// consumed and ignored, stopping nothing; channels past the fourth are not started.
void BeeperDriver::startRequestedTune() {
    const std::uint8_t tune = vars_.requestedTune;
    if (tune == 0) return;
    vars_.requestedTune = 0;
    const DriverMemory& m = memory_;
    const std::uint16_t base = m.word(kTuneBase);
    const std::uint8_t tuneCount = m.byte(base);
    if (tuneCount == 0 || tune > tuneCount) return;
    for (BeeperChannel& ch : channels_) {
        ch.active = 0;
        ch.sounding = 0;
    }
    vars_.currentTune = tune;
    const std::uint16_t pointers = m.word(add(base, 1));
    if (pointers == 0) return;
    const std::uint16_t header = add(base, m.word(add(base, pointers + 2u * (tune - 1))));
    vars_.tempo1 = m.byte(header);
    vars_.tempo2 = m.byte(add(header, 1));
    const unsigned count = m.byte(add(header, 2));
    for (unsigned j = 0; j < count && j < kChannels; ++j) {
        BeeperChannel& ch = channels_[j];
        std::uint16_t cursor = add(base, m.word(add(header, 3 + 2 * j)));
        ch.loopPoint = cursor;
        // The loop point lies before the leading delay and the position after it, so a jump back
        // with 0x98 reads that delay as the one that follows the jump.
        ch.wait = static_cast<std::int32_t>(decodeDelay(m, cursor));
        ch.position = cursor;
        ch.active = 1;
    }
    vars_.increment = tempoIncrement(vars_.timerDivisor, vars_.tempo1, vars_.tempo2, 1);
}

// wait counts the ticks left, and due ticks are subtracted as unsigned. Wait 3 with due 1 leaves 2
// and returns. Wait 0 with due 1 gives -1, and events are then read, each adding its following
// delay, until wait is 0 or more.
void BeeperDriver::updateChannel(BeeperChannel& ch) {
    if (!ch.active) return;
    // Reading: the countdown belongs to the active channel's update, so it runs after the active
    // test and before the wait test.
    if (ch.countdown != 0 && --ch.countdown == 0) ch.sounding = 0;
    const std::uint32_t due = vars_.accumulator >> 16;
    const std::uint32_t old = static_cast<std::uint32_t>(ch.wait);
    ch.wait = static_cast<std::int32_t>(old - due);
    if (old >= due) return;
    const DriverMemory& m = memory_;
    std::uint16_t cursor = ch.position;
    for (int events = 0; events < kMaxEventsPerUpdate; ++events) {
        const std::uint8_t b = m.next(cursor);
        if (b < 0x80) {
            ch.note = b;
            // Instrument byte 8 is added to the note to give the key; byte 9 is the note length in
            // ticks.
            playKey(ch, static_cast<std::uint8_t>(b + instrumentByte(ch, 8)));
            m.next(cursor);  // the velocity byte means nothing to the speaker
            ch.countdown = instrumentByte(ch, 9);
        } else if (b >= 0x90 && b != 0xFF) {
            // An ended channel returns before its position is stored.
            if (!runCommand(ch, b, cursor)) return;
        }
        // 0x80..0x8F and 0xFF do nothing here; only their delay counts.
        ch.wait =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(ch.wait) + decodeDelay(m, cursor));
        if (ch.wait >= 0) break;
    }
    // Stopped by the bound with the wait still negative: read as unsigned at the next tick it
    // would mean a wait of some 2^32 / d ticks, so the channel is due again at once instead.
    if (ch.wait < 0) ch.wait = 0;
    ch.position = cursor;
}

// Returns false when the channel has ended.
bool BeeperDriver::runCommand(BeeperChannel& ch, std::uint8_t command, std::uint16_t& cursor) {
    const DriverMemory& m = memory_;
    switch (command) {
        case 0x90:
            // Only a note-off that matches the current note silences it.
            if (m.next(cursor) == ch.note) silenceChannel(ch);
            break;
        case 0x92:
            // Instrument records lie 16 bytes apart, counted from the address stored at
            // kInstrumentBase.
            ch.instrument = add(m.word(kInstrumentBase), 16u * m.next(cursor));
            break;
        case 0x93:
            vars_.tempo2 = m.next(cursor);
            vars_.increment = tempoIncrement(vars_.timerDivisor, vars_.tempo1, vars_.tempo2, 1);
            break;
        case 0x97:
        // These skip one parameter byte; 0x9D skips two.
        case 0x9B:
            m.next(cursor);
            break;
        case 0x98:
            cursor = ch.loopPoint;
            break;
        case 0x99:
            silenceChannel(ch);
            break;
        case 0x9A:
            cursor = kIdleSequence;
            break;
        case 0x9C:
            ch.loopPoint = cursor;
            break;
        case 0x9D:
            m.next(cursor);
            m.next(cursor);
            break;
        case 0x94:
        case 0x95:
        case 0x96:
            break;
        default:  // 0x91 and every byte above 0x9D end the channel
            endChannel(ch);
            break;
    }
    return ch.active != 0;
}

// currentTune is cleared only when this channel was active and no other channel still is.
void BeeperDriver::endChannel(BeeperChannel& ch) {
    const bool was = ch.active == 1;
    ch.active = 0;
    bool othersActive = false;
    for (const BeeperChannel& other : channels_) othersActive |= other.active == 1;
    if (was && !othersActive) vars_.currentTune = 0;
    // Reading: the channel is silenced whether or not it was the last one; an ended channel that
    // kept sounding would never be updated again and would hold its note for ever.
    silenceChannel(ch);
}

// key - 24 wraps in 8 bits, so keys below 24 and above 119 both land past 95 and are ignored. A
// length of 0 leaves the note silent.
void BeeperDriver::playKey(BeeperChannel& ch, std::uint8_t key) {
    const std::uint8_t index = static_cast<std::uint8_t>(key - 24);
    if (index > 95) return;
    ch.sounding = 0;
    ch.divisor = memory_.word(add(kDivisorTable, 2 * index));
    const std::uint8_t length = instrumentByte(ch, 9);
    if (length != 0) {
        ch.countdown = length;
        ch.sounding = 1;
    }
}

void BeeperDriver::speakerOutput() {
    bool any = false;
    for (const BeeperChannel& ch : channels_) any |= ch.sounding != 0;
    // With no channel sounding, only the gate bit is cleared.
    if (!any) {
        writePort(0x61, ports_.port61 & 0xFE);
        return;
    }
    // Reading: the counter moves on before it is tested, so sounding channels take turns.
    do {
        // The loop ends because some channel sounds. roundRobin wraps from 255 to 0, and 256 is a
        // multiple of four, so the turn order runs on unbroken.
        ++vars_.roundRobin;
    } while (!channels_[vars_.roundRobin % kChannels].sounding);
    const BeeperChannel& ch = channels_[vars_.roundRobin % kChannels];
    // The timer is reloaded only when the divisor changes: low byte first, then the high byte
    // masked to 5 bits.
    if (ch.divisor != vars_.lastDivisor) {
        vars_.lastDivisor = ch.divisor;
        writePort(0x42, ch.divisor & 0xFF);
        writePort(0x42, (ch.divisor >> 8) & 0x1F);
    }
    writePort(0x61, ports_.port61 | 0x03);
}

// Port 0x42 takes low and high bytes alternately, low first after construction, as expectHighByte
// tracks.
void BeeperDriver::writePort(std::uint8_t port, std::uint8_t value) {
    if (port == 0x61) {
        ports_.port61 = value;
    } else if (port == 0x42) {
        if (ports_.expectHighByte) {
            ports_.divisor = static_cast<std::uint16_t>((ports_.divisor & 0x00FF) | value << 8);
        } else {
            ports_.divisor = static_cast<std::uint16_t>((ports_.divisor & 0xFF00) | value);
        }
        ports_.expectHighByte = !ports_.expectHighByte;
    }
    if (hook_) hook_(port, value);
}

std::uint8_t BeeperDriver::instrumentByte(const BeeperChannel& ch, int index) const {
    return memory_.byte(add(ch.instrument, index));
}

}  // namespace audio
