/*
 * Wires the model's entity lists to one another and answers questions about how bars meet at
 * nodes. The chain search and the release check read the table built by MontarAdjacencia, where a
 * node's Numero is the index, so the numbering has to be settled by Renumerar before the table is
 * built and stay unchanged while it is in use. Two bars continue each other when the angle between
 * them at the shared node is close enough to 180 degrees; the tolerance comes from the host or,
 * failing that, from the default options.
 */
#include "C_Geometria.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "C_Carregamentos.h"
#include "C_Math.h"
#include "ContextoGlobal.h"
#include "S_OpcoesModelo.h"

namespace {

// The end of the bar that is not `no`.
const CPonto* OutraPonta(const CLinha& barra, const CPonto* no) {
    // A node that is not an end of the bar gets NoInicial back, so callers test with Toca first or
    // take the node from the bar itself.
    return barra.NoInicial == no ? barra.NoFinal : barra.NoInicial;
}

bool Toca(const CLinha& barra, const CPonto* no) {
    return no && (barra.NoInicial == no || barra.NoFinal == no);
}

// Twice the midpoint is enough to compare distances between midpoints.
void PontoMedio(const CLinha& barra, double m[3]) {
    // A missing end counts as the origin. The sum is not halved: ends at x = 2 and x = 4 give 6
    // instead of 3, which doubles distances alike and leaves their order unchanged.
    const CPonto* a = barra.NoInicial;
    const CPonto* b = barra.NoFinal;
    m[0] = (a ? a->X : 0.0) + (b ? b->X : 0.0);
    m[1] = (a ? a->Y : 0.0) + (b ? b->Y : 0.0);
    m[2] = (a ? a->Z : 0.0) + (b ? b->Z : 0.0);
}

// First bar at q, other than `barra`, whose far end lies opposite r within the tolerance.
int BarraOposta(const AdjacenciaNos& adjacencia, const CLinha* barra, const CPonto* q, const CPonto* r,
                double tolerancia) {
    if (!q || !r || q->Numero < 0 || q->Numero >= static_cast<int>(adjacencia.size())) return -1;
    for (const CLinha* outra : adjacencia[q->Numero]) {
        // Toca also passes over an entry whose bar no longer ends at q, for which OutraPonta would
        // give a meaningless far end.
        if (!outra || outra == barra || !Toca(*outra, q)) continue;
        const CPonto* f = OutraPonta(*outra, q);
        if (!f) continue;
        // Both vectors leave q, so a straight continuation measures 180 degrees, not 0. With q at
        // the origin and r at (1, 0, 0), an f at (-1, 0, 0) differs by 0 and is taken, while an f
        // at (0, 1, 0) differs by 90.
        const double angulo = AnguloEntreVetores3D(r->X - q->X, r->Y - q->Y, r->Z - q->Z, f->X - q->X,
                                                   f->Y - q->Y, f->Z - q->Z) *
                              180.0 / std::numbers::pi;
        if (std::fabs(180.0 - angulo) <= tolerancia) return outra->Numero;
    }
    return -1;
}

const char* const NomesGraus[6] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};

} // namespace

AdjacenciaNos MontarAdjacencia(const CListaLinhas& barras, const CListaPontos& nos) {
    AdjacenciaNos adjacencia(static_cast<std::size_t>(nos.Count()));
    auto anotar = [&adjacencia](const CPonto* no, CLinha* barra) {
        if (no && no->Numero >= 0 && no->Numero < static_cast<int>(adjacencia.size()))
            adjacencia[no->Numero].push_back(barra);
    };
    for (CEntidade* e : barras) {
        auto* barra = static_cast<CLinha*>(e);
        anotar(barra->NoInicial, barra);
        // A bar with the same node at both ends is entered once, so that it does not count as two
        // bars meeting there.
        if (barra->NoFinal != barra->NoInicial) anotar(barra->NoFinal, barra);
    }
    return adjacencia;
}

CGeometria::CGeometria() {
    // The lists keep the addresses of sibling members, so a memberwise copy of this object would
    // point into the one it was copied from.
    Barras.Pontos = &Nos;
    Nos.LoteExterno = &LoteExterno;
    Ligacoes.ListaBarras = &Barras;
    Ligacoes.ListaNos = &Nos;
    Barras.Layers = &Layers;
    Barras.Eixos = &Eixos;
    Eixos.SetListaPontos(&Nos);
    Eixos.SetListaLayer(&Layers);
    Layers.GarantirLayerZero();
}

CGeometria::~CGeometria() {
    // Everything that points at bars first, then the bars, before nodes and layers.
    Ligacoes.Limpar();
    Vistas.Limpar();
    Eixos.Limpar();
    // Nodes and layers are left to their own destructors, which run after this body, in reverse
    // order of declaration.
    Barras.Limpar();
}

void CGeometria::Limpar() {
    Ligacoes.Limpar();
    Barras.Limpar();
    Nos.Limpar();
    Eixos.Limpar();
    Vistas.Limpar();
    Layers.Limpar();
    Barras.Combinadas.clear();
    Barras.VigasMistas.clear();
}

void CGeometria::DefinirSelecao(bool selecionado) {
    Barras.DefinirSelecao(selecionado);
    Nos.DefinirSelecao(selecionado);
    Eixos.DefinirSelecao(selecionado);
}

void CGeometria::RemoverNosSoltos() {
    Barras.RemoverNosSoltos(); // also keeps the layers of the axes in use
    // Has to follow the pass over the nodes, since a load becomes an orphan only once its node is
    // gone.
    if (Carregamentos) Carregamentos->Concentradas.RemoverOrfas();
}

void CGeometria::Renumerar() {
    RemoverNosSoltos();
    Nos.RenumerarEAtualizarLimites();
    // Comes after the loose nodes are dropped, so that connections to them are found, and before
    // Ligacoes.Renumerar, so that only the remaining ones get numbers.
    Ligacoes.RemoverInvalidas(Barras, Nos);
    Ligacoes.Renumerar();
    Barras.Renumerar();
    Nos.Renumerar();
}

double CGeometria::AnguloFolgaCombinadas() const {
    double angulo = S_OpcoesModelo{}.AnguloFolgaCombinadas;
    // The host bound to the bar list is asked first and the global one only when that gives no
    // answer; the default set above is the starting value.
    if (!LerAnguloFolgaCombinadasHost(Barras.Operacao, angulo))
        LerAnguloFolgaCombinadasHost(ContextoGlobal().HostOperacao, angulo);
    return angulo;
}

void CGeometria::BuscarBarrasColineares(const AdjacenciaNos& adjacencia, const CLinha* barra,
                                        const CPonto* no, int& anterior, int& proximo) const {
    anterior = -1;
    proximo = -1;
    if (!barra) return;
    const double tolerancia = AnguloFolgaCombinadas();
    const CPonto* q = barra->NoInicial == no ? barra->NoInicial : barra->NoFinal;
    const CPonto* r = OutraPonta(*barra, q);
    anterior = BarraOposta(adjacencia, barra, q, r, tolerancia);
    // The same test with the ends swapped: r becomes the shared node and q the end to lie opposite
    // to.
    proximo = BarraOposta(adjacencia, barra, r, q, tolerancia);
}

void CGeometria::OrdenarCadeia(std::vector<CLinha*>& barras) {
    auto compartilhada = [&barras](const CLinha* barra, const CPonto* no) {
        if (!no) return false;
        return std::any_of(barras.begin(), barras.end(), [barra, no](const CLinha* outra) {
            return outra && outra != barra && Toca(*outra, no);
        });
    };
    auto inicio = std::find_if(barras.begin(), barras.end(), [&](const CLinha* barra) {
        // One shared end and one free end mark the tip of an open chain. An inner bar has both
        // ends shared and an isolated bar neither, so for them the two answers are equal.
        return barra && compartilhada(barra, barra->NoInicial) != compartilhada(barra, barra->NoFinal);
    });
    if (inicio == barras.end()) return;
    // Moves the starting bar to the front and shifts the bars before it by one place, keeping
    // their order.
    std::rotate(barras.begin(), inicio, inicio + 1);

    double referencia[3];
    PontoMedio(*barras.front(), referencia);
    auto distancia2 = [&referencia](const CLinha* barra) {
        // Null entries end up behind the real bars.
        if (!barra) return std::numeric_limits<double>::infinity();
        double m[3];
        PontoMedio(*barra, m);
        double d = 0.0;
        for (int i = 0; i < 3; ++i)
            d += (m[i] - referencia[i]) * (m[i] - referencia[i]);
        return d;
    };
    // Selection sort by distance. Bars along x given as 1-2, 2-3, 0-1 start from 2-3, whose
    // coordinate sum is 5; 1-2 has sum 3 and squared distance 4, 0-1 has sum 1 and 16, so the
    // result is 2-3, 1-2, 0-1.
    for (auto pos = barras.begin() + 1; pos != barras.end(); ++pos) {
        auto melhor = pos;
        double menor = distancia2(*pos);
        for (auto it = pos + 1; it != barras.end(); ++it) {
            const double d = distancia2(*it);
            // The strict comparison leaves bars at equal distance in the order they had.
            if (d < menor) {
                menor = d;
                melhor = it;
            }
        }
        std::rotate(pos, melhor, melhor + 1);
    }
}

bool CGeometria::ContemBarra(const std::vector<CLinha*>& barras, const CLinha* barra) {
    if (!barra) return false;
    return std::any_of(barras.begin(), barras.end(),
                       [barra](const CLinha* b) { return b && b->Numero == barra->Numero; });
}

bool CGeometria::VerificarLiberacoesNos(const AdjacenciaNos& adjacencia, const EscritorMensagem& mensagem) {
    for (CEntidade* e : Nos)
        e->Aux = 0;
    // Without a writer there is nothing to report, but the Aux values have been cleared by then.
    if (!mensagem) return true;
    for (std::size_t n = 0; n < adjacencia.size(); ++n) {
        const auto& barras = adjacencia[n];
        const CPonto* no = Nos.No(static_cast<int>(n));
        if (!no || barras.size() < 2) continue;
        std::string graus;
        for (int grau = 0; grau < 6; ++grau) {
            const bool todas = std::all_of(barras.begin(), barras.end(), [no, grau](const CLinha* b) {
                if (!b) return false;
                if (b->NoInicial == no) return b->Liberacoes[grau];
                // The six degrees of the start end sit at 0 to 5 and those of the final end at 6
                // to 11: Ry is degree 4, read at 4 or at 10. An entry that is null or does not end
                // at this node makes the degree count as not released by all.
                if (b->NoFinal == no) return b->Liberacoes[grau + 6];
                return false;
            });
            if (!todas) continue;
            if (!graus.empty()) graus += ", ";
            graus += NomesGraus[grau];
        }
        if (!graus.empty())
            EscreverMensagem(mensagem, "Nó " + std::to_string(no->Numero + 1) +
                                           ": todas as barras estão liberadas em " + graus + ".");
    }
    return true;
}
