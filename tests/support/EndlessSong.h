#pragma once
// Songs the tests write. EndlessSong promises endless work, as a hostile pack holds it: a
// Standard MIDI File of format 0, 32767 ticks a quarter note, a tempo of one microsecond a
// quarter note and a hundred notes one tick apart, 833 bytes.
#include <cstdint>
#include <string>

namespace bbtest {

// A Standard MIDI File of format 0 holding one track's events (delta times and messages,
// its end included), at the ticks a quarter note given.
inline std::string SongOfOneTrack(const std::string& track, int ticksPerQuarter)
{
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(char((value >> (8 * i)) & 0xFF));
    };
    std::string file = "MThd";
    put(file, 6, 4);
    put(file, 0, 2);
    put(file, 1, 2);
    put(file, std::uint32_t(ticksPerQuarter), 2);
    file += "MTrk";
    put(file, std::uint32_t(track.size()), 4);
    return file + track;
}

inline std::string EndlessSong()
{
    std::string track = {'\x00', '\xFF', '\x51', '\x03', '\x00', '\x00', '\x01'};
    for (int i = 0; i < 100; ++i) {
        const char key = char(48 + i % 36);
        track += {'\x01', '\x90', key, '\x64', '\x01', '\x80', key, '\x00'};
    }
    track += {'\x01', '\xFF', '\x2F', '\x00'};
    return SongOfOneTrack(track, 32767);
}

} // namespace bbtest
