#include "engine/render/ImageDecoder.h"

#include "engine/core/ThreadPriority.h"
#include "engine/render/PngInflate.h"
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define LX_DECODE_THREAD 1
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace lx {

namespace {

using Pixels = std::unique_ptr<uint8_t, void (*)(void*)>;

// RGBA8 through the general decoder, premultiplied when asked; null when the bytes do not decode.
Pixels decodeAnyPng(const std::vector<uint8_t>& bytes, bool premultiply, int& w, int& h) {
    int channels = 0;
    Pixels pixels(stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4),
                  stbi_image_free);
    if (pixels && premultiply) premultiplyAlpha(pixels.get(), size_t(w) * h);
    return pixels;
}

// RGBA8, premultiplied when asked; null when the bytes do not decode.
Pixels decodePng(const std::vector<uint8_t>& bytes, bool premultiply, int& w, int& h) {
#ifdef LUMIVEX_PNG_INFLATE
    if (uint8_t* pixels = decodeShippedPng(bytes, premultiply, w, h)) return Pixels(pixels, std::free);
#endif
    return decodeAnyPng(bytes, premultiply, w, h);
}

// Copies `overlay` (ow x oh) over `pixels` (w x h) with its top-left at (x, y), clipped to the image.
void layOver(uint8_t* pixels, int w, int h, const uint8_t* overlay, int ow, int oh, int x, int y) {
    int x0 = std::max(0, x), x1 = std::min(w, x + ow);
    for (int row = std::max(0, y); row < std::min(h, y + oh) && x0 < x1; ++row)
        std::memcpy(pixels + (size_t(row) * w + x0) * 4, overlay + (size_t(row - y) * ow + (x0 - x)) * 4,
                    size_t(x1 - x0) * 4);
}

// The picture's own pixels (or null when they did not decode) with the overlay laid over them.
DecodedImage withOverlay(const ImageSource& source, Pixels pixels, int w, int h) {
    DecodedImage image;
    if (!pixels) {
        image.error = "cannot decode image " + source.name + " (" + stbi_failure_reason() + ")";
        return image;
    }
    image.width = w;
    image.height = h;
    image.pixels = std::move(pixels);
    if (source.hasOverlay) {
        // Laying a premultiplied overlay over a premultiplied picture gives what premultiplying the
        // two laid over each other would.
        int ow = 0, oh = 0;
        Pixels over = decodePng(source.overlayBytes, !source.alreadyPremultiplied, ow, oh);
        if (!over) {
            image.error = "cannot decode image " + source.overlayName + " (" + stbi_failure_reason() + ")";
            image.pixels.reset();
            return image;
        }
        layOver(image.pixels.get(), w, h, over.get(), ow, oh, source.overlayX, source.overlayY);
    }
    return image;
}

} // namespace

#ifdef LX_DECODE_THREAD

// Pixels given back once uploaded, which a later picture is decoded into: a page's first decode pays
// its page faults, and its free a long unmapping, neither of them again nor on the caller's thread.
class SparePixels {
  public:
    void give(Pixels pixels, size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back({std::move(pixels), bytes});
    }
    // The smallest that holds `bytes`, or null.
    Pixels take(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto best = spare_.end();
        for (auto it = spare_.begin(); it != spare_.end(); ++it)
            if (it->bytes >= bytes && (best == spare_.end() || it->bytes < best->bytes)) best = it;
        if (best == spare_.end()) return Pixels(nullptr, nullptr);
        Pixels pixels = std::move(best->pixels);
        spare_.erase(best);
        return pixels;
    }
    bool empty() {
        std::lock_guard<std::mutex> lock(mutex_);
        return spare_.empty();
    }
    void clear() {
        std::vector<Spare> unused;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unused.swap(spare_);
        }
    }

  private:
    struct Spare {
        Pixels pixels;
        size_t bytes;
    };
    std::mutex mutex_;
    std::vector<Spare> spare_;
};

#endif

// One picture's decoding, which may stop after any band of rows and go on on another thread.
class DecodeJob {
  public:
#ifdef LX_DECODE_THREAD
    DecodeJob(ImageSource source, SparePixels* spares) : source_(std::move(source)), spares_(spares) {}
#else
    explicit DecodeJob(ImageSource source) : source_(std::move(source)) {}
#endif

    // Decodes up to `rows` more rows of the picture; true once it is all decoded (or failed).
    bool advance(uint32_t rows) {
        if (done_) return true;
#ifdef LUMIVEX_PNG_INFLATE
        if (!png_ && !generalOnly_) {
            png_ = std::make_unique<ShippedPngDecoder>();
            generalOnly_ = !png_->begin(source_.bytes, !source_.alreadyPremultiplied);
#ifdef LX_DECODE_THREAD
            if (!generalOnly_)
                if (Pixels buffer = spares_->take(png_->outputBytes())) png_->giveOutput(buffer.release());
#endif
        }
        if (!generalOnly_) {
            if (!png_->decodeRows(rows)) {
                generalOnly_ = true; // damaged: the general decoder gives the words for it
            } else if (png_->finished()) {
                int w = 0, h = 0;
                Pixels pixels(png_->takePixels(w, h), std::free);
                png_.reset();
                return finish(withOverlay(source_, std::move(pixels), w, h));
            } else {
                return false;
            }
            png_.reset();
        }
#else
        (void)rows;
#endif
        int w = 0, h = 0;
        Pixels pixels = decodeAnyPng(source_.bytes, !source_.alreadyPremultiplied, w, h);
        return finish(withOverlay(source_, std::move(pixels), w, h));
    }

    bool finish(DecodedImage image) {
        result_ = std::move(image);
        done_ = true;
        return true;
    }

    ImageSource source_;
    DecodedImage result_;
    bool done_ = false;
#ifdef LX_DECODE_THREAD
    std::atomic<bool> takenOver_{false}; // the thread that needs the picture finishes it
    std::mutex mutex_;                   // held while a band of rows decodes
#endif

  private:
#ifdef LUMIVEX_PNG_INFLATE
    std::unique_ptr<ShippedPngDecoder> png_;
#endif
#ifdef LX_DECODE_THREAD
    SparePixels* spares_;
#endif
    bool generalOnly_ = false;
};

#ifdef LX_DECODE_THREAD

// One thread, first in first out: the page the first frame needs is asked for first and should not
// share the spare core with pictures needed later. It runs only when the cores have nothing more
// urgent (the window coming up, a frame being drawn), so it never slows what it works ahead of.
struct ImageDecoder::Worker {
    // About a sixth of a millisecond of a 2048-pixel-wide page: the longest a thread that takes a
    // begun picture over waits.
    static constexpr uint32_t kBandRows = 16;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<DecodeJob>> queue;
    std::atomic<bool> stopping{false};
    SparePixels spares;
    std::thread thread{[this] { run(); }};

    void run() {
        runThisThreadInTheBackground();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !queue.empty() || !spares.empty(); });
            if (stopping) return;
            if (queue.empty()) {
                // Nothing queued will be decoded into what was given back: it is freed here.
                lock.unlock();
                spares.clear();
                lock.lock();
                continue;
            }
            std::shared_ptr<DecodeJob> job = queue.front();
            queue.pop_front();
            lock.unlock();
            // The flag is read before the lock: a thread waiting for the lock would otherwise lose it
            // to this one band after band.
            for (bool done = false; !done && !stopping && !job->takenOver_;) {
                std::lock_guard<std::mutex> band(job->mutex_);
                done = job->takenOver_ || job->advance(kBandRows);
            }
            lock.lock();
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
    if (!worker_) worker_ = std::make_unique<Worker>();
    auto job = std::make_shared<DecodeJob>(std::move(source), &worker_->spares);
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->queue.push_back(job);
    }
    worker_->changed.notify_all();
    return job;
}

void ImageDecoder::recycle(DecodedImage image) {
    if (!image.pixels || !worker_) return;
    const size_t bytes = size_t(image.width) * image.height * 4;
    {
        // Under the worker's lock, so that a worker about to wait sees them or is woken for them.
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->spares.give(std::move(image.pixels), bytes);
    }
    worker_->changed.notify_all();
}

#else

struct ImageDecoder::Worker {};

std::shared_ptr<DecodeJob> ImageDecoder::submit(ImageSource source) {
    return std::make_shared<DecodeJob>(std::move(source));
}

void ImageDecoder::recycle(DecodedImage) {}

#endif

DecodedImage ImageDecoder::take(DecodeJob& job) {
    // What the worker has decoded stays; the rest is decoded here rather than waited for, since the
    // worker may be kept from running by the very thread that waits.
#ifdef LX_DECODE_THREAD
    job.takenOver_ = true;
    std::lock_guard<std::mutex> band(job.mutex_);
#endif
    while (!job.advance(UINT32_MAX)) {
    }
    return std::move(job.result_);
}

ImageDecoder* ImageDecoder::get() {
    static ImageDecoder decoder;
    return &decoder;
}

ImageDecoder::~ImageDecoder() = default;

} // namespace lx
