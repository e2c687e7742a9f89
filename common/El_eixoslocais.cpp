/*
 * Derives a bar's local axes from its direction and its roll angle, and measures plane angles. The
 * axes come from three rotations multiplied in a fixed order: plan angle, elevation, then roll.
 * The vector functions go through that same matrix and scale its rows to a wanted length.
 */
#include "El_eixoslocais.h"

#include <cmath>

namespace {
// r is filled while a and b are still being read, so it must be a different array from both.
void Produto(const double a[3][3], const double b[3][3], double r[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}
} // namespace

// Each row of matriz is a local axis in global coordinates, and row 0 is the bar's unit direction.
// For a bar along +y with a = 0 the elevation is π/2, and the rows are (0, 1, 0), (-1, 0, 0) and
// (0, 0, 1).
int MatrizEixosLocais(double a, double dx, double dy, double dz, double tol, double matriz[3][3]) {
    // Plan angle about global y; none for a bar along y.
    double p[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (!(std::fabs(dx) < tol && std::fabs(dz) < tol)) {
        const double t = std::atan2(dz, dx);
        const double c = std::cos(t), s = std::sin(t);
        p[0][0] = c;
        p[0][2] = s;
        p[2][0] = -s;
        p[2][2] = c;
    }
    // Elevation; none for a bar of no length.
    const double h = std::sqrt(dx * dx + dz * dz);
    const double f = (std::fabs(dy) < tol && h < tol) ? 0.0 : std::atan2(dy, h);
    const double e[3][3] = {{std::cos(f), std::sin(f), 0}, {-std::sin(f), std::cos(f), 0}, {0, 0, 1}};
    // Roll about the bar's own axis.
    const double r[3][3] = {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}};
    double ep[3][3];
    Produto(e, p, ep);
    // Roll is multiplied in last because it leaves row 0 alone and turns only the other two axes
    // about the bar.
    Produto(r, ep, matriz);
    return 0;
}

int EixosLocais(double a, double dx, double dy, double dz, double tol, double matriz[3][3]) {
    return MatrizEixosLocais(a, dx, dy, dz, tol, matriz);
}

void VetoresEixosLocais(float L, float a, float dx, float dy, float dz, float eixoX[3], float eixoY[3],
                        float eixoZ[3], double tol) {
    double m[3][3];
    MatrizEixosLocais(a, dx, dy, dz, tol, m);
    for (int j = 0; j < 3; ++j) {
        eixoX[j] = float(L * m[0][j]);
        eixoY[j] = float(L * m[1][j]);
        eixoZ[j] = float(L * m[2][j]);
    }
}

void VetoresEixosSemRotacao(float L, float dx, float dy, float dz, float eixoX[3], float eixoY[3],
                            float eixoZ[3], double tol) {
    VetoresEixosLocais(L, 0, dx, dy, dz, eixoX, eixoY, eixoZ, tol);
}

// Returns radians from 0 to 2π, with (0, 0) giving π/2. A negative arc tangent is first lifted by
// π/2, and the quadrant adds the rest: (-1, 1) goes from -π/4 to π/4 and then to 3π/4.
float AnguloPlano(float x, float y) {
    constexpr float meioPi = 1.5707964f, pi = 3.1415927f, tresMeiosPi = 4.712389f;
    if (x == 0) return y >= 0 ? meioPi : tresMeiosPi;
    if (y == 0) return x > 0 ? 0.0f : pi;
    float r = std::atan(y / x);
    if (r < 0) r += meioPi;
    if (x < 0 && y > 0)
        r += meioPi;
    else if (x < 0 && y < 0)
        r += pi;
    else if (x > 0 && y < 0)
        r += tresMeiosPi;
    return r;
}
