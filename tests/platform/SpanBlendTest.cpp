#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/pixels/Blend.h"
#include "platform/pixels/SpanBlend.h"

namespace {

using native::BlendMode;
using native::ColorOp;

// The many-at-a-time paths must give exactly what the one-pixel formulas give, for any texel, destination and op.
template <BlendMode M, ColorOp::Kind K>
void checkAgainstScalar(std::mt19937& rng, const ColorOp& op) {
    std::uniform_int_distribution<std::uint32_t> any;
    const int n = 37;  // whole groups of four and a tail
    std::vector<std::uint32_t> src(n), dst(n);
    for (int i = 0; i < n; ++i) {
        src[i] = any(rng);
        dst[i] = any(rng) | 0xFF000000u;
    }
    src[3] &= 0x00FFFFFFu;  // clear and opaque texels too
    src[4] |= 0xFF000000u;
    for (int i = 8; i < 12; ++i) src[i] &= 0x00FFFFFFu;  // a whole clear group
    std::vector<std::uint32_t> out = dst;
    native::SpanBlend::run<M, K>(out.data(), src.data(), n, op);
    for (int i = 0; i < n; ++i) {
        std::uint32_t c = native::blend::colour<K>(src[i], op);
        std::uint32_t want = M == BlendMode::ADD ? native::blend::addOpaque(dst[i], c, c >> 24)
                                                 : native::blend::overOpaque(dst[i], c, c >> 24);
        ASSERT_EQ(out[i], want) << "pixel " << i << " src " << std::hex << src[i] << " dst " << dst[i];
    }
}

TEST(SpanBlend, MatchesThePerPixelFormulas) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> m(0, 256);
        ColorOp alphaOnly = ColorOp::tint(1, 1, 1, m(rng) / 256.0);
        ColorOp tint = ColorOp::tint(m(rng) / 256.0, m(rng) / 256.0, m(rng) / 256.0, m(rng) / 256.0);
        ASSERT_EQ(alphaOnly.kind, ColorOp::ALPHA);
        checkAgainstScalar<BlendMode::NORMAL, ColorOp::ALPHA>(rng, alphaOnly);
        checkAgainstScalar<BlendMode::ADD, ColorOp::ALPHA>(rng, alphaOnly);
        checkAgainstScalar<BlendMode::NORMAL, ColorOp::TINT>(rng, tint);
        checkAgainstScalar<BlendMode::ADD, ColorOp::TINT>(rng, tint);
    }
}

// Runs of opaque texels under an untouched alpha take a shortcut; any one texel that is not opaque, at any place
// in a run of any length, must still be blended.
TEST(SpanBlend, OpaqueRunsWithOneTranslucentTexelAnywhere) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint32_t> any;
    const ColorOp untouched = ColorOp::tint(1, 1, 1, 1);
    ASSERT_EQ(untouched.kind, ColorOp::ALPHA);
    for (int n = 1; n <= 40; ++n) {
        for (int odd = -1; odd < n; ++odd) {  // -1: every texel opaque
            std::vector<std::uint32_t> src(n), dst(n);
            for (int i = 0; i < n; ++i) {
                src[i] = any(rng) | 0xFF000000u;
                dst[i] = any(rng) | 0xFF000000u;
            }
            if (odd >= 0) src[odd] = (src[odd] & 0x00FFFFFFu) | (any(rng) % 255) << 24;
            std::vector<std::uint32_t> out = dst;
            native::SpanBlend::run<BlendMode::NORMAL, ColorOp::ALPHA>(out.data(), src.data(), n, untouched);
            for (int i = 0; i < n; ++i) {
                std::uint32_t c = native::blend::colour<ColorOp::ALPHA>(src[i], untouched);
                ASSERT_EQ(out[i], native::blend::overOpaque(dst[i], c, c >> 24))
                    << "n " << n << " translucent at " << odd << " pixel " << i;
            }
        }
    }
}

TEST(SpanBlend, ExtremesAreExact) {
    // Full alpha gives the source, none leaves the destination, additive saturates.
    EXPECT_EQ(native::blend::overOpaque(0xFF123456u, 0xFFABCDEFu, 255), 0xFFABCDEFu);
    EXPECT_EQ(native::blend::overOpaque(0xFF123456u, 0x00ABCDEFu, 0), 0xFF123456u);
    EXPECT_EQ(native::blend::addOpaque(0xFFF0F0F0u, 0xFF202020u, 255), 0xFFFFFFFFu);
    EXPECT_EQ(native::blend::overStraight(0x00000000u, 0x40102030u), 0x40102030u);  // onto nothing: unchanged
}

}  // namespace
