/*
 * Checks the sprite's coordinate arithmetic, its independence from the texture's lifetime and the
 * input that Create refuses.
 */
#include "platform/render/Sprite.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Platform {
namespace {

TEST(SpriteTest, RectangleMapsToTextureCoordinatesAndPivotPixels)
{
    auto texture = Texture2D::Create(200, 100, "atlas");
    // Left 50/200 is 0.25 and bottom 20/100 is 0.2; right 150/200 is 0.75 and top 60/100 is 0.6.
    // The pivot is 0.25 of 40, so 10 pixels up.
    auto sprite = Sprite::Create(texture, Rect(50, 20, 100, 40), Vector2(0.5f, 0.25f), 50.0f);
    sprite->SetName("icon");
    EXPECT_EQ(sprite->UvMin(), Vector2(0.25f, 0.2f));
    EXPECT_EQ(sprite->UvMax(), Vector2(0.75f, 0.6f));
    EXPECT_EQ(sprite->PivotPixels(), Vector2(50.0f, 10.0f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 50.0f);
    sprite->Destroy();
    EXPECT_FALSE(IsAlive(sprite));
    EXPECT_FALSE(texture->IsDestroyed()); // the texture is shared, not owned
}

TEST(SpriteTest, RejectsRectanglesOutsideTheTextureAndBadScale)
{
    auto texture = Texture2D::Create(64, 32);
    // Too wide, negative x, right edge at 65, and no width.
    const Rect bad[] = {Rect(0, 0, 65, 32), Rect(-1, 0, 10, 10), Rect(60, 30, 5, 1), Rect(0, 0, 0, 10)};
    for (const Rect& rect : bad) {
        EXPECT_THROW(Sprite::Create(texture, rect, Vector2(0.5f, 0.5f)), std::invalid_argument)
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    }
    // The rectangle is valid, so only the scale can cause the throw.
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f), 0.0f), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f)), std::invalid_argument);
}

} // namespace
} // namespace Platform
