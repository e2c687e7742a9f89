// Internal pressure coefficients (dominant openings and the flow balance through the openings)
// and the drag coefficients read from their value charts.
#include "MotorVento.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

enum Face { A1, A2, A3, B1, B2, B3, C1, C2, D1, D2, E, F, G, H, I, J };
const char* const kNomesFaces[NumeroFacesAberturas] = {"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2",
                                                       "D1", "D2", "E",  "F",  "G",  "H",  "I",  "J"};

// Cpi that balances the flow of one wind direction: bisection on [-50, 50]; the balance falls
// as the trial value grows.
double RaizBalanco(const AreasAberturas& areas, const std::array<double, NumeroFacesAberturas>& cpe) {
    double baixo = -50.0, alto = 50.0;
    for (int i = 0; i < 32; ++i) {
        const double meio = (baixo + alto) / 2.0;
        if (BalancoVazao(meio, areas, cpe) > 0.0)
            baixo = meio;
        else
            alto = meio;
    }
    return (baixo + alto) / 2.0;
}

} // namespace

double CpiBarlavento(double r) {
    if (r <= 1.0) return 0.1;
    if (r <= 1.5) return Interpola(1.0, 0.1, 1.5, 0.3, r);
    if (r <= 2.0) return Interpola(1.5, 0.3, 2.0, 0.5, r);
    if (r <= 3.0) return Interpola(2.0, 0.5, 3.0, 0.6, r);
    if (r <= 6.0) return Interpola(3.0, 0.6, 6.0, 0.8, r);
    return 0.8;
}

double CpiAltaSuccao(double r) {
    if (r <= 0.25) return -0.4;
    if (r <= 0.5) return Interpola(0.25, -0.4, 0.5, -0.5, r);
    if (r <= 0.75) return Interpola(0.5, -0.5, 0.75, -0.6, r);
    if (r <= 1.0) return Interpola(0.75, -0.6, 1.0, -0.7, r);
    if (r <= 1.5) return Interpola(1.0, -0.7, 1.5, -0.8, r);
    if (r <= 3.0) return Interpola(1.5, -0.8, 3.0, -0.9, r);
    return -0.9;
}

double RazaoAltaSuccao(const AreasAberturas& areas, const std::array<ParCpi, NumeroFacesAberturas>& faces,
                       int direcao, int* face) {
    // The zone of high suction is the windward end of each wall parallel to the wind: A1 and B1
    // for wind at 0°, C1 and D1 at 90°. The two walls' zones are apart, so each is compared on
    // its own with every other opening under suction, the other wall's zone included; the one
    // that holds more governs.
    const int zona[2][2] = {{A1, B1}, {C1, D1}};
    const auto area = [&](int i) { return std::isfinite(areas[i]) && areas[i] > 0.0 ? areas[i] : 0.0; };
    const int parede = area(zona[direcao][1]) > area(zona[direcao][0]) ? zona[direcao][1] : zona[direcao][0];
    const double naZona = area(parede);
    if (face) *face = naZona > 0.0 ? parede : -1;
    double outras = 0.0;
    for (int i = 0; i < NumeroFacesAberturas; ++i)
        if (i != parede && (faces[i][direcao] < 0.0 || i == zona[direcao][0] || i == zona[direcao][1]))
            outras += area(i);
    // No other opening under suction: the one in the zone governs alone (the table's end).
    if (outras <= 0.001) return std::numeric_limits<double>::infinity();
    return naZona / outras;
}

std::array<RegiaoAbertura, 2> RegioesAberturaParalela(const AreasAberturas& areas,
                                                      const CoeficientesExternos& ce) {
    // An opening on a face parallel to the wind takes the coefficient of the place where it is;
    // the first zone (A1B1, C1D1) is the high-suction one, which has an option of its own.
    struct Linha {
        int face;
        const char* nome;
        int coluna; // in CeParede
    };
    static const Linha k0[] = {{A2, "A2", 1}, {B2, "B2", 1}, {A3, "A3", 2}, {B3, "B3", 2}};
    static const Linha k90[] = {{C2, "C2", 8}, {D2, "D2", 8}};
    const auto escolhe = [&](const Linha* linhas, std::size_t n, const char* semArea) {
        const Linha* melhor = nullptr;
        double maior = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double a = areas[linhas[i].face];
            if (std::isfinite(a) && a > maior) {
                maior = a;
                melhor = &linhas[i];
            }
        }
        if (!melhor) return RegiaoAbertura{semArea, ce.CeParede[linhas[0].coluna]};
        return RegiaoAbertura{melhor->nome, ce.CeParede[melhor->coluna]};
    };
    return {escolhe(k0, 4, "A2/B2"), escolhe(k90, 2, "C2/D2")};
}

namespace {

enum Lugar { Barlavento, AltaSuccao, Sotavento, Paralela, Telhado, NumeroLugares };

// Where each face lies for one wind direction.
Lugar LugarDaFace(int face, int direcao) {
    if (face >= E) return Telhado;
    if (direcao == 0) {
        if (face == C1 || face == C2) return Barlavento;
        if (face == D1 || face == D2) return Sotavento;
        return face == A1 || face == B1 ? AltaSuccao : Paralela;
    }
    if (face <= A3) return Barlavento;
    if (face <= B3) return Sotavento;
    return face == C1 || face == D1 ? AltaSuccao : Paralela;
}

class DecisaoCpi {
public:
    DecisaoCpi(int tipoEdificacao, const AreasAberturas& areas, const CoeficientesExternos& ce)
        : ce_(ce), faces_(CpeDasFaces(tipoEdificacao, ce)) {
        for (int i = 0; i < NumeroFacesAberturas; ++i) {
            abertas_[i] = std::isfinite(areas[i]) && areas[i] > 0.0 ? areas[i] : 0.0;
            total_ += abertas_[i];
        }
        regioes_ = RegioesAberturaParalela(abertas_, ce);
    }

    CpiDominante Decide(int tipo, int direcao) const {
        static const Lugar kLugarDoTipo[4] = {Barlavento, Sotavento, Paralela, AltaSuccao};
        if (tipo == 2) return PelaFaceParalela(direcao);
        const Lugar proprio = kLugarDoTipo[tipo < 0 || tipo > 3 ? 3 : tipo];
        if (total_ <= 0.0) return PeloLugar(proprio, direcao);
        // The option's case holds only where its place holds the dominant opening; elsewhere
        // the dominant opening decides by the case of where it lies. Without a face as large as
        // all the others, the high-suction zone still dominates from its table's first ratio
        // (its openings on one wall against the others under suction), but only where every
        // opening lies under suction: the table knows nothing of the air a windward opening
        // lets in, which raises the inside pressure. Otherwise the balance through the
        // openings decides.
        const int dominante = FaceDominante(proprio, direcao);
        if (dominante >= 0) {
            switch (const Lugar lugar = LugarDaFace(dominante, direcao)) {
            case Barlavento:
            case AltaSuccao:
            case Sotavento: return PeloLugar(lugar, direcao);
            case Paralela: return PelaRegiao(dominante);
            default: return PeloBalanco(direcao);
            }
        }
        if (!AberturaABarlavento(direcao) &&
            RazaoAltaSuccao(abertas_, faces_, direcao) >= 0.25 * (1.0 - Folga))
            return PeloLugar(AltaSuccao, direcao);
        return PeloBalanco(direcao);
    }

private:
    // An opening where the outside pushes air in: the windward wall, or a roof zone whose Cpe
    // is not a suction in this direction.
    bool AberturaABarlavento(int direcao) const {
        for (int i = 0; i < NumeroFacesAberturas; ++i)
            if (abertas_[i] > 0.0 && (LugarDaFace(i, direcao) == Barlavento || !(faces_[i][direcao] < 0.0)))
                return true;
        return false;
    }

    // NBR: the windward openings against all openings, walls and roof, under suction.
    double RazaoBarlavento(int direcao) const {
        double naFace = 0.0, emSuccao = 0.0;
        for (int i = 0; i < NumeroFacesAberturas; ++i) {
            if (LugarDaFace(i, direcao) == Barlavento)
                naFace += abertas_[i];
            else if (faces_[i][direcao] < 0.0)
                emSuccao += abertas_[i];
        }
        // No other opening under suction: the windward one governs alone (the table's end).
        return emSuccao > 0.001 ? naFace / emSuccao
               : naFace > 0.0   ? std::numeric_limits<double>::infinity()
                                : 0.0;
    }

    // Areas typed with decimals do not add up exactly: a ratio on a table's start, or two equal
    // sums, must not fall below it by a rounding.
    static constexpr double Folga = 1e-9;

    // The face that holds the dominant opening in one direction, one of its rows standing for
    // it, or -1. A dominant opening is at least as large as all the other openings together,
    // judged face by face: the windward wall and the leeward wall each whole (one Ce each), any
    // other row on its own, since the zone's rows and the parallel walls' rows lie on opposite
    // walls or in regions of their own Ce, and the roof's rows in zones of their own. Two
    // halves both dominate: the option's own place first, then the larger, then windward, high
    // suction, leeward, parallel, roof.
    int FaceDominante(Lugar proprio, int direcao) const {
        std::array<double, NumeroFacesAberturas> naFace{};
        for (int i = 0; i < NumeroFacesAberturas; ++i)
            naFace[Representante(i, direcao)] += abertas_[i];
        int melhor = -1;
        const auto antes = [&](int a, int b) {
            const Lugar la = LugarDaFace(a, direcao), lb = LugarDaFace(b, direcao);
            if ((la == proprio) != (lb == proprio)) return la == proprio;
            if (naFace[a] != naFace[b]) return naFace[a] > naFace[b];
            return la != lb ? la < lb : a < b;
        };
        for (int i = 0; i < NumeroFacesAberturas; ++i) {
            const double a = naFace[i];
            if (a > 0.0 && a >= (total_ - a) * (1.0 - Folga) && (melhor < 0 || antes(i, melhor))) melhor = i;
        }
        return melhor;
    }

    // The row that stands for a face: the first row of the windward or the leeward wall, else
    // the row itself.
    static int Representante(int face, int direcao) {
        switch (LugarDaFace(face, direcao)) {
        case Barlavento: return direcao == 0 ? C1 : A1;
        case Sotavento: return direcao == 0 ? D1 : B1;
        default: return face;
        }
    }

    // An opening on a wall parallel to the wind, outside the zone: the Ce of its region.
    CpiDominante PelaRegiao(int face) const {
        const int coluna = face == A2 || face == B2 ? 1 : face == A3 || face == B3 ? 2 : 8;
        return {ce_.CeParede[coluna], RegraCpi::Regiao, 0.0, kNomesFaces[face]};
    }

    CpiDominante PeloLugar(Lugar lugar, int direcao) const {
        switch (lugar) {
        case Barlavento: {
            const double razao = RazaoBarlavento(direcao);
            return {CpiBarlavento(razao), RegraCpi::Barlavento, razao, direcao == 0 ? "C" : "A"};
        }
        case Sotavento:
            return {direcao == 0 ? ce_.CeParede[4] : ce_.CeParede[6], RegraCpi::Sotavento, 0.0,
                    direcao == 0 ? "D" : "B"};
        case AltaSuccao: {
            // Named by the wall whose zone governs; without any opening, by both.
            int parede = -1;
            const double razao = RazaoAltaSuccao(abertas_, faces_, direcao, &parede);
            return {CpiAltaSuccao(razao), RegraCpi::AltaSuccao, razao,
                    parede >= 0 ? kNomesFaces[parede] : direcao == 0 ? "A1/B1" : "C1/D1"};
        }
        case Paralela:
            return PelaFaceParalela(direcao);
        default:
            return PeloBalanco(direcao);
        }
    }

    CpiDominante PelaFaceParalela(int direcao) const {
        const RegiaoAbertura& regiao = regioes_[direcao];
        if (total_ <= 0.0) return {regiao.Cpe, RegraCpi::Regiao, 0.0, regiao.Nome};
        double naRegiao = 0.0, fora = 0.0;
        for (int i = 0; i < NumeroFacesAberturas; ++i) {
            const Lugar l = LugarDaFace(i, direcao);
            if (l == Paralela)
                naRegiao += abertas_[i];
            else if (l != AltaSuccao)
                fora += abertas_[i];
        }
        // An opening across the wind, or on the roof, sets the inside pressure with the others.
        if (fora > 0.0) return PeloBalanco(direcao);
        if (naRegiao > 0.0) return {regiao.Cpe, RegraCpi::Regiao, 0.0, regiao.Nome};
        return PeloLugar(AltaSuccao, direcao);
    }

    CpiDominante PeloBalanco(int direcao) const {
        std::array<double, NumeroFacesAberturas> cpe{};
        for (int i = 0; i < NumeroFacesAberturas; ++i)
            cpe[i] = faces_[i][direcao];
        return {RaizBalanco(abertas_, cpe), RegraCpi::Balanco, 0.0, {}};
    }

    const CoeficientesExternos& ce_;
    std::array<ParCpi, NumeroFacesAberturas> faces_;
    AreasAberturas abertas_{};
    double total_ = 0.0;
    std::array<RegiaoAbertura, 2> regioes_;
};

} // namespace

std::array<CpiDominante, 2> CpiAberturaDominanteDirecoes(int tipo, const AreasAberturas& areas,
                                                         const CoeficientesExternos& ce,
                                                         int tipoEdificacao) {
    const DecisaoCpi decisao(tipoEdificacao, areas, ce);
    return {decisao.Decide(tipo, 0), decisao.Decide(tipo, 1)};
}

ParCpi CpiAberturaDominante(int tipo, const AreasAberturas& areas, const CoeficientesExternos& ce,
                            int tipoEdificacao) {
    const auto r = CpiAberturaDominanteDirecoes(tipo, areas, ce, tipoEdificacao);
    return {r[0].Cpi, r[1].Cpi};
}

std::array<ParCpi, NumeroFacesAberturas> CpeDasFaces(int tipoEdificacao, const CoeficientesExternos& ce) {
    const auto& p = ce.CeParede;
    const auto& t = ce.CeTelhado;
    std::array<ParCpi, NumeroFacesAberturas> f{};
    f[A1] = {p[0], p[5]};
    f[A2] = {p[1], p[5]};
    f[A3] = {p[2], p[5]};
    f[B1] = {p[0], p[6]};
    f[B2] = {p[1], p[6]};
    f[B3] = {p[2], p[6]};
    f[C1] = {p[3], p[7]};
    f[C2] = {p[3], p[8]};
    f[D1] = {p[4], p[7]};
    f[D2] = {p[4], p[8]};
    if (tipoEdificacao == TipoUmaAgua) {
        // E, F, I lie on the first half and G, H, J on the second; at 0° E and G are the
        // windward part, F and H the next, I and J the third zone.
        f[E] = {t[13], t[9]};
        f[F] = {t[14], t[9]};
        f[G] = {t[13], t[10]};
        f[H] = {t[14], t[10]};
        f[I] = {t[15], t[9]};
        f[J] = {t[15], t[10]};
    } else if (tipoEdificacao == TipoArco) {
        // The windward half takes the strongest of its three strips, the leeward half likewise;
        // at 0° the zones follow from the windward end.
        const double barlavento = MaiorEmModulo(MaiorEmModulo(t[18], t[17]), t[16]);
        const double sotavento = MaiorEmModulo(MaiorEmModulo(t[19], t[20]), t[21]);
        f[E] = {t[22], barlavento};
        f[F] = {t[23], barlavento};
        f[G] = {t[22], sotavento};
        f[H] = {t[23], sotavento};
        f[I] = {t[24], barlavento};
        f[J] = {t[24], sotavento};
    } else {
        f[E] = {ce.CeTelhado0, ce.CeTelhado90};
        f[F] = {t[3], ce.CeTelhado90};
        f[G] = {ce.CeTelhado0, t[0]};
        f[H] = {t[3], t[0]};
        f[I] = {t[4], t[1]};
        f[J] = {t[4], t[2]};
    }
    return f;
}

double BalancoVazao(double x, const AreasAberturas& areas,
                    const std::array<double, NumeroFacesAberturas>& cpe) {
    double soma = 0.0;
    for (int i = 0; i < NumeroFacesAberturas; ++i) {
        const double d = cpe[i] - x;
        const double termo = areas[i] * std::sqrt(std::fabs(d));
        soma += d >= 0.0 ? termo : -termo;
    }
    return soma;
}

ResultadoCpi CpiPorAberturas(int tipoEdificacao, const AreasAberturas& areas,
                             const CoeficientesExternos& ce) {
    ResultadoCpi r;
    double total = 0.0;
    for (double a : areas) {
        if (!std::isfinite(a) || a < 0.0) {
            r.Erro = "As áreas das aberturas não podem ser negativas";
            return r;
        }
        total += a;
    }
    // Without any opening no flow can balance: the bisection would end at its bound.
    if (total <= 0.0) {
        r.Erro = "Nenhuma abertura declarada";
        return r;
    }
    const auto faces = CpeDasFaces(tipoEdificacao, ce);
    for (int direcao = 0; direcao < 2; ++direcao) {
        std::array<double, NumeroFacesAberturas> cpe{};
        for (int i = 0; i < NumeroFacesAberturas; ++i)
            cpe[i] = faces[i][direcao];
        r.Cpi[direcao] = RaizBalanco(areas, cpe);
    }
    return r;
}

namespace {

struct GeometriaGraficoCa {
    double r1Max; // h/l1 from 0.5 to r1Max
    double X, Kx, Y, Ky, s;
};

constexpr GeometriaGraficoCa GraficoAlta = {6.0, 281.0, 396.97, 295.0, 342.12, 0.7};
constexpr GeometriaGraficoCa GraficoBaixa = {40.0, 309.0, 475.0, 528.0, 300.0, 0.6};

} // namespace

std::optional<PontoGraficoCa> PosicaoGraficoCa(char turbulencia, double h, double l1, double l2) {
    if (turbulencia != 'a' && turbulencia != 'b') return std::nullopt;
    if (!(h > 0.0) || !(l1 > 0.0) || !(l2 > 0.0) || !std::isfinite(h) || !std::isfinite(l1) ||
        !std::isfinite(l2))
        return std::nullopt;
    const GeometriaGraficoCa& g = turbulencia == 'a' ? GraficoAlta : GraficoBaixa;
    // The charts cover only these ranges; beyond them the nearest edge is read.
    const double r1 = Limita(0.5, h / l1, g.r1Max);
    const double r2 = Limita(0.2, l1 / l2, 4.0);
    PontoGraficoCa p;
    p.x = static_cast<int>(std::trunc(std::trunc(g.X - g.Kx * std::log10(r2)) * g.s));
    p.y = static_cast<int>(std::trunc(std::trunc(g.Y - g.Ky * std::log10(r1)) * g.s));
    return p;
}

double CaDoVermelho(int vermelho) {
    return 0.1 * ((vermelho + 5) / 10);
}

ResultadoCa CalculaCa(char turbulencia, double h, double a, double b,
                      const std::function<int(int x, int y)>& vermelho) {
    ResultadoCa r;
    if (turbulencia != 'a' && turbulencia != 'b') {
        r.Erro = "Uso incorreto da função GetRedadCA\nturbulência pode ser somente 'a' ou 'b'.";
        return r;
    }
    const auto p0 = PosicaoGraficoCa(turbulencia, h, b, a);
    const auto p90 = PosicaoGraficoCa(turbulencia, h, a, b);
    if (!p0 || !p90) {
        r.Erro = "As dimensões a, b e h precisam ser maiores que zero";
        return r;
    }
    const int v0 = vermelho ? vermelho(p0->x, p0->y) : -1;
    const int v90 = vermelho ? vermelho(p90->x, p90->y) : -1;
    // A reading of 0 is a point the chart does not cover, never a drag coefficient.
    if (v0 <= 0 || v90 <= 0) {
        r.Erro = "O gráfico de coeficientes de arrasto não tem valor neste ponto";
        return r;
    }
    r.Ca0 = CaDoVermelho(v0);
    r.Ca90 = CaDoVermelho(v90);
    r.Ponto0 = *p0;
    r.Ponto90 = *p90;
    return r;
}
