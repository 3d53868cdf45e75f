// The sound effect: a springy "boing" under a second long, 16-bit mono PCM
// at 44.1 kHz in a plain WAV file. The pitch starts high, falls fast and
// wobbles like a released spring; the level fades to silence at the end.
#include "Generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace gen {

namespace {

// Samples are synthesised as floats in one pass, then packed with their header into a single byte
// buffer and written out. The Put helpers emit the low byte first whatever the host's byte order,
// as WAV requires.
constexpr int kRate = 44100;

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
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples.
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
    // Clamping first matters because Put16 keeps just the low 16 bits, so an overshoot would wrap
    // to the opposite sign.
    for (float s : samples)
        Put16(out, static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing comes first so the handle is released even after a short write, and a failed final
    // flush counts as failure.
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
        // Summing per-sample steps keeps the wave continuous while the pitch slides from 475 Hz
        // towards 95 Hz.
        phase += 2.0 * 3.14159265358979 * pitch / kRate;
        float tone = static_cast<float>(std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase));
        float attack = std::min(t / 0.004f, 1.0f);
        // Stays at 1 until 0.62 s, then ramps down linearly.
        float fadeOut = std::min((seconds - t) / 0.08f, 1.0f);
        samples[i] = 0.55f * tone * attack * std::exp(-4.5f * t) * fadeOut;
    }
    return WriteWav(root / "Audio" / "Boing.wav", samples);
}

} // namespace gen
