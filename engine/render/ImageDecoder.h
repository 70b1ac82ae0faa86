// PNG pictures decoded away from the main thread: the pages a frame needs decode while the window
// and its GL context come up, and pictures of screens not shown yet decode while the first frame is
// drawn. The main thread reads the files (so failures to find or read one are reported where they
// were before) and uploads the pixels; one worker thread only turns bytes into premultiplied RGBA8.
// Where the build has no threads (the browser without them), a picture is decoded when it is taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx {

// Premultiplied RGBA8 rows, top row first, or the reason the bytes would not decode.
struct DecodedImage {
    int width = 0, height = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, nullptr};
    std::string error; // empty when decoded
};

// What one picture is made of: its file's bytes and, optionally, a second picture laid over it with
// its top-left at (overlayX, overlayY) pixels from the picture's top-left.
struct ImageSource {
    std::string name, overlayName; // for messages
    std::vector<uint8_t> bytes, overlayBytes;
    bool hasOverlay = false, alreadyPremultiplied = false;
    int overlayX = 0, overlayY = 0;
};

class DecodeJob;

class ImageDecoder {
  public:
    static ImageDecoder* get();
    // Queues the picture behind those queued before it.
    std::shared_ptr<DecodeJob> submit(ImageSource source);
    // The job's picture: what the worker has not decoded of it yet is decoded here, from the row the
    // worker reached.
    DecodedImage take(DecodeJob& job);
    // Gives a taken picture's pixels back once they are uploaded: the worker decodes a later picture
    // into them, or frees them when none is queued, so that the caller never waits on freeing a page.
    void recycle(DecodedImage image);
    ~ImageDecoder();

  private:
    ImageDecoder() = default;
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace lx
