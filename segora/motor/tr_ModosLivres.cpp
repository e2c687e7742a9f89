/*
 * Works on free motions held as sparse lists of equation and value: joins those that share
 * equations, gives each group an orthonormal basis, and uses that basis to clean solutions,
 * measure the work of loads and find the equations where an elimination meets the group.
 * AgruparModos comes first, with its basis built, since TirarModos, GrupoCarregado and
 * PivosDoGrupo read only GrupoLivre::Base and would find nothing in groups made without one.
 * Right-hand sides are row-major, ns values per equation, and TirarModos changes them in place.
 * AutovaloresSimetrica stands apart, a dense eigenvalue solver that uses none of the groups. No
 * state is kept between calls.
 */
#include "tr_ModosLivres.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <unordered_map>

namespace segora {

namespace {

// Root of i in the union-find forest, where a root is its own parent. Each step also points i at
// its grandparent, which shortens the path for later searches.
int Raiz(std::vector<int>& pai, int i) {
    while (pai[i] != i) {
        pai[i] = pai[pai[i]];
        i = pai[i];
    }
    return i;
}

} // namespace

std::vector<GrupoLivre> AgruparModos(const std::vector<ModoLivre>& modos, bool base) {
    const int m = static_cast<int>(modos.size());
    std::vector<int> pai(static_cast<std::size_t>(m));
    std::iota(pai.begin(), pai.end(), 0);
    std::unordered_map<int, int> dono; // equation -> a motion that moves it
    for (int k = 0; k < m; ++k)
        for (int e : modos[k].Linhas) {
            // The first motion to reach an equation stays its owner, and later ones are joined to
            // it. With motions on {1,2}, {5} and {2,5}, the third meets the first at 2 and the
            // second at 5, so the three end under one root.
            const auto [it, novo] = dono.emplace(e, k);
            if (!novo) pai[Raiz(pai, k)] = Raiz(pai, it->second);
        }
    std::vector<int> grupoDe(static_cast<std::size_t>(m), -1);
    std::vector<GrupoLivre> grupos;
    for (int k = 0; k < m; ++k) {
        // A motion without equations belongs to no group, so its index appears in no Origens.
        if (modos[k].Linhas.empty()) continue;
        // The reference is into grupoDe, not grupos, so it survives the emplace_back below. Groups
        // are numbered by their first motion, and Origens comes out ascending.
        int& g = grupoDe[Raiz(pai, k)];
        if (g < 0) {
            g = static_cast<int>(grupos.size());
            grupos.emplace_back();
        }
        grupos[g].Origens.push_back(k);
    }
    if (!base) return grupos;
    // Each group's basis: Gram-Schmidt twice over the group's equations (twice, so that motions
    // nearly alike still come out square to each other).
    std::vector<double> v;
    for (GrupoLivre& g : grupos) {
        std::vector<int> linhas;
        for (int k : g.Origens)
            linhas.insert(linhas.end(), modos[k].Linhas.begin(), modos[k].Linhas.end());
        // The sorted list without repeats maps the group's equations to places 0..n-1, so the
        // dense vectors are as long as the group and not as the whole system; the lower_bound
        // below relies on this order.
        std::sort(linhas.begin(), linhas.end());
        linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
        const std::size_t n = linhas.size();
        // From here to the end of the loop `base` is the list of vectors found, hiding the
        // parameter of that name.
        std::vector<std::vector<double>> base;
        for (int k : g.Origens) {
            v.assign(n, 0.0);
            const ModoLivre& modo = modos[k];
            for (std::size_t i = 0; i < modo.Linhas.size(); ++i)
                v[std::lower_bound(linhas.begin(), linhas.end(), modo.Linhas[i]) - linhas.begin()] +=
                    modo.Valores[i];
            double norma0 = 0.0;
            for (double x : v)
                norma0 += x * x;
            norma0 = std::sqrt(norma0);
            // Skips a motion of zeros, and one whose norm is NaN, as the negated comparison is
            // true for both.
            if (!(norma0 > 0.0)) continue;
            for (int passada = 0; passada < 2; ++passada)
                for (const auto& q : base) {
                    double p = 0.0;
                    for (std::size_t i = 0; i < n; ++i)
                        p += q[i] * v[i];
                    for (std::size_t i = 0; i < n; ++i)
                        v[i] -= p * q[i];
                }
            double norma = 0.0;
            for (double x : v)
                norma += x * x;
            norma = std::sqrt(norma);
            // Measured against the motion's own size before the projections, so its scale does not
            // matter. After (1, 0), the motion (1, 1e-9) keeps only 1e-9 of itself and is dropped;
            // dividing by so small a rest would turn round-off into a direction.
            if (!(norma > 1e-8 * norma0)) continue; // nothing new
            for (double& x : v)
                x /= norma;
            base.push_back(v);
        }
        for (const auto& q : base) {
            ModoLivre b;
            for (std::size_t i = 0; i < n; ++i)
                if (q[i] != 0.0) {
                    b.Linhas.push_back(linhas[i]);
                    b.Valores.push_back(q[i]);
                }
            g.Base.push_back(std::move(b));
        }
    }
    return grupos;
}

// For each basis vector q, subtracts (q . f) q from each column. With q = (0.707, 0.707), a column
// (3, 1) has product 2.83 and becomes (1, -1). The vectors can be taken one by one because they
// are square to each other within a group, and groups share no equation.
void TirarModos(const std::vector<GrupoLivre>& grupos, double* f, int ns) {
    std::vector<double> produto(static_cast<std::size_t>(ns));
    for (const GrupoLivre& g : grupos)
        for (const ModoLivre& q : g.Base) {
            std::fill(produto.begin(), produto.end(), 0.0);
            for (std::size_t i = 0; i < q.Linhas.size(); ++i) {
                const double* fr = f + static_cast<std::size_t>(q.Linhas[i]) * ns;
                for (int s = 0; s < ns; ++s)
                    produto[s] += q.Valores[i] * fr[s];
            }
            // Only after the products are complete: changing f while they are still being summed
            // would spoil them.
            for (std::size_t i = 0; i < q.Linhas.size(); ++i) {
                double* fr = f + static_cast<std::size_t>(q.Linhas[i]) * ns;
                for (int s = 0; s < ns; ++s)
                    fr[s] -= produto[s] * q.Valores[i];
            }
        }
}

std::vector<double> NormasDasCargas(const double* f, int n, int ns) {
    std::vector<double> normas(static_cast<std::size_t>(ns), 0.0);
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < ns; ++s)
            normas[s] += f[static_cast<std::size_t>(i) * ns + s] * f[static_cast<std::size_t>(i) * ns + s];
    for (double& v : normas)
        v = std::sqrt(v);
    return normas;
}

bool GrupoCarregado(const GrupoLivre& g, const double* f, int ns, const std::vector<double>& normas,
                    const std::function<void(const ModoLivre&, const double*, int, double*)>& folga) {
    // The part of each load along the group (its basis is orthonormal), less what the allowance
    // lets each motion take.
    std::vector<double> parte(static_cast<std::size_t>(ns), 0.0), p(parte.size()), a(parte.size(), 0.0);
    // `a` is cleared once, before this loop: it stays zero without `folga`, and with it each call
    // finds the previous motion's values there, so `folga` has to set its ns entries rather than
    // add to them.
    for (const ModoLivre& q : g.Base) {
        std::fill(p.begin(), p.end(), 0.0);
        for (std::size_t i = 0; i < q.Linhas.size(); ++i) {
            const double* fi = f + static_cast<std::size_t>(q.Linhas[i]) * ns;
            for (int s = 0; s < ns; ++s)
                p[s] += q.Valores[i] * fi[s];
        }
        if (folga) folga(q, f, ns, a.data());
        for (int s = 0; s < ns; ++s) {
            // Only the excess over the allowance counts: a part of -5 with an allowance of 2 adds
            // 3 squared.
            const double alem = std::max(0.0, std::fabs(p[s]) - a[s]);
            parte[s] += alem * alem;
        }
    }
    // With a norm of 1000 the limit is 1e-6, so excesses of 3e-7 and 4e-7, together 5e-7, do not
    // load the group. A column of zeros gives 0 <= 0 and is unloaded; a NaN fails the comparison
    // and counts as loaded.
    for (int s = 0; s < ns; ++s)
        if (!(std::sqrt(parte[s]) <= TrabalhoDesprezivel * normas[s])) return true;
    return false;
}

std::vector<int> PivosDoGrupo(const GrupoLivre& g, const std::vector<int>& posicao) {
    std::vector<ModoLivre> movimentos;
    // The combined motions are dropped, and `parte` keeps its default of 0, so a motion may end at
    // a small component.
    return PivosDoGrupo(g, posicao, movimentos);
}

std::vector<int> PivosDoGrupo(const GrupoLivre& g, const std::vector<int>& posicao, std::vector<ModoLivre>& movimentos,
                              double parte) {
    // The group's equations from the last in the order; a dense column per motion.
    std::vector<int> linhas;
    for (const ModoLivre& q : g.Base)
        linhas.insert(linhas.end(), q.Linhas.begin(), q.Linhas.end());
    // Sorted twice: by number so that unique sees repeats side by side, then by place in the
    // order, last first. `posicao` must have an entry for each equation of the group.
    std::sort(linhas.begin(), linhas.end());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
    std::sort(linhas.begin(), linhas.end(), [&](int a, int b) { return posicao[a] > posicao[b]; });
    const std::size_t n = linhas.size(), k = g.Base.size();
    std::unordered_map<int, std::size_t> lugar;
    for (std::size_t i = 0; i < n; ++i)
        lugar[linhas[i]] = i;
    std::vector<std::vector<double>> c(k, std::vector<double>(n, 0.0));
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t i = 0; i < g.Base[j].Linhas.size(); ++i)
            c[j][lugar[g.Base[j].Linhas[i]]] = g.Base[j].Valores[i];
    // Down from the last equation: the first one some remaining motion moves is where one of
    // them ends; that motion is taken out of the others there, and leaves.
    constexpr double Limite = 1e-8;
    std::vector<char> usado(k, 0);
    std::vector<int> pivos;
    std::vector<std::size_t> deQual, coluna;
    std::vector<double> maior(k, 0.0);
    const auto medir = [&](std::size_t j) {
        maior[j] = 0.0;
        for (double x : c[j])
            maior[j] = std::max(maior[j], std::fabs(x));
    };
    for (std::size_t j = 0; j < k; ++j)
        medir(j);
    // The first pass runs only with `parte` and passes over components that are too small a share
    // of their motion; the second takes any above Limite for the motions still left. With `parte`
    // 0.5, a motion of 0.1 at the last equation and 1 at the one before ends at the latter; with 0
    // it ends at the last.
    for (int passada = parte > 0.0 ? 0 : 1; passada < 2; ++passada)
        for (std::size_t i = 0; i < n && pivos.size() < k; ++i) {
            const double fracao = passada == 0 ? parte : 0.0;
            if (std::find(coluna.begin(), coluna.end(), i) != coluna.end()) continue;
            std::size_t melhor = k;
            for (std::size_t j = 0; j < k; ++j)
                if (!usado[j] && std::fabs(c[j][i]) > Limite && std::fabs(c[j][i]) >= fracao * maior[j] &&
                    (melhor == k || std::fabs(c[j][i]) > std::fabs(c[melhor][i])))
                    melhor = j;
            if (melhor == k) continue;
            usado[melhor] = 1;
            pivos.push_back(linhas[i]);
            deQual.push_back(melhor);
            coluna.push_back(i);
            for (std::size_t j = 0; j < k; ++j) {
                if (usado[j] || c[j][i] == 0.0) continue;
                const double fator = c[j][i] / c[melhor][i];
                for (std::size_t r = 0; r < n; ++r)
                    c[j][r] -= fator * c[melhor][r];
                // Set to exactly zero, so that the subtraction's round-off is not taken for a
                // component. The motion's largest value is then measured again, since `parte` is
                // compared with what is left of it.
                c[j][i] = 0.0;
                medir(j);
            }
        }
    // Back from the last pivot: each motion 1 at its own and 0 at the others'.
    for (std::size_t p = pivos.size(); p-- > 0;) {
        std::vector<double>& v = c[deQual[p]];
        const double escala = v[coluna[p]];
        for (double& x : v)
            x /= escala;
        for (std::size_t o = 0; o < p; ++o) {
            std::vector<double>& w = c[deQual[o]];
            const double fator = w[coluna[p]];
            if (fator == 0.0) continue;
            for (std::size_t r = 0; r < n; ++r)
                w[r] -= fator * v[r];
        }
    }
    // Entry p goes with pivos[p]; its equations run from the last in the order, not by number.
    movimentos.assign(pivos.size(), {});
    for (std::size_t p = 0; p < pivos.size(); ++p)
        for (std::size_t r = 0; r < n; ++r)
            if (c[deQual[p]][r] != 0.0) {
                movimentos[p].Linhas.push_back(linhas[r]);
                movimentos[p].Valores.push_back(c[deQual[p]][r]);
            }
    return pivos;
}

// The matrix is taken by value, so the caller's stays as it was. Each rotation that zeroes an
// off-diagonal pair is also applied to V, which starts as the identity and so ends with the
// eigenvectors in its columns.
void AutovaloresSimetrica(int n, std::vector<double> a, std::vector<double>& valores,
                          std::vector<double>& vetores) {
    const auto A = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
    std::vector<double> v(static_cast<std::size_t>(n) * n, 0.0);
    const auto V = [&](int i, int j) -> double& { return v[static_cast<std::size_t>(i) * n + j]; };
    for (int i = 0; i < n; ++i)
        V(i, i) = 1.0;
    // Cyclic Jacobi rotations until what is off the diagonal is round-off against the whole.
    for (int varredura = 0; varredura < 100; ++varredura) {
        double fora = 0.0, total = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                total += A(i, j) * A(i, j);
                if (i != j) fora += A(i, j) * A(i, j);
            }
        // The sums are of squares, so 1e-32 means 1e-16 in size. A matrix of zeros stops here at
        // once; one that never gets this far ends after 100 sweeps with what it has.
        if (!(fora > 1e-32 * total)) break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double apq = A(p, q);
                if (apq == 0.0) continue;
                const double teta = (A(q, q) - A(p, p)) / (2.0 * apq);
                // The smaller of the two possible tangents, at most 1 in size, which keeps the
                // rotation within 45 degrees. Zero counts as positive, or equal diagonals would
                // not rotate: for [2 1; 1 2], teta is 0, t is 1 and the diagonal becomes 1 and 3.
                const double t = (teta >= 0 ? 1.0 : -1.0) / (std::fabs(teta) + std::sqrt(teta * teta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int r = 0; r < n; ++r) {
                    const double arp = A(r, p), arq = A(r, q);
                    A(r, p) = c * arp - s * arq;
                    A(r, q) = s * arp + c * arq;
                }
                // Columns first, then rows over the result: both halves are needed to keep A
                // symmetric and its eigenvalues unchanged.
                for (int r = 0; r < n; ++r) {
                    const double apr = A(p, r), aqr = A(q, r);
                    A(p, r) = c * apr - s * aqr;
                    A(q, r) = s * apr + c * aqr;
                }
                for (int r = 0; r < n; ++r) {
                    const double vrp = V(r, p), vrq = V(r, q);
                    V(r, p) = c * vrp - s * vrq;
                    V(r, q) = s * vrp + c * vrq;
                }
            }
    }
    // Sorting indices instead of values keeps each eigenvalue with its own column of V.
    std::vector<int> ordem(static_cast<std::size_t>(n));
    std::iota(ordem.begin(), ordem.end(), 0);
    std::sort(ordem.begin(), ordem.end(), [&](int x, int y) { return A(x, x) < A(y, y); });
    valores.assign(static_cast<std::size_t>(n), 0.0);
    vetores.assign(static_cast<std::size_t>(n) * n, 0.0);
    for (int k = 0; k < n; ++k) {
        valores[k] = A(ordem[k], ordem[k]);
        for (int i = 0; i < n; ++i)
            vetores[static_cast<std::size_t>(i) * n + k] = V(i, ordem[k]);
    }
}

} // namespace segora
