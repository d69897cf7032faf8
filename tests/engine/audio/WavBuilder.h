/*
 * Assembles a complete WAV file in memory from settable fields. The chunks go into one buffer
 * first, because the RIFF header in front must state their total size. Fields are written as set,
 * with no check that they agree.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds RIFF/WAVE bytes for the reader's tests.
struct WavBuilder {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    bool extensible = false;
    bool listChunkFirst = false;  // an odd-sized chunk before the data, as some editors write
    std::vector<std::uint8_t> data;

    static void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(std::uint8_t(x));
        v.push_back(std::uint8_t(x >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
    }
    static void Tag(std::vector<std::uint8_t>& v, const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(t[i]));
    }

    std::vector<std::uint8_t> Build(std::int64_t dataSizeOverride = -1) const {
        std::vector<std::uint8_t> body;
        Tag(body, "WAVE");
        Tag(body, "fmt ");
        Put32(body, extensible ? 40 : 16);
        Put16(body, extensible ? 0xFFFE : tag);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * channels * bits / 8);
        Put16(body, std::uint16_t(channels * bits / 8));
        Put16(body, bits);
        if (extensible) {
            // These 24 bytes bring the chunk from 16 to the declared 40: a 2-byte extension size,
            // then the 22 bytes it announces, where the real format tag opens the last 16.
            Put16(body, 22);
            Put16(body, bits);
            Put32(body, 0);
            Put16(body, tag);
            for (int i = 0; i < 14; ++i) body.push_back(0);
        }
        if (listChunkFirst) {
            Tag(body, "LIST");
            // The size 3 leaves out the fourth byte, which only pads the chunk to an even length.
            Put32(body, 3);
            body.insert(body.end(), {'a', 'b', 'c', 0});
        }
        Tag(body, "data");
        // An override changes only the declared size; the bytes in data still follow in full.
        Put32(body, dataSizeOverride >= 0 ? std::uint32_t(dataSizeOverride) : std::uint32_t(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        std::vector<std::uint8_t> out;
        out.reserve(body.size() + 8);
        Tag(out, "RIFF");
        Put32(out, std::uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};
