#include "engine/render/ImageDecoder.h"

#include "engine/render/PngInflate.h"
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define LX_DECODE_THREAD 1
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace lx {

namespace {

using Pixels = std::unique_ptr<uint8_t, void (*)(void*)>;

// RGBA8, premultiplied when asked; null when the bytes do not decode.
Pixels decodePng(const std::vector<uint8_t>& bytes, bool premultiply, int& w, int& h) {
#ifdef LUMIVEX_PNG_INFLATE
    if (uint8_t* pixels = decodeShippedPng(bytes, premultiply, w, h)) return Pixels(pixels, std::free);
#endif
    int channels = 0;
    Pixels pixels(stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4),
                  stbi_image_free);
    if (pixels && premultiply) premultiplyAlpha(pixels.get(), size_t(w) * h);
    return pixels;
}

// Copies `overlay` (ow x oh) over `pixels` (w x h) with its top-left at (x, y), clipped to the image.
void layOver(uint8_t* pixels, int w, int h, const uint8_t* overlay, int ow, int oh, int x, int y) {
    int x0 = std::max(0, x), x1 = std::min(w, x + ow);
    for (int row = std::max(0, y); row < std::min(h, y + oh) && x0 < x1; ++row)
        std::memcpy(pixels + (size_t(row) * w + x0) * 4, overlay + (size_t(row - y) * ow + (x0 - x)) * 4,
                    size_t(x1 - x0) * 4);
}

} // namespace

DecodedImage decodeImage(const ImageSource& source) {
    // Laying a premultiplied overlay over a premultiplied picture gives what premultiplying the two
    // laid over each other would.
    const bool premultiply = !source.alreadyPremultiplied;
    DecodedImage image;
    image.pixels = decodePng(source.bytes, premultiply, image.width, image.height);
    if (!image.pixels) {
        image.error = "cannot decode image " + source.name + " (" + stbi_failure_reason() + ")";
        return image;
    }
    if (source.hasOverlay) {
        int ow = 0, oh = 0;
        Pixels over = decodePng(source.overlayBytes, premultiply, ow, oh);
        if (!over) {
            image.error = "cannot decode image " + source.overlayName + " (" + stbi_failure_reason() + ")";
            image.pixels.reset();
            return image;
        }
        layOver(image.pixels.get(), image.width, image.height, over.get(), ow, oh, source.overlayX,
                source.overlayY);
    }
    return image;
}

class DecodeJob {
  public:
    explicit DecodeJob(ImageSource source) : source_(std::move(source)) {}

    ImageSource source_;
    DecodedImage result_;
    bool started_ = false, done_ = false;
};

#ifdef LX_DECODE_THREAD

// One thread, first in first out: the page the first frame needs is asked for first and should not
// share the spare core with pictures needed later.
struct ImageDecoder::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<DecodeJob>> queue;
    bool stopping = false;
    std::thread thread{[this] { run(); }};

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::shared_ptr<DecodeJob> job = queue.front();
            queue.pop_front();
            if (job->started_) continue; // the main thread took it first
            job->started_ = true;
            lock.unlock();
            DecodedImage image = decodeImage(job->source_);
            lock.lock();
            job->result_ = std::move(image);
            job->done_ = true;
            changed.notify_all();
        }
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }
};

std::shared_ptr<DecodeJob> ImageDecoder::submit(ImageSource source) {
    auto job = std::make_shared<DecodeJob>(std::move(source));
    if (!worker_) worker_ = std::make_unique<Worker>();
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->queue.push_back(job);
    }
    worker_->changed.notify_all();
    return job;
}

DecodedImage ImageDecoder::take(DecodeJob& job) {
    std::unique_lock<std::mutex> lock(worker_->mutex);
    if (!job.started_) {
        job.started_ = true;
        lock.unlock();
        return decodeImage(job.source_);
    }
    worker_->changed.wait(lock, [&job] { return job.done_; });
    return std::move(job.result_);
}

#else

struct ImageDecoder::Worker {};

std::shared_ptr<DecodeJob> ImageDecoder::submit(ImageSource source) {
    return std::make_shared<DecodeJob>(std::move(source));
}

DecodedImage ImageDecoder::take(DecodeJob& job) {
    return decodeImage(job.source_);
}

#endif

ImageDecoder* ImageDecoder::get() {
    static ImageDecoder decoder;
    return &decoder;
}

ImageDecoder::~ImageDecoder() = default;

} // namespace lx
