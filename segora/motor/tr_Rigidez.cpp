#include "tr_Rigidez.h"

#include "El_eixoslocais.h"
#include "tr_CalculosDados.h"

#include <algorithm>
#include <cmath>

namespace segora {

namespace {

bool ValorIgual(double x, double y) {
    return std::fabs(x - y) <= 1e-4;
}

void Limpar(MatrizBarra& m) {
    for (auto& l : m)
        l.fill(0.0);
}

void Simetrico(MatrizBarra& k, int i, int j, double v) {
    k[i][j] = v;
    k[j][i] = v;
}

} // namespace

DadosBarra LerDadosBarra(const TCalculosDados& d, int barra) {
    DadosBarra b;
    const auto& p = d.Propriedades[barra];
    b.A = p[0];
    b.E = p[1];
    b.Ix = p[2];
    b.Iy = p[3];
    b.Iz = p[4];
    b.G = p[5];
    b.Beta = d.AnguloGiro[barra];
    b.Tipo = static_cast<int>(d.TiposBarra[barra]);
    b.Ri = d.RigidezRotacional[barra][0];
    b.Rj = d.RigidezRotacional[barra][1];
    b.Mascara = d.Descontinuidades[barra] & 0xFFF;
    const int ni = d.NoBarra(barra, 0), nj = d.NoBarra(barra, 1);
    b.Dx = d.Coordenadas[0][nj] - d.Coordenadas[0][ni];
    b.Dy = d.Coordenadas[1][nj] - d.Coordenadas[1][ni];
    b.Dz = d.Coordenadas[2][nj] - d.Coordenadas[2][ni];
    b.L = d.Raiz(b.Dx * b.Dx + b.Dy * b.Dy + b.Dz * b.Dz);
    if (d.EmSegundaOrdem) {
        if (d.Ciclo > 0 && d.EsforcosCiclo.size() >= static_cast<std::size_t>(barra + 1) * MaxGrausBarra &&
            d.GrausBarra == MaxGrausBarra)
            b.EsforcosAnteriores = &d.EsforcosCiclo[static_cast<std::size_t>(barra) * MaxGrausBarra];
        b.CaboFrouxo = b.Tipo == 9 && !(b.A > d.Limites.AreaMinimaCabo);
    }
    return b;
}

bool MatrizLocalPortico(const DadosBarra& b, MatrizBarra& k) {
    Limpar(k);
    if (!(b.L > 0.0)) return false;
    double A = b.A, Iy = b.Iy, Iz = b.Iz, Ix = b.Ix;
    if (b.Tipo == 2) A = Iz = 0.0;
    if (BarraAxial(b.Tipo)) Iy = Iz = Ix = 0.0;
    if (b.CaboFrouxo) return true;
    const double L = b.L, L2 = L * L, L3 = L2 * L, E = b.E;

    const double ea = E * A / L;
    Simetrico(k, 0, 0, ea);
    Simetrico(k, 6, 6, ea);
    Simetrico(k, 0, 6, -ea);

    const double z12 = 12 * E * Iz / L3, z6 = 6 * E * Iz / L2, z4 = 4 * E * Iz / L, z2 = 2 * E * Iz / L;
    Simetrico(k, 1, 1, z12);
    Simetrico(k, 7, 7, z12);
    Simetrico(k, 1, 7, -z12);
    Simetrico(k, 1, 5, z6);
    Simetrico(k, 1, 11, z6);
    Simetrico(k, 5, 7, -z6);
    Simetrico(k, 7, 11, -z6);
    Simetrico(k, 5, 5, z4);
    Simetrico(k, 11, 11, z4);
    Simetrico(k, 5, 11, z2);

    const double y12 = 12 * E * Iy / L3, y6 = 6 * E * Iy / L2, y4 = 4 * E * Iy / L, y2 = 2 * E * Iy / L;
    Simetrico(k, 2, 2, y12);
    Simetrico(k, 8, 8, y12);
    Simetrico(k, 2, 8, -y12);
    Simetrico(k, 2, 4, -y6);
    Simetrico(k, 2, 10, -y6);
    Simetrico(k, 4, 8, y6);
    Simetrico(k, 8, 10, y6);
    Simetrico(k, 4, 4, y4);
    Simetrico(k, 10, 10, y4);
    Simetrico(k, 4, 10, y2);

    const double gj = b.G * Ix / L;
    Simetrico(k, 3, 3, gj);
    Simetrico(k, 9, 9, gj);
    Simetrico(k, 3, 9, -gj);

    MatrizSemiRigida(b.Ri, b.Rj, k);
    // Before any release is condensed: a hinged end must not keep a rotation whose only
    // stiffness would be the geometric one.
    if (b.EsforcosAnteriores) {
        MatrizBarra g;
        MatrizGeometrica(b, b.EsforcosAnteriores, g);
        for (int i = 0; i < MaxGrausBarra; ++i)
            for (int j = 0; j < MaxGrausBarra; ++j)
                k[i][j] += g[i][j];
    }
    return true;
}

void MatrizGeometrica(const DadosBarra& b, const double* f, MatrizBarra& g) {
    Limpar(g);
    const double L = b.L;
    if (!(L > 0.0) || b.Tipo == 2 || b.CaboFrouxo) return;
    const double P = (f[6] - f[0]) / 2; // tension positive
    const double a = P / L;
    if (BarraAxial(b.Tipo)) {
        for (int i : {1, 2}) {
            Simetrico(g, i, i, a);
            Simetrico(g, i + 6, i + 6, a);
            Simetrico(g, i, i + 6, -a);
        }
        return;
    }
    if (!(b.A > 0.0)) return;
    // The axial force and the end moments: the moments couple bending with twist, without
    // which a beam has no lateral-torsional buckling.
    const double A = b.A, L2 = L * L, L3 = L2 * L;
    const double My1 = f[4], Mz1 = f[5], Mx2 = f[9], My2 = f[10], Mz2 = f[11];
    const double by = 12 * P * b.Iy / (A * L3) + 1.2 * P / L, bz = 12 * P * b.Iz / (A * L3) + 1.2 * P / L;
    const double hy = 6 * P * b.Iy / (A * L2) + 0.1 * P, hz = 6 * P * b.Iz / (A * L2) + 0.1 * P;
    const double jy = 4 * P * b.Iy / (A * L) + 2 * P * L / 15, jz = 4 * P * b.Iz / (A * L) + 2 * P * L / 15;
    const double qy = 2 * P * b.Iy / (A * L) - P * L / 30, qz = 2 * P * b.Iz / (A * L) - P * L / 30;
    // Twist under axial force: the polar moment about the shear centre, taken at the centroid
    // (the torsion constant of an open section is a small fraction of it).
    const double t = P * (b.Iy + b.Iz) / (A * L);
    const double sz = (Mz1 + Mz2) / 6, sy = (My1 + My2) / 6;
    const struct {
        int i, j;
        double v;
    } termos[] = {
        {0, 0, a},         {0, 4, -My1 / L},  {0, 5, -Mz1 / L},  {0, 6, -a},       {0, 10, -My2 / L},
        {0, 11, -Mz2 / L}, {1, 1, bz},        {1, 3, My1 / L},   {1, 4, Mx2 / L},  {1, 5, hz},
        {1, 7, -bz},       {1, 9, My2 / L},   {1, 10, -Mx2 / L}, {1, 11, hz},      {2, 2, by},
        {2, 3, Mz1 / L},   {2, 4, -hy},       {2, 5, Mx2 / L},   {2, 8, -by},      {2, 9, Mz2 / L},
        {2, 10, -hy},      {2, 11, -Mx2 / L}, {3, 3, t},         {3, 4, sz},       {3, 5, -sy},
        {3, 7, -My1 / L},  {3, 8, -Mz1 / L},  {3, 9, -t},        {3, 10, -sz},     {3, 11, sy},
        {4, 4, jy},        {4, 6, My1 / L},   {4, 7, -Mx2 / L},  {4, 8, hy},       {4, 9, -sz},
        {4, 10, qy},       {4, 11, Mx2 / 2},  {5, 5, jz},        {5, 6, Mz1 / L},  {5, 7, -hz},
        {5, 8, -Mx2 / L},  {5, 9, sy},        {5, 10, -Mx2 / 2}, {5, 11, qz},      {6, 6, a},
        {6, 10, My2 / L},  {6, 11, Mz2 / L},  {7, 7, bz},        {7, 9, -My2 / L}, {7, 10, Mx2 / L},
        {7, 11, -hz},      {8, 8, by},        {8, 9, -Mz2 / L},  {8, 10, hy},      {8, 11, Mx2 / L},
        {9, 9, t},         {9, 10, sz},       {9, 11, -sy},      {10, 10, jy},     {11, 11, jz},
    };
    for (const auto& e : termos)
        Simetrico(g, e.i, e.j, e.v);
    // At the joints the end moments act as semi-tangential moments, so that a moment passes
    // through a joint where bars meet at an angle: half of each between the twist and the
    // bending rotations at its end. The bar's second-order work under a rigid rotation is then
    // that of its end forces alone. Between bars in line these terms cancel.
    for (int o : {0, 6}) {
        const double My = f[o + 4], Mz = f[o + 5];
        g[o + 3][o + 4] -= Mz / 2;
        g[o + 4][o + 3] -= Mz / 2;
        g[o + 3][o + 5] += My / 2;
        g[o + 5][o + 3] += My / 2;
    }
}

void MatrizSemiRigida(double ri, double rj, MatrizBarra& k) {
    if ((ValorIgual(ri, 0) && ValorIgual(rj, 0)) || (ValorIgual(ri, 1) && ValorIgual(rj, 1))) return;
    const double r1 = ValorIgual(ri, 0) ? 1.0 : ri;
    const double r2 = ValorIgual(rj, 0) ? 1.0 : rj;
    const double e = 4.0 - r1 * r2;
    const auto escala = [&](int i, int j, double f) {
        k[i][j] *= f;
        if (i != j) k[j][i] *= f;
    };
    const double cortante = (r1 + r2 + r1 * r2) / e;
    escala(2, 2, cortante);
    escala(2, 8, cortante);
    escala(8, 8, cortante);
    escala(4, 4, 3 * r1 / e);
    escala(10, 10, 3 * r2 / e);
    escala(2, 4, r1 * (2 + r2) / e);
    escala(4, 8, r1 * (2 + r2) / e);
    escala(2, 10, r2 * (2 + r1) / e);
    escala(8, 10, r2 * (2 + r1) / e);
    escala(4, 10, 3 * r1 * r2 / e);
}

bool InverterMatriz(int n, MatrizBarra& a) {
    double maior = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            maior = std::max(maior, std::fabs(a[i][j]));
    if (maior == 0.0) return false;
    const double nulo = 1e-10 * maior;
    MatrizBarra inv{};
    for (int i = 0; i < n; ++i)
        inv[i][i] = 1.0;
    for (int i = 0; i < n; ++i) {
        const double p = a[i][i];
        if (!(std::fabs(p) >= nulo)) return false;
        for (int j = 0; j < n; ++j) {
            a[i][j] /= p;
            inv[i][j] /= p;
        }
        for (int r = 0; r < n; ++r) {
            const double c = a[r][i];
            if (r == i || c == 0.0) continue;
            for (int j = 0; j < n; ++j) {
                a[r][j] -= c * a[i][j];
                inv[r][j] -= c * inv[i][j];
            }
        }
    }
    a = inv;
    return true;
}

namespace {

// Released degrees of freedom that carry stiffness, and the inverse of their block; one without
// any (a rotation of an axial bar, the axial term of a grid bar) has nothing to condense.
// Answers the count, or -1 when the block cannot be inverted.
int BlocoLiberado(int mascara, const MatrizBarra& k, int n, int liberados[MaxGrausBarra], MatrizBarra& kdd) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (!(mascara & (1 << i))) continue;
        bool rigido = false;
        for (int j = 0; j < n && !rigido; ++j)
            rigido = k[i][j] != 0.0;
        if (rigido) liberados[m++] = i;
    }
    if (m == 0) return 0;
    kdd = MatrizBarra{};
    for (int a = 0; a < m; ++a)
        for (int c = 0; c < m; ++c)
            kdd[a][c] = k[liberados[a]][liberados[c]];
    return InverterMatriz(m, kdd) ? m : -1;
}

} // namespace

bool MatrizComDescontinuidades(int mascara, MatrizBarra& k, int n) {
    int liberados[MaxGrausBarra];
    MatrizBarra kdd;
    const int m = BlocoLiberado(mascara, k, n, liberados, kdd);
    if (m <= 0) return m == 0;
    bool liberado[MaxGrausBarra] = {};
    for (int a = 0; a < m; ++a)
        liberado[liberados[a]] = true;
    // X := Kdd⁻¹ · Kdn, then K := K - Knd · X on the kept block.
    MatrizBarra x{};
    for (int a = 0; a < m; ++a)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int c = 0; c < m; ++c)
                s += kdd[a][c] * k[liberados[c]][j];
            x[a][j] = s;
        }
    for (int i = 0; i < n; ++i) {
        if (liberado[i]) continue;
        for (int j = 0; j < n; ++j) {
            if (liberado[j]) continue;
            double s = 0.0;
            for (int a = 0; a < m; ++a)
                s += k[i][liberados[a]] * x[a][j];
            k[i][j] -= s;
        }
    }
    for (int a = 0; a < m; ++a)
        for (int j = 0; j < n; ++j)
            k[liberados[a]][j] = k[j][liberados[a]] = 0.0;
    return true;
}

void MatrizRotacaoBarra(const DadosBarra& b, double toleranciaEixo, int n, MatrizBarra& r) {
    Limpar(r);
    double l[3][3];
    EixosLocais(b.Beta, b.Dx, b.Dy, b.Dz, toleranciaEixo / 2, l);
    for (int bloco = 0; bloco < n; bloco += 3)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[bloco + i][bloco + j] = l[i][j];
}

void MatrizParaGlobal(MatrizBarra& k, const MatrizBarra& r, int n) {
    MatrizBarra kr{};
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < n; ++c) {
            const double v = k[i][c];
            if (v == 0.0) continue;
            for (int j = 0; j < n; ++j)
                kr[i][j] += v * r[c][j];
        }
    MatrizBarra g{};
    for (int c = 0; c < n; ++c)
        for (int i = 0; i < n; ++i) {
            const double v = r[c][i];
            if (v == 0.0) continue;
            for (int j = 0; j < n; ++j)
                g[i][j] += v * kr[c][j];
        }
    k = g;
}

void ProdutoMatrizVetor(const MatrizBarra& m, const VetorBarra& v, VetorBarra& out, int n) {
    VetorBarra t{};
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            s += m[i][j] * v[j];
        t[i] = s;
    }
    out = t;
}

void ProdutoTranspostaVetor(const MatrizBarra& m, const VetorBarra& v, VetorBarra& out, int n) {
    VetorBarra t{};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t[j] += m[i][j] * v[i];
    out = t;
}

FalhaBarra MatrizGlobalBarra(const TCalculosDados& d, int barra, MatrizBarra& kg, MatrizBarra& r) {
    const DadosBarra b = LerDadosBarra(d, barra);
    const int n = d.GrausBarra;
    if (!(b.L > 0.0)) {
        Limpar(kg);
        Limpar(r);
        return FalhaBarra::Comprimento;
    }
    MatrizRotacaoBarra(b, d.Limites.ToleranciaEixo, n, r);
    if (n == 6) {
        // Axial bar of a 3-DOF model, straight in global axes.
        Limpar(kg);
        const double c[3] = {b.Dx / b.L, b.Dy / b.L, b.Dz / b.L};
        const double ka = b.E * b.A / b.L;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double v = ka * c[i] * c[j];
                kg[i][j] = kg[i + 3][j + 3] = v;
                kg[i][j + 3] = kg[i + 3][j] = -v;
            }
        return FalhaBarra::Nenhuma;
    }
    MatrizLocalPortico(b, kg);
    if (!BarraAxial(b.Tipo) && !MatrizComDescontinuidades(b.Mascara, kg, n)) return FalhaBarra::Condensacao;
    MatrizParaGlobal(kg, r, n);
    return FalhaBarra::Nenhuma;
}

bool DescontinuidadesCargaCondensadas(const DadosBarra& b, VetorBarra& f) {
    if (BarraAxial(b.Tipo)) return true;
    if (b.Mascara == 0) return false;
    MatrizBarra k;
    if (!MatrizLocalPortico(b, k)) return false;
    int liberados[MaxGrausBarra];
    MatrizBarra kdd;
    const int m = BlocoLiberado(b.Mascara, k, MaxGrausBarra, liberados, kdd);
    if (m < 0) return false;
    // f(kept) -= Knd · Kdd⁻¹ · f(released); the released entries go to 0.
    double x[MaxGrausBarra] = {};
    for (int a = 0; a < m; ++a)
        for (int c = 0; c < m; ++c)
            x[a] += kdd[a][c] * f[liberados[c]];
    bool liberado[MaxGrausBarra] = {};
    for (int a = 0; a < m; ++a)
        liberado[liberados[a]] = true;
    for (int i = 0; i < MaxGrausBarra; ++i) {
        if (liberado[i]) continue;
        for (int a = 0; a < m; ++a)
            f[i] -= k[i][liberados[a]] * x[a];
    }
    for (int i = 0; i < MaxGrausBarra; ++i)
        if (b.Mascara & (1 << i)) f[i] = 0.0;
    return true;
}

bool EngastamentoSemiRigido(const DadosBarra& b, VetorBarra& f) {
    if (BarraAxial(b.Tipo)) return true;
    if ((ValorIgual(b.Ri, 0) && ValorIgual(b.Rj, 0)) || (ValorIgual(b.Ri, 1) && ValorIgual(b.Rj, 1)))
        return false;
    if (!(b.L > 0.0) || !(b.E * b.Iy > 0.0)) return true;
    // Flexibility of each end's connection against the bar, a = EI / (L·S) = (1 - r) / (3r);
    // 0 reads as rigid, as in the stiffness. Both ends are corrected at once, which for one
    // semi-rigid end and a symmetric load gives the familiar (1+3a)/(1+4a), 1/(1+4a),
    // (1+5a)/(1+4a), (1+6a)/(1+4a) factors.
    const auto flexibilidade = [](double r) {
        return ValorIgual(r, 0) || !(r < 1.0) ? 0.0 : (r > 0.0 ? (1.0 - r) / (3.0 * r) : 1e12);
    };
    const double ai = flexibilidade(b.Ri), aj = flexibilidade(b.Rj);
    // End moments with the connections' rotations φ = -a·L·M/EI:
    // (1+4ai)·Mi + 2aj·Mj = Mi0 and 2ai·Mi + (1+4aj)·Mj = Mj0.
    const double mi0 = f[4], mj0 = f[10];
    const double det = (1 + 4 * ai) * (1 + 4 * aj) - 4 * ai * aj;
    const double mi = ((1 + 4 * aj) * mi0 - 2 * aj * mj0) / det;
    const double mj = ((1 + 4 * ai) * mj0 - 2 * ai * mi0) / det;
    // The rotations change the end shears by 6EI/L² · (φi + φj), in the stiffness' signs.
    const double soma = -(ai * mi + aj * mj) * b.L; // (φi + φj)·EI
    const double dv = 6.0 * soma / (b.L * b.L);
    f[4] = mi;
    f[10] = mj;
    f[2] -= dv;
    f[8] += dv;
    return true;
}

} // namespace segora
