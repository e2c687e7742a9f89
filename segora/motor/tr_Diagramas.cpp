// The diagram files of one combination: axial force, shears, moments and torsion along every
// bar from its combined end forces and the combined distributed loads on it, and the deformed
// shape at the stations of every bar.
//
// End forces are what the ends exert on the bar (local axes, start entries 0..ndf-1, end
// entries ndf..2ndf-1); a diagram holds the internal value, which at the start is the start
// entry and at the end the end entry negated.
#include "tr_Cargas.h"
#include "tr_Combinacoes.h"
#include "tr_Rigidez.h"

#include <array>
#include <cmath>

namespace segora {

namespace {

constexpr int Estacoes = ArquivosAnalise::EstacoesDiagrama;

void Acrescentar(std::string& s, float v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}

std::string Cabecalho(int valoresPorBarra, int barras) {
    std::string s;
    s.reserve(4 + 4 * static_cast<std::size_t>(valoresPorBarra) * static_cast<std::size_t>(barras));
    Acrescentar(s, static_cast<float>(valoresPorBarra));
    return s;
}

double Estacao(int k, double L) {
    return L * k / (Estacoes - 1);
}

// Transverse displacement of a bar at x, from its end values a and b and the end slopes ta
// and tb where the bar is held to the node's rotation: the beam's cubic through both ends,
// straight towards a released end (no moment there), a straight chord with both released.
double Curva(double a, double ta, bool comInicio, double b, double tb, bool comFim, double L, double x) {
    if (!(L > 0)) return a;
    if (comInicio && comFim) {
        const double t = x / L, t2 = t * t, t3 = t2 * t;
        return a * (1 - 3 * t2 + 2 * t3) + ta * L * (t - 2 * t2 + t3) + b * (3 * t2 - 2 * t3) +
               tb * L * (t3 - t2);
    }
    if (comInicio) {
        const double c3 = (a + ta * L - b) / (2 * L * L * L);
        return a + ta * x - 3 * c3 * L * x * x + c3 * x * x * x;
    }
    if (comFim) {
        const double s = L - x, c3 = (b - tb * L - a) / (2 * L * L * L);
        return b - tb * s - 3 * c3 * L * s * s + c3 * s * s * s;
    }
    return a + (b - a) * x / L;
}

// Slope at x of the beam's cubic through the end displacements a, b and end slopes ta, tb.
double Inclinacao(double a, double ta, double b, double tb, double L, double x) {
    if (!(L > 0)) return ta;
    const double t = x / L;
    return (a - b) * 6 * (t * t - t) / L + ta * (1 - 4 * t + 3 * t * t) + tb * (3 * t * t - 2 * t);
}

bool Rigida(double r) {
    return std::fabs(r) <= 1e-4 || std::fabs(r - 1) <= 1e-4; // 0 reads as rigid
}

} // namespace

bool BarraFlexivel(int tipo) {
    return tipo == 2 || tipo == 4 || tipo == 5 || tipo == 7 || tipo == 8;
}

bool TCombinacoes::Flexivel(int barra) const {
    return d_.ndf == 6 && BarraFlexivel(static_cast<int>(d_.TiposBarra[barra]));
}

float TCombinacoes::Esforco(int barra, int entrada) const {
    return d_.EsforcosCombinacao[static_cast<std::size_t>(barra) * d_.GrausBarra + entrada];
}

bool TCombinacoes::GravarDiagramas(int p) {
    if (Parar()) return false;
    // The factors are the caller's: a second-order pass may have set them otherwise.
    const std::vector<float> gama = FatorGama, psi0 = FatorPsi0, psi12 = FatorPsi12;
    const auto restaurar = [&] {
        FatorGama = gama;
        FatorPsi0 = psi0;
        FatorPsi12 = psi12;
    };
    bool ok = true;
    if (!EmSegundaOrdem || PassoSolicitacoes) {
        ok = CargasDiagrama(p, 1) && GravarDiagramaNormal(p) && GravarDiagramaCortante(p, 'y') &&
             GravarDiagramaCortante(p, 'z') && GravarDiagramaMomento(p) && GravarDiagramaTorcao(p);
    }
    if (ok && !(EmSegundaOrdem && PassoSolicitacoes)) ok = CargasDiagrama(p, 2) && GravarDeformada(p);
    restaurar();
    return ok && !Parar();
}

bool TCombinacoes::CargasDiagrama(int p, int modo) {
    const std::size_t ne = static_cast<std::size_t>(d_.ne);
    for (auto* tabela : {&d_.QyInicio, &d_.QyFim, &d_.QzInicio, &d_.QzFim})
        tabela->assign(ne, 0.0f);
    AplicarFatoresCombinacao(p);
    // A discarded second-order pass has zero results: its diagrams carry no load either.
    if (EmSegundaOrdem && PassoDescartado) return true;
    // A second-order pass holds nec at its one combined column; every state's loads are read.
    struct Estados {
        int& nec;
        const int antes;
        ~Estados() { nec = antes; }
    } estados{d_.nec, d_.nec};
    d_.nec = static_cast<int>(FatorGama.size());
    for (int s = 0; s < static_cast<int>(FatorGama.size()); ++s) {
        if (Parar()) return false;
        // The forces take a state with its γ·ψ0 when that is positive, the displacements with ψ1,2.
        // A second-order pass was loaded with the states its linear combination counts (γ·ψ0 > 0)
        // and the factors of the pass: its end forces and the span loads must be the same case.
        const float gp = FatorGama[s] * FatorPsi0[s];
        const bool forcas = EmSegundaOrdem ? PassoSolicitacoes : modo == 1;
        const float c = EmSegundaOrdem ? (gp > 1e-6f ? (forcas ? gp : FatorPsi12[s]) : 0.0f)
                                       : (forcas ? gp : FatorPsi12[s]);
        if (forcas ? !(c > 1e-6f) : !(std::fabs(c) > 1e-6f)) continue;
        if (!d_.LerCargasDistribuidas(s + 1)) return false;
        for (const S_CargaDistribuida& carga : d_.CargasDistribuidas) {
            const int b = static_cast<int>(carga.Barra) - 1;
            if (b < 0 || b >= d_.ne || d_.ndf != 6 || BarraAxial(static_cast<int>(d_.TiposBarra[b]))) continue;
            const std::array<double, 6> q = IntensidadesLocaisCarga(d_, carga);
            d_.QyInicio[b] += static_cast<float>(c * q[1]);
            d_.QyFim[b] += static_cast<float>(c * q[4]);
            d_.QzInicio[b] += static_cast<float>(c * q[2]);
            d_.QzFim[b] += static_cast<float>(c * q[5]);
        }
    }
    return true;
}

bool TCombinacoes::GravarDiagramaNormal(int p) {
    std::string s = Cabecalho(2, d_.ne);
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        const bool grelha = static_cast<int>(d_.TiposBarra[b]) == 2;
        Acrescentar(s, grelha ? 0.0f : Esforco(b, 0));
        Acrescentar(s, grelha ? 0.0f : -Esforco(b, d_.ndf));
    }
    return Gravar(ArquivosAnalise::ExtNormal + std::to_string(p + 1), s);
}

bool TCombinacoes::GravarDiagramaTorcao(int p) {
    std::string s = Cabecalho(2, d_.ne);
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        const bool torcao = Flexivel(b);
        // The end's entry negated, as for the other diagrams: a uniform torsion shows one sign at
        // both ends, and a distributed torsion moment may change it along the bar.
        Acrescentar(s, torcao ? Esforco(b, 3) : 0.0f);
        Acrescentar(s, torcao ? -Esforco(b, d_.ndf + 3) : 0.0f);
    }
    return Gravar(ArquivosAnalise::ExtTorcao + std::to_string(p + 1), s);
}

bool TCombinacoes::GravarDiagramaCortante(int p, char eixo) {
    const bool y = eixo == 'y';
    const std::vector<float>& inicio = y ? d_.QyInicio : d_.QzInicio;
    const std::vector<float>& fim = y ? d_.QyFim : d_.QzFim;
    std::string s = Cabecalho(Estacoes, d_.ne);
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        const double L = d_.ComprimentoBarra(b);
        const double v0 = Esforco(b, y ? 1 : 2), qi = inicio[b], dq = fim[b] - inicio[b];
        for (int k = 0; k < Estacoes; ++k) {
            const double x = Estacao(k, L);
            Acrescentar(s, static_cast<float>(v0 + qi * x + (L > 0 ? dq * x * x / (2 * L) : 0.0)));
        }
    }
    return Gravar((y ? ArquivosAnalise::ExtCortanteY : ArquivosAnalise::ExtCortanteZ) + std::to_string(p + 1), s);
}

bool TCombinacoes::GravarDiagramaMomento(int p) {
    // Moment of the linear load qi..qf between the start and x, exact for every slope.
    const auto carga = [](double qi, double qf, double x, double L) {
        return qi * x * x / 2 + (L > 0 ? (qf - qi) * x * x * x / (6 * L) : 0.0);
    };
    std::string my = Cabecalho(Estacoes, d_.ne), mz = my;
    // In a second-order pass a bar is in equilibrium on its displaced shape under the forces its
    // geometric stiffness was built from (the cycle before the kept one, which the kept end
    // forces trail by what that cycle still changed): the second-order terms take those, g,
    // and the displacements of the pass, so that the diagram closes on the end forces as the
    // solution has them, however far a twist carries a small difference.
    // - The axial force acts on the bar's own displaced shape: its moment grows by N times the
    //   transverse displacement from the bar's start; and the bar's end moments turn with its
    //   stretching or shortening along it.
    // - A twisted bar's moments couple as its end moments do at the joints (half the twist turns
    //   each into the other's plane, semi-tangentially): along the bar, with the twist linear
    //   between its ends, My gains Mz·θx/2 and Mz loses My·θx/2, counted from the start. So does
    //   its torsion with the bar's bending rotations: My loses T·θz/2 and Mz gains T·θy/2.
    const bool segundaOrdem = EmSegundaOrdem && d_.ndf == 6 && !d_.Cargas.empty() &&
                              d_.EsforcosGeometria.size() >= static_cast<std::size_t>(d_.ne) * d_.GrausBarra;
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        const bool flexivel = Flexivel(b);
        const double L = d_.ComprimentoBarra(b);
        double n = 0, u[2][6] = {}, alongamento = 0, torcao[2] = {}, giro[MaxGrausBarra] = {},
               g[MaxGrausBarra] = {};
        bool giroY[2] = {}, giroZ[2] = {}, acoplado = false;
        if (flexivel && segundaOrdem) {
            const DadosBarra db = LerDadosBarra(d_, b);
            // As the geometric stiffness has it: none in a grid bar or one without area.
            acoplado = db.Tipo != 2 && db.A > 0 && L > 0;
            for (int i = 0; i < MaxGrausBarra; ++i)
                g[i] = d_.EsforcosGeometria[static_cast<std::size_t>(b) * d_.GrausBarra + i];
            // Compression positive: the start entry, and the end entry negated (their mean, as
            // the geometric stiffness takes it).
            if (acoplado) n = (g[0] - g[6]) / 2;
            MatrizBarra r;
            MatrizRotacaoBarra(db, d_.Limites.ToleranciaEixo, 3, r);
            for (int e = 0; e < 2; ++e) {
                const int no = d_.NoBarra(b, e);
                for (int bloco = 0; bloco < 6; bloco += 3)
                    for (int l = 0; l < 3; ++l)
                        for (int c = 0; c < 3; ++c)
                            u[e][bloco + l] +=
                                r[l][c] * d_.Cargas[static_cast<std::size_t>(no) * 6 + bloco + c][0];
                // A released or semi-rigid end does not turn with its node.
                giroZ[e] = !(db.Mascara & (1 << (6 * e + 5)));
                giroY[e] = !(db.Mascara & (1 << (6 * e + 4))) && Rigida(e == 0 ? db.Ri : db.Rj);
            }
            if (acoplado) alongamento = (u[1][0] - u[0][0]) / L;
            // The bar's own end rotations: the node's where the end turns with it (a semi-rigid
            // end too, whose stiffness is scaled rather than put in a spring); where a release
            // frees it, the one that leaves that end without moment, as the condensation found
            // it (the bar's stiffness with the geometric part of the solve, and the fixed-end
            // forces of the loads along it).
            for (int i = 0; i < MaxGrausBarra; ++i)
                giro[i] = u[i / 6][i % 6];
            const bool torcaoLivre = (db.Mascara & (1 << 3)) && (db.Mascara & (1 << 9));
            if (torcaoLivre) giro[3] = giro[9] = 0; // no twist of its own to couple with
            if (db.Mascara) {
                DadosBarra comForcas = db;
                comForcas.EsforcosAnteriores = g;
                MatrizBarra k;
                VetorBarra fixo{};
                EngastamentoIntensidades(L, {0, d_.QyInicio[b], d_.QzInicio[b], 0, d_.QyFim[b], d_.QzFim[b]},
                                         fixo);
                EngastamentoSemiRigido(db, fixo);
                int livres[MaxGrausBarra], m = 0;
                if (MatrizLocalPortico(comForcas, k))
                    for (int c = 0; c < MaxGrausBarra; ++c) {
                        if (!(db.Mascara & (1 << c)) || (torcaoLivre && (c == 3 || c == 9))) continue;
                        bool rigido = false;
                        for (int j = 0; j < MaxGrausBarra && !rigido; ++j)
                            rigido = k[c][j] != 0.0;
                        if (rigido) livres[m++] = c;
                    }
                MatrizBarra kdd{};
                for (int a = 0; a < m; ++a)
                    for (int c = 0; c < m; ++c)
                        kdd[a][c] = k[livres[a]][livres[c]];
                if (m > 0 && InverterMatriz(m, kdd)) {
                    double resto[MaxGrausBarra];
                    for (int a = 0; a < m; ++a) {
                        resto[a] = -fixo[livres[a]];
                        for (int j = 0; j < MaxGrausBarra; ++j)
                            if (!(db.Mascara & (1 << j))) resto[a] -= k[livres[a]][j] * giro[j];
                    }
                    for (int a = 0; a < m; ++a) {
                        const int c = livres[a];
                        if (c % 6 < 3) continue; // a released translation keeps the node's in the curves
                        giro[c] = 0;
                        for (int j = 0; j < m; ++j)
                            giro[c] += kdd[a][j] * resto[j];
                    }
                }
            }
            torcao[0] = giro[3];
            torcao[1] = giro[9];
        }
        const double qyi = d_.QyInicio[b], qyf = d_.QyFim[b], qzi = d_.QzInicio[b], qzf = d_.QzFim[b];
        for (int k = 0; k < Estacoes; ++k) {
            const double x = Estacao(k, L), t = L > 0 ? x / L : 0;
            double vy = 0, vz = 0;
            if (flexivel) {
                vy = Esforco(b, 4) + Esforco(b, 2) * x + carga(qzi, qzf, x, L);
                vz = Esforco(b, 5) - Esforco(b, 1) * x - carga(qyi, qyf, x, L);
                if (acoplado) {
                    // v' = θz and w' = -θy in the bar's axes.
                    if (n != 0) {
                        const double dy =
                            Curva(u[0][1], u[0][5], giroZ[0], u[1][1], u[1][5], giroZ[1], L, x) - u[0][1];
                        const double dz =
                            Curva(u[0][2], -u[0][4], giroY[0], u[1][2], -u[1][4], giroY[1], L, x) - u[0][2];
                        vz += n * dy;
                        vy -= n * dz;
                    }
                    // The moments of the forces g along the bar: between their end values, with the
                    // span load's own curve.
                    const double gy =
                        g[4] * (1 - t) - g[10] * t + carga(qzi, qzf, x, L) - t * carga(qzi, qzf, L, L);
                    const double gz =
                        g[5] * (1 - t) - g[11] * t - carga(qyi, qyf, x, L) + t * carga(qyi, qyf, L, L);
                    vy += alongamento * (gy - g[4]);
                    vz += alongamento * (gz - g[5]);
                    // The torsion at x on the bending rotations gained from the start, along the
                    // cubic through the ends' own displacements and rotations.
                    const double torque = (1 - t) * g[3] - t * g[9];
                    const double rz = Inclinacao(giro[1], giro[5], giro[7], giro[11], L, x) - giro[5];
                    const double ry = -Inclinacao(giro[2], -giro[4], giro[8], -giro[10], L, x) - giro[4];
                    // My = vy + h·(Mz + cz) - h1·gz(0) and Mz = vz - h·(My + cy) + h1·gy(0), with the
                    // bar's own moments where the twist turns them, shifted by cy and cz to those of
                    // g at its ends; solved together.
                    const double h1 = torcao[0] / 2, h = (torcao[0] + (torcao[1] - torcao[0]) * t) / 2;
                    const double cy = (1 - t) * (g[4] - Esforco(b, 4)) + t * (Esforco(b, 10) - g[10]);
                    const double cz = (1 - t) * (g[5] - Esforco(b, 5)) + t * (Esforco(b, 11) - g[11]);
                    const double a = vy - h1 * g[5] - torque * rz / 2 + h * cz,
                                 c = vz + h1 * g[4] + torque * ry / 2 - h * cy;
                    vy = (a + h * c) / (1 + h * h);
                    vz = (c - h * a) / (1 + h * h);
                }
            }
            Acrescentar(my, static_cast<float>(vy));
            Acrescentar(mz, static_cast<float>(vz));
        }
    }
    const std::string n = std::to_string(p + 1);
    return Gravar(ArquivosAnalise::ExtMomentoY + n, my) && Gravar(ArquivosAnalise::ExtMomentoZ + n, mz);
}

bool TCombinacoes::GravarDeformada(int p) {
    const int nec = d_.nec, n = d_.GrausBarra, ndf = d_.ndf;
    // A second-order pass holds the combination in its one solution column: every factor 1.
    std::vector<float> f(nec, 1.0f);
    float cedimento = 0.0f;
    if (!EmSegundaOrdem) {
        AplicarFatoresCombinacao(p);
        f = FatorPsi12;
        cedimento = FatoresDoCedimento().Deslocamento;
    }
    const auto deslocamento = [&](int e) {
        double v = 0;
        for (int s = 0; s < nec; ++s)
            v += d_.Cargas[e][s] * f[s];
        if (cedimento != 0 && static_cast<std::size_t>(e) < d_.DeslocamentosCedimento.size())
            v += d_.DeslocamentosCedimento[e] * cedimento;
        return v;
    };
    // End forces of the same (ψ1,2) combination as the displacements, so that the curve
    // integrated from them meets the end rotations the structure really has.
    const auto esforco = [&](int b, int j) {
        const std::size_t e = static_cast<std::size_t>(b) * n + j;
        double v = 0;
        for (int s = 0; s < nec; ++s)
            v += d_.EsforcosBarras[e][s] * f[s];
        if (cedimento != 0 && e < d_.EsforcosCedimento.size()) v += d_.EsforcosCedimento[e] * cedimento;
        return v;
    };
    const double inerciaMinima = d_.Limites.InerciaMinima;
    const auto inercia = [&](double i) { return std::fabs(i) < inerciaMinima ? inerciaMinima : i; };

    // Those end forces are written beside the shape: what a reader of the shape weighs against
    // it (the deflection check's share of load at a crossing) is the same combination.
    std::string forcas = Cabecalho(n, d_.ne);
    for (int b = 0; b < d_.ne; ++b)
        for (int j = 0; j < n; ++j)
            Acrescentar(forcas, static_cast<float>(esforco(b, j)));
    if (!Gravar(ArquivosAnalise::ExtEsforcosDeformada + std::to_string(p + 1), forcas)) return false;

    std::string s = Cabecalho(3 * Estacoes, d_.ne);
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        const DadosBarra db = LerDadosBarra(d_, b);
        MatrizBarra r;
        MatrizRotacaoBarra(db, d_.Limites.ToleranciaEixo, 3, r);
        const int ni = d_.NoBarra(b, 0), nj = d_.NoBarra(b, 1);
        double ai[3] = {}, aj[3] = {};
        for (int l = 0; l < 3; ++l)
            for (int g = 0; g < 3; ++g) {
                ai[l] += r[l][g] * deslocamento(ni * ndf + g);
                aj[l] += r[l][g] * deslocamento(nj * ndf + g);
            }
        const double L = db.L, E = db.E;
        const bool flexivel = Flexivel(b), grelha = db.Tipo == 2;
        // Bending: E·I·v'' follows the moment diagram of the end forces and the linear load on
        // the bar; the two constants put the curve through both end displacements, so it is the
        // beam's exact shape for the end displacements and rotations and that load (releases
        // and semi-rigid ends included, through their end moments).
        const double eiz = E * inercia(db.Iz), eiy = E * inercia(db.Iy);
        const bool curvaY = flexivel && !grelha && L > 0 && eiz != 0;
        const bool curvaZ = flexivel && L > 0 && eiy != 0;
        const double qyi = d_.QyInicio[b], dqy = d_.QyFim[b] - qyi;
        const double qzi = d_.QzInicio[b], dqz = d_.QzFim[b] - qzi;
        const double f1 = curvaY ? esforco(b, 1) : 0, f5 = curvaY ? esforco(b, 5) : 0;
        const double f2 = curvaZ ? esforco(b, 2) : 0, f4 = curvaZ ? esforco(b, 4) : 0;
        const auto py = [&](double x) {
            return qyi * std::pow(x, 4) / 24 + dqy * std::pow(x, 5) / (120 * L) + f1 * x * x * x / 6 -
                   f5 * x * x / 2;
        };
        const auto pz = [&](double x) {
            return qzi * std::pow(x, 4) / 24 + dqz * std::pow(x, 5) / (120 * L) + f2 * x * x * x / 6 +
                   f4 * x * x / 2;
        };
        const double cy = curvaY ? (eiz * (ai[1] - aj[1]) + py(L)) / L : 0;
        const double cz = curvaZ ? (eiy * (ai[2] - aj[2]) + pz(L)) / L : 0;
        for (int k = 0; k < Estacoes; ++k) {
            const double x = Estacao(k, L), t = L > 0 ? x / L : 0;
            double u[3];
            for (int l = 0; l < 3; ++l)
                u[l] = ai[l] + (aj[l] - ai[l]) * t;
            // The ends are the nodes' own displacements, not the curve's rounding of them.
            const bool extremo = k == 0 || k == Estacoes - 1;
            if (curvaY && !extremo) u[1] = ai[1] + (py(x) - cy * x) / eiz;
            if (curvaZ && !extremo) u[2] = ai[2] + (pz(x) - cz * x) / eiy;
            if (flexivel && grelha) u[0] = u[1] = 0;
            for (int g = 0; g < 3; ++g)
                Acrescentar(s, static_cast<float>(r[0][g] * u[0] + r[1][g] * u[1] + r[2][g] * u[2]));
        }
    }
    return Gravar(ArquivosAnalise::ExtDeformada + std::to_string(p + 1), s);
}

} // namespace segora
