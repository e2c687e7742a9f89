// The free geometry helpers of C_Math.h.
#include "C_Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
} // namespace

// The angle is in radians and turns +x towards +y: (1, 0) by π/2 gives (0, 1). Both results are
// computed before either is stored, because yn still needs the old x.
void RotacionarPonto2D(float& x, float& y, float angulo) {
    const double c = std::cos(double(angulo)), s = std::sin(double(angulo));
    const double xn = x * c - y * s;
    const double yn = x * s + y * c;
    x = float(xn);
    y = float(yn);
}

void RotacionarPontoEmTorno(float& x, float& y, float cx, float cy, float angulo) {
    float dx = x - cx, dy = y - cy;
    RotacionarPonto2D(dx, dy, angulo);
    x = cx + dx;
    y = cy + dy;
}

// A vector shorter than the limit is left as it was, so callers cannot count on unit length
// afterwards.
void NormalizarVetor(float* v) {
    const double l = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (l < 1e-10) return;
    for (int i = 0; i < 3; ++i)
        v[i] = float(v[i] / l);
}

void ProdutoVetorial(const float* a, const float* b, float* c) {
    // The results wait in locals so that c may be the same array as a or b.
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    c[0] = x;
    c[1] = y;
    c[2] = z;
}

void NormalPor3Pontos(const float* pontos, float* n) {
    // Reversing the order of the points flips the normal: (0,0,0), (1,0,0), (0,1,0) gives (0, 0,
    // 1). Points on one line give a zero vector.
    const float u[3] = {pontos[3] - pontos[0], pontos[4] - pontos[1], pontos[5] - pontos[2]};
    const float v[3] = {pontos[6] - pontos[0], pontos[7] - pontos[1], pontos[8] - pontos[2]};
    ProdutoVetorial(u, v, n);
}

namespace {
// The arc cosine covers only 0..π, so a direction with negative dy is taken from the other side of
// the circle: (0, -1) has a = π/2 and yields 3π/2. The clamp keeps a rounded ratio inside the
// domain of acos.
template <class T> T AnguloDirecao(T dx, T dy) {
    const T l = std::sqrt(dx * dx + dy * dy);
    if (l == 0) return 0;
    const T a = std::acos(std::clamp(dx / l, T(-1), T(1)));
    return dy < 0 ? T(2 * std::numbers::pi_v<long double>) - a : a;
}
} // namespace

float AnguloVetor2D(float x1, float y1, float x2, float y2) {
    // The coordinates are widened before subtracting, so close points do not lose digits to a
    // float difference.
    return float(AnguloDirecao<double>(double(x2) - x1, double(y2) - y1));
}

long double AnguloVetor2DPf(long double x1, long double y1, long double x2, long double y2) {
    return AnguloDirecao<long double>(x2 - x1, y2 - y1);
}

float AnguloEntreVetores2D(float x0, float y0, float x1, float y1, float x2, float y2) {
    // AnguloDirecao returns 0 for a zero length, which would otherwise pass for the +x direction.
    if ((x1 == x0 && y1 == y0) || (x2 == x0 && y2 == y0)) return 0;
    // Direction 2 is subtracted from direction 1, which makes the angle clockwise. From +y to +x
    // it is π/2 - 0 = π/2; from +x to +y it is -π/2, wrapped to 3π/2.
    double d = AnguloDirecao<double>(double(x1) - x0, double(y1) - y0) -
               AnguloDirecao<double>(double(x2) - x0, double(y2) - y0);
    if (d < 0) d += 2 * kPi;
    return float(d);
}

float ArcoCossenoSeguro(float c) {
    // Rounding leaves normalised dot products a little past ±1.
    if (c >= 1) return 0;
    if (c <= -1) return float(kPi);
    return float(std::acos(double(c)));
}

// The angle comes from the sine, the cross product's length over the product of the two lengths.
// For (1, 0, 0) and (-1, 1, 0) that is 1 / √2, so asin gives π/4; the tips are √5 apart, more than
// √3, and the result becomes 3π/4.
double AnguloEntreVetores3D(double ax, double ay, double az, double bx, double by, double bz) {
    const float cx = float(ay * bz - az * by);
    const float cy = float(az * bx - ax * bz);
    const float cz = float(ax * by - ay * bx);
    const double lc = std::sqrt(double(cx) * cx + double(cy) * cy + double(cz) * cz);
    const double la = std::sqrt(ax * ax + ay * ay + az * az);
    const double lb = std::sqrt(bx * bx + by * by + bz * bz);
    const double dab = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay) + (bz - az) * (bz - az));
    if (lc >= 0.00001) {
        const double s = std::clamp(lc / (la * lb), -1.0, 1.0);
        double angulo = std::asin(s);
        // The sine does not tell an obtuse angle from its supplement: the tips' distance does.
        if (dab > std::sqrt(la * la + lb * lb)) angulo = kPi - angulo;
        return angulo;
    }
    // With almost no cross product the tips' distance decides: it is about la + lb for opposite
    // vectors and less for vectors pointing the same way. (1, 0, 0) and (2, 0, 0) are 1 apart,
    // below 2.999, giving 0; with (-2, 0, 0) the distance is 3, giving π.
    return la + lb - 0.001 > dab ? 0.0 : kPi;
}

float InterpolarLinear(float xa, float xb, float ya, float yb, float x) {
    if (xb == xa) return ya; // no interval to interpolate on
    // An x outside xa..xb is extrapolated along the same line, not clamped.
    return ya + (yb - ya) / (xb - xa) * (x - xa);
}

// The normal's length is twice the area of the triangle, and it is zero for points on one line. It
// must be filled before DistanciaPontoPlano is called.
void CalcularNormalPlano(S_Plano& p) {
    const double u[3] = {p.P0[0] - p.P1[0], p.P0[1] - p.P1[1], p.P0[2] - p.P1[2]};
    const double v[3] = {p.P0[0] - p.P2[0], p.P0[1] - p.P2[1], p.P0[2] - p.P2[2]};
    p.Normal[0] = u[1] * v[2] - u[2] * v[1];
    p.Normal[1] = u[2] * v[0] - u[0] * v[2];
    p.Normal[2] = u[0] * v[1] - u[1] * v[0];
}

std::optional<S_Plano> PlanoPor4Pontos(double tol, double x1, double y1, double z1, double x2, double y2,
                                       double z2, double x3, double y3, double z3, double x4, double y4,
                                       double z4) {
    const double pts[4][3] = {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}, {x4, y4, z4}};
    // (P1, P2, P3) tested with P4, (P2, P3, P4) with P1, (P3, P4, P1) with P2, (P4, P1, P2) with P3.
    for (int k = 0; k < 4; ++k) {
        S_Plano p{};
        const double* a = pts[k];
        const double* b = pts[(k + 1) % 4];
        const double* c = pts[(k + 2) % 4];
        const double* t = pts[(k + 3) % 4];
        std::copy(a, a + 3, p.P0);
        std::copy(b, b + 3, p.P1);
        std::copy(c, c + 3, p.P2);
        CalcularNormalPlano(p);
        const double ln =
            std::sqrt(p.Normal[0] * p.Normal[0] + p.Normal[1] * p.Normal[1] + p.Normal[2] * p.Normal[2]);
        // Trying further triples helps when the first three points are in line but the four still
        // define a plane. Both comparisons are strict, so a tol of 0 finds no plane.
        if (ln > tol && DistanciaPontoPlano(p, t[0], t[1], t[2]) < tol) return p;
    }
    return std::nullopt;
}

double DistanciaPontoPlano(const S_Plano& p, double x, double y, double z) {
    const double* n = p.Normal;
    const double w[3] = {x - p.P0[0], y - p.P0[1], z - p.P0[2]};
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (nn == 0) return std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]); // no plane: distance to its point
    // m is the distance in units of the normal's length, so the normal need not be normalised.
    // With normal (0, 0, 2), P0 at the origin and the point (5, 5, 3), m = -6 / 4 = -1.5, and 1.5
    // × 2 = 3.
    const double m = -(n[0] * w[0] + n[1] * w[1] + n[2] * w[2]) / nn;
    return std::fabs(m) * std::sqrt(nn);
}

// The point is written whenever the lines are not parallel, even if it lies outside both segments.
// AB from (0,0) to (4,0) and CD from (2,1) to (2,3) have det = 8 and cross at (2, 0), which is on
// AB but not on CD, so the result is 1.
int ClassificarIntersecao2D(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                            double dy, double& x, double& y) {
    const double d1x = bx - ax, d1y = by - ay;
    const double d2x = dx - cx, d2y = dy - cy;
    const double det = d1x * d2y - d2x * d1y;
    if (std::fabs(det) < 1e-10) return -1;
    const double px = (cx * d1x * d2y - ax * d2x * d1y - (cy - ay) * d1x * d2x) / det;
    // y is taken from the line with the larger x extent. That divisor cannot be 0, since two
    // vertical lines have det = 0 and returned above.
    const double py =
        std::fabs(d1x) <= std::fabs(d2x) ? (px - cx) * d2y / d2x + cy : (px - ax) * d1y / d1x + ay;
    x = px;
    y = py;
    // Each segment is tested along its longer coordinate.
    const bool noAB =
        std::fabs(d1x) <= std::fabs(d1y) ? (py - by) * (py - ay) <= 0 : (px - bx) * (px - ax) <= 0;
    // The products on CD may reach 1e-7, so a crossing a hair past C or D still counts, while the
    // test on AB is exact. The order of the segments can therefore matter at their ends.
    const bool noCD =
        std::fabs(d2x) <= std::fabs(d2y) ? (py - dy) * (py - cy) <= 1e-7 : (px - dx) * (px - cx) <= 1e-7;
    return 2 * int(noCD) + int(noAB);
}

bool IntersecaoSegmentos2D(double& x, double& y, double x1, double y1, double x2, double y2, double x3,
                           double y3, double x4, double y4) {
    double px, py;
    // Code 3 means on both segments. The locals keep the caller's x and y untouched when there is
    // no crossing.
    if (ClassificarIntersecao2D(x1, y1, x2, y2, x3, y3, x4, y4, px, py) != 3) return false;
    x = px;
    y = py;
    return true;
}

std::optional<std::array<double, 3>> IntersecaoSegmentos3DTol(double x1, double y1, double z1, double x2,
                                                              double y2, double z2, double x3, double y3,
                                                              double z3, double x4, double y4, double z4,
                                                              bool recortar, double tol) {
    using Ponto = std::array<double, 3>;
    const double d1x = x2 - x1, d1y = y2 - y1, d1z = z2 - z1;
    const double d2x = x4 - x3, d2y = y4 - y3, d2z = z4 - z3;
    // The parameters run from 0 at a segment's first point to 1 at its second. Without `recortar`
    // the segments act as endless lines.
    auto foraDoSegmento = [recortar](double t) { return recortar && (t < 0 || t > 1); };
    auto concordam = [tol](const Ponto& a, const Ponto& b) {
        return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
               std::fabs(a[2] - b[2]) <= tol;
    };
    auto noSeg1 = [&](double r) { return Ponto{x1 + r * d1x, y1 + r * d1y, z1 + r * d1z}; };
    auto noSeg2 = [&](double s) { return Ponto{x3 + s * d2x, y3 + s * d2y, z3 + s * d2z}; };

    // 1. The lines' crossing in plan, checked in height.
    const double den = d1x * d2y - d1y * d2x;
    const double nA = d1x * (y1 - y3) - d1y * (x1 - x3);
    const double nB = d2x * (y1 - y3) - d2y * (x1 - x3);
    if (std::fabs(nA) > tol && std::fabs(nB) > tol && std::fabs(den) > tol) {
        // r runs along segment 1 and s along segment 2. For (2,0,0)-(2,4,0) and (0,1,0)-(4,1,0),
        // den = -16, nB = -4 and nA = -8, so r = 0.25 and s = 0.5, and both points are (2, 1, 0).
        const double r = nB / den, s = nA / den;
        if (foraDoSegmento(r) || foraDoSegmento(s)) return std::nullopt;
        const Ponto p1 = noSeg1(r), p2 = noSeg2(s);
        if (!concordam(p1, p2)) return std::nullopt;
        return p2;
    }

    // 2. One segment at a constant coordinate that the other one spans.
    std::optional<Ponto> em1, em2;
    bool recortado = false;
    // When several coordinates qualify, the last one replaces the point, but a parameter out of
    // range in an earlier one still counts through recortado.
    auto emSeg2 = [&](double s) {
        if (foraDoSegmento(s)) recortado = true;
        em2 = noSeg2(s);
    };
    auto emSeg1 = [&](double r) {
        if (foraDoSegmento(r)) recortado = true;
        em1 = noSeg1(r);
    };
    // The second condition also keeps the divisor away from 0. For (2,0,0)-(2,0,4) and
    // (0,0,3)-(4,0,3), s = 2 / 4 = 0.5 gives (2, 0, 3); the z test further down gives r = 3 / 4 =
    // 0.75 and the same point, so the two agree.
    if (std::fabs(x1 - x2) < tol && std::fabs(x3 - x4) > tol) {
        emSeg2((x1 - x3) / d2x);
        (*em2)[0] = x1;
    }
    if (std::fabs(y1 - y2) < tol && std::fabs(y3 - y4) > tol) {
        emSeg2((y1 - y3) / d2y);
        (*em2)[1] = y1;
    }
    if (std::fabs(z1 - z2) < tol && std::fabs(z3 - z4) > tol) {
        emSeg2((z1 - z3) / d2z);
        (*em2)[2] = z1;
    }
    if (std::fabs(x3 - x4) < tol && std::fabs(x1 - x2) > tol) {
        emSeg1((x3 - x1) / d1x);
        (*em1)[0] = x3;
    }
    if (std::fabs(y3 - y4) < tol && std::fabs(y1 - y2) > tol) {
        emSeg1((y3 - y1) / d1y);
        (*em1)[1] = y3;
    }
    if (std::fabs(z3 - z4) < tol && std::fabs(z1 - z2) > tol) {
        emSeg1((z3 - z1) / d1z);
        (*em1)[2] = z3;
    }
    if (em1 || em2) {
        if (recortado) return std::nullopt;
        if (em1 && em2 && !concordam(*em1, *em2)) return std::nullopt;
        return em1 ? *em1 : *em2;
    }

    // 3. Crossings of the projections on the coordinate planes. With `recortar` only crossings
    // inside both projected segments count.
    constexpr double plano = 0.01;
    auto cruzam = [recortar](int codigo) { return recortar ? codigo == 3 : codigo != -1; };
    // The start values matter because ClassificarIntersecao2D writes nothing for parallel
    // projections.
    double xzX = 0, xzZ = 0, yzY = 0, yzZ = 0, xyX = 0, xyY = 0;
    const bool temXZ = cruzam(ClassificarIntersecao2D(x1, z1, x2, z2, x3, z3, x4, z4, xzX, xzZ));
    const bool temYZ = cruzam(ClassificarIntersecao2D(y1, z1, y2, z2, y3, z3, y4, z4, yzY, yzZ));
    const bool temXY = cruzam(ClassificarIntersecao2D(x1, y1, x2, y2, x3, y3, x4, y4, xyX, xyY));
    // A segment counts as lying in a plane of constant coordinate by the fixed 0.01, whatever tol
    // the caller gave.
    const bool planoY = std::fabs(d1y) < plano && std::fabs(d2y) < plano;
    const bool planoX = std::fabs(d1x) < plano && std::fabs(d2x) < plano;
    const bool planoZ = std::fabs(d1z) < plano && std::fabs(d2z) < plano;
    if (temXZ && planoY) return Ponto{xzX, y1, xzZ};
    if (temYZ && planoX) return Ponto{x1, yzY, yzZ};
    if (temXY && planoZ) return Ponto{xyX, xyY, z1};
    const bool variaTerceira = (temXZ && !planoY) || (temXY && !planoZ);
    // The plan supplies x and y, and the height comes from the yz crossing when there is one,
    // otherwise from xz.
    if (temXY && (temXZ || temYZ) && variaTerceira) return Ponto{xyX, xyY, temYZ ? yzZ : xzZ};
    return std::nullopt;
}

std::optional<std::array<double, 3>> IntersecaoSegmentos3D(double x1, double y1, double z1, double x2,
                                                           double y2, double z2, double x3, double y3,
                                                           double z3, double x4, double y4, double z4,
                                                           bool recortar) {
    return IntersecaoSegmentos3DTol(x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4, recortar, 0.01);
}
