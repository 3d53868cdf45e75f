#pragma once
// A lap's recording as a file. Little-endian, fixed-width fields:
//
//   header  8 bytes "RAINLAPR", u16 format version, u16 length and the bytes
//           of the game's version (plain text), u32 frame count, and from
//           version 3 u16 score (the lap's coins; 65535 when not known),
//           from version 4 u8 length and the bytes of the course's id, u64
//           digest of the course's data (earlier laps: the first course)
//   start   u32 rain seed, u8 day, u8 lamps on, u8 view, u8 zero,
//           f32 x 12: camera eye, view point, up, follow glide
//   frames  32 bytes each: f32 frame time (ms), u16 keys held, u16 keys
//           pressed (bit i is kFileKeys[i]), f32 x 4: move stick x y, look
//           stick x y, i32 x 2: mouse x y
//   end     u32 CRC-32 of every byte before it
//
// Reading trusts nothing: the size is bounded before anything is allocated,
// the checksum is checked before any value is used, and every value must be one
// that a lap of this game can hold (LapRecording::Problem). Each refusal is one
// line saying what is wrong.
#include "gameplay/LapRecording.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ReplayFile {
public:
    static constexpr char kMagic[8] = {'R', 'A', 'I', 'N', 'L', 'A', 'P', 'R'};
    // 2 added the pause's keys (P, Enter, Start) after the others; a file of
    // version 1 reads the same. 3 added the score, and its laps never hold the
    // pause's keys (see LapRecording::kMenuKeys). 4 added the course.
    static constexpr std::uint16_t kVersion = 4;
    static constexpr std::uint16_t kUnknownScore = 0xffff;
    // The game's keys in the order of the file's key bits. The file keeps its
    // own order so that a key added to the game cannot shift the old ones.
    static constexpr platform::Key kFileKeys[] = {
        platform::Key::Left, platform::Key::Right, platform::Key::Up, platform::Key::Down,
        platform::Key::A,    platform::Key::D,     platform::Key::W,  platform::Key::S,
        platform::Key::F,    platform::Key::H,     platform::Key::R,  platform::Key::V,
        platform::Key::P,    platform::Key::Enter, platform::Key::Start,
    };
    static constexpr std::size_t kStartBytes = 56;
    static constexpr std::size_t kFrameBytes = 32;
    // The largest file a lap can make: a longer one is refused before it is read.
    static std::size_t LargestFile();

    // A lap that LapRecording::Problem() finds nothing wrong with.
    static std::vector<std::uint8_t> Encode(const LapRecording& lap);
    // The lap in `bytes`, or nothing and `error` says why.
    static std::optional<LapRecording> Decode(std::span<const std::uint8_t> bytes, std::string& error);

    // As Decode, from a file; `error` then starts with the file's name. The
    // player's best lap is written by files/BestLapFile.
    static std::optional<LapRecording> Read(const std::filesystem::path& file, std::string& error);
};
