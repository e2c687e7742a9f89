#pragma once
// A double-layer grid of truss bars, and the displacements of a truss model by a solution of
// its own (independent of the analysis library), for the tests that run both.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
