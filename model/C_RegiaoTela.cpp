/*
 * Builds a polygon region with its bounding box and tests pixels against it. Poligono refuses
 * shapes without area, then stores the vertices and their limits; Contem rejects by those limits
 * first and walks the edges only for pixels inside them.
 */
#include "C_RegiaoTela.h"

#include <algorithm>
#include <cstdint>

std::optional<CRegiaoTela> CRegiaoTela::Poligono(std::span<const PontoTela> vertices) {
    if (vertices.size() < 3) return std::nullopt;
    // Collinear vertices: every cross product against the first edge is zero.
    const PontoTela& a = vertices[0];
    bool area = false;
    // Pairs are tried because vertex 1 may repeat vertex 0, which makes its products zero.
    for (std::size_t i = 1; i + 1 < vertices.size() && !area; ++i) {
        for (std::size_t j = i + 1; j < vertices.size() && !area; ++j) {
            const std::int64_t ux = vertices[i].X - a.X, uy = vertices[i].Y - a.Y;
            const std::int64_t vx = vertices[j].X - a.X, vy = vertices[j].Y - a.Y;
            area = ux * vy - uy * vx != 0;
        }
    }
    if (!area) return std::nullopt;

    CRegiaoTela r;
    r.vertices_.assign(vertices.begin(), vertices.end());
    r.minX_ = r.maxX_ = a.X;
    r.minY_ = r.maxY_ = a.Y;
    for (const PontoTela& p : vertices) {
        r.minX_ = std::min(r.minX_, p.X);
        r.maxX_ = std::max(r.maxX_, p.X);
        r.minY_ = std::min(r.minY_, p.Y);
        r.maxY_ = std::max(r.maxY_, p.Y);
    }
    return r;
}

bool CRegiaoTela::Contem(int x, int y) const {
    if (vertices_.size() < 3) return false;
    if (x < minX_ || x >= maxX_ || y < minY_ || y >= maxY_) return false;
    // Winding number of the pixel centre; edges are half-open in y, so a centre never lies
    // on a vertex's height twice.
    const double px = x + 0.5, py = y + 0.5;
    int enrolamento = 0;
    const std::size_t n = vertices_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PontoTela& a = vertices_[i];
        const PontoTela& b = vertices_[(i + 1) % n];
        // The sign tells the centre's side of the edge. For pixel (9, 9) and the edge (10, 0) to
        // (10, 10) it is 0.5 * 10 = 5, so the upward count gains one.
        const double lado = (b.X - a.X) * (py - a.Y) - (px - a.X) * double(b.Y - a.Y);
        if (a.Y <= py) {
            if (b.Y > py && lado > 0) ++enrolamento;
        } else if (b.Y <= py && lado < 0) {
            --enrolamento;
        }
    }
    return enrolamento != 0;
}
