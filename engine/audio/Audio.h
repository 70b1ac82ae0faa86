// Sound effects through OpenAL, Ogg Vorbis decoded by stb_vorbis. With no audio device every call
// is a silent no-op after one diagnostic line when the device is first asked for. The mix keeps 6 dB of
// headroom; a loop fades in over its first 8 ms, and a stopped voice fades out over one mixer period before
// it is released, so neither starting nor stopping clicks.
#pragma once

#include <cstdint>
#include <string>

namespace lx {

class Audio {
  public:
    static Audio* get();
    static constexpr uint32_t kInvalidId = 0xffffffffu;

    bool open(); // opens the default device; false (and one line on stderr) when there is none
    // Leaves the device to be opened by the first call that needs it: opening takes milliseconds
    // that the first frame should not wait for.
    void openOnFirstUse();
    // Opens such a device on a thread of its own (where the build has threads), for that call to
    // take; the desktop starts it once the first frame is up, well before a player's first touch.
    void openInBackground();
    void close();
    bool isAvailable() const; // a device is open

    bool preload(const std::string& file); // decodes and keeps the buffer
    void unload(const std::string& file);
    // Plays once or looping; decodes on demand when not preloaded. Returns a playback id (never 0),
    // or kInvalidId when nothing plays.
    uint32_t play(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                  float gain = 1.0f);
    // The id is finished at once; the sound itself fades out.
    void stop(uint32_t id);
    void stopAll();
    void pauseAll();
    void resumeAll();
    bool isPlaying(uint32_t id) const;
    // The player's volume, 0 to 1, which every voice is mixed with (under the mix's headroom); kept
    // across open and close.
    void setMasterGain(float gain);
    float getMasterGain() const { return masterGain_; }
    // Frees finished voices; called every tick.
    void update();

  private:
    bool ready(); // a device is open, opened now if it waited for a first use
    unsigned loopBuffer(const std::string& file);
    void fadeOut(unsigned source);
    struct Impl;
    Impl* impl_ = nullptr; // null while no device is open
    bool openWhenNeeded_ = false;
    struct Opening;
    Opening* opening_ = nullptr; // owned; until the opening thread is taken
    float masterGain_ = 1.0f;
};

} // namespace lx
