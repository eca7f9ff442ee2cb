/*
 * Models the DOS AdLib driver on a copy of its memory image: loadImage copies the image and reads
 * the variable block and the sixteen channel records out of it, and after that the commands and
 * the tick change only those typed copies. Each tick first honours a pending stop, then starts a
 * requested tune from the tune table, adds the tempo increment to a 16.16 accumulator and lets
 * each active channel read the events whose delays have run out. Events end in writeRegister,
 * which keeps a register shadow inside the image and passes only changed values to the hook. Calls
 * made before an image is loaded do nothing.
 */
#include "audio/adlib_driver.h"

#include "audio/audio_log.h"

namespace audio {

namespace {

// Addresses in the AdLib driver's segment.
constexpr std::uint16_t kBlockTable = 0x0856;
constexpr std::uint16_t kFrequencyTable = 0x08BB;
constexpr std::uint16_t kOperatorTable = 0x0EBB;
constexpr std::uint16_t kLevelTable = 0x0F4F;
constexpr std::uint16_t kShadow = 0x0FD0;
constexpr std::uint16_t kIdleSequence = 0x10D0;
constexpr std::uint16_t kChannelRecords = 0x10ED;
constexpr std::uint16_t kChannelRecordSize = 22;
constexpr std::uint16_t kTuneBase = 0x1270;
constexpr std::uint16_t kInstrumentBase = 0x1274;
constexpr std::uint16_t kDrumMapSize = 0x80;

// Wraps modulo 0x10000 like an offset in the driver's segment: add(0xFFFF, 2) is 1.
std::uint16_t add(std::uint16_t a, unsigned b) {
    return static_cast<std::uint16_t>(a + b);
}

AdlibChannel channelFromImage(const DriverMemory& m, std::uint16_t at) {
    AdlibChannel ch;
    ch.position = m.word(at);
    ch.wait = static_cast<std::int32_t>(m.dword(add(at, 2)));
    ch.loopPoint = m.word(add(at, 6));
    ch.oplChannel = m.byte(add(at, 8));
    ch.note = m.byte(add(at, 9));
    ch.active = m.byte(add(at, 0x0A));
    ch.keyRegister = m.byte(add(at, 0x0B));
    ch.firstOperator = m.byte(add(at, 0x0C));
    ch.secondOperator = m.byte(add(at, 0x0D));
    ch.instrument = m.word(add(at, 0x0E));
    ch.instrumentNumber = m.byte(add(at, 0x10));
    ch.volume = m.byte(add(at, 0x11));
    ch.unused = m.byte(add(at, 0x12));
    ch.drumMode = m.byte(add(at, 0x13));
    ch.bendRange = m.byte(add(at, 0x14));
    ch.bend = m.byte(add(at, 0x15));
    return ch;
}

}  // namespace

bool AdlibDriver::loadImage(const std::vector<std::uint8_t>& image) {
    if (!isDriverImage(image, kMinImageSize)) {
        logMessage(kError, "adlib driver: not a Sonoglyphics driver image");
        return false;
    }
    memory_.assign(image);
    const DriverMemory& m = memory_;
    // Fixed addresses of the variable block; the bytes at 0x10E0 and 0x10E3 are not read.
    vars_.timerDivisor = m.word(0x10D7);
    vars_.masterVolume = m.word(0x10D9);
    vars_.channelCount = m.word(0x10DB);
    vars_.requestedTune = m.byte(0x10DD);
    vars_.currentTune = m.byte(0x10DE);
    vars_.stop = m.byte(0x10DF) != 0;
    vars_.tempo1 = m.byte(0x10E1);
    vars_.tempo2 = m.byte(0x10E2);
    vars_.increment = m.dword(0x10E4);
    vars_.accumulator = m.dword(0x10E8);
    vars_.lastSemitone = m.byte(0x10EC);
    for (int i = 0; i < kChannels; ++i) {
        // Record i lies at 0x10ED + 22 * i, so the last one, channel 15, starts at 0x1237 and ends
        // below kTuneBase.
        channels_[i] = channelFromImage(m, add(kChannelRecords, i * kChannelRecordSize));
    }
    return true;
}

void AdlibDriver::setTimerDivisor(std::uint16_t divisor) {
    if (!loaded()) return;
    vars_.timerDivisor = divisor;
    recomputeIncrement();
}

void AdlibDriver::requestTune(std::uint8_t tune) {
    // Only stored; the next tick starts it, and 0 means no request.
    if (loaded()) vars_.requestedTune = tune;
}

void AdlibDriver::requestStop() {
    if (loaded()) vars_.stop = true;
}

void AdlibDriver::recomputeIncrement() {
    vars_.increment = tempoIncrement(vars_.timerDivisor, vars_.tempo1, vars_.tempo2, 4);
}

void AdlibDriver::tick() {
    if (!loaded()) return;
    // With a count of 0 or above 16 the driver leaves the stop flag standing.
    if (vars_.stop && vars_.channelCount >= 1 && vars_.channelCount <= kChannels) {
        for (int i = 0; i < vars_.channelCount; ++i) {
            keyOff(channels_[i]);
            channels_[i].active = 0;
        }
        vars_.currentTune = 0;
        vars_.stop = false;
    }
    // The stop runs before the start, so a stop and a new request in the same tick still leave the
    // new tune playing.
    startRequestedTune();
    vars_.accumulator += vars_.increment;
    for (int i = 0; i < vars_.channelCount && i < kChannels; ++i) updateChannel(channels_[i]);
    // Channels consume the whole ticks (the high half) and only the fraction is kept: with an
    // increment of 0x18000 (1.5), the first tick makes 1 tick due and keeps 0x8000, the second
    // makes 2 due and keeps 0.
    vars_.accumulator &= 0xFFFF;
}

// Unlike requestStop this acts at once, on all sixteen records whatever the channel count, and
// also drops a pending request.
void AdlibDriver::silence() {
    if (!loaded()) return;
    for (AdlibChannel& ch : channels_) {
        keyOff(ch);
        ch.active = 0;
    }
    vars_.requestedTune = 0;
    vars_.currentTune = 0;
    vars_.stop = false;
}

void AdlibDriver::startRequestedTune() {
    const std::uint8_t tune = vars_.requestedTune;
    if (tune == 0) return;
    // Cleared before the checks, so a tune number above the count is dropped rather than retried.
    vars_.requestedTune = 0;
    const DriverMemory& m = memory_;
    const std::uint16_t base = m.word(kTuneBase);
    const std::uint8_t tuneCount = m.byte(base);
    if (tuneCount == 0 || tune > tuneCount) return;
    // Only when a tune was already playing are its active channels keyed off.
    if (vars_.currentTune != 0) {
        for (AdlibChannel& ch : channels_) {
            if (!ch.active) continue;
            keyOff(ch);
            ch.active = 0;
        }
    }
    vars_.currentTune = tune;
    const std::uint16_t pointers = m.word(add(base, 1));
    // With no pointer table the tune counts as current but no channel is set up.
    if (pointers == 0) return;
    // Both the pointer table and each header offset are relative to base; tune 3 reads the word at
    // base + pointers + 4.
    const std::uint16_t header = add(base, m.word(add(base, pointers + 2u * (tune - 1))));
    vars_.tempo1 = m.byte(header);
    vars_.tempo2 = m.byte(add(header, 1));
    vars_.channelCount = m.byte(add(header, 2));
    for (unsigned j = 0; j < vars_.channelCount; ++j) {
        // The header gives one word per channel at header + 3 + 2j; counts above 16 wrap onto the
        // earlier records.
        AdlibChannel& ch = channels_[j % kChannels];
        std::uint16_t cursor = add(base, m.word(add(header, 3 + 2 * j)));
        ch.loopPoint = cursor;
        ch.wait = static_cast<std::int32_t>(decodeDelay(m, cursor));
        ch.position = cursor;
        ch.active = 1;
        ch.volume = 0x7F;
        ch.drumMode = 0;
        ch.bendRange = 2;
        ch.bend = 0x40;
        // 0xFF forces the first drum note to load its instrument, unless the drum map itself gives
        // 0xFF.
        ch.instrumentNumber = 0xFF;
    }
    recomputeIncrement();
}

void AdlibDriver::updateChannel(AdlibChannel& ch) {
    if (!ch.active) return;
    // The wait is counted down as unsigned: a wait of 3 with 1 tick due becomes 2 and returns; a
    // wait of 0 becomes -1 and events are read.
    const std::uint32_t due = vars_.accumulator >> 16;
    const std::uint32_t old = static_cast<std::uint32_t>(ch.wait);
    ch.wait = static_cast<std::int32_t>(old - due);
    if (old >= due) return;
    const DriverMemory& m = memory_;
    std::uint16_t cursor = ch.position;
    // The bound stops a run of zero delays from reading events without end.
    for (int events = 0; events < kMaxEventsPerUpdate; ++events) {
        const std::uint8_t b = m.next(cursor);
        // Below 0x80 a note followed by its velocity byte; 0x80-0x8F select the OPL channel and
        // its operator pair; 0x90-0x9C are commands; 0x9D-0xFE end the channel.
        if (b < 0x80) {
            ch.note = b;
            keyOff(ch);
            playNote(ch, b);
            setVolume(ch, m.next(cursor));
        } else if (b == 0xFF) {
            // a place holder event: only its delay counts
        } else if (b <= 0x8F) {
            ch.oplChannel = b & 0x0F;
            ch.firstOperator = m.byte(add(kOperatorTable, 2 * ch.oplChannel));
            ch.secondOperator = m.byte(add(kOperatorTable, 2 * ch.oplChannel + 1));
        } else if (b <= 0x9C) {
            if (!runCommand(ch, b, cursor)) return;
        } else {
            ch.active = 0;
            keyOff(ch);
            return;
        }
        // Each event is followed by a delay added to the negative wait, until the wait is no
        // longer negative.
        ch.wait =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(ch.wait) + decodeDelay(m, cursor));
        if (ch.wait >= 0) break;
    }
    // Stopped by the bound with the wait still negative: read as unsigned at the next tick it
    // would mean a wait of some 2^32 / d ticks, so the channel is due again at once instead.
    if (ch.wait < 0) ch.wait = 0;
    // The returns above for an ended channel leave position where it was.
    ch.position = cursor;
}

// Returns false when the channel has ended.
bool AdlibDriver::runCommand(AdlibChannel& ch, std::uint8_t command, std::uint16_t& cursor) {
    const DriverMemory& m = memory_;
    switch (command) {
        case 0x90:
            if (m.next(cursor) == ch.note) keyOff(ch);
            break;
        case 0x91:
            ch.active = 0;
            keyOff(ch);
            break;
        case 0x92:
            ch.volume = 0x7F;
            ch.bend = 0x40;
            selectInstrument(ch, m.next(cursor));
            break;
        case 0x93:
            vars_.tempo2 = m.next(cursor);
            recomputeIncrement();
            break;
        case 0x95:
            ch.bend = m.next(cursor);
            // A new bend re-sounds the note only while the key is on.
            if (ch.keyRegister & 0x20) {
                keyOn(ch, static_cast<std::uint8_t>(ch.note + instrumentByte(ch, 8) - 24));
            }
            break;
        case 0x96:
            ch.volume = m.next(cursor);
            break;
        case 0x97:
            ch.drumMode = m.next(cursor);
            break;
        case 0x98:
            cursor = ch.loopPoint;
            break;
        case 0x99:
            keyOff(ch);
            break;
        case 0x9A:
            cursor = kIdleSequence;
            break;
        case 0x9B:
            m.next(cursor);
            break;
        case 0x9C:
            ch.loopPoint = cursor;
            break;
        default:  // 0x94 does nothing
            break;
    }
    return ch.active != 0;
}

void AdlibDriver::keyOff(AdlibChannel& ch) {
    // Without the key-on bit no write is made, so repeated key-offs cost nothing.
    if (!(ch.keyRegister & 0x20)) return;
    ch.keyRegister &= static_cast<std::uint8_t>(~0x20);
    writeRegister(static_cast<std::uint8_t>(0xB0 + ch.oplChannel), ch.keyRegister);
}

void AdlibDriver::playNote(AdlibChannel& ch, std::uint8_t note) {
    std::uint8_t key;
    // In drum mode the note indexes the drum map, the instrument is reloaded only when the drum
    // changes, and the pitch is the instrument's byte 8, which also replaces the stored note.
    if (ch.drumMode) {
        const std::uint16_t instruments = memory_.word(kInstrumentBase);
        const std::uint8_t drum = memory_.byte(add(instruments, note));
        if (drum != ch.instrumentNumber) {
            ch.instrumentNumber = drum;
            ch.instrument = add(instruments, kDrumMapSize + 16u * (drum & 0x7F));
            loadInstrument(ch);
        }
        key = instrumentByte(ch, 8);
        ch.note = key;
    } else {
        // Otherwise the note is shifted by byte 8 less 24: note 60 with byte 8 of 24 gives key 60.
        key = static_cast<std::uint8_t>(note + instrumentByte(ch, 8) - 24);
    }
    keyOn(ch, key);
}

void AdlibDriver::keyOn(AdlibChannel& ch, std::uint8_t key) {
    const std::uint16_t f = frequency(ch, key);
    writeRegister(static_cast<std::uint8_t>(0xA0 + ch.oplChannel), f & 0xFF);
    // The high byte of the result goes out with bit 5, the key-on bit, set.
    ch.keyRegister = static_cast<std::uint8_t>((f >> 8) | 0x20);
    writeRegister(static_cast<std::uint8_t>(0xB0 + ch.oplChannel), ch.keyRegister);
}

std::uint16_t AdlibDriver::frequency(AdlibChannel& ch, std::uint8_t key) {
    // 64 steps per semitone; a bend of 0x50 with range 2 adds 32, half a semitone.
    std::uint16_t u = static_cast<std::uint16_t>(key * 64);
    if (ch.bend >= 0x40) {
        u = static_cast<std::uint16_t>(u + (ch.bend - 0x40) * ch.bendRange);
    } else {
        u = static_cast<std::uint16_t>(u - (0x40 - ch.bend) * ch.bendRange);
    }
    // 768 is 12 * 64, so the frequency table is indexed by position within the octave and the
    // block table by semitone.
    const std::uint16_t fine = u % 768;
    const std::uint8_t semitone = static_cast<std::uint8_t>(u >> 6);
    vars_.lastSemitone = semitone;
    std::uint16_t w = memory_.word(add(kFrequencyTable, 2 * fine));
    std::uint8_t block = memory_.byte(add(kBlockTable, semitone));
    if (w & 0x8000) {
        w &= 0x1FFF;
        block = static_cast<std::uint8_t>(block + 4);
    }
    if (semitone < 7) w >>= 1;
    return static_cast<std::uint16_t>(block * 256 + (w & 0x1FFF));
}

void AdlibDriver::setVolume(AdlibChannel& ch, std::uint8_t velocity) {
    const auto level = [&](std::uint8_t a) {
        // The level is (a + 1) * (velocity + 1), halved, times (volume + 1) / 32, times (master +
        // 1) / 65536, each factor cut to its byte or word: a 15, velocity 15, volume 0x7F and
        // master 0xFF give 2.
        const std::uint32_t x = ((a + 1u) & 0xFF) * ((velocity + 1u) & 0xFF);
        const std::uint32_t y = ((((x >> 1) & 0x3FFF) * ((ch.volume + 1u) & 0xFF)) >> 5) & 0xFFFF;
        return static_cast<std::uint8_t>((y * ((vars_.masterVolume + 1u) & 0xFFFF)) >> 16);
    };
    const std::uint8_t connection = instrumentByte(ch, 9);
    const std::uint8_t first = instrumentByte(ch, 10);
    const std::uint8_t second = instrumentByte(ch, 11);
    const std::uint8_t keyScale = instrumentByte(ch, 12);
    const auto attenuation = [&](std::uint8_t lvl) { return memory_.byte(add(kLevelTable, lvl)); };
    // The second operator is written first, as the driver does.
    writeRegister(static_cast<std::uint8_t>(0x40 + ch.secondOperator),
                  static_cast<std::uint8_t>(((keyScale & 0x03) * 64) | attenuation(level(second))));
    // When bit 0 of the connection byte is clear the first operator's level goes to the table
    // unscaled.
    const std::uint8_t a1 = (connection & 1) ? level(first) : first;
    writeRegister(static_cast<std::uint8_t>(0x40 + ch.firstOperator),
                  static_cast<std::uint8_t>(((keyScale & 0x30) * 4) | attenuation(a1)));
}

void AdlibDriver::selectInstrument(AdlibChannel& ch, std::uint8_t number) {
    ch.instrumentNumber = number;
    // Instrument records are 16 bytes each after the 0x80-byte drum map: number 5 lies at base +
    // 0x80 + 0x50.
    ch.instrument = add(memory_.word(kInstrumentBase), kDrumMapSize + 16u * number);
    loadInstrument(ch);
}

// Instrument bytes 0-7 go to the 0x60, 0x80, 0xE0 and 0x20 registers in pairs, first then second
// operator, and byte 9 to 0xC0.
void AdlibDriver::loadInstrument(const AdlibChannel& ch) {
    const auto reg = [](unsigned base, std::uint8_t offset) {
        return static_cast<std::uint8_t>(base + offset);
    };
    writeRegister(reg(0x60, ch.firstOperator), instrumentByte(ch, 0));
    writeRegister(reg(0x60, ch.secondOperator), instrumentByte(ch, 1));
    writeRegister(reg(0x80, ch.firstOperator), instrumentByte(ch, 2));
    writeRegister(reg(0x80, ch.secondOperator), instrumentByte(ch, 3));
    writeRegister(reg(0xE0, ch.firstOperator), instrumentByte(ch, 6));
    writeRegister(reg(0xE0, ch.secondOperator), instrumentByte(ch, 7));
    writeRegister(reg(0xC0, ch.oplChannel), instrumentByte(ch, 9));
    writeRegister(reg(0x20, ch.firstOperator), instrumentByte(ch, 4));
    writeRegister(reg(0x20, ch.secondOperator), instrumentByte(ch, 5));
}

std::uint8_t AdlibDriver::instrumentByte(const AdlibChannel& ch, int index) const {
    return memory_.byte(add(ch.instrument, index));
}

void AdlibDriver::writeRegister(std::uint8_t reg, std::uint8_t value) {
    const std::uint16_t at = add(kShadow, reg);
    // The shadow lives at kShadow plus the register number; a value the image already holds there
    // is never sent to the hook.
    if (memory_.byte(at) == value) return;
    memory_.setByte(at, value);
    if (hook_) hook_(reg, value);
}

}  // namespace audio
