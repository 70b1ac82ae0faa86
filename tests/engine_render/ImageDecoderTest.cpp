// A picture the worker has begun is finished by the thread that takes it, from the row the worker
// reached: however far the worker got, and whether or not it decoded into the pixels of a picture
// given back before, the pixels taken are the whole picture's.
#include "engine/render/ImageDecoder.h"
#include "engine/render/PngInflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace lx {
namespace {

TEST(ImageDecoderTest, APictureTakenAtAnyMomentOfItsDecodingIsWhole) {
    std::ifstream in(std::filesystem::path(LUMIVEX_RESOURCES) / "atli/spritesheet-hd.png", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int w = 0, h = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> want(decodeShippedPng(bytes, true, w, h), std::free);
    ASSERT_NE(want, nullptr);
    for (int micros : {0, 100, 1000, 4000, 12000, 60000}) {
        SCOPED_TRACE(micros);
        ImageSource source;
        source.name = "spritesheet-hd.png";
        source.bytes = bytes;
        std::shared_ptr<DecodeJob> job = ImageDecoder::get()->submit(std::move(source));
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        DecodedImage image = ImageDecoder::get()->take(*job);
        ASSERT_NE(image.pixels, nullptr) << image.error;
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        EXPECT_TRUE(std::equal(want.get(), want.get() + size_t(w) * h * 4, image.pixels.get()));
        ImageDecoder::get()->recycle(std::move(image));
    }
}

} // namespace
} // namespace lx
