#include <gtest/gtest.h>


#include <cmath>
#include <span>

#include "canvas/bitmap_textures.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

Bitmap bitmap_of(std::size_t w, std::size_t h, std::uint8_t seed) {
    Bitmap bitmap;
    bitmap.size = {static_cast<float>(w), static_cast<float>(h)};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels.write().resize(w * h * 4);
    std::vector<std::uint8_t>& px = bitmap.pixels.write();
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bitmap;
}

class CanvasTextures : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;
        ui.window.upload_texture = [this](const RgbaImage& image, const std::string& name) -> std::optional<std::uint64_t> {
            if (name.rfind("bitmap-", 0) != 0) return 1;  // the logo
            uploads.push_back(image);
            names.push_back(name);
            return 500 + uploads.size();
        };
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    void add_bitmap(Bitmap bitmap) {
        current_page_mut(app.doc).layers[0].objects.push_back(new_object(std::move(bitmap), std::nullopt, std::nullopt));
    }

    EditorApp app;
    ui_test::UiHarness ui;
    std::vector<RgbaImage> uploads;
    std::vector<std::string> names;
};

}  // namespace

TEST_F(CanvasTextures, SamePixelsAndSizeShareOneTextureMadeOnce) {
    add_bitmap(bitmap_of(4, 3, 1));
    add_bitmap(bitmap_of(4, 3, 1));
    add_bitmap(bitmap_of(4, 3, 2));
    ui.run_layout(app, 3);
    EXPECT_EQ(uploads.size(), 2u);
    EXPECT_EQ(app.texture_cache.textures.size(), 2u);
    // The stored straight bytes go up as they are, under the key's name.
    EXPECT_EQ(uploads[0].pixels, bitmap_of(4, 3, 1).pixels.get());
    EXPECT_EQ(uploads[0].width, 4u);
    EXPECT_EQ(names[0].rfind("bitmap-", 0), 0u);
    EXPECT_NE(names[0].find("-4x3"), std::string::npos);
}

TEST_F(CanvasTextures, ShortPixelDataIsNotDrawnAndMakesNoTexture) {
    Bitmap bitmap = bitmap_of(4, 3, 1);
    bitmap.pixels.write().pop_back();
    add_bitmap(bitmap);
    ui.run_layout(app, 2);
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(app.texture_cache.empty());
}

TEST_F(CanvasTextures, SizeStandsInForAMissingPixelSize) {
    Bitmap bitmap = bitmap_of(10, 3, 1);
    bitmap.pixel_size = {0, 0};
    bitmap.size = {10.6f, 3.2f};
    add_bitmap(bitmap);
    ui.run_layout(app, 2);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].width, 10u);
    EXPECT_EQ(uploads[0].height, 3u);
}

TEST_F(CanvasTextures, ABitmapBeyondTheLargestTextureIsUploadedScaledDown) {
    ui.window.max_texture_size = 64;
    Bitmap bitmap = bitmap_of(1000, 2, 3);
    add_bitmap(bitmap);
    ui.run_layout(app, 2);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].width, 64u);
    EXPECT_EQ(uploads[0].height, 2u);
    EXPECT_NE(names[0].find("-1000x2"), std::string::npos);  // keyed by the bitmap's own size
}

TEST_F(CanvasTextures, EmptiedCacheFreesItsTexturesAndMakesThemAgain) {
    add_bitmap(bitmap_of(4, 3, 1));
    ui.run_layout(app, 2);
    ASSERT_EQ(uploads.size(), 1u);
    app.texture_cache.clear();  // as undo does
    ui.run_layout(app);
    EXPECT_EQ(ui.released_textures, (std::vector<std::uint64_t>{501}));
    EXPECT_TRUE(app.texture_cache.released.empty());
    EXPECT_EQ(uploads.size(), 2u);
}

TEST_F(CanvasTextures, StraightUploadCompositesAsThePremultipliedTexture) {
    // Without premultiplied blending in the renderer: the painter tints with white at the opacity's alpha; the backend blends
    // straight colour. Over any background the result is the premultiplied
    // texture's (pixel premultiplied, then × tint on all four channels).
    struct Pixel {
        std::uint8_t r, g, b, a;
    };
    for (Pixel p : {Pixel{200, 100, 50, 128}, Pixel{10, 20, 30, 0}, Pixel{255, 0, 128, 255}}) {
        for (std::uint8_t tint : {std::uint8_t{255}, std::uint8_t{128}}) {
            for (std::uint8_t background : {std::uint8_t{0}, std::uint8_t{255}}) {
                auto premultiply = [&](std::uint8_t c) {
                    unsigned x = static_cast<unsigned>(c) * p.a;
                    return (x + ((x + 128) >> 8) + 128) >> 8;
                };
                double alpha = p.a / 255.0 * tint / 255.0;
                for (std::uint8_t c : {p.r, p.g, p.b}) {
                    double straight = c * alpha + background * (1 - alpha);
                    double premultiplied = premultiply(c) * (tint / 255.0) + background * (1 - alpha);
                    EXPECT_NEAR(straight, premultiplied, 0.5);
                }
            }
        }
    }
}

void colours_premultiplied(const ImDrawList*, const ImDrawCmd*) {}
void colours_straight(const ImDrawList*, const ImDrawCmd*) {}

// Where the renderer blends premultiplied colours, a bitmap goes up
// premultiplied and is drawn between the two blend switches, tinted by its
// opacity on all four channels. Filtered down at a transparent edge (the
// texels averaged, as below 100 % zoom), it then leaves a white page white
// where a straight texture would have drawn a grey line.
TEST_F(CanvasTextures, BitmapsGoUpPremultipliedAndBlendAsSuchWhereTheRendererCan) {
    ui.window.premultiplied_colours = colours_premultiplied;
    ui.window.straight_colours = colours_straight;
    // Two transparent black pixels, one half-covered orange, one opaque white.
    Bitmap bitmap = bitmap_of(4, 1, 0);
    bitmap.pixels.write() = {0, 0, 0, 0, 0, 0, 0, 0, 200, 100, 50, 128, 255, 255, 255, 255};
    Obj object = new_object(std::move(bitmap), std::nullopt, std::nullopt);
    object.opacity = 0.5f;
    current_page_mut(app.doc).layers[0].objects.push_back(std::move(object));
    ui.run_layout(app, 3);
    ASSERT_EQ(uploads.size(), 1u);
    const std::vector<std::uint8_t> expected{0, 0, 0, 0, 0, 0, 0, 0, 100, 50, 25, 128, 255, 255, 255, 255};
    EXPECT_EQ(uploads[0].pixels, expected);

    // The image's command sits between the two switches; its tint is (a, a, a, a).
    bool found = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (const ImDrawList* list : std::span(data->CmdLists, static_cast<std::size_t>(data->CmdListsCount))) {
        const ImVector<ImDrawCmd>& commands = list->CmdBuffer;
        for (int i = 1; i + 1 < commands.Size; ++i) {
            if (commands[i].TextureId != texture_id(501) || commands[i].ElemCount == 0) continue;
            found = true;
            EXPECT_EQ(commands[i - 1].UserCallback, &colours_premultiplied);
            EXPECT_EQ(commands[i + 1].UserCallback, &colours_straight);
            const ImDrawVert& corner = list->VtxBuffer[commands[i].VtxOffset + list->IdxBuffer[commands[i].IdxOffset]];
            EXPECT_EQ(corner.col, IM_COL32(127, 127, 127, 127));  // 0.5 × 255, cut to a whole level
        }
    }
    EXPECT_TRUE(found);

    // The first transparent texel filtered half and half with an opaque white
    // one, over white at full opacity, with "one, one minus source alpha".
    const std::uint8_t* texel = uploads[0].pixels.data();
    for (int c = 0; c < 3; ++c) {
        const double source = (texel[4 + c] + 255.0) / 2.0, alpha = (texel[7] + 255.0) / 2.0 / 255.0;
        EXPECT_NEAR(source + 255.0 * (1.0 - alpha), 255.0, 0.5);
    }
}

TEST_F(CanvasTextures, PixelsWrittenInPlaceAfterADrawMakeANewTexture) {
    add_bitmap(bitmap_of(4, 3, 1));
    ui.run_layout(app, 2);
    ASSERT_EQ(uploads.size(), 1u);
    // The only holder of the pixels writes them: the texture must follow.
    std::vector<std::uint8_t>& px = std::get<Bitmap>(current_page_mut(app.doc).layers[0].objects.write(0).kind).pixels.write();
    px[0] = static_cast<std::uint8_t>(px[0] + 1);
    const std::vector<std::uint8_t> written = px;
    ui.run_layout(app, 2);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].pixels, written);
    ui.run_layout(app, 2);
    EXPECT_EQ(uploads.size(), 2u);
}
