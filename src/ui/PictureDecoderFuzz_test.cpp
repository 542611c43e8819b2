/*
 * Replaces the global operator new and delete for the whole test program so that a test can see
 * how large a single allocation gets, then feeds damaged pictures to the decoder. The plain forms
 * go through one function, which records the largest request while the calling thread has its
 * watch flag set. The test encodes one gradient in four ways, cuts and flips bits in the results,
 * and clears the record before each decode. Both a decoded picture and a PictureDecodeError count
 * as a good outcome.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "src/ui/PictureDecoder.h"
#include "src/ui/PictureFiles_testsupport.h"

// The largest single allocation made through operator new on a thread that asked to be watched.
namespace {
// Per thread, so allocations of other threads don't disturb the measurement.
thread_local bool t_watchAllocations = false;
std::atomic<std::size_t> g_largestAllocation{0};

// Uses malloc, never operator new, which would call straight back into this function.
void* Allocate(std::size_t size)
{
    if (t_watchAllocations) {
        std::size_t seen = g_largestAllocation.load();
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
        // this size is stored or another thread has stored one at least as large.
        while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) { }
    }
    // operator new must return a distinct non-null pointer even for size 0, while malloc(0) may
    // return null; hence at least 1 byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
// Every other form too, so nothing allocated by one allocator is freed by another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // A nothrow form reports failure as null, and an exception leaving a noexcept function would
    // end the program.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 32 become 128. Its memory goes back through free, as the aligned deletes
    // do.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new(size, alignment, tag);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace Orvane::UI {
namespace {

namespace Files = Orvane::UI::Testing;

// Truncated and bit-flipped files of every format: each either decodes or fails with a decode
// error, and nothing asks for more memory than a picture at the limits needs.
TEST(PictureDecoderFuzzTest, DamagedFilesFailCleanlyWithinTheMemoryCap)
{
    const std::vector<std::uint8_t> pixels = Files::Gradient(64, 48);
    struct Sample {
        const char* name;
        PictureKind kind;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Sample> samples = {
        {"lossy webp", PictureKind::Webp, Files::EncodeWebpLossy(64, 48, pixels)},
        {"lossless webp", PictureKind::Webp, Files::EncodeWebpLossless(64, 48, pixels)},
        {"png", PictureKind::Engine, Files::EncodePng(64, 48, pixels)},
        {"jpeg", PictureKind::Engine, Files::EncodeJpeg(64, 48, pixels)},
    };
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(21);
    int decoded = 0;
    int refused = 0;
    auto attempt = [&](PictureKind kind, const std::vector<std::uint8_t>& bytes) {
        g_largestAllocation = 0;
        t_watchAllocations = true;
        // Just the decoder's own error is caught; an exception of another type leaves the lambda
        // and fails the test.
        try {
            DecodedPicture picture = PictureDecoder::Decode(kind, bytes);
            EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
            ++decoded;
        } catch (const PictureDecodeError&) {
            ++refused;
        }
        t_watchAllocations = false;
        EXPECT_LE(g_largestAllocation.load(), PictureDecoder::MaxBytes);
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        // Tries every length up to 8, then steps that grow by about an eighth (8, 10, 12, 14), so
        // headers are cut densely and long picture data sparsely.
        for (std::size_t length = 0; length < sample.bytes.size(); length += 1 + length / 8)
            attempt(sample.kind, std::vector<std::uint8_t>(sample.bytes.begin(), sample.bytes.begin() + length));
        for (int round = 0; round < 300; ++round) {
            std::vector<std::uint8_t> damaged = sample.bytes;
            const int flips = 1 + static_cast<int>(random() % 4);
            // Flips one random bit per turn, 1 to 4 in all; two turns may hit the same bit and
            // cancel out.
            for (int i = 0; i < flips; ++i)
                damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            attempt(sample.kind, damaged);
        }
    }
    // Both outcomes must occur, or the loops would have exercised just one path of the decoder.
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0);
}

} // namespace
} // namespace Orvane::UI
