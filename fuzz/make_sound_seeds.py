#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_sound_files: small WAV files in every encoding SDL's decoder
reads (PCM of 8, 16, 24 and 32 bits, float, A-law, mu-law, IMA and MS ADPCM, the extensible
header), and broken ones: a rate of 1 Hz, no channels, a cut or overlong data chunk, chunks out of
order. Standard library only."""
import math
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_sound_files"


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(tag, channels, rate, bits, block, extra=b""):
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if tag != 1 or extra:
        body += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", body)


def tone(n, scale):
    return [int(scale * math.sin(2 * math.pi * 440 * i / 8000)) for i in range(n)]


def pcm16(rate, channels, frames):
    samples = [s for s in tone(frames, 12000) for _ in range(channels)]
    return riff(fmt(1, channels, rate, 16, 2 * channels),
                chunk(b"data", struct.pack("<%dh" % len(samples), *samples)))


def seeds():
    out = {}
    out["pcm16_stereo_44100.wav"] = pcm16(44100, 2, 300)
    out["pcm16_stereo_48000.wav"] = pcm16(48000, 2, 200)
    out["pcm8_mono_11025.wav"] = riff(fmt(1, 1, 11025, 8, 1),
                                      chunk(b"data", bytes(128 + s // 100 for s in tone(200, 9000))))
    out["pcm24_mono_22050.wav"] = riff(
        fmt(1, 1, 22050, 24, 3),
        chunk(b"data", b"".join(struct.pack("<i", s << 8)[:3] for s in tone(150, 30000))))
    out["pcm32_stereo_96000.wav"] = riff(
        fmt(1, 2, 96000, 32, 8),
        chunk(b"data", b"".join(struct.pack("<ii", s << 16, -s << 16) for s in tone(100, 30000))))
    out["float_mono_48000.wav"] = riff(
        fmt(3, 1, 48000, 32, 4),
        chunk(b"fact", struct.pack("<I", 120)),
        chunk(b"data", b"".join(struct.pack("<f", s / 32768) for s in tone(120, 20000))))
    out["alaw_mono_8000.wav"] = riff(fmt(6, 1, 8000, 8, 1), chunk(b"fact", struct.pack("<I", 64)),
                                     chunk(b"data", bytes((i * 37) & 0xFF for i in range(64))))
    out["mulaw_mono_8000.wav"] = riff(fmt(7, 1, 8000, 8, 1), chunk(b"fact", struct.pack("<I", 64)),
                                      chunk(b"data", bytes((i * 53) & 0xFF for i in range(64))))
    # IMA ADPCM: blocks of 36 bytes, a 4-byte header then 64 samples as nibbles (65 with it).
    ima_block = struct.pack("<hBB", 0, 20, 0) + bytes((i * 29) & 0xFF for i in range(32))
    out["ima_adpcm_mono_22050.wav"] = riff(fmt(0x11, 1, 22050, 4, 36, struct.pack("<H", 65)),
                                           chunk(b"fact", struct.pack("<I", 130)),
                                           chunk(b"data", ima_block * 2))
    # MS ADPCM with the standard seven coefficient pairs: blocks of 64 bytes, 116 samples each.
    coefs = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
    ms_extra = struct.pack("<HH", 116, len(coefs)) + b"".join(struct.pack("<hh", *c) for c in coefs)
    ms_block = struct.pack("<Bhhh", 0, 16, 100, -100) + bytes((i * 41) & 0xFF for i in range(57))
    out["ms_adpcm_mono_22050.wav"] = riff(fmt(2, 1, 22050, 4, 64, ms_extra),
                                          chunk(b"fact", struct.pack("<I", 232)),
                                          chunk(b"data", ms_block * 2))
    # The extensible header naming 16-bit PCM, two channels.
    sub = struct.pack("<HI", 16, 3) + bytes.fromhex("0100000000001000800000aa00389b71")
    out["extensible_stereo_32000.wav"] = riff(
        fmt(0xFFFE, 2, 32000, 16, 4, sub),
        chunk(b"data", struct.pack("<%dh" % 200, *tone(200, 8000))))
    out["list_chunk_first.wav"] = riff(
        chunk(b"LIST", b"INFOISFT" + struct.pack("<I", 4) + b"test"), fmt(1, 1, 48000, 16, 2),
        chunk(b"data", struct.pack("<50h", *tone(50, 8000))))
    # Broken and hostile ones.
    out["one_hz.wav"] = riff(fmt(1, 2, 1, 16, 4), chunk(b"data", bytes(4000)))
    out["huge_rate.wav"] = riff(fmt(1, 1, 0x7FFFFFFF, 16, 2), chunk(b"data", bytes(64)))
    out["no_channels.wav"] = riff(fmt(1, 0, 48000, 16, 0), chunk(b"data", bytes(64)))
    out["eight_channels_float.wav"] = riff(fmt(3, 8, 192000, 32, 32),
                                           chunk(b"data", bytes(32 * 40)))
    whole = pcm16(44100, 2, 300)
    out["cut_data.wav"] = whole[:len(whole) // 2]
    overlong = bytearray(pcm16(48000, 1, 100))
    overlong[40:44] = struct.pack("<I", 0x7FFFFFF0)
    out["overlong_data_size.wav"] = bytes(overlong)
    out["data_before_fmt.wav"] = riff(chunk(b"data", bytes(64)), fmt(1, 1, 48000, 16, 2))
    out["not_a_wav.wav"] = b"RIFF\x04\x00\x00\x00WAVX"
    return out


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in seeds().items():
        (OUT / name).write_bytes(data)
    print("wrote %d seeds to %s" % (len(seeds()), OUT))


if __name__ == "__main__":
    main()
