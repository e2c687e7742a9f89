#include "tr_MovimentosLivres.h"

#include "tr_Rigidez.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <span>
#include <unordered_map>

namespace segora {

namespace {

// The rounding's stiffness is allowed with this margin over the tilts' bound (the motion found is
// the one of the structure as rounded, not as meant), and the loads' trace with this one (the
// tilts' bound adds each coordinate's worst alike already).
constexpr double MargemRigidez = 4.0;
constexpr double MargemCarga = 1.0;
// Round-off against a motion's own stiffness.
constexpr double Arredondamento = 1e-12;
// What the exchange files' single precision leaves of a coordinate or a load: half its last
// place, against its size.
constexpr double Simples = 1.0 / (1 << 24);
// A group of turns with more unknowns than this is left to the elimination (step 4).
constexpr int MaisGiros = 96;

double Norma3(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Escalar3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Vetorial3(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// A spring of the model: its constant when it holds (1 means none, as the supports read it).
double Mola(float k) {
    return std::fabs(k - 1.0f) <= 1e-4f || k == 0.0f ? 0.0 : static_cast<double>(k);
}

// The largest tilt the rounding may give a bar in any direction.
double InclinacaoMaxima(double milimetro, const DadosBarra& b) {
    if (!(milimetro > 0.0) || !(b.L > 0.0)) return 0.0;
    const int difere = (b.Dx != 0.0) + (b.Dy != 0.0) + (b.Dz != 0.0);
    return milimetro * std::sqrt(static_cast<double>(difere)) / b.L;
}

// Bars as the messages list them: the first eight, then how many more.
std::string ListaBarras(const std::vector<int>& barras) {
    std::string lista;
    const std::size_t mostradas = std::min<std::size_t>(barras.size(), 8);
    for (std::size_t i = 0; i < mostradas; ++i) {
        if (i > 0) lista += i + 1 == barras.size() ? " e " : ", ";
        lista += std::to_string(barras[i]);
    }
    if (mostradas < barras.size()) lista += " e mais " + std::to_string(barras.size() - mostradas);
    return lista;
}

} // namespace

double InclinacaoArredondamento(double milimetro, const double d[3], double L, const double* n) {
    if (!(milimetro > 0.0) || !(L > 0.0)) return 0.0;
    const double e[3] = {d[0] / L, d[1] / L, d[2] / L};
    const double ao = Escalar3(n, e);
    double s = 0.0;
    for (int k = 0; k < 3; ++k)
        if (d[k] != 0.0) s += std::fabs(n[k] - ao * e[k]);
    return milimetro * s / L;
}

const char* NomeComponente(int componente) {
    static const char* const nomes[] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};
    return componente >= 0 && componente < 6 ? nomes[componente] : "?";
}

TJuizoLivres::TJuizoLivres(const TCalculosDados& d, const std::vector<int>& nova, const std::vector<int>& original)
    : d_(d), nova_(nova), original_(original), barrasDoNo_(static_cast<std::size_t>(d.nn)) {
    for (int b = 0; b < d_.ne; ++b)
        for (int ponta = 0; ponta < 2; ++ponta) {
            const int no = d_.NoBarra(b, ponta);
            if (no >= 0 && no < d_.nn && (ponta == 0 || d_.NoBarra(b, 0) != no)) barrasDoNo_[no].push_back(b);
        }
    // A coordinate as read that lies on the millimetre (to the precision it was written with)
    // was typed to it: what was meant is within half a millimetre. One that lies on a finer
    // decimal step was cut to it (the consistency test cuts coordinates to a tenth of a
    // millimetre, toward zero): what was meant lies within that step beyond it, taken at the
    // step's middle, within half of it; one on none, as it reads. The rounding then moved it by a
    // known amount.
    const double mm = std::max(d_.Limites.Milimetro, 0.0);
    const bool lidas = d_.CoordenadasLidas.size() == 3 &&
                       std::all_of(d_.CoordenadasLidas.begin(), d_.CoordenadasLidas.end(),
                                   [&](const std::vector<double>& c) { return static_cast<int>(c.size()) >= d_.nn; });
    meta_.resize(static_cast<std::size_t>(d_.nn));
    incerto_.resize(meta_.size());
    incerteza_.resize(meta_.size());
    for (int no = 0; no < d_.nn; ++no)
        for (int k = 0; k < 3; ++k) {
            const double arredondada = d_.Coordenadas[k][no];
            meta_[no][k] = arredondada;
            incerto_[no][k] = 0;
            incerteza_[no][k] = Simples * std::fabs(arredondada);
            if (!lidas || !(mm > 0.0)) continue;
            const double lida = d_.CoordenadasLidas[k][no], ulp = 2 * Simples * std::fabs(lida) + 1e-300;
            double passo = mm;
            while (passo > ulp && !(std::fabs(lida - std::round(lida / passo) * passo) <= ulp))
                passo /= 10;
            if (passo >= mm) {
                incerto_[no][k] = 1;
                incerteza_[no][k] = 0.5 * mm;
            } else {
                meta_[no][k] = passo > ulp ? lida + std::copysign(0.5 * passo, lida) : lida;
                incerteza_[no][k] = std::max(0.5 * passo, Simples * std::fabs(lida));
            }
        }
    incertoGiro_.assign(meta_.size(), 0.0);
    for (int b = 0; b < d_.ne; ++b) {
        if (BarraAxial(static_cast<int>(d_.TiposBarra[b]))) continue;
        double e[3], L, u[3];
        Pretendida(b, e, L, u);
        if (!(L > 0.0)) continue;
        for (int ponta = 0; ponta < 2; ++ponta) {
            double& t = incertoGiro_[d_.NoBarra(b, ponta)];
            t = std::max(t, Norma3(u) / L);
        }
    }
}

void TJuizoLivres::Pretendida(int b, double e[3], double& L, double u[3]) const {
    const int i = d_.NoBarra(b, 0), j = d_.NoBarra(b, 1);
    double dd[3];
    for (int k = 0; k < 3; ++k) {
        dd[k] = meta_[j][k] - meta_[i][k];
        // Two ends typed alike along a coordinate were meant alike.
        const bool iguais = incerto_[i][k] && incerto_[j][k] && d_.Coordenadas[k][i] == d_.Coordenadas[k][j];
        u[k] = iguais ? 0.0 : incerteza_[i][k] + incerteza_[j][k];
    }
    L = Norma3(dd);
    for (int k = 0; k < 3; ++k)
        e[k] = L > 0.0 ? dd[k] / L : 0.0;
}

// ---------------------------------------------------------------- step 1

std::vector<PivoNulo> TJuizoLivres::SemRigidez(const std::vector<int>& equacoes, const double* f, int n, int ns) {
    // Loaded beyond round-off against the size of that right-hand side: local axes along a global
    // one keep parts of 1e-16, which a bar's end moments bring to such a row.
    const std::vector<double> normas = NormasDasCargas(f, n, ns);
    std::vector<PivoNulo> r;
    for (int e : equacoes) {
        PivoNulo p{e, false};
        for (int s = 0; s < ns && !p.ComCarga; ++s)
            p.ComCarga = !(std::fabs(f[static_cast<std::size_t>(e) * ns + s]) <= TrabalhoDesprezivel * normas[s]);
        r.push_back(std::move(p));
    }
    return r;
}

// ---------------------------------------------------------------- steps 2 and 3

std::vector<LivreLocal> TJuizoLivres::Localizar(const std::vector<char>& fixas, const double* f, int ns,
                                                int estados) const {
    std::vector<LivreLocal> r = Deslizes(fixas, f, ns);
    if (d_.ndf == 6 && d_.GrausBarra == MaxGrausBarra) {
        std::vector<LivreLocal> giros = Giros(fixas, f, ns, estados);
        r.insert(r.end(), std::make_move_iterator(giros.begin()), std::make_move_iterator(giros.end()));
    }
    return r;
}

std::vector<LivreLocal> TJuizoLivres::Deslizes(const std::vector<char>& fixas, const double* f, int ns) const {
    // A node whose bars all let it move across them: its translations meet only their axial
    // stiffness, E A / L along each bar's axis. A direction that meets no more than the rounding
    // of those axes gives it is the node's own free move, whatever its neighbours do (moving it
    // across its bars turns them and stretches none).
    const double mm = std::max(d_.Limites.Milimetro, 0.0);
    std::vector<std::array<double, 3>> molas(static_cast<std::size_t>(d_.nn), {0.0, 0.0, 0.0});
    for (const auto& m : d_.ApoiosElasticos) {
        const int no = static_cast<int>(m[0]);
        if (no < 0 || no >= d_.nn) continue;
        for (int c = 0; c < 3; ++c)
            molas[no][c] += Mola(m[1 + c]);
    }
    struct Eixo {
        double e[3], d[3], L, k; // as rounded
        double em[3], Lm, u[3];  // as meant
    };
    std::vector<LivreLocal> r;
    std::vector<Eixo> eixos;
    std::vector<double> valores, vetores;
    for (int no = 0; no < d_.nn; ++no) {
        const std::vector<int>& barras = barrasDoNo_[no];
        if (barras.empty()) continue;
        int livre[3], q = 0;
        for (int c = 0; c < 3; ++c)
            if (!fixas[Equacao(no, c)]) livre[q++] = c;
        if (q == 0) continue;
        eixos.clear();
        bool dobra = false;
        for (const int b : barras) {
            const DadosBarra db = LerDadosBarra(d_, b);
            if (!(db.L > 0.0)) continue;
            if (!BarraAxial(db.Tipo) && (db.Mascara & SemFlexao) != SemFlexao) {
                dobra = true;
                break;
            }
            Eixo x{{db.Dx / db.L, db.Dy / db.L, db.Dz / db.L}, {db.Dx, db.Dy, db.Dz}, db.L, db.E * db.A / db.L,
                   {}, 0.0, {}};
            Pretendida(b, x.em, x.Lm, x.u);
            if (!(x.Lm > 0.0)) std::copy(x.e, x.e + 3, x.em), x.Lm = x.L;
            eixos.push_back(x);
        }
        if (dobra || eixos.empty()) continue;
        std::vector<double> k(static_cast<std::size_t>(q) * q, 0.0);
        for (int i = 0; i < q; ++i)
            for (int j = 0; j < q; ++j) {
                double v = i == j ? molas[no][livre[i]] : 0.0;
                for (const Eixo& x : eixos)
                    v += x.k * x.e[livre[i]] * x.e[livre[j]];
                k[static_cast<std::size_t>(i) * q + j] = v;
            }
        AutovaloresSimetrica(q, k, valores, vetores);
        double maior = 0.0;
        for (double v : valores)
            maior = std::max(maior, std::fabs(v));
        LivreLocal l;
        l.No = no;
        std::vector<std::array<double, 3>> direcoes, firmes; // free, and held by the bars
        for (int p = 0; p < q; ++p) {
            double n[3] = {0.0, 0.0, 0.0};
            for (int i = 0; i < q; ++i)
                n[livre[i]] = vetores[static_cast<std::size_t>(i) * q + p];
            // A spring of the model along it holds it, however weak.
            bool segura = false;
            for (int c = 0; c < 3; ++c)
                segura = segura || (molas[no][c] != 0.0 && std::fabs(n[c]) > 1e-6);
            double arredondamento = 0.0;
            for (const Eixo& x : eixos) {
                const double t = InclinacaoArredondamento(mm, x.d, x.L, n);
                arredondamento += x.k * t * t;
            }
            if (segura || !(valores[p] <= MargemRigidez * arredondamento + Arredondamento * maior)) {
                firmes.push_back({n[0], n[1], n[2]});
                continue;
            }
            direcoes.push_back({n[0], n[1], n[2]});
            ModoLivre modo;
            for (int c = 0; c < 3; ++c)
                if (n[c] != 0.0) {
                    modo.Linhas.push_back(Equacao(no, c));
                    modo.Valores.push_back(n[c]);
                }
            l.Grupo.Origens.push_back(static_cast<int>(l.Grupo.Base.size()));
            l.Grupo.Base.push_back(std::move(modo));
        }
        if (direcoes.empty()) continue;
        // Loaded when a load at the node does work along a free move beyond what its part meant
        // along the bars does: that part (the load along the directions the bars hold) laid on the
        // bars as they were meant, each taking what it can with the least uncertain trace (a post
        // takes a load along it with none), does work along the move through their tilts, known
        // where the coordinates say how the bars were meant, within half a millimetre where they
        // were typed to it.
        const int nf = static_cast<int>(firmes.size());
        // A bar's tilt toward the move that its meant geometry leaves uncertain.
        const auto incerta = [](const Eixo& x, const double* n) {
            const double ao = Escalar3(n, x.em);
            double t = 0.0;
            for (int k = 0; k < 3; ++k)
                t += x.u[k] * std::fabs(n[k] - ao * x.em[k]);
            return t / x.Lm;
        };
        for (int s = 0; s < ns && !l.Carregado; ++s) {
            double forca[3];
            for (int c = 0; c < 3; ++c)
                forca[c] = fixas[Equacao(no, c)] ? 0.0 : f[static_cast<std::size_t>(Equacao(no, c)) * ns + s];
            const double modulo = Norma3(forca);
            if (!(modulo > 0.0)) continue;
            double fp[3] = {0.0, 0.0, 0.0}; // along the held directions, in their basis
            for (int i = 0; i < nf; ++i)
                fp[i] = Escalar3(forca, firmes[i].data());
            for (const auto& n : direcoes) {
                double proprio = Escalar3(forca, n.data()), folga = (TrabalhoDesprezivel + 2 * MargemCarga * Simples) * modulo;
                if (nf > 0) {
                    // The least weighted shares c_b with sum c_b (P e_b) = P F, P onto the held
                    // directions: c_b = (P e_b . y) / w_b, (sum (P e_b)(P e_b)^T / w_b) y = P F.
                    // Weighted by each tilt squared, none lighter than a thousandth of the largest,
                    // so that the bars held as meant take first what they can, and no direction
                    // that only the others span is lost.
                    std::vector<double> peso(eixos.size()), inclinacoes(eixos.size()),
                        m(static_cast<std::size_t>(nf) * nf, 0.0);
                    std::vector<std::array<double, 3>> pe(eixos.size());
                    double maxima = 0.0;
                    for (std::size_t b = 0; b < eixos.size(); ++b)
                        maxima = std::max(maxima, inclinacoes[b] = incerta(eixos[b], n.data()));
                    for (std::size_t b = 0; b < eixos.size(); ++b) {
                        peso[b] = std::max(inclinacoes[b] * inclinacoes[b], std::max(1e-6 * maxima * maxima, 1e-30));
                        for (int i = 0; i < nf; ++i)
                            pe[b][i] = Escalar3(eixos[b].em, firmes[i].data());
                        for (int i = 0; i < nf; ++i)
                            for (int j = 0; j < nf; ++j)
                                m[static_cast<std::size_t>(i) * nf + j] += pe[b][i] * pe[b][j] / peso[b];
                    }
                    AutovaloresSimetrica(nf, m, valores, vetores);
                    const double topo = std::max(std::fabs(valores[nf - 1]), 1e-300);
                    double y[3] = {0.0, 0.0, 0.0};
                    for (int p = 0; p < nf; ++p) {
                        if (!(valores[p] > 1e-12 * topo)) continue;
                        double proj = 0.0;
                        for (int i = 0; i < nf; ++i)
                            proj += vetores[static_cast<std::size_t>(i) * nf + p] * fp[i];
                        for (int i = 0; i < nf; ++i)
                            y[i] += vetores[static_cast<std::size_t>(i) * nf + p] * proj / valores[p];
                    }
                    for (std::size_t b = 0; b < eixos.size(); ++b) {
                        double parte = 0.0;
                        for (int i = 0; i < nf; ++i)
                            parte += pe[b][i] * y[i];
                        parte /= peso[b];
                        proprio -= parte * Escalar3(eixos[b].em, n.data());
                        folga += MargemCarga * std::fabs(parte) * inclinacoes[b];
                    }
                }
                if (std::fabs(proprio) > folga) {
                    l.Carregado = true;
                    break;
                }
            }
        }
        r.push_back(std::move(l));
    }
    return r;
}

std::vector<LivreLocal> TJuizoLivres::Giros(const std::vector<char>& fixas, const double* f, int ns,
                                            int estados) const {
    // Each node's turns that no bar bends: all of them where no bar bends at the node (only hinged
    // ends meet there), the one about the line where the bars that bend lie in one line, none
    // where two bend across each other. Nodes so joined by frame bars are judged together.
    const int nn = d_.nn, ne = d_.ne;
    const double mm = std::max(d_.Limites.Milimetro, 0.0);
    std::vector<std::vector<std::array<double, 3>>> base(static_cast<std::size_t>(nn));
    std::vector<double> inclinacao(static_cast<std::size_t>(nn), 0.0); // largest tilt of a frame bar there
    eixoPretendido_.clear();
    for (int no = 0; no < nn; ++no) {
        double eixo[3] = {0.0, 0.0, 0.0}, primeiro[3] = {0.0, 0.0, 0.0}, tPrimeiro = 0.0, meant[3] = {0.0, 0.0, 0.0};
        int fletidas = 0;
        bool cruzadas = false;
        for (const int b : barrasDoNo_[no]) {
            const DadosBarra db = LerDadosBarra(d_, b);
            if (BarraAxial(db.Tipo) || !(db.L > 0.0)) continue;
            const double t = InclinacaoMaxima(mm, db);
            inclinacao[no] = std::max(inclinacao[no], t);
            const int ponta = d_.NoBarra(b, 0) == no ? 0 : 1;
            const int flexao = ponta == 0 ? (1 << 4) | (1 << 5) : (1 << 10) | (1 << 11);
            if ((db.Mascara & flexao) == flexao) continue;
            const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
            if (fletidas == 0) {
                std::copy(e, e + 3, primeiro);
                tPrimeiro = t;
            } else {
                double x[3];
                Vetorial3(primeiro, e, x);
                if (!(Norma3(x) <= tPrimeiro + t + 1e-9)) cruzadas = true;
            }
            const double sinal = Escalar3(primeiro, e) < 0.0 ? -1.0 : 1.0;
            double em[3], lm, um[3];
            Pretendida(b, em, lm, um);
            for (int k = 0; k < 3; ++k) {
                eixo[k] += sinal * e[k];
                meant[k] += sinal * em[k];
            }
            ++fletidas;
        }
        if (cruzadas) continue;
        if (fletidas == 0) {
            for (int c = 0; c < 3; ++c)
                if (!fixas[Equacao(no, 3 + c)]) base[no].push_back({c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0});
            continue;
        }
        const double n = Norma3(eixo);
        if (!(n > 0.0)) continue;
        // A support on a turn that the line's axis has more of than the rounding holds the twist.
        bool presa = false;
        for (int c = 0; c < 3; ++c) {
            eixo[c] /= n;
            if (fixas[Equacao(no, 3 + c)]) {
                if (std::fabs(eixo[c]) > inclinacao[no] + 1e-9) presa = true;
                eixo[c] = 0.0;
            }
        }
        const double m = Norma3(eixo);
        if (presa || !(m > 0.0)) continue;
        base[no].push_back({eixo[0] / m, eixo[1] / m, eixo[2] / m});
        if (const double nm = Norma3(meant); nm > 0.0) eixoPretendido_[no] = {meant[0] / nm, meant[1] / nm, meant[2] / nm};
    }
    // Nodes joined by frame bars, together.
    std::vector<int> pai(static_cast<std::size_t>(nn));
    std::iota(pai.begin(), pai.end(), 0);
    const auto raiz = [&](int i) {
        while (pai[i] != i)
            i = pai[i] = pai[pai[i]];
        return i;
    };
    for (int b = 0; b < ne; ++b) {
        if (BarraAxial(static_cast<int>(d_.TiposBarra[b]))) continue;
        const int i = d_.NoBarra(b, 0), j = d_.NoBarra(b, 1);
        if (i != j && !base[i].empty() && !base[j].empty()) pai[raiz(i)] = raiz(j);
    }
    std::vector<std::vector<int>> grupos;
    {
        std::vector<int> grupoDe(static_cast<std::size_t>(nn), -1);
        for (int no = 0; no < nn; ++no) {
            if (base[no].empty()) continue;
            int& g = grupoDe[raiz(no)];
            if (g < 0) {
                g = static_cast<int>(grupos.size());
                grupos.emplace_back();
            }
            grupos[g].push_back(no);
        }
    }
    std::vector<std::array<double, 3>> molas(static_cast<std::size_t>(nn), {0.0, 0.0, 0.0});
    for (const auto& m : d_.ApoiosElasticos) {
        const int no = static_cast<int>(m[0]);
        if (no < 0 || no >= nn) continue;
        for (int c = 0; c < 3; ++c)
            molas[no][c] += Mola(m[4 + c]);
    }
    std::vector<LivreLocal> r;
    std::vector<int> lugar(static_cast<std::size_t>(nn), -1); // first unknown of a node of the group
    std::vector<char> vista(static_cast<std::size_t>(ne), 0);
    std::vector<double> valores, vetores;
    struct BarraGrupo {
        int b;
        MatrizBarra kg, r;
        DadosBarra db;
    };
    for (const std::vector<int>& grupo : grupos) {
        int q = 0;
        for (int no : grupo) {
            lugar[no] = q;
            q += static_cast<int>(base[no].size());
        }
        if (q > MaisGiros) {
            for (int no : grupo)
                lugar[no] = -1;
            continue;
        }
        // The frame bars at its nodes, and the block of their turns.
        std::vector<BarraGrupo> barras;
        for (int no : grupo)
            for (const int b : barrasDoNo_[no]) {
                if (vista[b] || BarraAxial(static_cast<int>(d_.TiposBarra[b]))) continue;
                vista[b] = 1;
                BarraGrupo x;
                x.b = b;
                if (MatrizGlobalBarra(d_, b, x.kg, x.r) != FalhaBarra::Nenhuma) continue;
                x.db = LerDadosBarra(d_, b);
                barras.push_back(x);
            }
        for (int no : grupo)
            for (const int b : barrasDoNo_[no])
                vista[b] = 0;
        std::vector<double> k(static_cast<std::size_t>(q) * q, 0.0);
        const auto somar = [&](int ni, int pi, int nj, int pj, const auto& bloco) {
            for (std::size_t a = 0; a < base[ni].size(); ++a)
                for (std::size_t c = 0; c < base[nj].size(); ++c) {
                    double v = 0.0;
                    for (int x = 0; x < 3; ++x)
                        for (int y = 0; y < 3; ++y)
                            v += base[ni][a][x] * bloco(pi + x, pj + y) * base[nj][c][y];
                    k[static_cast<std::size_t>(lugar[ni] + static_cast<int>(a)) * q + lugar[nj] + static_cast<int>(c)] += v;
                }
        };
        for (const BarraGrupo& x : barras)
            for (int pa = 0; pa < 2; ++pa)
                for (int pb = 0; pb < 2; ++pb) {
                    const int na = d_.NoBarra(x.b, pa), nb = d_.NoBarra(x.b, pb);
                    if (lugar[na] < 0 || lugar[nb] < 0) continue;
                    somar(na, 6 * pa + 3, nb, 6 * pb + 3, [&](int i, int j) { return x.kg[i][j]; });
                }
        for (int no : grupo)
            somar(no, 0, no, 0, [&](int i, int j) { return i == j ? molas[no][i] : 0.0; });
        double escala = 0.0;
        for (int i = 0; i < q; ++i)
            escala = std::max(escala, std::fabs(k[static_cast<std::size_t>(i) * q + i]));
        AutovaloresSimetrica(q, k, valores, vetores);
        LivreLocal l;
        // The group's turns node by node, for the direction p.
        std::unordered_map<int, std::array<double, 3>> giros;
        for (int p = 0; p < q; ++p) {
            if (!(valores[p] <= 1e-3 * escala)) continue;
            giros.clear();
            double maior = 0.0;
            for (int no : grupo) {
                std::array<double, 3> g{0.0, 0.0, 0.0};
                for (std::size_t a = 0; a < base[no].size(); ++a) {
                    const double c = vetores[static_cast<std::size_t>(lugar[no] + static_cast<int>(a)) * q + p];
                    for (int x = 0; x < 3; ++x)
                        g[x] += c * base[no][a][x];
                }
                maior = std::max(maior, Norma3(g.data()));
                giros[no] = g;
            }
            // A spring of the model on it holds it, however weak.
            bool segura = false;
            for (const auto& [no, g] : giros)
                for (int c = 0; c < 3; ++c)
                    segura = segura || (molas[no][c] != 0.0 && std::fabs(g[c]) > 1e-6 * maior);
            if (segura) continue;
            // What the bars resist of it: bending and torsion apart. The rounding's kink may give
            // the bending a bar's 12 E I / L times its tilt squared, and the torsion of a bar it
            // turns nearly across its axis its G J / L times that; more of either holds it.
            double flexao = 0.0, torcao = 0.0, permitidoFlexao = 0.0, permitidoTorcao = 0.0;
            for (const BarraGrupo& x : barras) {
                VetorBarra u{}, kv{};
                double wmax = 0.0;
                for (int pa = 0; pa < 2; ++pa) {
                    const auto it = giros.find(d_.NoBarra(x.b, pa));
                    if (it == giros.end()) continue;
                    for (int c = 0; c < 3; ++c)
                        u[6 * pa + 3 + c] = it->second[c];
                    wmax = std::max(wmax, Norma3(it->second.data()));
                }
                if (!(wmax > 0.0)) continue;
                ProdutoMatrizVetor(x.kg, u, kv, MaxGrausBarra);
                double energia = 0.0;
                for (int i = 0; i < MaxGrausBarra; ++i)
                    energia += u[i] * kv[i];
                // Torsion: the local x turns at its ends against the local matrix's torsion terms.
                double ul[2] = {0.0, 0.0}, kt[2][2] = {};
                for (int pa = 0; pa < 2; ++pa)
                    for (int c = 0; c < 3; ++c)
                        ul[pa] += x.r[6 * pa + 3][6 * pa + 3 + c] * u[6 * pa + 3 + c];
                for (int a = 0; a < 2; ++a)
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < MaxGrausBarra; ++i)
                            for (int j = 0; j < MaxGrausBarra; ++j)
                                kt[a][c] += x.r[6 * a + 3][i] * x.kg[i][j] * x.r[6 * c + 3][j];
                const double tau = kt[0][0] * ul[0] * ul[0] + 2.0 * kt[0][1] * ul[0] * ul[1] + kt[1][1] * ul[1] * ul[1];
                torcao += tau;
                flexao += energia - tau;
                const double t = InclinacaoMaxima(mm, x.db), t2 = t * t * wmax * wmax;
                permitidoFlexao +=
                    MargemRigidez * 12.0 * x.db.E * std::max(x.db.Iy, x.db.Iz) / x.db.L * t2;
                permitidoTorcao += MargemRigidez * std::max(kt[0][0], kt[1][1]) * t2;
            }
            const double ruido = Arredondamento * escala * maior * maior;
            if (!(flexao <= permitidoFlexao + ruido) || !(torcao <= permitidoTorcao + ruido)) continue;
            ModoLivre modo;
            for (int no : grupo)
                for (int c = 0; c < 3; ++c)
                    if (const double v = giros[no][c]; v != 0.0) {
                        modo.Linhas.push_back(Equacao(no, 3 + c));
                        modo.Valores.push_back(v);
                    }
            // Loaded when the moments at its nodes do work along it beyond what the rounding's
            // tilt of the bars gives the moments meant across them.
            for (int s = 0; s < ns && !l.Carregado; ++s) {
                double trabalho = 0.0, folga = 0.0;
                for (const auto& [no, g] : giros) {
                    const double giro = Norma3(g.data());
                    if (!(giro > 0.0)) continue;
                    const TrabalhoGiro t = TrabalhoNoGiro(no, g.data(), fixas, f, ns, s, estados);
                    trabalho += giro * t.Proprio;
                    folga += giro * t.Folga;
                }
                l.Carregado = std::fabs(trabalho) > folga;
            }
            l.Grupo.Origens.push_back(static_cast<int>(l.Grupo.Base.size()));
            l.Grupo.Base.push_back(std::move(modo));
        }
        for (int no : grupo)
            lugar[no] = -1;
        if (!l.Grupo.Base.empty()) r.push_back(std::move(l));
    }
    return r;
}

TJuizoLivres::TrabalhoGiro TJuizoLivres::TrabalhoNoGiro(int no, const double* giro, const std::vector<char>& fixas,
                                                        const double* f, int ns, int s, int estados) const {
    // The moment at the node in column s; the bars' own end moments in it (their loads'
    // fixed-end forces, still in the end-force table for the states), each along its bar's axes.
    const double g = Norma3(giro);
    const double w[3] = {giro[0] / g, giro[1] / g, giro[2] / g};
    double total[3], dado[3], torcao[3] = {0.0, 0.0, 0.0}, pontas = 0.0;
    for (int c = 0; c < 3; ++c)
        total[c] = dado[c] = fixas[Equacao(no, 3 + c)] ? 0.0 : f[static_cast<std::size_t>(Equacao(no, 3 + c)) * ns + s];
    MatrizBarra r;
    if (s < estados)
        for (const int b : barrasDoNo_[no]) {
            if (BarraAxial(static_cast<int>(d_.TiposBarra[b]))) continue;
            const DadosBarra db = LerDadosBarra(d_, b);
            if (!(db.L > 0.0)) continue;
            MatrizRotacaoBarra(db, d_.Limites.ToleranciaEixo, MaxGrausBarra, r);
            const std::size_t linha = static_cast<std::size_t>(b) * d_.GrausBarra + (d_.NoBarra(b, 0) == no ? 0 : 6);
            // The nodes take the fixed-end forces' opposite.
            for (int i = 0; i < 3; ++i) {
                const double m = d_.EsforcosBarras[linha + 3 + i][s];
                for (int c = 0; c < 3; ++c) {
                    if (fixas[Equacao(no, 3 + c)]) continue;
                    dado[c] += m * r[3 + i][3 + c];
                    if (i == 0) torcao[c] -= m * r[3][3 + c];
                }
                pontas += std::fabs(m);
            }
        }
    // Along the line as it was meant: the bars' bending moments are square to their own axes,
    // so the work they do along it is the rounding's kink; a moment given at the node, and a
    // bar's torsion, do their own.
    double eixo[3] = {w[0], w[1], w[2]};
    if (const auto it = eixoPretendido_.find(no); it != eixoPretendido_.end()) {
        const double sinal = Escalar3(it->second.data(), w) < 0.0 ? -1.0 : 1.0;
        for (int c = 0; c < 3; ++c)
            eixo[c] = sinal * it->second[c];
    }
    double proprio = Escalar3(dado, eixo) + Escalar3(torcao, eixo);
    const double folga = MargemCarga * Norma3(dado) * (incertoGiro_[no] + 2 * Simples) +
                         TrabalhoDesprezivel * (Norma3(total) + pontas);
    return {Escalar3(total, w), proprio, folga};
}

// ---------------------------------------------------------------- holds

void TJuizoLivres::PresasDoGrupo(const GrupoLivre& g, std::vector<Presa>& presas) const {
    const int ndf = d_.ndf;
    if (g.Base.empty()) return;
    // Each hold as a direction at a node's translations or turns.
    struct Direcao {
        int no, base;
        double v[3];
    };
    std::vector<Direcao> direcoes;
    const auto emNo = [&](const ModoLivre& q, int no, int base, double* v) {
        v[0] = v[1] = v[2] = 0.0;
        for (std::size_t i = 0; i < q.Linhas.size(); ++i)
            if (q.Linhas[i] / ndf == no && q.Linhas[i] % ndf >= base && q.Linhas[i] % ndf < base + 3)
                v[q.Linhas[i] % ndf - base] = q.Valores[i];
        return Norma3(v);
    };
    if (g.Base.size() == 1) {
        // A motion alone: about its turn where it turns most (the input's first node among those
        // it turns alike, as a kinked line's twist turns its nodes alike to a part in a hundred),
        // which is a line's own axis wherever it turns as a line; one that turns nothing, along
        // its move where it moves most.
        const ModoLivre& q = g.Base.front();
        for (const int base : {3, 0}) {
            if (base == 3 && ndf != 6) continue;
            std::vector<int> nos;
            for (int e : q.Linhas)
                nos.push_back(e / ndf);
            std::sort(nos.begin(), nos.end());
            nos.erase(std::unique(nos.begin(), nos.end()), nos.end());
            double maior = 0.0, v[3];
            for (int no : nos)
                maior = std::max(maior, emNo(q, no, base, v));
            if (!(maior > 0.0)) continue;
            int escolhido = -1;
            for (int no : nos)
                if (emNo(q, no, base, v) >= (1.0 - 1e-6) * maior &&
                    (escolhido < 0 || original_[no] < original_[escolhido]))
                    escolhido = no;
            Direcao d{escolhido, base, {}};
            emNo(q, escolhido, base, d.v);
            // A twist's turns lie along the line at each node, a kinked line's each along its
            // own bars: held about their mean, the line's axis from end to end, as it was meant.
            double media[3] = {0.0, 0.0, 0.0};
            for (int no : nos) {
                emNo(q, no, base, v);
                for (int k = 0; k < 3; ++k)
                    media[k] += v[k];
            }
            const double nm = Norma3(media), nd = Norma3(d.v);
            if (base == 3 && nm > 0.0 && Escalar3(media, d.v) > 0.9 * nm * nd)
                for (int k = 0; k < 3; ++k)
                    d.v[k] = media[k] / nm * nd;
            direcoes.push_back(d);
            break;
        }
    } else {
        // Several motions through shared nodes (twists of lines that meet hinged, a node's moves
        // across its line): each held where it alone moves, if it can be, so that a hold takes no
        // torque from another. A node that the group moves along one direction only comes last in
        // the order the pivots are taken from; otherwise the input's node order.
        std::unordered_map<int, std::vector<std::array<double, 6>>> porNo;
        for (std::size_t m = 0; m < g.Base.size(); ++m)
            for (std::size_t i = 0; i < g.Base[m].Linhas.size(); ++i) {
                auto& v = porNo[g.Base[m].Linhas[i] / ndf];
                v.resize(g.Base.size(), std::array<double, 6>{});
                v[m][g.Base[m].Linhas[i] % ndf] = g.Base[m].Valores[i];
            }
        std::vector<int> posicao(static_cast<std::size_t>(d_.NumEquacoes));
        for (int e = 0; e < d_.NumEquacoes; ++e)
            posicao[e] = original_[e / ndf] * ndf + e % ndf;
        for (const auto& [no, v] : porNo) {
            const auto norma = [](const std::array<double, 6>& x) {
                double t = 0.0;
                for (double c : x)
                    t += c * c;
                return std::sqrt(t);
            };
            const auto maior =
                std::max_element(v.begin(), v.end(), [&](const auto& a, const auto& b) { return norma(a) < norma(b); });
            const double nm = norma(*maior);
            if (!(nm > 0.0)) continue;
            bool umaDirecao = true;
            for (const auto& x : v) {
                double projecao = 0.0;
                for (int c = 0; c < 6; ++c)
                    projecao += x[c] * (*maior)[c] / nm;
                std::array<double, 6> resto;
                for (int c = 0; c < 6; ++c)
                    resto[c] = x[c] - projecao * (*maior)[c] / nm;
                umaDirecao = umaDirecao && norma(resto) <= 1e-6 * nm;
            }
            if (umaDirecao)
                for (int c = 0; c < ndf; ++c)
                    posicao[no * ndf + c] += ndf * d_.nn;
        }
        // Each ends where it moves by at least half its largest component: ended at what is left
        // of it where another ended, it would be held along the line.
        std::vector<ModoLivre> movimentos;
        const std::vector<int> pivos = PivosDoGrupo(g, posicao, movimentos, 0.5);
        for (std::size_t p = 0; p < pivos.size(); ++p) {
            const int no = pivos[p] / ndf, c = pivos[p] % ndf;
            Direcao giro{no, 3, {}}, move{no, 0, {}};
            const double ng = ndf == 6 ? emNo(movimentos[p], no, 3, giro.v) : 0.0;
            const double nt = emNo(movimentos[p], no, 0, move.v);
            // About its turn where it ends at one; along its move where it turns nothing there; at
            // the equation otherwise.
            if (c >= 3 && ng > 0.0) {
                direcoes.push_back(giro);
            } else if (c < 3 && nt > 0.0 && !(ng > 0.0)) {
                direcoes.push_back(move);
            } else {
                Direcao d{no, c >= 3 ? 3 : 0, {}};
                d.v[c % 3] = 1.0;
                direcoes.push_back(d);
            }
        }
    }
    // Into holds at each node's translations or turns, the directions made square to each other.
    for (const Direcao& d : direcoes) {
        if (d.no < 0) continue;
        const int no = original_[d.no];
        auto it = std::find_if(presas.begin(), presas.end(), [&](const Presa& p) { return p.No == no && p.Base == d.base; });
        if (it == presas.end()) {
            presas.push_back({no, d.base, 0, {}});
            it = presas.end() - 1;
        }
        double v[3] = {d.v[0], d.v[1], d.v[2]};
        for (int passada = 0; passada < 2; ++passada)
            for (int k = 0; k < it->Quantas; ++k) {
                const double p = v[0] * it->Q[0][k] + v[1] * it->Q[1][k] + v[2] * it->Q[2][k];
                for (int i = 0; i < 3; ++i)
                    v[i] -= p * it->Q[i][k];
            }
        const double n = Norma3(v), n0 = Norma3(d.v);
        if (!(n > 1e-6 * n0) || it->Quantas == 3) continue;
        for (int i = 0; i < 3; ++i)
            it->Q[i][it->Quantas] = v[i] / n;
        ++it->Quantas;
    }
}

void AplicarPresas(const std::vector<Presa>& presas, const std::function<int(int, int)>& equacao, AcessoMatriz& m) {
    std::unordered_map<int, std::array<double*, 3>> outras;
    for (const Presa& p : presas) {
        if (p.Quantas <= 0) continue;
        int e[3];
        for (int k = 0; k < 3; ++k)
            e[k] = equacao(p.No, p.Base + k);
        // The node block's own entries (two equations' shared entry is one value), and every
        // other equation's with each of them.
        double* bloco[3][3] = {};
        outras.clear();
        for (int a = 0; a < 3; ++a) {
            bloco[a][a] = &m.Diagonal(e[a]);
            m.Acoplamentos(e[a], [&](int o, double& v) {
                for (int b = 0; b < 3; ++b)
                    if (o == e[b]) {
                        bloco[a][b] = &v;
                        return;
                    }
                auto& x = outras.try_emplace(o, std::array<double*, 3>{nullptr, nullptr, nullptr}).first->second;
                x[a] = &v;
            });
        }
        // The block turned: Qᵀ K Q, and each coupling Qᵀ k.
        double k[3][3], kq[3][3] = {};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                k[a][b] = bloco[a][b] ? *bloco[a][b] : 0.0;
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        kq[a][b] += p.Q[i][a] * k[i][j] * p.Q[j][b];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (bloco[a][b]) *bloco[a][b] = a < p.Quantas || b < p.Quantas ? (a == b ? 1.0 : 0.0) : kq[a][b];
        for (auto& [o, x] : outras) {
            double v[3];
            for (int a = 0; a < 3; ++a)
                v[a] = x[a] ? *x[a] : 0.0;
            for (int a = 0; a < 3; ++a) {
                if (!x[a]) continue;
                double t = 0.0;
                for (int i = 0; i < 3; ++i)
                    t += p.Q[i][a] * v[i];
                *x[a] = a < p.Quantas ? 0.0 : t;
            }
        }
    }
}

void GirarPresas(const std::vector<Presa>& presas, const std::function<int(int, int)>& equacao, double* f, int ns,
                 bool voltar) {
    for (const Presa& p : presas) {
        if (p.Quantas <= 0) continue;
        int e[3];
        for (int k = 0; k < 3; ++k)
            e[k] = equacao(p.No, p.Base + k);
        for (int s = 0; s < ns; ++s) {
            double v[3], t[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 3; ++k)
                v[k] = f[static_cast<std::size_t>(e[k]) * ns + s];
            for (int a = 0; a < 3; ++a)
                for (int i = 0; i < 3; ++i)
                    t[a] += voltar ? p.Q[a][i] * v[i] : p.Q[i][a] * v[i];
            for (int a = 0; a < 3; ++a)
                f[static_cast<std::size_t>(e[a]) * ns + s] = !voltar && a < p.Quantas ? 0.0 : t[a];
        }
    }
}

// ---------------------------------------------------------------- naming

std::vector<int> TJuizoLivres::BarrasAtravessadas(int no, const double* t, double escala, bool& emLinha) const {
    emLinha = true;
    const double mover = Norma3(t);
    if (!(mover > 0.0) || no < 0 || no >= d_.nn || barrasDoNo_[no].empty()) return {};
    const double mm = std::max(d_.Limites.Milimetro, 0.0);
    std::vector<int> barras;
    double primeiro[3] = {0.0, 0.0, 0.0}, tPrimeiro = 0.0;
    for (const int b : barrasDoNo_[no]) {
        const DadosBarra db = LerDadosBarra(d_, b);
        if (!(db.L > 0.0)) continue;
        if (!BarraAxial(db.Tipo) && (db.Mascara & SemFlexao) != SemFlexao) return {};
        const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
        const double inclinacao = 4.0 * mm / db.L + 1e-9;
        if (!(std::fabs(Escalar3(e, t)) <= inclinacao * std::max(mover, escala))) return {};
        if (barras.empty()) {
            std::copy(e, e + 3, primeiro);
            tPrimeiro = inclinacao;
        } else {
            double x[3];
            Vetorial3(primeiro, e, x);
            if (!(Norma3(x) <= tPrimeiro + inclinacao)) emLinha = false;
        }
        barras.push_back(b + 1);
    }
    std::sort(barras.begin(), barras.end());
    return barras;
}

std::vector<int> TJuizoLivres::BarrasQueTorcem(const GrupoLivre& g) const {
    // A twist moves no node along: every translation of the group is round-off against what its
    // turns move at the model's size, or what they move a node the rounding of the coordinates
    // put off the line.
    const int ndf = d_.ndf;
    if (ndf != 6) return {};
    double giro = 0.0, translacao = 0.0;
    for (const ModoLivre& q : g.Base)
        for (std::size_t i = 0; i < q.Linhas.size(); ++i) {
            double& maior = q.Linhas[i] % ndf < 3 ? translacao : giro;
            maior = std::max(maior, std::fabs(q.Valores[i]));
        }
    double tamanho2 = 0.0;
    for (int k = 0; k < 3 && k < static_cast<int>(d_.Coordenadas.size()); ++k) {
        const auto [menor, maior] = std::minmax_element(d_.Coordenadas[k].begin(), d_.Coordenadas[k].end());
        if (menor != d_.Coordenadas[k].end()) tamanho2 += (*maior - *menor) * (*maior - *menor);
    }
    if (!(giro > 0.0) || translacao > giro * std::max(1e-6 * std::sqrt(tamanho2), 2.0 * d_.Limites.Milimetro))
        return {};
    std::vector<std::unordered_map<int, double>> giros(g.Base.size());
    std::vector<double> maiores(g.Base.size(), 0.0);
    std::vector<char> noDoGrupo(static_cast<std::size_t>(d_.nn), 0);
    for (std::size_t m = 0; m < g.Base.size(); ++m)
        for (std::size_t i = 0; i < g.Base[m].Linhas.size(); ++i) {
            const int e = g.Base[m].Linhas[i];
            noDoGrupo[original_[e / ndf]] = 1;
            giros[m][e] = g.Base[m].Valores[i];
            maiores[m] = std::max(maiores[m], std::fabs(g.Base[m].Valores[i]));
        }
    // A bar twists when an end that holds its torsion turns about the bar's own axis.
    std::vector<int> barras;
    MatrizBarra r;
    for (int b = 0; b < d_.ne; ++b) {
        const int ni = d_.NoBarra(b, 0), nj = d_.NoBarra(b, 1);
        if (!noDoGrupo[ni] && !noDoGrupo[nj]) continue;
        const DadosBarra db = LerDadosBarra(d_, b);
        if (BarraAxial(db.Tipo) || !(db.L > 0.0)) continue;
        MatrizRotacaoBarra(db, d_.Limites.ToleranciaEixo, d_.GrausBarra, r);
        bool torce = false;
        for (std::size_t m = 0; m < g.Base.size() && !torce; ++m)
            for (int ponta = 0; ponta < 2 && !torce; ++ponta) {
                if (db.Mascara & (1 << (ponta == 0 ? 3 : 9))) continue; // free to turn there
                const int no = ponta == 0 ? ni : nj;
                double x = 0.0;
                for (int k = 0; k < 3; ++k) {
                    const auto it = giros[m].find(Equacao(no, 3 + k));
                    if (it != giros[m].end()) x += r[3][3 + k] * it->second;
                }
                torce = std::fabs(x) > 1e-3 * maiores[m];
            }
        if (torce) barras.push_back(b + 1);
    }
    return barras;
}

bool TJuizoLivres::Avisar(const std::vector<PivoNulo>& semRigidez, const std::vector<LivreLocal>& locais,
                          const std::vector<GrupoLivre>& globais, const std::vector<std::vector<int>>& pivos,
                          const std::vector<char>& carregados, const std::vector<int>& posicao,
                          const Mensageiro& mensagem) const {
    // A free motion that a load moves has no answer; one that no load moves is named and the run
    // goes on. Turns that no bar resists (at nodes where only axial bars or hinged ends meet) stay
    // quiet unless loaded. A twist is named by its bars and their own axis, which is what turns,
    // and a node that moves across a line of bars that do not bend, or out of their plane, by the
    // node and those bars: the direction where an elimination meets either is only a global
    // component of that motion.
    const int ndf = d_.ndf;
    struct Linha {
        int equacao;
        std::string texto;
    };
    std::vector<Linha> porNo;
    std::vector<std::pair<int, std::string>> torcoes; // by their first bar
    bool carregado = false;
    // Each node moved across its bars named once, where the band first meets it; loaded when any
    // of its directions is.
    std::unordered_map<int, std::pair<std::size_t, int>> atravessados; // node: line, its weight
    // `modos`: the free motions the node moves along; the direction alone when none. Across (or
    // out of the plane of) its bars when every one of them moves it so.
    const auto linhaNo = [&](int e, bool comCarga, std::span<const ModoLivre> modos) {
        const int no = original_[e / ndf];
        std::vector<int> barras;
        bool emLinha = true;
        if (e % ndf < 3) {
            const double unidade[3] = {e % ndf == 0 ? 1.0 : 0.0, e % ndf == 1 ? 1.0 : 0.0, e % ndf == 2 ? 1.0 : 0.0};
            if (modos.empty()) barras = BarrasAtravessadas(no, unidade, 1.0, emLinha);
            for (const ModoLivre& q : modos) {
                // Its move at the node, against its largest anywhere.
                std::unordered_map<int, std::array<double, 3>> moves;
                for (std::size_t i = 0; i < q.Linhas.size(); ++i)
                    if (q.Linhas[i] % ndf < 3) moves[q.Linhas[i] / ndf][q.Linhas[i] % ndf] = q.Valores[i];
                double escala = 0.0;
                for (const auto& [n, m] : moves)
                    escala = std::max(escala, Norma3(m.data()));
                const std::array<double, 3> t = moves[e / ndf];
                if (!(Norma3(t.data()) > 1e-9 * escala)) continue;
                bool linha = true;
                const std::vector<int> estas = BarrasAtravessadas(no, t.data(), escala, linha);
                if (estas.empty()) {
                    barras.clear();
                    break;
                }
                barras = estas;
                emLinha = emLinha && linha;
            }
        }
        const std::string inicio = comCarga ? "Estrutura instável (mecanismo): o nó " : "Aviso: estrutura instável (mecanismo): o nó ";
        if (barras.empty()) {
            porNo.push_back({e, inicio + std::to_string(no + 1) + " não tem rigidez na direção " +
                                    NomeComponente(e % ndf) + (comCarga ? ", que está carregada." : ".")});
            return;
        }
        const int peso = comCarga ? 1 : 0;
        const auto [it, novo] = atravessados.try_emplace(no, porNo.size(), -1);
        if (!novo && it->second.second >= peso) return;
        const bool uma = barras.size() == 1;
        std::string texto = inicio + std::to_string(no + 1) +
                            (emLinha ? std::string(" se desloca transversalmente ") + (uma ? "à barra " : "às barras ")
                                     : std::string(" se desloca para fora do plano das barras ")) +
                            ListaBarras(barras) + (uma ? ", que não tem" : ", que não têm") +
                            " rigidez nessa direção (sem flexão)" +
                            (comCarga ? ", e há carga que o desloca." : "; nenhuma carga o desloca, e os resultados são válidos.");
        if (novo)
            porNo.push_back({e, texto});
        else
            porNo[it->second.first].texto = texto;
        it->second.second = peso;
    };
    // Turns of nodes (input order) that no bar resists: every bar that meets a turned node is
    // axial, or hinged in bending at each end that turns across it (up to the tilt the rounding
    // may give it), and twisted by its ends alike or free to twist at one.
    const auto girosSoltos = [&](const std::unordered_map<int, std::array<double, 3>>& giros, double giro) {
        const auto em = [&](int no) {
            const auto it = giros.find(no);
            return it == giros.end() ? std::array<double, 3>{} : it->second;
        };
        for (const auto& [no, w0] : giros)
            for (const int b : barrasDoNo_[no]) {
                const DadosBarra db = LerDadosBarra(d_, b);
                if (!(db.L > 0.0) || BarraAxial(db.Tipo)) continue;
                const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
                const double inclinacao = (2.0 * std::max(d_.Limites.Milimetro, 0.0) / db.L + 1e-9) * giro;
                double torcao[2];
                for (int ponta = 0; ponta < 2; ++ponta) {
                    const std::array<double, 3> w = em(d_.NoBarra(b, ponta));
                    torcao[ponta] = Escalar3(w.data(), e);
                    double x[3];
                    Vetorial3(w.data(), e, x);
                    const int flexao = ponta == 0 ? (1 << 4) | (1 << 5) : (1 << 10) | (1 << 11);
                    if (Norma3(x) > inclinacao && (db.Mascara & flexao) != flexao) return false;
                }
                if (!(db.Mascara & ((1 << 3) | (1 << 9))) && !(std::fabs(torcao[1] - torcao[0]) <= inclinacao))
                    return false;
            }
        return true;
    };
    // A group's motion that ends at rotation `e`, unloaded, that only turns nodes whose turns no
    // bar resists: it stays quiet, as such a direction does.
    const auto giroSoltoNoGrupo = [&](std::span<const ModoLivre> modos, int e, bool comCarga) {
        if (e % ndf < 3 || comCarga) return false;
        const ModoLivre* q = nullptr;
        double maior = -1.0;
        for (const ModoLivre& m : modos)
            for (std::size_t i = 0; i < m.Linhas.size(); ++i)
                if (m.Linhas[i] == e && std::fabs(m.Valores[i]) > maior) {
                    maior = std::fabs(m.Valores[i]);
                    q = &m;
                }
        if (!q) return false;
        std::unordered_map<int, std::array<double, 6>> nos;
        for (std::size_t i = 0; i < q->Linhas.size(); ++i)
            nos[q->Linhas[i] / ndf][q->Linhas[i] % ndf] = q->Valores[i];
        double translacao = 0.0, giro = 0.0;
        for (const auto& [no, v] : nos) {
            translacao = std::max(translacao, Norma3(v.data()));
            giro = std::max(giro, Norma3(v.data() + 3));
        }
        if (!(giro > 0.0) || translacao > 1e-6 * giro * std::max(1000.0 * d_.Limites.Milimetro, 1.0)) return false;
        std::unordered_map<int, std::array<double, 3>> giros;
        for (const auto& [no, v] : nos)
            giros[original_[no]] = {v[3], v[4], v[5]};
        return girosSoltos(giros, giro);
    };
    const auto torcao = [&](const std::vector<int>& barras, bool comCarga) {
        const std::string lista = ListaBarras(barras);
        const bool uma = barras.size() == 1;
        std::string texto = comCarga ? "Estrutura instável (mecanismo): " : "Aviso: estrutura instável (mecanismo): ";
        texto += uma ? "a barra " + lista + " não tem rigidez à torção (giro em torno do seu eixo x local)"
                     : "as barras " + lista + " não têm rigidez à torção (giro em torno do eixo x local de cada uma)";
        if (comCarga)
            texto += uma ? ", e há carga que a faz girar." : ", e há carga que as faz girar.";
        else
            texto += uma ? "; nenhuma carga a faz girar, e os resultados são válidos."
                         : "; nenhuma carga as faz girar, e os resultados são válidos.";
        torcoes.push_back({barras.front(), texto});
    };
    // Step 1: translations named, turns only when loaded.
    for (const PivoNulo& p : semRigidez) {
        if (p.Equacao % ndf >= 3 && !p.ComCarga) continue;
        carregado |= p.ComCarga;
        linhaNo(p.Equacao, p.ComCarga, {});
    }
    // Steps 2 and 3.
    for (const LivreLocal& l : locais) {
        carregado |= l.Carregado;
        if (l.No >= 0) {
            // Named where its first move is largest.
            const ModoLivre& q = l.Grupo.Base.front();
            std::size_t maior = 0;
            for (std::size_t i = 1; i < q.Linhas.size(); ++i)
                if (std::fabs(q.Valores[i]) > std::fabs(q.Valores[maior])) maior = i;
            linhaNo(q.Linhas[maior], l.Carregado, l.Grupo.Base);
            continue;
        }
        const std::vector<int> barras = BarrasQueTorcem(l.Grupo);
        if (!barras.empty()) {
            torcao(barras, l.Carregado);
        } else if (l.Carregado) {
            for (int e : PivosDoGrupo(l.Grupo, posicao))
                linhaNo(e, true, l.Grupo.Base);
        }
    }
    // Step 4.
    for (std::size_t k = 0; k < globais.size(); ++k) {
        const bool comCarga = k < carregados.size() && carregados[k];
        carregado |= comCarga;
        const std::vector<int> barras = BarrasQueTorcem(globais[k]);
        if (!barras.empty()) {
            torcao(barras, comCarga);
            continue;
        }
        const std::vector<int> ondes = k < pivos.size() && !pivos[k].empty() ? pivos[k] : PivosDoGrupo(globais[k], posicao);
        for (int e : ondes)
            if (!giroSoltoNoGrupo(globais[k].Base, e, comCarga)) linhaNo(e, comCarga, globais[k].Base);
    }
    // In the band's order, then the twists by their first bar.
    std::stable_sort(porNo.begin(), porNo.end(),
                     [&](const Linha& a, const Linha& b) { return posicao[a.equacao] < posicao[b.equacao]; });
    std::stable_sort(torcoes.begin(), torcoes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int avisos = 0, omitidos = 0;
    const auto dizer = [&](const std::string& texto) {
        if (avisos == 50) {
            ++omitidos;
            return;
        }
        ++avisos;
        if (mensagem) mensagem(texto, MSG_ERRO);
    };
    // Loaded ones first: a refusal names what ends it before the warnings.
    for (const bool comCarga : {true, false}) {
        const auto carregada = [](const std::string& t) { return t.rfind("Estrutura instável", 0) == 0; };
        for (const Linha& l : porNo)
            if (carregada(l.texto) == comCarga) dizer(l.texto);
        for (const auto& t : torcoes)
            if (carregada(t.second) == comCarga) dizer(t.second);
    }
    if (omitidos && mensagem)
        mensagem("Aviso: mais " + std::to_string(omitidos) + " direções de nós sem rigidez.", MSG_ERRO);
    return carregado;
}

} // namespace segora
