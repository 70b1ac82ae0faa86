#include "engine/audio/Audio.h"

#include "engine/audio/VorbisDecoder.h"
#include "engine/storage/FileReader.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace lx {

struct Audio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::map<std::string, ALuint> buffers;
    struct Voice {
        ALuint source;
        bool pausedByUs;
    };
    std::map<uint32_t, Voice> voices;
    uint32_t nextId = 1;
};

namespace {
// More voices than the game ever needs at once; a play beyond this is dropped.
constexpr size_t kMaxVoices = 32;
bool gReported = false;
} // namespace

Audio* Audio::get() {
    static Audio* audio = new Audio();
    return audio;
}

bool Audio::open() {
    if (impl_) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        if (!gReported)
            std::fprintf(stderr, "audio: no OpenAL device could be opened; the game plays silent\n");
        gReported = true;
        return false;
    }
    impl_ = new Impl();
    impl_->device = device;
    impl_->context = context;
    if (masterGain_ != 1.0f) alListenerf(AL_GAIN, masterGain_);
    return true;
}

void Audio::close() {
    if (!impl_) return;
    for (auto& kv : impl_->voices) {
        alSourceStop(kv.second.source);
        alDeleteSources(1, &kv.second.source);
    }
    for (auto& kv : impl_->buffers)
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

bool Audio::preload(const std::string& file) {
    if (!impl_) return false;
    if (impl_->buffers.count(file)) return true;
    std::vector<uint8_t> bytes;
    if (!FileReader::get()->readBytes(file, bytes)) return false;
    DecodedSound sound;
    if (!decodeVorbis(bytes, sound) || (sound.channels != 1 && sound.channels != 2)) {
        std::fprintf(stderr, "audio: \"%s\" is not an Ogg Vorbis file of one or two channels\n",
                     file.c_str());
        return false;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.samples.data(),
                 ALsizei(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        std::fprintf(stderr, "audio: OpenAL refused the samples of \"%s\"\n", file.c_str());
        return false;
    }
    impl_->buffers[file] = buffer;
    return true;
}

void Audio::unload(const std::string& file) {
    if (!impl_) return;
    auto it = impl_->buffers.find(file);
    if (it == impl_->buffers.end()) return;
    // A buffer still attached to a source cannot be deleted; stop those voices first.
    for (auto v = impl_->voices.begin(); v != impl_->voices.end();) {
        ALint buffer = 0;
        alGetSourcei(v->second.source, AL_BUFFER, &buffer);
        if (ALuint(buffer) == it->second) {
            alSourceStop(v->second.source);
            alDeleteSources(1, &v->second.source);
            v = impl_->voices.erase(v);
        } else {
            ++v;
        }
    }
    alDeleteBuffers(1, &it->second);
    impl_->buffers.erase(it);
}

uint32_t Audio::play(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!impl_) return kInvalidId;
    update();
    if (impl_->voices.size() >= kMaxVoices) return kInvalidId;
    if (!preload(file)) return kInvalidId;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return kInvalidId;
    alSourcei(source, AL_BUFFER, ALint(impl_->buffers[file]));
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

void Audio::stop(uint32_t id) {
    if (!impl_) return;
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    impl_->voices.erase(it);
}

void Audio::stopAll() {
    if (!impl_) return;
    for (auto& kv : impl_->voices) {
        alSourceStop(kv.second.source);
        alDeleteSources(1, &kv.second.source);
    }
    impl_->voices.clear();
}

void Audio::setMasterGain(float gain) {
    masterGain_ = std::fmin(std::fmax(gain, 0.0f), 1.0f);
    if (impl_) alListenerf(AL_GAIN, masterGain_);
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
}

} // namespace lx
