/*
 * Moves mono float samples between memory and sound files through libsndfile, which does the
 * sample format conversion. Both functions hold their handle in an `OpenSoundFile`, so an early
 * return still closes it. Reading checks the open, the channel count and the length, in that
 * order, before it allocates or reads anything. Writing closes the file itself, because some
 * faults only show at that point.
 */
#include "tools/SoundFile.h"

#include <utility>

#include <sndfile.h>

namespace {

// Closes the file when it goes; Close() says whether everything written reached it.
class OpenSoundFile {
public:
    OpenSoundFile(const std::string& path, int mode, SF_INFO& info)
        : file(sf_open(path.c_str(), mode, &info)) {}
    ~OpenSoundFile() { Close(); }
    OpenSoundFile(const OpenSoundFile&) = delete;
    OpenSoundFile& operator=(const OpenSoundFile&) = delete;

    SNDFILE* Get() const { return file; }
    // Clearing the pointer lets the destructor call this again after an explicit close without
    // closing the handle twice; a call with nothing open returns true.
    bool Close() {
        const int status = file ? sf_close(file) : SF_ERR_NO_ERROR;
        file = nullptr;
        return status == SF_ERR_NO_ERROR;
    }

private:
    SNDFILE* file;
};

} // namespace

bool ReadMonoSound(const std::string& path, MonoSound& sound, std::string& error) {
    // libsndfile wants the format field zero when it opens a file to read, hence the braces.
    SF_INFO info{};
    OpenSoundFile file(path, SFM_READ, info);
    if (!file.Get()) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels != 1) {
        error = path + ": expected mono, found " + std::to_string(info.channels) + " channels";
        return false;
    }
    if (info.frames <= 0) {
        error = path + ": holds no samples";
        return false;
    }
    // The samples go into a local vector first, so a short read leaves the caller's `sound` as it
    // was.
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    const sf_count_t read = sf_readf_float(file.Get(), samples.data(), info.frames);
    if (read != info.frames) {
        error = path + ": cut short after " + std::to_string(read) + " of " + std::to_string(info.frames) +
                " samples (" + sf_strerror(file.Get()) + ")";
        return false;
    }
    sound.samples = std::move(samples);
    sound.sampleRate = info.samplerate;
    return true;
}

bool WriteFloatWave(const std::string& path, const MonoSound& sound, std::string& error) {
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    OpenSoundFile file(path, SFM_WRITE, info);
    if (!file.Get()) {
        error = path + ": cannot be written (" + sf_strerror(nullptr) + ")";
        return false;
    }
    const auto frames = static_cast<sf_count_t>(sound.samples.size());
    // The close is tried here only after every frame was accepted, and its result counts as part
    // of the write.
    if (sf_writef_float(file.Get(), sound.samples.data(), frames) != frames || !file.Close()) {
        error = path + ": cannot be written whole";
        return false;
    }
    return true;
}
