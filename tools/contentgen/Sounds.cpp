// The game's two sounds, both made by synthesis with fixed parameters.
//
// The music: a calm 30-second loop at 96 beats per minute, twelve bars of
// Am9 - Fmaj7 - Cmaj7 - G6 played three times: a soft pad, a plucked bass,
// a bell-like arpeggio and light drums, encoded as a stereo MP3 with LAME.
//
// Notes are mixed into the loop modulo its length, so tails that run past
// the end continue at the start. The loop also breathes at its seam (the pad
// releases before the last beat and the first chord swells in), so even a
// player that keeps the encoder's few milliseconds of lead-in silence loops
// without a click. A LAME info frame records that delay for players that trim it.
//
// The sound effect: a springy "boing" under a second long, 16-bit mono PCM
// at 44.1 kHz in a plain WAV file. The pitch starts high, falls fast and
// wobbles like a released spring; the level fades to silence at the end.
#include "Generators.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace gen {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979;
constexpr double kBeat = 60.0 / 96.0;
constexpr int kBars = 12;
constexpr size_t kLength = static_cast<size_t>(kBars * 4 * kBeat * kRate);

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Loop {
    std::vector<float> left = std::vector<float>(kLength), right = std::vector<float>(kLength);
    // Adds a sound starting at `start` seconds, wrapping round the loop.
    template <typename Voice>
    void Add(double start, double duration, float pan, Voice voice)
    {
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(duration * kRate);
        float l = std::sqrt(0.5f * (1.0f - pan)), r = std::sqrt(0.5f * (1.0f + pan));
        for (size_t i = 0; i < count; ++i) {
            float s = voice(static_cast<double>(i) / kRate);
            size_t at = (first + i) % kLength;
            left[at] += l * s;
            right[at] += r * s;
        }
    }
};

// Chords as MIDI notes, lowest first; the first entry is the bass root.
const int kChords[4][5] = {{45, 60, 64, 67, 71}, {41, 57, 60, 64, 69}, {48, 55, 59, 64, 67}, {43, 55, 59, 62, 64}};

void AddPad(Loop& loop)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const int* chord = kChords[bar % 4];
        double start = bar * 4 * kBeat;
        bool last = bar == kBars - 1;
        double length = last ? 3.2 * kBeat : 4.6 * kBeat; // overlaps the next chord, except at the seam
        double attack = bar == 0 ? 1.2 : 0.35;
        for (int k = 1; k < 5; ++k) {
            double f = Midi(chord[k]);
            float pan = (k % 2 == 0) ? -0.35f : 0.35f;
            loop.Add(start, length, pan, [=](double t) {
                double env = std::min(t / attack, 1.0) * std::min((length - t) / 0.6, 1.0);
                double s = std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 1.003 * t + 1.0) +
                           0.25 * std::sin(2 * kPi * f * 2.0 * t) + 0.12 * std::sin(2 * kPi * f * 0.997 * 3.0 * t);
                return static_cast<float>(0.035 * env * s);
            });
        }
    }
}

void AddBass(Loop& loop)
{
    for (int bar = 0; bar < kBars; ++bar) {
        double f = Midi(kChords[bar % 4][0]);
        for (int beat : {0, 2, 3}) {
            if (bar == kBars - 1 && beat == 3)
                continue;
            double len = beat == 3 ? 0.8 * kBeat : 1.6 * kBeat;
            double note = beat == 3 ? f * 1.4983 : f; // a fifth up as a pickup
            loop.Add((bar * 4 + beat) * kBeat, len, 0.0f, [=](double t) {
                double env = std::exp(-3.0 * t) * std::min(t / 0.01, 1.0) * std::min((len - t) / 0.05, 1.0);
                double s = std::sin(2 * kPi * note * t) + 0.3 * std::sin(4 * kPi * note * t);
                return static_cast<float>(0.16 * env * s);
            });
        }
    }
}

void AddArpeggio(Loop& loop)
{
    const int pattern[8] = {1, 2, 3, 4, 3, 2, 4, 3};
    for (int bar = 0; bar < kBars; ++bar) {
        const int* chord = kChords[bar % 4];
        for (int step = 0; step < 8; ++step) {
            if (bar == kBars - 1 && step >= 6)
                continue;
            double f = Midi(chord[pattern[step]] + 12);
            double start = (bar * 4 + step * 0.5) * kBeat;
            float pan = 0.5f * std::sin(step * 0.9f);
            auto bell = [=](double t) {
                double env = std::exp(-5.0 * t) * std::min(t / 0.004, 1.0) * std::min((1.2 - t) / 0.1, 1.0);
                double mod = 1.2 * std::exp(-8.0 * t) * std::sin(2 * kPi * f * 2.0 * t);
                return static_cast<float>(0.05 * env * std::sin(2 * kPi * f * t + mod));
            };
            loop.Add(start, 1.2, pan, bell);
            // A quieter echo a dotted eighth later on the other side.
            loop.Add(start + 0.75 * kBeat, 1.2, -pan, [=](double t) { return 0.35f * bell(t); });
        }
    }
}

void AddDrums(Loop& loop)
{
    uint32_t noise = 12345u;
    std::vector<float> hiss(kRate / 10);
    for (float& s : hiss) {
        noise = noise * 1664525u + 1013904223u;
        s = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
    for (int bar = 0; bar < kBars; ++bar)
        for (int eighth = 0; eighth < 8; ++eighth) {
            double start = (bar * 4 + eighth * 0.5) * kBeat;
            bool lastBeat = bar == kBars - 1 && eighth >= 6;
            if (eighth % 4 == 0 && !lastBeat)
                loop.Add(start, 0.3, 0.0f, [](double t) {
                    double phase = 2 * kPi * (45.0 * t + 9.0 * (1.0 - std::exp(-t * 30.0)));
                    return static_cast<float>(0.3 * std::exp(-t * 12.0) * std::min((0.3 - t) / 0.02, 1.0) * std::sin(phase));
                });
            if (eighth % 2 == 1 && !lastBeat)
                loop.Add(start, 0.05, 0.3f, [&hiss](double t) {
                    size_t i = static_cast<size_t>(t * kRate);
                    // Difference of neighbours keeps only the bright part of the noise.
                    float s = hiss[i + 1] - hiss[i];
                    return static_cast<float>(0.03 * std::exp(-t * 90.0) * s);
                });
        }
}

bool Encode(const std::filesystem::path& path, const Loop& loop)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // Opened for reading too: LAME reads the stream back to write its info frame.
    FILE* file = std::fopen(path.string().c_str(), "w+b");
    if (!file) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> buffer(kLength * 5 / 4 + 7200);
    int bytes = lame_encode_buffer_ieee_float(lame, loop.left.data(), loop.right.data(), static_cast<int>(kLength),
                                              buffer.data(), static_cast<int>(buffer.size()));
    bool ok = bytes >= 0 && std::fwrite(buffer.data(), 1, bytes, file) == static_cast<size_t>(bytes);
    bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    ok = ok && bytes >= 0 && std::fwrite(buffer.data(), 1, bytes, file) == static_cast<size_t>(bytes);
    // Rewrites the placeholder first frame with the info frame (delay, padding, length).
    lame_mp3_tags_fid(lame, file);
    lame_close(lame);
    return std::fclose(file) == 0 && ok;
}

} // namespace

bool WriteMusic(const Root& root)
{
    Loop loop;
    AddPad(loop);
    AddBass(loop);
    AddArpeggio(loop);
    AddDrums(loop);
    float peak = 0.0f;
    for (size_t i = 0; i < kLength; ++i)
        peak = std::max({peak, std::abs(loop.left[i]), std::abs(loop.right[i])});
    float gain = peak > 0.0f ? 0.8f / peak : 1.0f;
    for (size_t i = 0; i < kLength; ++i) {
        loop.left[i] *= gain;
        loop.right[i] *= gain;
    }
    return Encode(root / "Audio" / "Lowroad.mp3", loop);
}

namespace {


void Put16(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 255));
    out.push_back(static_cast<uint8_t>((v >> 8) & 255));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 255u));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, data);
    for (float s : samples)
        Put16(out, static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace

bool WriteEffectSound(const Root& root)
{
    const float seconds = 0.7f;
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    double phase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float wobble = 1.0f + 0.22f * std::exp(-4.0f * t) * std::sin(2.0f * 3.14159265f * 13.0f * t);
        float pitch = (95.0f + 380.0f * std::exp(-10.0f * t)) * wobble;
        phase += 2.0 * 3.14159265358979 * pitch / kRate;
        float tone = static_cast<float>(std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase));
        float attack = std::min(t / 0.004f, 1.0f);
        float fadeOut = std::min((seconds - t) / 0.08f, 1.0f);
        samples[i] = 0.55f * tone * attack * std::exp(-4.5f * t) * fadeOut;
    }
    return WriteWav(root / "Audio" / "Boing.wav", samples);
}

} // namespace gen
