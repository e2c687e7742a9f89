// Deflection check: the deflection of each span and of whole members, the deflection ratio
// the drawing colours bars by, and the warning about bars that are not checked.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "C_ApoiosFlecha.h"
#include "C_Gfx3D.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr int TipoTrelica = 3;
constexpr int LimiteBarrasAviso = 1000;

float ModeloParaMm(double valor) {
    return static_cast<float>(ConverterUnidades("", UnidadeParaTexto(UnidadeComprimentoAtual), "", "mm", valor));
}

// The factor from the model length unit to mm, read once for a whole check: a length converts by
// its factor alone.
long double FatorModeloParaMm() {
    return ConverterUnidades("", UnidadeParaTexto(UnidadeComprimentoAtual), "", "mm", 1.0L);
}

const std::vector<float>* Pontos(const CLinha* b, const std::vector<std::vector<float>>& verticais) {
    const int i = b->Numero;
    if (i < 0 || i >= static_cast<int>(verticais.size()) || verticais[static_cast<std::size_t>(i)].empty())
        return nullptr;
    return &verticais[static_cast<std::size_t>(i)];
}

// The spans of a line between the points that hold it, each measured from the chord between
// its displaced ends; past the first or the last of them the line is a cantilever, measured
// from that point, whose span is twice its length (NBR 8800, Annex C); a line that nothing
// holds is measured from the chord between its ends. Every checked bar takes the span it lies
// in (the one of largest ratio, should a point of a truss fall inside it).
void AtribuirLinha(const S_LinhaFlecha& l, const std::vector<std::vector<float>>& verticais,
                   std::vector<bool>& feitas, long double paraMm) {
    if (l.Barras.empty()) return;
    // The vertical displacement of a node: from the line's own points where it is on the line.
    const auto zNo = [&](const CPonto* no) -> double {
        for (const CLinha* b : l.Barras)
            if (const auto* v = Pontos(b, verticais)) {
                if (b->NoInicial == no) return v->front();
                if (b->NoFinal == no) return v->back();
            }
        return no->Deslocamentos[2];
    };
    struct Apoio {
        double s, z;
    };
    std::vector<Apoio> apoios;
    for (const S_ApoioFlecha& a : l.Apoios)
        apoios.push_back({a.Posicao, zNo(a.No)});
    const bool solta = apoios.empty();
    if (solta) apoios = {{0.0, zNo(l.Pontas[0])}, {l.Comprimento, zNo(l.Pontas[1])}};
    const std::size_t m = apoios.size();
    // Spans: 0 the cantilever before the first point, k between points k - 1 and k, m the
    // cantilever past the last.
    std::vector<double> flecha(m + 1, 0.0), vao(m + 1, 0.0);
    vao[0] = std::max(0.0, 2.0 * apoios.front().s);
    vao[m] = std::max(0.0, 2.0 * (l.Comprimento - apoios.back().s));
    for (std::size_t k = 1; k < m; ++k)
        vao[k] = apoios[k].s - apoios[k - 1].s;
    const double folga = 1e-9 * std::max(1.0, l.Comprimento);
    const auto trecho = [&](double s) {
        const auto it = std::upper_bound(apoios.begin(), apoios.end(), s,
                                         [](double x, const Apoio& a) { return x < a.s; });
        return static_cast<std::size_t>(it - apoios.begin());
    };
    std::vector<std::vector<std::size_t>> trechos(l.Barras.size());
    for (std::size_t j = 0; j < l.Barras.size(); ++j) {
        const CLinha* b = l.Barras[j];
        const double lb = l.Comprimentos[j], meio = l.Inicios[j] + 0.5 * lb;
        const auto* v = Pontos(b, verticais);
        const std::size_t n = v ? v->size() : 0;
        trechos[j].push_back(trecho(meio));
        for (std::size_t k = 0; k < n; ++k) {
            const double f = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
            double s = l.Inicios[j] + (l.Invertidas[j] ? 1.0 - f : f) * lb;
            // A point on a support belongs to the span the bar lies in.
            s += s < meio ? folga : -folga;
            const std::size_t t = trecho(s);
            double referencia;
            if (t == 0)
                referencia = apoios.front().z;
            else if (t == m)
                referencia = apoios.back().z;
            else {
                const Apoio& a = apoios[t - 1];
                const Apoio& b2 = apoios[t];
                referencia = a.z + (s - a.s) / (b2.s - a.s) * (b2.z - a.z);
            }
            flecha[t] = std::max(flecha[t], std::fabs((*v)[k] - referencia));
            if (std::find(trechos[j].begin(), trechos[j].end(), t) == trechos[j].end()) trechos[j].push_back(t);
        }
    }
    // A truss's chords that are not level sag with it: their points between two of the line's
    // points that hold it count in that span (a pitched truss's apex, over its bottom chord).
    if (m >= 2)
        for (const S_BanzoFlecha& c : l.Inclinados) {
            const auto* v = Pontos(c.Barra, verticais);
            const std::size_t n = v ? v->size() : 0;
            for (std::size_t k = 0; k < n; ++k) {
                const double f = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
                const double s = c.Posicoes[0] + f * (c.Posicoes[1] - c.Posicoes[0]);
                const std::size_t t = trecho(s);
                if (t == 0 || t >= m) continue;
                const Apoio& a = apoios[t - 1];
                const Apoio& b2 = apoios[t];
                const double referencia = a.z + (s - a.s) / (b2.s - a.s) * (b2.z - a.z);
                flecha[t] = std::max(flecha[t], std::fabs((*v)[k] - referencia));
            }
        }
    for (std::size_t j = 0; j < l.Barras.size(); ++j) {
        CLinha* b = l.Barras[j];
        if (b->Numero >= 0 && b->Numero < static_cast<int>(feitas.size()))
            feitas[static_cast<std::size_t>(b->Numero)] = true;
        if (b->Flecha < 0) continue;
        std::size_t melhor = trechos[j].front();
        for (std::size_t t : trechos[j])
            if (vao[t] > 0 && (vao[melhor] <= 0 || flecha[t] * vao[melhor] > flecha[melhor] * vao[t])) melhor = t;
        b->Flecha = static_cast<float>(flecha[melhor] * paraMm);
        b->VaoFlecha = vao[melhor];
    }
}

// A member checked whole takes its largest ratio: of the checked bars in a member (`membros(b,
// f)` calls f with each member b belongs to, a number from 0), the one of largest ratio gives its
// deflection and its span to every bar of the member; a bar in more than one member takes the
// largest of theirs.
template <class Membros>
void TomarMaiorRazao(CListaLinhas& barras, Membros membros) {
    struct Maior {
        double razao = -1.0;
        float flecha = 0.0f;
        double vao = 0.0;
    };
    const auto razao = [](const CLinha* b) { return b->VaoFlecha > 0 ? b->Flecha / b->VaoFlecha : 0.0; };
    std::vector<Maior> maior;
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha* b = barras.Barra(i);
        if (b->Flecha < 0) continue;
        membros(*b, [&](int k) {
            if (static_cast<std::size_t>(k) >= maior.size()) maior.resize(static_cast<std::size_t>(k) + 1);
            Maior& m = maior[static_cast<std::size_t>(k)];
            if (m.razao < 0 || razao(b) > m.razao) m = {razao(b), b->Flecha, b->VaoFlecha};
        });
    }
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        const Maior* escolhido = nullptr;
        membros(*b, [&](int k) {
            if (static_cast<std::size_t>(k) >= maior.size() || maior[static_cast<std::size_t>(k)].razao < 0) return;
            const Maior& m = maior[static_cast<std::size_t>(k)];
            if (!escolhido || m.razao > escolhido->razao) escolhido = &m;
        });
        if (!escolhido) continue;
        b->Flecha = escolhido->flecha;
        b->VaoFlecha = escolhido->vao;
    }
}

} // namespace

bool CGfx3D::BarraDeVigaMista(const CLinha& barra) const {
    return Modelo->Travamentos.IndiceCombinada(barra) < 0 && barra.IdVigaMista >= 0 &&
           Modelo->Travamentos.VigaMista(barra.IdVigaMista);
}

// Every checked bar outside the composite beams is measured over its span: its line of
// collinear bars between the points that hold it up (CApoiosFlecha), which is not where
// buckling bracing ends: a post standing on a beam braces it but holds nothing up.
void CGfx3D::CalcularFlechasVaos() {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    std::vector<bool> feitas(static_cast<std::size_t>(barras.Count()));
    const CApoiosFlecha apoios(Modelo->Travamentos, ForcasFlecha, MomentosFlecha);
    const auto mista = [this](const CLinha& o) { return BarraDeVigaMista(o); };
    const long double paraMm = FatorModeloParaMm();
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        if (b->Flecha < 0 || feitas[static_cast<std::size_t>(i)] || BarraDeVigaMista(*b)) continue;
        AtribuirLinha(apoios.Linha(b, mista), FlechasMembros, feitas, paraMm);
    }
    // A truss sags as one member: every chord takes the truss's largest ratio, the chord
    // under a hanger or a point load and the chord beside it alike; and so do the faces of a box
    // truss, one girder whose twist sinks one face more than the other.
    TomarMaiorRazao(barras, [&](const CLinha& b, const auto& membro) {
        if (b.Flecha < 0 || BarraDeVigaMista(b)) return;
        for (int k : apoios.Trelicas(b))
            membro(apoios.GrupoDaTrelica(k));
    });
}

// A combined member is checked whole: each checked bar already holds the deflection and the
// span of its own span; the member takes the largest ratio, with that span's deflection and
// span on every bar (a short span's bars never take a longer span's sag over their own span).
void CGfx3D::CalcularFlechasCombinadas(int) {
    TomarMaiorRazao(Modelo->Geometria.Barras, [this](const CLinha& b, const auto& membro) {
        if (const int k = Modelo->Travamentos.IndiceCombinada(b); k >= 0) membro(k);
    });
}

// A composite beam spans between its own ends: its bars are the line, held at its ends by
// what holds any other beam. It is measured as any other line is; it differs only in what
// holds it (CApoiosFlecha::Linha with `entrePontas`): its allowed deflection is its design
// span, so a point that holds it between its ends starts no span, and no truss its bars
// close is one member with it.
void CGfx3D::CalcularFlechasVigasMistas(int) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    const CApoiosFlecha apoios(Modelo->Travamentos, ForcasFlecha, MomentosFlecha);
    std::vector<bool> feitas(static_cast<std::size_t>(barras.Count()));
    const long double paraMm = FatorModeloParaMm();
    for (const auto& vm : barras.VigasMistas) {
        const std::int32_t id = vm->Dados->Id;
        ListaBarras membro;
        bool verificada = false;
        for (int i = 0; i < barras.Count(); ++i)
            if (CLinha* b = barras.Barra(i); b->IdVigaMista == id && BarraDeVigaMista(*b)) {
                membro.push_back(b);
                verificada |= b->Flecha >= 0;
            }
        if (!verificada) continue;
        // The beam is checked whole, its bars tilted or not.
        for (CLinha* b : membro)
            b->Flecha = std::max(b->Flecha, 0.0f);
        const auto fora = [&](const CLinha& o) { return o.IdVigaMista != id || !BarraDeVigaMista(o); };
        for (CLinha* b : membro)
            if (b->Numero < 0 || b->Numero >= static_cast<int>(feitas.size()) ||
                !feitas[static_cast<std::size_t>(b->Numero)])
                AtribuirLinha(apoios.Linha(b, fora, true), FlechasMembros, feitas, paraMm);
    }
}

float CGfx3D::RazaoFlecha(const CLinha& barra) const {
    const float f = barra.Flecha;
    if (f < 0) return -1.0f;
    // No deflection is no use of the allowed one.
    if (f == 0) return 0.0f;
    double vao = 0.0;
    if (barra.IdVigaMista >= 0) {
        const CVM* viga = Modelo->Travamentos.VigaMista(barra.IdVigaMista);
        vao = viga ? ConverterUnidades("", "m", "", "mm", viga->Dados->Vao) : 0.0;
    } else if (barra.CompDestravado2 > 0.00001 && barra.CompDestravado3 > 0.00001) {
        // The span the check measured the deflection over: between the points that hold the
        // bar vertically (supports, bars that carry it), not between lateral bracings.
        vao = ModeloParaMm(barra.VaoFlecha);
    }
    const float limite = Modelo->Opcoes.FlechaMaxima;
    if (!(limite > 0)) return -1.0f;
    const double permitida = vao / limite;
    if (!(permitida > 0)) return -1.0f;
    return static_cast<float>(f / permitida);
}

int CGfx3D::AvisarFlecha() {
    const CListaLinhas& barras = Modelo->Geometria.Barras;
    bool trelica = false, inclinada = false;
    if (barras.Count() >= LimiteBarrasAviso) {
        trelica = inclinada = true;
    } else {
        const double sen3 = std::sin(3.0 * std::numbers::pi / 180.0);
        for (int i = 0; i < barras.Count() && !(trelica && inclinada); ++i) {
            const CLinha& b = *barras.Barra(i);
            if (b.Tipo == TipoTrelica) trelica = true;
            // Neither within 3 degrees of the vertical nor checked as level.
            if (SenoVertical(b) > sen3 && !BarraNivelada(b)) inclinada = true;
        }
    }
    const char* texto = trelica && inclinada ? "Sem verificação de flecha para barras de treliça ou barras inclinadas."
                        : inclinada          ? "Sem verificação de flecha para barras inclinadas."
                        : trelica            ? "Sem verificação de flecha para barras de treliça."
                                             : nullptr;
    if (!texto) return 0;
    plat::Ui().CaixaMensagem(texto, "Atenção", plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
    return trelica && inclinada ? 1 : inclinada ? 2 : 3;
}
