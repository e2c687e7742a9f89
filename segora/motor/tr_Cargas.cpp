#include "tr_Cargas.h"

#include <algorithm>
#include <cmath>

namespace segora {

namespace {

int BarraDaCarga(const S_CargaDistribuida& c) {
    return static_cast<int>(c.Barra) - 1; // checked by the reader
}

bool Projetada(int tipo) {
    return tipo == 2 || tipo == 5;
}

// Types whose one value holds along the whole bar.
bool Uniforme(int tipo) {
    return tipo == 1 || tipo == 2 || tipo == 3;
}

// Global direction of an axis code (5 X, 6 Y, 7 and 8 Z); false for any other.
bool DirecaoGlobal(int eixo, double v[3]) {
    v[0] = v[1] = v[2] = 0.0;
    switch (eixo) {
    case 5:
        v[0] = 1.0;
        return true;
    case 6:
        v[1] = 1.0;
        return true;
    case 7:
    case 8:
        v[2] = 1.0;
        return true;
    default:
        return false;
    }
}

void EixosBarra(const TCalculosDados& d, int barra, double l[3][3]) {
    const DadosBarra b = LerDadosBarra(d, barra);
    MatrizBarra r;
    MatrizRotacaoBarra(b, d.Limites.ToleranciaEixo, 3, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            l[i][j] = r[i][j];
}

// Fixed-end reactions of a component varying linearly from u (start) to w (end) over L.
double Ri(double L, double u, double w) {
    return L * u / 2 + 3 * L * (w - u) / 20;
}
double Rj(double L, double u, double w) {
    return L * u / 2 + 7 * L * (w - u) / 20;
}
double Mi(double L, double u, double w) {
    return L * L * u / 12 + L * L * (w - u) / 30;
}
double Mj(double L, double u, double w) {
    return L * L * u / 12 + L * L * (w - u) / 20;
}

} // namespace

void MontarCargasNodais(TCalculosDados& d) {
    const int ndf = d.ndf;
    for (int s = 0; s < d.nec; ++s) {
        const int n = static_cast<int>(d.NumCargasConcentradas[s]);
        for (int j = 0; j < n; ++j) {
            const int no = static_cast<int>(d.CargasConcentradas[7 * j][s]);
            if (no < 1 || no > d.nn) continue; // checked by the reader
            // Assigned, not added: the host writes one record per node and state.
            for (int c = 0; c < ndf; ++c)
                d.Cargas[(no - 1) * ndf + c][s] = d.CargasConcentradas[7 * j + 1 + c][s];
        }
    }
}

std::vector<int> NosComMomentoSemRotacao(const TCalculosDados& d) {
    std::vector<int> nos;
    if (d.ndf != 3) return nos;
    for (int s = 0; s < d.nec; ++s) {
        const int n = static_cast<int>(d.NumCargasConcentradas[s]);
        for (int j = 0; j < n; ++j) {
            const int no = static_cast<int>(d.CargasConcentradas[7 * j][s]);
            for (int c = 4; c < 7; ++c)
                if (d.CargasConcentradas[7 * j + c][s] != 0.0f) {
                    nos.push_back(no);
                    break;
                }
        }
    }
    std::sort(nos.begin(), nos.end());
    nos.erase(std::unique(nos.begin(), nos.end()), nos.end());
    return nos;
}

double FatorProjecao(const TCalculosDados& d, const S_CargaDistribuida& c) {
    const int b = BarraDaCarga(c);
    const int i = d.NoBarra(b, 0), j = d.NoBarra(b, 1);
    double dx[3];
    for (int k = 0; k < 3; ++k)
        dx[k] = d.Coordenadas[k][j] - d.Coordenadas[k][i];
    const double L = d.ComprimentoBarra(b);
    if (!(L > 0.0)) return 0.0;
    switch (static_cast<int>(c.Eixo)) {
    case 5:
        return std::sqrt(dx[1] * dx[1] + dx[2] * dx[2]) / L;
    case 6:
        return std::sqrt(dx[0] * dx[0] + dx[2] * dx[2]) / L;
    case 7:
    case 8:
        return std::sqrt(dx[0] * dx[0] + dx[1] * dx[1]) / L;
    default:
        return 1.0; // no projection along a local axis
    }
}

std::array<double, 6> ComponentesLocaisCarga(const TCalculosDados& d, const S_CargaDistribuida& c,
                                             double escala) {
    std::array<double, 6> r{};
    const int tipo = static_cast<int>(c.Tipo);
    const double q1 = c.QInicial * escala;
    const double q2 = Uniforme(tipo) ? q1 : c.QFinal * escala;
    double g[3];
    if (!DirecaoGlobal(static_cast<int>(c.Eixo), g)) return r;
    double l[3][3];
    EixosBarra(d, BarraDaCarga(c), l);
    for (int i = 0; i < 3; ++i) {
        const double cosseno = l[i][0] * g[0] + l[i][1] * g[1] + l[i][2] * g[2];
        r[i] = q1 * cosseno;
        r[3 + i] = q2 * cosseno;
    }
    return r;
}

std::array<double, 6> IntensidadesLocaisCarga(const TCalculosDados& d, const S_CargaDistribuida& c) {
    const int tipo = static_cast<int>(c.Tipo), eixo = static_cast<int>(c.Eixo);
    std::array<double, 6> q{};
    switch (tipo) {
    case 1:
    case 2:
    case 4:
    case 5:
        // A load given over the projection is spread along the bar: its intensity per length of
        // bar is the projected one times the factor, and the bar's own length stays in every
        // term (the moments too).
        return ComponentesLocaisCarga(d, c, Projetada(tipo) ? FatorProjecao(d, c) : 1.0);
    case 3:
    case 6: {
        const double q1 = c.QInicial, q2 = tipo == 3 ? c.QInicial : c.QFinal;
        if (eixo == 2) {
            q[1] = q1;
            q[4] = q2;
        } else if (eixo == 3) {
            q[2] = q1;
            q[5] = q2;
        }
        return q;
    }
    default:
        return q;
    }
}

void EngastamentoCarga(const TCalculosDados& d, const S_CargaDistribuida& c, VetorBarra& f) {
    const int tipo = static_cast<int>(c.Tipo);
    const int b = BarraDaCarga(c);
    const double L = d.ComprimentoBarra(b);
    if (tipo == 7) {
        // A distributed torsion moment is held by the torsion entries.
        const double v = -c.QInicial * L / 2;
        f[3] += v;
        f[9] += v;
        return;
    }
    if (tipo < 1 || tipo > 6) return;
    EngastamentoIntensidades(L, IntensidadesLocaisCarga(d, c), f);
}

void EngastamentoIntensidades(double L, const std::array<double, 6>& q, VetorBarra& f) {
    // Signed formulas: a load whose intensity changes sign along the bar keeps both parts.
    f[0] -= L * (2 * q[0] + q[3]) / 6;
    f[6] -= L * (q[0] + 2 * q[3]) / 6;
    f[1] -= Ri(L, q[1], q[4]);
    f[7] -= Rj(L, q[1], q[4]);
    f[5] -= Mi(L, q[1], q[4]);
    f[11] += Mj(L, q[1], q[4]);
    f[2] -= Ri(L, q[2], q[5]);
    f[8] -= Rj(L, q[2], q[5]);
    f[4] += Mi(L, q[2], q[5]);
    f[10] -= Mj(L, q[2], q[5]);
}

void EngastamentoTrelica(TCalculosDados& d, const S_CargaDistribuida& c, int s) {
    const int tipo = static_cast<int>(c.Tipo), eixo = static_cast<int>(c.Eixo);
    const int b = BarraDaCarga(c);
    double p[3] = {};
    if (eixo == 2 || eixo == 3 || eixo == 4) {
        double l[3][3];
        EixosBarra(d, b, l);
        const int k = eixo == 2 ? 1 : 2;
        for (int i = 0; i < 3; ++i)
            p[i] = l[k][i]; // local y or z in global components
    } else if (!DirecaoGlobal(eixo, p)) {
        return;
    }
    double L = d.ComprimentoBarra(b);
    if (Projetada(tipo)) L *= FatorProjecao(d, c);
    const double q1 = c.QInicial, q2 = Uniforme(tipo) || tipo == 7 ? c.QInicial : c.QFinal;
    const double inicio = L * (2 * q1 + q2) / 6, fim = L * (q1 + 2 * q2) / 6;
    // The share along the bar is carried by the bar itself, as on a frame bar: it becomes the
    // bar's fixed-end axial forces (turned into nodal loads with the others), so that its own
    // end forces, diagram and design forces hold it. Only the share across goes to the nodes.
    double eixoX[3][3];
    EixosBarra(d, b, eixoX);
    const double axial = p[0] * eixoX[0][0] + p[1] * eixoX[0][1] + p[2] * eixoX[0][2];
    const int ndf = d.ndf, ni = d.NoBarra(b, 0), nj = d.NoBarra(b, 1);
    for (int k = 0; k < 3; ++k) {
        const double transversal = p[k] - axial * eixoX[0][k];
        d.Cargas[ni * ndf + k][s] += transversal * inicio;
        d.Cargas[nj * ndf + k][s] += transversal * fim;
    }
    const std::size_t linha = static_cast<std::size_t>(b) * d.GrausBarra;
    d.EsforcosBarras[linha][s] -= static_cast<float>(axial * inicio);
    d.EsforcosBarras[linha + ndf][s] -= static_cast<float>(axial * fim);
}

bool AplicarDescontinuidadesCarga(const DadosBarra& b, VetorBarra& f) {
    if (BarraAxial(b.Tipo) || (b.Mascara & 0xFFF) == 0) return true;
    double soma = 0.0;
    for (double v : f)
        soma += std::fabs(v);
    if (soma < 1e-8) return true;
    // One release or several: the released entries are condensed out together (for one entry
    // this is F[j] - K[j][i]·F[i]/K[i][i]).
    return DescontinuidadesCargaCondensadas(b, f);
}

bool MontarEngastamentoEstado(TCalculosDados& d, int s, bool efeitoTemperatura, int estadoTemperatura,
                              const TCalculosDados::Mensageiro& mensagem) {
    const int n = d.GrausBarra, ndf = d.ndf;
    for (const S_CargaDistribuida& c : d.CargasDistribuidas) {
        const int b = BarraDaCarga(c);
        if (b < 0 || b >= d.ne) continue;
        if (BarraAxial(static_cast<int>(d.TiposBarra[b])) || ndf == 3) {
            EngastamentoTrelica(d, c, s);
            continue;
        }
        VetorBarra f{};
        EngastamentoCarga(d, c, f);
        for (int j = 0; j < n; ++j)
            d.EsforcosBarras[static_cast<std::size_t>(b) * n + j][s] += static_cast<float>(f[j]);
    }

    if (efeitoTemperatura && s == estadoTemperatura) {
        for (int b = 0; b < d.ne; ++b) {
            double dt;
            if (d.Temperatura[b][0] > 0.5f)
                dt = d.Temperatura[b][1];
            else if (d.TemperaturaUniforme > 0.5f)
                dt = d.VariacaoUniforme;
            else
                continue;
            // A restrained bar that would lengthen is pushed back by its ends: compression.
            const double t = static_cast<double>(d.Propriedades[b][1]) * d.Propriedades[b][0] *
                             d.CoeficienteDilatacao * dt;
            d.EsforcosBarras[static_cast<std::size_t>(b) * n][s] += static_cast<float>(t);
            d.EsforcosBarras[static_cast<std::size_t>(b) * n + ndf][s] -= static_cast<float>(t);
        }
    }

    for (int b = 0; b < d.ne; ++b) {
        VetorBarra f{};
        for (int j = 0; j < n; ++j)
            f[j] = d.EsforcosBarras[static_cast<std::size_t>(b) * n + j][s];
        const DadosBarra db = LerDadosBarra(d, b);
        if (ndf == 6) {
            EngastamentoSemiRigido(db, f);
            if (!AplicarDescontinuidadesCarga(db, f)) {
                if (mensagem)
                    mensagem("Ocorreu um erro durante a aplicação das descontinuidades, confira os dados da "
                             "estrutura.",
                             MSG_ERRO);
                return false;
            }
        }
        double soma = 0.0;
        for (int j = 0; j < n; ++j) {
            d.EsforcosBarras[static_cast<std::size_t>(b) * n + j][s] = static_cast<float>(f[j]);
            soma += std::fabs(f[j]);
        }
        if (soma < 1e-8) continue;
        MatrizBarra r;
        MatrizRotacaoBarra(db, d.Limites.ToleranciaEixo, n, r);
        ProdutoTranspostaVetor(r, f, f, n);
        const int ni = d.NoBarra(b, 0), nj = d.NoBarra(b, 1);
        for (int c = 0; c < ndf; ++c) {
            d.Engastamento[ni * ndf + c][s] -= f[c];
            d.Engastamento[nj * ndf + c][s] -= f[ndf + c];
        }
    }
    return true;
}

void SomarEngastamento(TCalculosDados& d) {
    for (int e = 0; e < d.NumEquacoes; ++e)
        for (int s = 0; s < d.nec; ++s)
            d.Cargas[e][s] += d.Engastamento[e][s];
}

} // namespace segora
