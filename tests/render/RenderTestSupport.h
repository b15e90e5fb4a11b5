/*
 * Helpers for render tests, which build a small scene and then look at the pixels drawn. A test
 * makes a root with MakeCanvas, hangs boxes under it with MakeBox, gives them images, draws
 * through an OffscreenRenderer, and checks single pixels with PixelIs or two whole outputs with
 * FirstDifference. The asset helpers point the renderer at the test pictures in the source tree.
 */
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ws::test {

inline std::filesystem::path SourceFolder() {
    // Without the variable, the tests find their pictures only when run from the source root.
    const char* source = std::getenv("WS_SOURCE_DIR");
    return source ? std::filesystem::path(source) : std::filesystem::current_path();
}

inline AssetPaths RenderTestAssets() {
    return AssetPaths({SourceFolder() / "tests" / "render" / "data"});
}

// A root object with a layer.
inline Object* MakeCanvas(const char* name, int sortOrder, LayerUnits units = LayerUnits::Design) {
    Object* root = Object::Create(name);
    root->AddComponent<Layer>(units)->sortOrder = sortOrder;
    return root;
}

// A child placed by its bottom-left corner in its parent's bottom-left corner.
inline Object* MakeBox(const char* name, Object* parent, Rect rect) {
    Object* box = Object::Create(name, parent);
    box->Transform().SetAnchors({0, 0});
    // A test that moves the pivot later must set anchoredPosition again: a 200 x 200 box at (500,
    // 200) turned about its centre needs (600, 300).
    box->Transform().pivot = {0, 0};
    box->Transform().anchoredPosition = {rect.x, rect.y};
    box->Transform().sizeDelta = {rect.w, rect.h};
    return box;
}

inline Image* AddColouredImage(Object* object, Color color, const char* sprite = "") {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

inline ::testing::AssertionResult PixelIs(const OffscreenRenderer& out, int x, int y, int r, int g, int b,
                                          int tolerance = 8) {
    const auto p = out.PixelAt(x, y);
    // The tolerance holds for each channel separately, and alpha is not compared.
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
           << "), expected (" << r << ", " << g << ", " << b << ")";
}

// The first pixel where the two outputs differ, as "(x, y)", or empty.
inline std::string FirstDifference(const OffscreenRenderer& a, const OffscreenRenderer& b) {
    // Compares exactly, alpha included, row by row from y = 0. The size comes from a, so b must be
    // at least as large.
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const OffscreenRenderer::Pixel p = a.PixelAt(x, y);
            const OffscreenRenderer::Pixel q = b.PixelAt(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return {};
}

} // namespace ws::test
