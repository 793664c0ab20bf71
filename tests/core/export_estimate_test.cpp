/*
 * Compares the estimated export size in kilobytes with a table of presets, page sizes, scales and
 * object counts. Each row builds its own page; the scale is set on the app, while the preset and
 * quality are passed as arguments. A page whose size gives no usable pixel count must yield no
 * estimate at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/editor_app.h"
#include "app/inspector/optimize.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// Spreads the objects over layers 0 and 1 in turn, so an estimate that counted only one layer
// would come out too low. The default document must have at least two layers.
EditorApp app_with_page(float width, float height, std::size_t objects) {
    EditorApp app = test_app_state();
    app.doc = new_default_document(width, height);
    Page& page = current_page_mut(app.doc);
    for (std::size_t i = 0; i < objects; ++i) {
        page.layers[i % 2].objects.push_back(new_object(Rect{}, std::nullopt, std::nullopt));
    }
    return app;
}

}  // namespace

TEST(ExportEstimate, FormulaByPreset) {
    struct Case {
        float width, height;
        std::size_t objects;
        std::uint16_t scale;
        const char* preset;
        std::uint8_t quality;
        std::optional<std::uint64_t> kilobytes;  // none for a page the export refuses
    };
    // The PNG32 rows fit 3 per object, counting at least one, plus the scaled pixels divided by
    // 3200: 1920 × 1080 gives 3 + 648 = 651, and at 50 percent 3 + 162 = 165. Preset names are
    // case-sensitive: "png32" gets the same figure as the WebP row.
    const Case cases[] = {
        {1920, 1080, 0, 100, "PNG32", 90, 651},
        {1920, 1080, 0, 100, "PNG24", 90, 3 + 518},
        {1920, 1080, 0, 100, "PNG8", 90, 279},
        {1920, 1080, 0, 100, "GIF WebSnap 128", 90, 279},
        {1920, 1080, 0, 100, "SVG Vector", 90, 3},
        {1920, 1080, 0, 100, "JPEG - Smaller File", 90, 188},
        {1920, 1080, 0, 100, "JPEG - Better Quality", 80, 345},
        {1920, 1080, 0, 100, "JPEG - Better Quality", 5, 43},
        {1920, 1080, 0, 100, "JPEG - Better Quality", 255, 1099},
        {1920, 1080, 0, 50, "PNG32", 90, 165},
        {1920, 1080, 0, 100, "png32", 90, 3 + 460},
        {1920, 1080, 0, 100, "WebP Lossless", 90, 3 + 460},
        {5000, 5000, 40, 100, "HTML5 + Images", 90, 120},
        {10, 10, 0, 100, "JPEG - Smaller File", 90, 2},
        {-50, 100, 3, 100, "PNG32", 90, 9},
        {1048576, 1048576, 0, 400, "PNG32", 90, 3 + 17592186044416 / 3200},
        {1e30f, 1e30f, 0, 400, "PNG32", 90, std::nullopt},
        {std::nanf(""), 10, 0, 100, "PNG32", 90, std::nullopt},
    };
    for (const Case& c : cases) {
        EditorApp app = app_with_page(c.width, c.height, c.objects);
        app.export_scale = c.scale;
        EXPECT_EQ(estimate_export_size_kb(app, c.preset, c.quality), c.kilobytes)
            << c.preset << " " << c.width << "x" << c.height << " @" << c.scale;
    }
}
