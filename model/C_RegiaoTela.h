#pragma once
// Screen points and the polygon region of region selection: the set of drawing-box pixels
// inside a closed polygon under the winding fill rule, tested pixel by pixel.
#include <optional>
#include <span>
#include <vector>

// A point of the drawing box, whole pixels, y downwards.
struct PontoTela {
    int X = 0;
    int Y = 0;
};

class CRegiaoTela {
public:
    // The region enclosed by the polygon through the vertices (closed back to the first).
    // None when there are fewer than three vertices or all of them lie on one line, since
    // such a polygon encloses no area.
    static std::optional<CRegiaoTela> Poligono(std::span<const PontoTela> vertices);

    // True when the pixel (x, y) belongs to the region. A pixel counts when its centre is
    // enclosed (non-zero winding number), so a rectangle from (0, 0) to (10, 10) holds the
    // pixels 0 to 9 in each direction, as a filled polygon covers them.
    bool Contem(int x, int y) const;

    const std::vector<PontoTela>& Vertices() const { return vertices_; }

private:
    std::vector<PontoTela> vertices_;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};
