/*
 * Reads and writes mono wave files by hand, through a copy of the whole file in memory. Load walks
 * the RIFF chunks, remembers what the format chunk says and decodes the first data chunk it meets,
 * so the format has to come before the data. SaveFloat lays out a fixed header followed by the
 * samples and writes it all in one go. The small helpers at the top put numbers together byte by
 * byte, lowest byte first, whatever the byte order of the machine.
 */
#include "tools/WaveFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Each byte is widened to 32 bits before its shift, so the top byte cannot run into a sign bit.
// The bytes 44 ac 00 00 give 0xac44, which is 44100.
std::uint32_t Read32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

void Put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

constexpr std::uint16_t FormatPcm = 1, FormatFloat = 3, FormatExtensible = 0xfffe;

} // namespace

bool WaveFile::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::string data;
    in.seekg(0, std::ios::end);
    // `tellg` gives -1 on failure; the maximum turns that into an empty buffer, which the size
    // check below refuses.
    data.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The size test has to come first: `compare` throws when its start lies past the end of the
    // string.
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) {
        error = path + ": not a wave file";
        return false;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const std::uint32_t size = Read32(bytes + at + 4);
        const std::size_t body = at + 8;
        // Streamed output can leave the data size unset (all ones): the data runs to the end.
        const std::size_t available = data.size() - body;
        const std::size_t length = size > available ? available : size;
        if (data.compare(at, 4, "fmt ") == 0 && length >= 16) {
            format = Read16(bytes + body);
            channels = Read16(bytes + body + 2);
            rate = Read32(bytes + body + 4);
            bits = Read16(bytes + body + 14);
            // An extensible format keeps its real tag in the two bytes at offset 24, hence the 26
            // bytes needed. In a shorter chunk the tag stays 0xfffe and the data chunk is refused.
            if (format == FormatExtensible && length >= 26)
                format = Read16(bytes + body + 24);
            haveFormat = true;
        } else if (data.compare(at, 4, "data") == 0) {
            if (!haveFormat) {
                error = path + ": data before the format";
                return false;
            }
            // Every failure returns before `samples` and `sampleRate` are touched, so a failed
            // load keeps the old contents. This test also leaves only 16 or 32 bits, so `width`
            // below is 2 or 4 and never zero.
            if (channels != 1 || rate == 0 || rate > 384000 ||
                !((format == FormatPcm && bits == 16) || (format == FormatFloat && bits == 32))) {
                error = path + ": expected mono 16-bit or 32-bit float samples";
                return false;
            }
            sampleRate = static_cast<int>(rate);
            samples.clear();
            const std::size_t width = bits / 8;
            samples.reserve(length / width);
            // A partial sample at the end is dropped: 7 bytes of 16-bit data give 3 samples.
            for (std::size_t i = 0; i + width <= length; i += width) {
                if (format == FormatPcm) {
                    // The cast brings back the sign: 0x8000 is -32768 and becomes -1.0, while
                    // 0x4000 becomes 0.5.
                    samples.push_back(static_cast<std::int16_t>(Read16(bytes + body + i)) / 32768.0f);
                } else {
                    const std::uint32_t raw = Read32(bytes + body + i);
                    float value;
                    std::memcpy(&value, &raw, sizeof value);
                    samples.push_back(value);
                }
            }
            return true;
        }
        // Chunks start on even offsets, so an odd length is followed by a padding byte: a 5-byte
        // body at 20 puts the next chunk at 26.
        at = body + length + (length & 1);
    }
    error = path + (haveFormat ? ": no sample data" : ": no format chunk");
    return false;
}

bool WaveFile::SaveFloat(const std::string& path, std::string& error) const {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 4);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header. The 36 is 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header, so two samples give 36 + 8 = 44 in a file of 52
    // bytes.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, FormatFloat);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: one channel of 4 bytes a sample, the same 4 as the block size on the next
    // line.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 4);
    Put16(out, 4);
    Put16(out, 32);
    out += "data";
    Put32(out, dataBytes);
    for (float sample : samples) {
        std::uint32_t raw;
        std::memcpy(&raw, &sample, sizeof raw);
        Put32(out, raw);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}
