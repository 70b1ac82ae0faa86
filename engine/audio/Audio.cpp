#include "engine/audio/Audio.h"

#include "engine/audio/VorbisDecoder.h"
#include "engine/storage/FileReader.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define LX_AUDIO_THREAD 1
#include <thread>
#endif

// The browser's OpenAL offers AL_SOFT_loop_points too but ships no alext.h to name it.
#ifndef AL_LOOP_POINTS_SOFT
#define AL_LOOP_POINTS_SOFT 0x2015
#endif

namespace lx {

struct Audio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopPoints = false; // AL_SOFT_loop_points: loops can start on a faded copy of their head
    std::map<std::string, ALuint> buffers;
    std::map<std::string, ALuint> loopBuffers;
    // Sounds that could not be loaded, each reported once however often it is played.
    std::set<std::string> failed;
    struct Voice {
        ALuint source;
        bool pausedByUs;
    };
    std::map<uint32_t, Voice> voices;
    // Stopped voices still sounding while their gain falls to zero.
    struct Fading {
        ALuint source;
        ALint startOffset;
    };
    std::vector<Fading> fading;
    uint32_t nextId = 1;
};

namespace {
// More voices than the game ever needs at once; a play beyond this is dropped.
constexpr size_t kMaxVoices = 32;
// The mix runs 6 dB under full scale, so that a volley of hits (ten meteors land within a second)
// sums without clipping.
constexpr float kMixHeadroom = 0.5f;
// A loop starts on a copy of its head faded in over this long, so starting the hum does not click.
constexpr double kLoopFadeInSeconds = 0.008;
// A stopped voice is set to gain zero, which the mixer ramps down over one of its periods, and is
// released only after this much more of it has played.
constexpr double kStopFadeSeconds = 0.05;
bool gReported = false;

void deleteSource(ALuint source) {
    alSourceStop(source);
    alDeleteSources(1, &source);
}

// How far a source has played since an earlier sample offset, across a loop's wrap-around.
ALint playedSince(ALuint source, ALint startOffset) {
    ALint now = 0, buffer = 0, bytes = 0, loop[2] = {0, 0};
    alGetSourcei(source, AL_SAMPLE_OFFSET, &now);
    if (now >= startOffset) return now - startOffset;
    alGetSourcei(source, AL_BUFFER, &buffer);
    alGetBufferi(ALuint(buffer), AL_SIZE, &bytes);
    ALint end = bytes / ALint(sizeof(int16_t)), start = 0;
    if (alIsExtensionPresent("AL_SOFT_loop_points")) {
        alGetBufferiv(ALuint(buffer), AL_LOOP_POINTS_SOFT, loop);
        if (loop[1] > loop[0]) {
            start = loop[0];
            end = loop[1];
        }
    }
    return (end - startOffset) + (now - start);
}
} // namespace

Audio* Audio::get() {
    static Audio* audio = new Audio();
    return audio;
}

namespace {

struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

Device openDevice() {
    Device d;
    d.device = alcOpenDevice(nullptr);
    d.context = d.device ? alcCreateContext(d.device, nullptr) : nullptr;
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        if (d.context) alcDestroyContext(d.context);
        if (d.device) alcCloseDevice(d.device);
        d = {};
    }
    return d;
}

} // namespace

#ifdef LX_AUDIO_THREAD
// The device opening on its own thread, taken by the first call that needs it.
struct Audio::Opening {
    Device device;
    std::thread thread{[this] { device = openDevice(); }};
    Device take() {
        thread.join();
        return device;
    }
};
#else
struct Audio::Opening {};
#endif

bool Audio::open() {
    if (impl_) return true;
#ifdef LX_AUDIO_THREAD
    Device d = opening_ ? opening_->take() : openDevice();
#else
    Device d = openDevice();
#endif
    delete opening_;
    opening_ = nullptr;
    if (!d.context) {
        if (!gReported)
            std::fprintf(stderr, "audio: no OpenAL device could be opened; the game plays silent\n");
        gReported = true;
        return false;
    }
    impl_ = new Impl();
    impl_->device = d.device;
    impl_->context = d.context;
    impl_->loopPoints = alIsExtensionPresent("AL_SOFT_loop_points");
    alListenerf(AL_GAIN, masterGain_ * kMixHeadroom);
    return true;
}

void Audio::openOnFirstUse() {
    openWhenNeeded_ = !impl_;
}

void Audio::openInBackground() {
#ifdef LX_AUDIO_THREAD
    if (openWhenNeeded_ && !opening_) opening_ = new Opening();
#endif
}

bool Audio::ready() {
    if (!impl_ && openWhenNeeded_) {
        openWhenNeeded_ = false;
        open();
    }
    return impl_ != nullptr;
}

void Audio::close() {
    // A device still opening is opened and closed with the rest.
    if (openWhenNeeded_) ready();
    if (!impl_) return;
    for (auto& kv : impl_->voices)
        deleteSource(kv.second.source);
    for (const Impl::Fading& f : impl_->fading)
        deleteSource(f.source);
    for (auto& kv : impl_->buffers)
        alDeleteBuffers(1, &kv.second);
    for (auto& kv : impl_->loopBuffers)
        alDeleteBuffers(1, &kv.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
    delete impl_;
    impl_ = nullptr;
}

bool Audio::isAvailable() const {
    return impl_ != nullptr;
}

namespace {
bool decodeFile(const std::string& file, DecodedSound& sound) {
    std::vector<uint8_t> bytes;
    if (!FileReader::get()->readBytes(file, bytes)) return false;
    if (!bytes.empty() && !endsItsStream(bytes)) {
        std::fprintf(
            stderr,
            "audio: \"%s\" is cut short (its pages stop before the end of its stream); it stays silent\n",
            file.c_str());
        return false;
    }
    if (!decodeVorbis(bytes, sound) || (sound.channels != 1 && sound.channels != 2)) {
        std::fprintf(stderr, "audio: \"%s\" is not an Ogg Vorbis file of one or two channels\n",
                     file.c_str());
        return false;
    }
    return true;
}

ALuint makeBuffer(const std::string& file, const DecodedSound& sound, const std::vector<int16_t>& samples) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 ALsizei(samples.size() * sizeof(int16_t)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        std::fprintf(stderr, "audio: OpenAL refused the samples of \"%s\"\n", file.c_str());
        return 0;
    }
    return buffer;
}

// Deletes every voice, playing or fading, that plays the buffer, so that the buffer can go.
template <class List, class SourceOf> void dropVoicesOf(ALuint buffer, List& list, SourceOf sourceOf) {
    for (auto v = list.begin(); v != list.end();) {
        ALint attached = 0;
        alGetSourcei(sourceOf(*v), AL_BUFFER, &attached);
        if (ALuint(attached) == buffer) {
            deleteSource(sourceOf(*v));
            v = list.erase(v);
        } else {
            ++v;
        }
    }
}
} // namespace

bool Audio::preload(const std::string& file) {
    if (!ready()) return false;
    if (impl_->buffers.count(file)) return true;
    if (impl_->failed.count(file)) return false;
    DecodedSound sound;
    ALuint buffer = decodeFile(file, sound) ? makeBuffer(file, sound, sound.samples) : 0;
    if (!buffer) {
        impl_->failed.insert(file);
        return false;
    }
    impl_->buffers[file] = buffer;
    return true;
}

// The loop's samples twice over, the first copy faded in; the loop points keep playback on the second.
unsigned Audio::loopBuffer(const std::string& file) {
    auto it = impl_->loopBuffers.find(file);
    if (it != impl_->loopBuffers.end()) return it->second;
    if (impl_->failed.count(file)) return 0;
    DecodedSound sound;
    if (!decodeFile(file, sound)) {
        impl_->failed.insert(file);
        return 0;
    }
    const size_t frames = sound.samples.size() / size_t(sound.channels);
    std::vector<int16_t> twice(sound.samples);
    const size_t fade = std::min(frames, size_t(kLoopFadeInSeconds * sound.sampleRate));
    for (size_t f = 0; f < fade; ++f)
        for (int c = 0; c < sound.channels; ++c) {
            int16_t& v = twice[f * size_t(sound.channels) + size_t(c)];
            v = int16_t(float(v) * float(f) / float(fade));
        }
    twice.insert(twice.end(), sound.samples.begin(), sound.samples.end());
    ALuint buffer = makeBuffer(file, sound, twice);
    if (!buffer) {
        impl_->failed.insert(file);
        return 0;
    }
    ALint points[2] = {ALint(frames), ALint(2 * frames)};
    alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
    impl_->loopBuffers[file] = buffer;
    return buffer;
}

void Audio::unload(const std::string& file) {
    if (!impl_) return;
    for (auto* map : {&impl_->buffers, &impl_->loopBuffers}) {
        auto it = map->find(file);
        if (it == map->end()) continue;
        // A buffer still attached to a source cannot be deleted; those voices go first.
        dropVoicesOf(it->second, impl_->voices, [](const auto& kv) { return kv.second.source; });
        dropVoicesOf(it->second, impl_->fading, [](const Impl::Fading& f) { return f.source; });
        alDeleteBuffers(1, &it->second);
        map->erase(it);
    }
}

uint32_t Audio::play(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!ready()) return kInvalidId;
    update();
    // Loaded before the voice check, so a broken sound is named the first time the game asks for it.
    if (!preload(file)) return kInvalidId;
    if (impl_->voices.size() >= kMaxVoices) return kInvalidId;
    ALuint buffer = loop && impl_->loopPoints ? loopBuffer(file) : 0;
    if (!buffer) buffer = impl_->buffers[file];
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return kInvalidId;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, pitch > 0 ? pitch : 1.0f);
    alSourcef(source, AL_GAIN, gain < 0 ? 0 : gain);
    // Pan -1 (left) to 1 (right) as a position on a half circle in front of the listener.
    float p = pan < -1 ? -1 : (pan > 1 ? 1 : pan);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, p, 0, -std::sqrt(1 - p * p));
    alSourcePlay(source);
    uint32_t id = impl_->nextId++;
    if (impl_->nextId == kInvalidId) impl_->nextId = 1;
    impl_->voices[id] = {source, false};
    return id;
}

void Audio::fadeOut(unsigned source) {
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    alSourcef(source, AL_GAIN, 0);
    impl_->fading.push_back({source, offset});
}

void Audio::stop(uint32_t id) {
    if (!impl_) return;
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    fadeOut(it->second.source);
    impl_->voices.erase(it);
}

void Audio::stopAll() {
    if (!impl_) return;
    for (auto& kv : impl_->voices)
        fadeOut(kv.second.source);
    impl_->voices.clear();
}

void Audio::setMasterGain(float gain) {
    masterGain_ = std::fmin(std::fmax(gain, 0.0f), 1.0f);
    if (impl_) alListenerf(AL_GAIN, masterGain_ * kMixHeadroom);
}

void Audio::pauseAll() {
    if (!impl_) return;
    for (auto& kv : impl_->voices) {
        ALint state = 0;
        alGetSourcei(kv.second.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alSourcePause(kv.second.source);
            kv.second.pausedByUs = true;
        }
    }
}

void Audio::resumeAll() {
    if (!impl_) return;
    for (auto& kv : impl_->voices)
        if (kv.second.pausedByUs) {
            alSourcePlay(kv.second.source);
            kv.second.pausedByUs = false;
        }
}

bool Audio::isPlaying(uint32_t id) const {
    if (!impl_) return false;
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void Audio::update() {
    if (!impl_) return;
    for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
        ALint state = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = impl_->voices.erase(it);
        } else {
            ++it;
        }
    }
    ALCint rate = 44100;
    alcGetIntegerv(impl_->device, ALC_FREQUENCY, 1, &rate);
    for (auto it = impl_->fading.begin(); it != impl_->fading.end();) {
        ALint state = 0, buffer = 0, frequency = rate;
        alGetSourcei(it->source, AL_SOURCE_STATE, &state);
        alGetSourcei(it->source, AL_BUFFER, &buffer);
        if (buffer) alGetBufferi(ALuint(buffer), AL_FREQUENCY, &frequency);
        bool faded = state != AL_PLAYING ||
                     playedSince(it->source, it->startOffset) >= ALint(kStopFadeSeconds * frequency);
        if (faded) {
            deleteSource(it->source);
            it = impl_->fading.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lx
