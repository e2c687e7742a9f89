#pragma once
// A double-layer grid of truss bars, and the displacements of a truss model and of a frame
// model by a solution of their own (independent of the analysis library), for the tests that
// run both.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "C_Carga.h"
#include "C_Modelo.h"

// A top layer of 6 × 6 bays of 2 m at z = 1.5 m over a bottom layer offset by half a bay, each
// bottom node joined to the four top nodes around it; `metro` is one metre in the model's
// length unit, `barra(x1, y1, z1, x2, y2, z2)` adds a bar. Answers the top nodes row by row
// (node k is at x = 2 (k / 7), y = 2 (k % 7)); the 36 bottom nodes follow them in the node list.
template <class Barra>
std::vector<CPonto*> MontarGrelhaDupla(double metro, Barra barra) {
    const auto b = [&](double x1, double y1, double z1, double x2, double y2, double z2) {
        return barra(x1 * metro, y1 * metro, z1 * metro, x2 * metro, y2 * metro, z2 * metro);
    };
    std::vector<CPonto*> topo(49);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            if (i < 6) {
                CLinha* l = b(2 * i, 2 * j, 1.5, 2 * i + 2, 2 * j, 1.5);
                topo[i * 7 + j] = l->NoInicial, topo[(i + 1) * 7 + j] = l->NoFinal;
            }
            if (j < 6) b(2 * i, 2 * j, 1.5, 2 * i, 2 * j + 2, 1.5);
        }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const double x = 2 * i + 1, y = 2 * j + 1;
            if (i < 5) b(x, y, 0, x + 2, y, 0);
            if (j < 5) b(x, y, 0, x, y + 2, 0);
            for (int p = 0; p < 2; ++p)
                for (int q = 0; q < 2; ++q)
                    b(x, y, 0, 2 * (i + p), 2 * (j + q), 1.5);
        }
    return topo;
}

// Whether top node k of the grid is on its edge.
inline bool PerimetroGrelha(int k) {
    const int i = k / 7, j = k % 7;
    return i == 0 || i == 6 || j == 0 || j == 6;
}

// The translations of every node of a model of truss bars (node i at 3i, 3i + 1, 3i + 2, node
// list order) under its concentrated loads of state 0: the stiffness of every bar and spring
// in one dense matrix, restrained directions held at zero, Gauss elimination with partial
// pivoting.
// Solves K u = f by elimination with partial pivoting, ndf directions a node: a restrained
// direction, and one that no bar reaches (across a plane truss), are held at zero.
inline std::vector<double> ResolverDenso(std::vector<double>& k, std::vector<double>& f, int ndf,
                                         const CListaPontos& nos) {
    const int n = static_cast<int>(f.size());
    const auto K = [&](int i, int j) -> double& { return k[static_cast<std::size_t>(i) * n + j]; };
    for (int e = 0; e < n; ++e) {
        bool livre = true;
        for (int j = 0; j < n && livre; ++j)
            livre = K(e, j) == 0.0;
        if (nos.No(e / ndf)->Restricoes[e % ndf] || livre) {
            for (int j = 0; j < n; ++j)
                K(e, j) = K(j, e) = 0.0;
            K(e, e) = 1.0;
            f[e] = 0.0;
        }
    }
    for (int p = 0; p < n; ++p) {
        int maior = p;
        for (int i = p + 1; i < n; ++i)
            if (std::fabs(K(i, p)) > std::fabs(K(maior, p))) maior = i;
        for (int j = 0; j < n; ++j)
            std::swap(K(p, j), K(maior, j));
        std::swap(f[p], f[maior]);
        for (int i = p + 1; i < n; ++i) {
            const double fator = K(i, p) / K(p, p);
            if (fator == 0.0) continue;
            for (int j = p; j < n; ++j)
                K(i, j) -= fator * K(p, j);
            f[i] -= fator * f[p];
        }
    }
    std::vector<double> u(n, 0.0);
    for (int i = n - 1; i >= 0; --i) {
        double s = f[i];
        for (int j = i + 1; j < n; ++j)
            s -= K(i, j) * u[j];
        u[i] = s / K(i, i);
    }
    return u;
}

inline std::vector<double> DeslocamentosIndependentes(const CModelo& m) {
    const CListaPontos& nos = m.Geometria.Nos;
    const int n = 3 * nos.Count();
    std::vector<double> k(static_cast<std::size_t>(n) * n, 0.0), f(n, 0.0);
    const auto K = [&](int i, int j) -> double& { return k[static_cast<std::size_t>(i) * n + j]; };
    const CListaLinhas& barras = m.Geometria.Barras;
    for (int b = 0; b < barras.Count(); ++b) {
        const CLinha& barra = *barras.Barra(b);
        const int i = nos.IndexOf(barra.NoInicial), j = nos.IndexOf(barra.NoFinal);
        const double d[3] = {static_cast<double>(barra.NoFinal->X) - barra.NoInicial->X,
                             static_cast<double>(barra.NoFinal->Y) - barra.NoInicial->Y,
                             static_cast<double>(barra.NoFinal->Z) - barra.NoInicial->Z};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double ea = static_cast<double>(barra.ModuloElasticidade) * barra.Dimensionamento->Area / l;
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                const double v = ea * d[p] * d[q] / (l * l);
                K(3 * i + p, 3 * i + q) += v;
                K(3 * j + p, 3 * j + q) += v;
                K(3 * i + p, 3 * j + q) -= v;
                K(3 * j + p, 3 * i + q) -= v;
            }
    }
    for (int i = 0; i < nos.Count(); ++i)
        for (int c = 0; c < 3; ++c)
            K(3 * i + c, 3 * i + c) += nos.No(i)->Molas[c];
    for (int i = 0; i < m.Carregamentos.Concentradas.Count(); ++i) {
        const CCConcentrada& c = *m.Carregamentos.Concentradas.Carga(i);
        if (c.Estado != 0) continue;
        for (int p = 0; p < 3; ++p)
            f[3 * nos.IndexOf(c.No) + p] += c.F[p];
    }
    return ResolverDenso(k, f, 3, nos);
}

// A node's rotation about an axis (a unit vector) held by a stiff spring: a twist that nothing
// else holds, which no load moves, stays at zero.
struct GiroPreso {
    const CPonto* No;
    double Eixo[3];
};

// A node's coordinates (x, y, z) as the analysis reads them when `milimetro` (one millimetre in
// the model's length unit) is given: rounded to it in double precision, where the editor's
// floats would tilt a bar by a part in 1e7, which a twist that is nearly free turns into a part
// in 1e4 of the answer.
inline std::array<double, 3> Coordenadas(const CPonto& p, double milimetro = 0) {
    std::array<double, 3> c = {p.X, p.Y, p.Z};
    if (milimetro > 0)
        for (double& x : c)
            x = static_cast<double>(std::llround(x / milimetro)) * milimetro;
    return c;
}

// The weight of load state `estado` in a solve: `fatores` by state (a combination's ψ1,2 where
// its γ·ψ0 is positive), state 0 alone when empty.
inline double FatorDoEstado(const std::vector<double>& fatores, int estado) {
    if (fatores.empty()) return estado == 0 ? 1.0 : 0.0;
    return estado >= 0 && static_cast<std::size_t>(estado) < fatores.size() ? fatores[static_cast<std::size_t>(estado)] : 0.0;
}

// A bar of a frame model as the dense solutions below take it: the textbook 3D frame element
// (no shear deformation) in local axes, released ends condensed out one by one, truss bars axial
// only; its uniform distributed forces of state 0 along a global axis as the end forces that
// hold it clamped (wL/2 and wL²/12 in each local plane), in local axes; the coordinates as
// Coordenadas reads them. A bar in a horizontal plane (Z up) turns to global axes by the axes a
// bar without roll has there (local z up, local y = z × x), bending about local y by Iy and about
// local z by Iz; any other bar by any axes square to it, so it must bend alike about both axes.
struct BarraPorticoDensa {
    bool Axial = false;
    double L = 0;
    double Kl[12][12] = {}; // local stiffness
    double T[12][12] = {};  // local axes in global components, one block a node's translations or turns
    double Pl[12] = {};     // the clamped bar's end loads, local
    int Eq[12] = {};        // global equation of each local one (6 a node, node list order)
};
inline BarraPorticoDensa BarraPorticoDensaDe(const CModelo& m, const CLinha& barra, double milimetro = 0,
                                             const std::vector<double>& fatores = {}) {
    const CListaPontos& nos = m.Geometria.Nos;
    BarraPorticoDensa x;
    double(&kl)[12][12] = x.Kl;
    double(&t)[12][12] = x.T;
    double(&pl)[12] = x.Pl;
    const S_DadosDimensionamento& s = *barra.Dimensionamento;
    const auto pi = Coordenadas(*barra.NoInicial, milimetro), pj = Coordenadas(*barra.NoFinal, milimetro);
    const double d[3] = {pj[0] - pi[0], pj[1] - pi[1], pj[2] - pi[2]};
    const double L = x.L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const bool axial = x.Axial = barra.Tipo == 3, horizontal = d[2] == 0.0;
    EXPECT_TRUE(axial || horizontal || s.Iy == s.Iz) << "barra " << m.Geometria.Barras.IndexOf(&barra) + 1;
    const double E = barra.ModuloElasticidade, Iy = axial ? 0.0 : s.Iy, Iz = axial ? 0.0 : s.Iz;
    const double ea = E * s.Area / L, gj = axial ? 0.0 : barra.ModuloCisalhamento * s.Ix / L;
    const auto par = [&](int i, int j, double v) { kl[i][j] = kl[j][i] = v; };
    par(0, 0, ea), par(6, 6, ea), par(0, 6, -ea);
    par(3, 3, gj), par(9, 9, gj), par(3, 9, -gj);
    // Bending in the local xy plane (v, θz) about z and in xz (w, θy) about y, the signs of
    // each plane.
    double a = 12 * E * Iz / (L * L * L), c = 6 * E * Iz / (L * L), e4 = 4 * E * Iz / L, e2 = 2 * E * Iz / L;
    par(1, 1, a), par(7, 7, a), par(1, 7, -a), par(1, 5, c), par(1, 11, c), par(5, 7, -c), par(7, 11, -c);
    par(5, 5, e4), par(11, 11, e4), par(5, 11, e2);
    a = 12 * E * Iy / (L * L * L), c = 6 * E * Iy / (L * L), e4 = 4 * E * Iy / L, e2 = 2 * E * Iy / L;
    par(2, 2, a), par(8, 8, a), par(2, 8, -a), par(2, 4, -c), par(2, 10, -c), par(4, 8, c), par(8, 10, c);
    par(4, 4, e4), par(10, 10, e4), par(4, 10, e2);
    // Local axes: x along the bar; z up in a horizontal plane, else any pair square to it.
    double ex[3], ey[3], ez[3];
    for (int q = 0; q < 3; ++q)
        ex[q] = d[q] / L;
    if (horizontal) {
        ez[0] = ez[1] = 0.0, ez[2] = 1.0;
    } else {
        const double ref[3] = {std::fabs(ex[2]) < 0.9 ? 0.0 : 1.0, 0.0, std::fabs(ex[2]) < 0.9 ? 1.0 : 0.0};
        ez[0] = ex[1] * ref[2] - ex[2] * ref[1], ez[1] = ex[2] * ref[0] - ex[0] * ref[2],
        ez[2] = ex[0] * ref[1] - ex[1] * ref[0];
        const double nz = std::sqrt(ez[0] * ez[0] + ez[1] * ez[1] + ez[2] * ez[2]);
        for (double& v : ez)
            v /= nz;
    }
    ey[0] = ez[1] * ex[2] - ez[2] * ex[1], ey[1] = ez[2] * ex[0] - ez[0] * ex[2], ey[2] = ez[0] * ex[1] - ez[1] * ex[0];
    const double* eixos[3] = {ex, ey, ez};
    for (int bloco = 0; bloco < 4; ++bloco)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t[3 * bloco + i][3 * bloco + j] = eixos[i][j];
    // The bar's uniform forces along global axes, as the end forces that hold a clamped bar
    // (wL/2 and wL²/12 in each local plane), in local axes.
    for (int i = 0; i < m.Carregamentos.Distribuidas.Count(); ++i) {
        const CCDistribuida& c = *m.Carregamentos.Distribuidas.Carga(i);
        const double fator = FatorDoEstado(fatores, c.Estado);
        if (c.Barra != &barra || fator == 0) continue;
        const bool uniforme = c.DeForca && c.Forma == 1 && c.Qi == c.Qf && c.Eixo >= EIXO_GLOBAL_X &&
                              c.Eixo <= EIXO_GLOBAL_Z;
        EXPECT_TRUE(uniforme) << "barra " << m.Geometria.Barras.IndexOf(&barra) + 1 << ": only uniform forces along a global axis";
        if (!uniforme) continue;
        double w[3] = {};
        for (int q = 0; q < 3; ++q)
            w[q] = fator * c.Qi * eixos[q][c.Eixo - EIXO_GLOBAL_X];
        for (int ponta = 0; ponta < 2; ++ponta) {
            const double sinal = ponta == 0 ? 1.0 : -1.0;
            for (int q = 0; q < 3; ++q)
                pl[6 * ponta + q] += w[q] * L / 2;
            pl[6 * ponta + 4] -= sinal * w[2] * L * L / 12;
            pl[6 * ponta + 5] += sinal * w[1] * L * L / 12;
        }
    }
    if (!axial)
        for (int r = 0; r < 12; ++r) {
            if (!barra.Liberacoes[r]) continue;
            const double p = kl[r][r];
            if (p != 0.0) {
                for (int i = 0; i < 12; ++i)
                    if (i != r) pl[i] -= kl[i][r] * pl[r] / p;
                for (int i = 0; i < 12; ++i)
                    for (int j = 0; j < 12; ++j)
                        if (i != r && j != r) kl[i][j] -= kl[i][r] * kl[r][j] / p;
            }
            pl[r] = 0.0;
            for (int i = 0; i < 12; ++i)
                kl[i][r] = kl[r][i] = 0.0;
        }
    const int ni = nos.IndexOf(barra.NoInicial), nj = nos.IndexOf(barra.NoFinal);
    for (int i = 0; i < 12; ++i)
        x.Eq[i] = 6 * (i < 6 ? ni : nj) + i % 6;
    return x;
}
inline std::vector<BarraPorticoDensa> BarrasPorticoDensas(const CModelo& m, double milimetro = 0,
                                                         const std::vector<double>& fatores = {}) {
    const CListaLinhas& barras = m.Geometria.Barras;
    std::vector<BarraPorticoDensa> todas;
    todas.reserve(static_cast<std::size_t>(barras.Count()));
    for (int b = 0; b < barras.Count(); ++b)
        todas.push_back(BarraPorticoDensaDe(m, *barras.Barra(b), milimetro, fatores));
    return todas;
}

// Adds Tᵀ · kl · T of bar x (kl local, 12 × 12) to the dense n × n matrix k.
inline void SomarBarraDensa(const BarraPorticoDensa& x, const double (&kl)[12][12], std::vector<double>& k, int n) {
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double v = 0.0;
            for (int p = 0; p < 12; ++p)
                for (int q = 0; q < 12; ++q)
                    v += x.T[p][i] * kl[p][q] * x.T[q][j];
            k[static_cast<std::size_t>(x.Eq[i]) * n + x.Eq[j]] += v;
        }
}

// The forces (global axes) that the bar's ends put on its nodes under the displacements `u` of
// DeslocamentosPorticoIndependentes: minus the forces that hold it there, Tᵀ (kl T u − pl).
inline std::array<double, 12> ForcasDaBarraNosNos(const CModelo& m, const CLinha& barra, const std::vector<double>& u,
                                                  const std::vector<double>& fatores = {}) {
    const BarraPorticoDensa x = BarraPorticoDensaDe(m, barra, 0, fatores);
    double ul[12] = {}, fl[12] = {};
    for (int p = 0; p < 12; ++p)
        for (int j = 0; j < 12; ++j)
            ul[p] += x.T[p][j] * u[static_cast<std::size_t>(x.Eq[j])];
    for (int p = 0; p < 12; ++p) {
        fl[p] = -x.Pl[p];
        for (int q = 0; q < 12; ++q)
            fl[p] += x.Kl[p][q] * ul[q];
    }
    std::array<double, 12> f{};
    for (int i = 0; i < 12; ++i)
        for (int p = 0; p < 12; ++p)
            f[static_cast<std::size_t>(i)] -= x.T[p][i] * fl[p];
    return f;
}

// The moves along a line of bars end to end (`barras`, its two ends held) whose inner nodes are
// held across the line's direction `d` (a unit vector), inner node j moving along it by s[j]
// (j = 1 … n − 1; s[0] = s[n] = 0), under `forca` along the line at inner node 1: each bar
// E A / L (e · d)² along the line, with its coordinates as Coordenadas reads them, and `molas`
// (per node of the line, along it) added. By hand: bars in series, a tridiagonal system.
inline std::vector<double> AoLongoDaLinha(const std::vector<CLinha*>& barras, const double* d, double forca,
                                          double milimetro, const std::vector<double>& molas = {}) {
    const int n = static_cast<int>(barras.size());
    std::vector<double> rig(static_cast<std::size_t>(n)), diag(static_cast<std::size_t>(n + 1), 0.0), rhs(diag.size(), 0.0),
        s(diag.size(), 0.0);
    for (int b = 0; b < n; ++b) {
        const auto pi = Coordenadas(*barras[b]->NoInicial, milimetro), pj = Coordenadas(*barras[b]->NoFinal, milimetro);
        double l = 0.0, e = 0.0;
        for (int q = 0; q < 3; ++q)
            l += (pj[q] - pi[q]) * (pj[q] - pi[q]);
        l = std::sqrt(l);
        for (int q = 0; q < 3; ++q)
            e += (pj[q] - pi[q]) / l * d[q];
        rig[b] = static_cast<double>(barras[b]->ModuloElasticidade) * barras[b]->Dimensionamento->Area / l * e * e;
    }
    for (int j = 1; j < n; ++j)
        diag[j] = rig[j - 1] + rig[j] + (static_cast<std::size_t>(j) < molas.size() ? molas[j] : 0.0);
    rhs[1] = forca;
    for (int j = 2; j < n; ++j) {
        const double f = rig[j - 1] / diag[j - 1];
        diag[j] -= f * rig[j - 1];
        rhs[j] += f * rhs[j - 1];
    }
    for (int j = n - 1; j >= 1; --j)
        s[j] = (rhs[j] + rig[j] * s[j + 1]) / diag[j];
    return s;
}

// A node's move along a direction (a unit vector) held by a stiff spring: a node that moves out
// of the line or the plane of its truss bars, which no load moves, stays where it is.
struct DeslizePreso {
    const CPonto* No;
    double Direcao[3];
};

// Eigenvalues (ascending) and unit eigenvectors (columns of v) of a symmetric 3 × 3 matrix, by
// Jacobi rotations.
inline void Autovalores3(double a[3][3], double valores[3], double v[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[i][j] = i == j;
    for (int varredura = 0; varredura < 60; ++varredura)
        for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                const double teta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t = (teta >= 0 ? 1.0 : -1.0) / (std::fabs(teta) + std::sqrt(teta * teta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int r = 0; r < 3; ++r) {
                    const double x = a[r][p], y = a[r][q];
                    a[r][p] = c * x - s * y, a[r][q] = s * x + c * y;
                }
                for (int r = 0; r < 3; ++r) {
                    const double x = a[p][r], y = a[q][r];
                    a[p][r] = c * x - s * y, a[q][r] = s * x + c * y;
                }
                for (int r = 0; r < 3; ++r) {
                    const double x = v[r][p], y = v[r][q];
                    v[r][p] = c * x - s * y, v[r][q] = s * x + c * y;
                }
            }
    int ordem[3] = {0, 1, 2};
    std::sort(ordem, ordem + 3, [&](int x, int y) { return a[x][x] < a[y][y]; });
    double w[3][3];
    for (int k = 0; k < 3; ++k) {
        valores[k] = a[ordem[k]][ordem[k]];
        for (int i = 0; i < 3; ++i)
            w[i][k] = v[i][ordem[k]];
    }
    std::copy(&w[0][0], &w[0][0] + 9, &v[0][0]);
}

// The moves of the model's nodes where only truss bars meet out of the line or the plane of their
// bars (their coordinates as Coordenadas reads them): each direction, in the node's unrestrained
// directions, along which the bars' axial stiffness E A / L (e · d)² is below `parte` of its largest.
inline std::vector<DeslizePreso> DeslizesDosNos(const CModelo& m, double milimetro, double parte = 1e-5) {
    const CListaPontos& nos = m.Geometria.Nos;
    const CListaLinhas& barras = m.Geometria.Barras;
    std::vector<DeslizePreso> r;
    for (int i = 0; i < nos.Count(); ++i) {
        const CPonto* no = nos.No(i);
        double k[3][3] = {};
        bool so = true, alguma = false;
        for (int b = 0; b < barras.Count() && so; ++b) {
            const CLinha& barra = *barras.Barra(b);
            if (barra.NoInicial != no && barra.NoFinal != no) continue;
            so = barra.Tipo == 3;
            const auto a = Coordenadas(*barra.NoInicial, milimetro), c = Coordenadas(*barra.NoFinal, milimetro);
            const double d[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            const double ea = double(barra.ModuloElasticidade) * barra.Dimensionamento->Area / l;
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    k[p][q] += ea * d[p] * d[q] / (l * l);
            alguma = true;
        }
        if (!so || !alguma) continue;
        // Restrained directions are no part of the node's move.
        for (int p = 0; p < 3; ++p)
            if (no->Restricoes[p])
                for (int q = 0; q < 3; ++q)
                    k[p][q] = k[q][p] = p == q ? 1e30 : 0.0;
        double valores[3], v[3][3], maior = 0;
        for (int p = 0; p < 3; ++p)
            if (!no->Restricoes[p]) maior = std::max(maior, k[p][p]);
        Autovalores3(k, valores, v);
        for (int p = 0; p < 3; ++p)
            if (valores[p] <= parte * maior) r.push_back({no, {v[0][p], v[1][p], v[2][p]}});
    }
    return r;
}

// The translations and rotations of every node of a frame model (node i at 6i … 6i + 5, node
// list order) under its concentrated loads and its uniform distributed forces along a global
// axis, of state 0 or weighed by `fatores` (FatorDoEstado), by a dense solution of its own of its
// bars (BarrasPorticoDensas); the nodes' springs; restrained directions held at zero, and
// directions no bar reaches (a node where every end is hinged) held at zero too, as unloaded;
// `giros` and `deslizes` held as they say.
inline std::vector<double> DeslocamentosPorticoIndependentes(const CModelo& m, const std::vector<GiroPreso>& giros = {},
                                                              double milimetro = 0,
                                                              const std::vector<DeslizePreso>& deslizes = {},
                                                              const std::vector<double>& fatores = {}) {
    const CListaPontos& nos = m.Geometria.Nos;
    const int n = 6 * nos.Count();
    std::vector<double> k(static_cast<std::size_t>(n) * n, 0.0), f(n, 0.0);
    const auto K = [&](int i, int j) -> double& { return k[static_cast<std::size_t>(i) * n + j]; };
    for (const BarraPorticoDensa& x : BarrasPorticoDensas(m, milimetro, fatores)) {
        SomarBarraDensa(x, x.Kl, k, n);
        for (int i = 0; i < 12; ++i) {
            double v = 0.0;
            for (int p = 0; p < 12; ++p)
                v += x.T[p][i] * x.Pl[p];
            f[x.Eq[i]] += v;
        }
    }
    for (int i = 0; i < m.Carregamentos.Concentradas.Count(); ++i) {
        const CCConcentrada& c = *m.Carregamentos.Concentradas.Carga(i);
        const double fator = FatorDoEstado(fatores, c.Estado);
        if (fator == 0) continue;
        for (int p = 0; p < 3; ++p) {
            f[6 * nos.IndexOf(c.No) + p] += fator * c.F[p];
            f[6 * nos.IndexOf(c.No) + 3 + p] += fator * c.M[p];
        }
    }
    double rigido = 0.0;
    for (int i = 0; i < n; ++i)
        rigido = std::max(rigido, K(i, i));
    for (int i = 0; i < nos.Count(); ++i)
        for (int c = 0; c < 6; ++c)
            K(6 * i + c, 6 * i + c) += nos.No(i)->Molas[c];
    for (const GiroPreso& g : giros) {
        const int r = 6 * nos.IndexOf(g.No) + 3;
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
                K(r + p, r + q) += rigido * g.Eixo[p] * g.Eixo[q];
    }
    // A move held far stiffer than anything the bars give: the bars' forces have parts along it
    // (a kink of a line, a part in 1e4 of its force), which it must take without giving way.
    for (const DeslizePreso& g : deslizes) {
        const int r = 6 * nos.IndexOf(g.No);
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
                K(r + p, r + q) += 1e6 * rigido * g.Direcao[p] * g.Direcao[q];
    }
    return ResolverDenso(k, f, 6, nos);
}

// The factor λ on the loads of state 0 at which a frame model of bars without torque buckles by
// the textbook second-order work of its bars' end forces, from a dense linear solution of its own
// (BarrasPorticoDensas, and the nodes' springs): the least λ at which K + λ·Kg stops being
// positive definite (bisection on the signs of its pivots). Kg of a frame bar integrates, along
// Hermite cubics for the bending and a linear twist φ, P (v'² + w'²) + P (Iy + Iz)/A φ'² (P the
// tension) and the coupling of each bending moment with the twist and the other plane's
// curvature, 2 My φ v'' − 2 Mz φ w'', the moments varying linearly between the end values as the
// end forces alone give them; a truss bar gets P/L across. For a model without free motions; 0
// when no λ up to 1e6 buckles it.
inline double FatorCriticoIndependente(const CModelo& m) {
    const CListaPontos& nos = m.Geometria.Nos;
    const int n = 6 * nos.Count();
    const std::vector<BarraPorticoDensa> barras = BarrasPorticoDensas(m);
    std::vector<double> k(static_cast<std::size_t>(n) * n, 0.0), f(n, 0.0), kg(k.size(), 0.0);
    for (const BarraPorticoDensa& x : barras) {
        SomarBarraDensa(x, x.Kl, k, n);
        for (int i = 0; i < 12; ++i)
            for (int p = 0; p < 12; ++p)
                f[x.Eq[i]] += x.T[p][i] * x.Pl[p];
    }
    for (int i = 0; i < nos.Count(); ++i)
        for (int c = 0; c < 6; ++c)
            k[static_cast<std::size_t>(6 * i + c) * n + 6 * i + c] += nos.No(i)->Molas[c];
    std::vector<int> livres;
    for (int e = 0; e < n; ++e) {
        bool rigidez = false;
        for (int j = 0; j < n && !rigidez; ++j)
            rigidez = k[static_cast<std::size_t>(e) * n + j] != 0.0;
        if (rigidez && !nos.No(e / 6)->Restricoes[e % 6]) livres.push_back(e);
    }
    std::vector<double> copia = k;
    const std::vector<double> u = ResolverDenso(copia, f, 6, nos);
    const CListaLinhas& lista = m.Geometria.Barras;
    for (std::size_t b = 0; b < barras.size(); ++b) {
        const BarraPorticoDensa& x = barras[b];
        double ul[12] = {}, e[12] = {};
        for (int i = 0; i < 12; ++i)
            for (int p = 0; p < 12; ++p)
                ul[i] += x.T[i][p] * u[x.Eq[p]];
        for (int i = 0; i < 12; ++i) {
            e[i] = -x.Pl[i];
            for (int j = 0; j < 12; ++j)
                e[i] += x.Kl[i][j] * ul[j];
        }
        const double P = (e[6] - e[0]) / 2, L = x.L;
        double g[12][12] = {};
        if (x.Axial) {
            for (int i : {1, 2}) {
                g[i][i] = g[i + 6][i + 6] = P / L;
                g[i][i + 6] = g[i + 6][i] = -P / L;
            }
        } else {
            const S_DadosDimensionamento& s = *lista.Barra(static_cast<int>(b))->Dimensionamento;
            const double r2 = (static_cast<double>(s.Iy) + s.Iz) / s.Area;
            // Five-point Gauss along the bar: every term is a polynomial of degree 4 at most.
            const double pontos[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                      0.9061798459386640};
            const double pesos[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                     0.2369268850561891};
            for (int q = 0; q < 5; ++q) {
                const double xi = (pontos[q] + 1) / 2, w = pesos[q] / 2 * L;
                // Hermite slopes and curvatures of v (v, θz at each end: 1, 5, 7, 11) and w (w, θy
                // = −w' at each end: 2, 4, 8, 10); the twist linear (3, 9).
                const double d1[4] = {(-6 * xi + 6 * xi * xi) / L, 1 - 4 * xi + 3 * xi * xi, (6 * xi - 6 * xi * xi) / L,
                                      3 * xi * xi - 2 * xi};
                const double d2[4] = {(-6 + 12 * xi) / (L * L), (-4 + 6 * xi) / L, (6 - 12 * xi) / (L * L),
                                      (6 * xi - 2) / L};
                double v1[12] = {}, v2[12] = {}, w1[12] = {}, w2[12] = {}, fi[12] = {}, fi1[12] = {};
                const int iv[4] = {1, 5, 7, 11}, iw[4] = {2, 4, 8, 10};
                const double sw[4] = {1, -1, 1, -1};
                for (int a = 0; a < 4; ++a) {
                    v1[iv[a]] = d1[a], v2[iv[a]] = d2[a];
                    w1[iw[a]] = sw[a] * d1[a], w2[iw[a]] = sw[a] * d2[a];
                }
                fi[3] = 1 - xi, fi[9] = xi, fi1[3] = -1 / L, fi1[9] = 1 / L;
                const double My = -e[4] * (1 - xi) + e[10] * xi, Mz = -e[5] * (1 - xi) + e[11] * xi;
                for (int i = 0; i < 12; ++i)
                    for (int j = 0; j < 12; ++j)
                        g[i][j] += w * (P * (v1[i] * v1[j] + w1[i] * w1[j] + r2 * fi1[i] * fi1[j]) +
                                        My * (fi[i] * v2[j] + v2[i] * fi[j]) - Mz * (fi[i] * w2[j] + w2[i] * fi[j]));
            }
        }
        SomarBarraDensa(x, g, kg, n);
    }
    // Negative pivots of K + λ·Kg over the free equations, -1 at a null one.
    const int nl = static_cast<int>(livres.size());
    const auto negativos = [&](double lambda) {
        std::vector<double> a(static_cast<std::size_t>(nl) * nl);
        for (int i = 0; i < nl; ++i)
            for (int j = 0; j < nl; ++j) {
                const std::size_t o = static_cast<std::size_t>(livres[i]) * n + livres[j];
                a[static_cast<std::size_t>(i) * nl + j] = k[o] + lambda * kg[o];
            }
        int conta = 0;
        for (int p = 0; p < nl; ++p) {
            const double pivo = a[static_cast<std::size_t>(p) * nl + p];
            if (pivo == 0.0) return -1;
            if (pivo < 0.0) ++conta;
            for (int i = p + 1; i < nl; ++i) {
                const double c = a[static_cast<std::size_t>(i) * nl + p] / pivo;
                if (c == 0.0) continue;
                for (int j = p; j < nl; ++j)
                    a[static_cast<std::size_t>(i) * nl + j] -= c * a[static_cast<std::size_t>(p) * nl + j];
            }
        }
        return conta;
    };
    if (negativos(0.0) != 0) return 0.0;
    double abaixo = 0.0, acima = 1e-3;
    while (negativos(acima) == 0) {
        abaixo = acima;
        acima *= 2;
        if (acima > 1e6) return 0.0;
    }
    for (int i = 0; i < 60; ++i) {
        const double meio = (abaixo + acima) / 2;
        (negativos(meio) == 0 ? abaixo : acima) = meio;
    }
    return abaixo;
}

// Walks `membro`'s deflected axis, 201 points a bar, handing `ponto` each point's place (model
// length unit) and vertical displacement; `u` by node, six components a node
// (DeslocamentosPorticoIndependentes). Along each bar: its ends' translations, plus across it the
// cubic of its ends' rotations (a frame bar) and, under a uniform force along global z, the
// clamped bar's q·x²(L − x)²/24EI.
inline void PercorrerEixo(const CModelo& m, const std::vector<double>& u, const std::vector<CLinha*>& membro,
                          const std::function<void(const double (&p)[3], double w)>& ponto,
                          const std::vector<double>& fatores = {}) {
    const CListaPontos& nos = m.Geometria.Nos;
    for (const CLinha* barra : membro) {
        const std::size_t i = 6 * static_cast<std::size_t>(nos.IndexOf(barra->NoInicial)),
                          j = 6 * static_cast<std::size_t>(nos.IndexOf(barra->NoFinal));
        double e[3] = {static_cast<double>(barra->NoFinal->X) - barra->NoInicial->X,
                       static_cast<double>(barra->NoFinal->Y) - barra->NoInicial->Y,
                       static_cast<double>(barra->NoFinal->Z) - barra->NoInicial->Z};
        const double L = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        for (double& x : e)
            x /= L;
        // The slopes at the ends: θ × e; across the bar only.
        const auto inclinacao = [&](std::size_t k, double s[3]) {
            const double* t = &u[k + 3];
            s[0] = t[1] * e[2] - t[2] * e[1], s[1] = t[2] * e[0] - t[0] * e[2],
            s[2] = t[0] * e[1] - t[1] * e[0];
        };
        double si[3], sj[3];
        inclinacao(i, si);
        inclinacao(j, sj);
        // Vertical parts across the bar: of a vector v, v_z − (v·e) e_z.
        const auto atravesZ = [&](const double* v) {
            return v[2] - (v[0] * e[0] + v[1] * e[1] + v[2] * e[2]) * e[2];
        };
        const double wi = atravesZ(&u[i]), wj = atravesZ(&u[j]);
        double ti = atravesZ(si), tj = atravesZ(sj);
        double q = 0;
        for (int k = 0; k < m.Carregamentos.Distribuidas.Count(); ++k) {
            const CCDistribuida& c = *m.Carregamentos.Distribuidas.Carga(k);
            if (c.Barra == barra && c.Eixo == EIXO_GLOBAL_Z) q += FatorDoEstado(fatores, c.Estado) * c.Qi;
        }
        const double ei = static_cast<double>(barra->ModuloElasticidade) * barra->Dimensionamento->Iy;
        const bool flexao = barra->Tipo != 3;
        // A level bar released in bending in its vertical plane (about its local y) turns there on
        // its own: its slope there makes the moment nought, w''(end) = 0 (with C the clamped
        // bar's load term, q L⁴/24EI).
        const bool soltaI = barra->Liberacoes[4], soltaJ = barra->Liberacoes[10], nivelada = e[2] == 0.0;
        const double C = q * (1 - e[2] * e[2]) * L * L * L * L / (24 * ei);
        if (flexao && nivelada && soltaI && soltaJ) {
            ti = (wj - wi) / L + C / L, tj = (wj - wi) / L - C / L;
        } else if (flexao && nivelada && soltaJ) {
            tj = (-6 * wi - 2 * L * ti + 6 * wj - 2 * C) / (4 * L);
        } else if (flexao && nivelada && soltaI) {
            ti = (-6 * wi + 6 * wj - 2 * L * tj + 2 * C) / (4 * L);
        }
        // Otherwise the cubic holds for a bar that turns with its nodes.
        EXPECT_TRUE(!flexao || (nivelada && !(barra->Liberacoes[5] || barra->Liberacoes[11])) ||
                    !(barra->Liberacoes[4] || barra->Liberacoes[5] || barra->Liberacoes[10] || barra->Liberacoes[11]))
            << "bar " << m.Geometria.Barras.IndexOf(barra) + 1 << " is released: its shape is not read here";
        for (int k = 0; k <= 200; ++k) {
            const double s = k / 200.0;
            const double h1 = 1 - 3 * s * s + 2 * s * s * s, h2 = s - 2 * s * s + s * s * s,
                         h3 = 3 * s * s - 2 * s * s * s, h4 = s * s * s - s * s;
            // The ends' vertical translations by a straight line, and the bending across it.
            double w = (1 - s) * u[i + 2] + s * u[j + 2];
            if (flexao) {
                w += (h1 - (1 - s)) * wi + (h3 - s) * wj + h2 * L * ti + h4 * L * tj;
                w += C * s * s * (1 - s) * (1 - s);
            }
            const double p[3] = {barra->NoInicial->X + s * L * e[0], barra->NoInicial->Y + s * L * e[1],
                                 barra->NoInicial->Z + s * L * e[2]};
            ponto(p, w);
        }
    }
}

// The largest vertical distance (model length unit) of `membro`'s deflected axis (PercorrerEixo)
// from the straight line between the displaced nodes a and b, every point read against that line
// at its projection on a–b.
inline double FlechaEntre(const CModelo& m, const std::vector<double>& u, const std::vector<CLinha*>& membro,
                          const CPonto* a, const CPonto* b, const std::vector<double>& fatores = {}) {
    const CListaPontos& nos = m.Geometria.Nos;
    const auto z = [&](const CPonto* no) { return u[6 * static_cast<std::size_t>(nos.IndexOf(no)) + 2]; };
    const double ab[3] = {static_cast<double>(b->X) - a->X, static_cast<double>(b->Y) - a->Y,
                          static_cast<double>(b->Z) - a->Z};
    const double ab2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double maior = 0;
    PercorrerEixo(m, u, membro, [&](const double (&p)[3], double w) {
        const double t = ((p[0] - a->X) * ab[0] + (p[1] - a->Y) * ab[1] + (p[2] - a->Z) * ab[2]) / ab2;
        maior = std::max(maior, std::fabs(w - (z(a) + t * (z(b) - z(a)))));
    }, fatores);
    return maior;
}

// The largest vertical distance (model length unit) of `membro`'s deflected axis from the level
// of the displaced node `raiz`: a cantilever's fall from its root.
inline double QuedaDesde(const CModelo& m, const std::vector<double>& u, const std::vector<CLinha*>& membro,
                    const CPonto* raiz, const std::vector<double>& fatores = {}) {
    const double z = u[6 * static_cast<std::size_t>(m.Geometria.Nos.IndexOf(raiz)) + 2];
    double maior = 0;
    PercorrerEixo(m, u, membro, [&](const double (&)[3], double w) { maior = std::max(maior, std::fabs(w - z)); }, fatores);
    return maior;
}


// Along a chain of bars (`membro`, each from its start to its end, the first starting at a and the
// last ending at b): the largest vertical distance of its deflected axis from the line that joins
// the displaced a and b by distance along the chain in plan, and that distance (a member
// polygonal in plan, read along its turns).
inline std::pair<double, double> FlechaAoLongo(const CModelo& m, const std::vector<double>& u,
                                               const std::vector<CLinha*>& membro, const CPonto* a, const CPonto* b,
                                               const std::vector<double>& fatores = {}) {
    const CListaPontos& nos = m.Geometria.Nos;
    const auto z = [&](const CPonto* no) { return u[6 * static_cast<std::size_t>(nos.IndexOf(no)) + 2]; };
    std::vector<std::pair<double, double>> pontos; // distance along, vertical displacement
    double s = 0, anterior[2] = {a->X, a->Y};
    PercorrerEixo(m, u, membro, [&](const double (&p)[3], double w) {
        s += std::hypot(p[0] - anterior[0], p[1] - anterior[1]);
        anterior[0] = p[0], anterior[1] = p[1];
        pontos.emplace_back(s, w);
    }, fatores);
    double maior = 0;
    for (const auto& [x, w] : pontos)
        maior = std::max(maior, std::fabs(w - (z(a) + x / s * (z(b) - z(a)))));
    return {maior, s};
}
