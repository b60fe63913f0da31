/*
 * Collects shapes as vertices and indices, and records which stretch of indices belongs to which
 * atlas page. Each shape first calls Use, which continues the current run or opens a new one, then
 * adds its indices to that run's count. Flush draws the runs in the order they were opened, so
 * later shapes cover earlier ones.
 */
#include "platform/sdl/GeometryBatch.hpp"

namespace rw::sdl {

GeometryBatch::GeometryBatch() {
    // Room for 8192 quads up front; clearing a vector keeps its capacity, so ordinary frames do
    // not allocate.
    _vertices.reserve(4 * 8192);
    _indices.reserve(6 * 8192);
    _runs.reserve(64);
}

void GeometryBatch::Begin() {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
    _calls = 0;
    _shapes = 0;
}

void GeometryBatch::Use(AtlasPage* page) {
    // Only the last run is compared, because joining an earlier one would change the draw order.
    // Pages A, A, B, A make three runs.
    if (_runs.empty() || _runs.back().page != page) {
        _runs.push_back({page, static_cast<int>(_indices.size()), 0});
    }
}

void GeometryBatch::Quad(const AtlasRegion& region, const SDL_FPoint corners[4], SDL_Color color,
                         bool mirrorX) {
    const SDL_Color colors[4] = {color, color, color, color};
    if (!mirrorX) {
        Quad(region, corners, colors);
        return;
    }
    AtlasRegion mirrored = region;
    // Swapping the left and right texture edges flips the picture while the corners stay put.
    std::swap(mirrored.u0, mirrored.u1);
    Quad(mirrored, corners, colors);
}

void GeometryBatch::Quad(const AtlasRegion& region, const SDL_FPoint corners[4], const SDL_Color colors[4]) {
    Use(region.page);
    const int base = static_cast<int>(_vertices.size());
    const SDL_FPoint uv[4] = {
        {region.u0, region.v0}, {region.u1, region.v0}, {region.u1, region.v1}, {region.u0, region.v1}};
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], colors[i], uv[i]});
    // Two triangles share the diagonal from top-left to bottom-right. With 8 vertices already
    // stored, the indices are 8, 9, 10 and 8, 10, 11.
    for (const int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
    _runs.back().indexCount += 6;
    ++_shapes;
}

void GeometryBatch::Triangle(const AtlasRegion& solid, const SDL_FPoint points[3],
                             const SDL_Color colors[3]) {
    Use(solid.page);
    const int base = static_cast<int>(_vertices.size());
    // All three corners sample the middle of the solid region, away from its edges, so only the
    // vertex colours vary.
    const SDL_FPoint uv{(solid.u0 + solid.u1) * 0.5f, (solid.v0 + solid.v1) * 0.5f};
    for (int i = 0; i < 3; ++i) {
        _vertices.push_back({points[i], colors[i], uv});
        _indices.push_back(base + i);
    }
    _runs.back().indexCount += 3;
    ++_shapes;
}

void GeometryBatch::Triangle(AtlasPage* page, const SDL_FPoint points[3], const SDL_FPoint uv[3],
                             SDL_Color color) {
    Use(page);
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 3; ++i) {
        _vertices.push_back({points[i], color, uv[i]});
        _indices.push_back(base + i);
    }
    _runs.back().indexCount += 3;
    ++_shapes;
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
    for (const Run& run : _runs) {
        if (run.indexCount == 0) continue;
        // Indices count from the start of the whole vertex array, so each run passes all the
        // vertices and only its own slice of indices.
        SDL_RenderGeometry(renderer, run.page ? run.page->Texture() : nullptr, _vertices.data(),
                           static_cast<int>(_vertices.size()), _indices.data() + run.firstIndex,
                           run.indexCount);
        ++_calls;
    }
    // The call and shape counters are left alone, since a frame may flush more than once.
    _vertices.clear();
    _indices.clear();
    _runs.clear();
}

}  // namespace rw::sdl
