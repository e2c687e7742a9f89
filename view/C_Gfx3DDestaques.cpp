// What the design page highlights under the bars, and the text the main window shows for the
// point under the pointer.
#include <cmath>
#include <cstdio>
#include <string>

#include "C_Gfx3D.h"
#include "C_VigaMista.h"
#include "FormatarValor.h"
#include "U_unidades.h"
#include "c_ListaGrupos.h"

namespace {

// DestacarCombinada stands down when the page index equals this and DestacarGrupo draws only then,
// so the two do not paint over each other.
constexpr int AbaGrupos = 3;

// Every visible bar the predicate accepts, as a straight line between its end nodes.
template <class Aceitar> void Destacar(CGfx3D& v, plat::Cor cor, int largura, Aceitar aceitar) {
    if (!v.CanvasBuffer || !v.DesenhoAtivo) return;
    plat::Canvas& c = *v.CanvasBuffer;
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Pen.Color = cor;
    c.Pen.Width = largura;
    c.Brush.Style(plat::EstiloPincel::Solid);
    c.Brush.Color(cor);
    for (CEntidade* e : v.Modelo->Geometria.Barras) {
        auto* b = static_cast<CLinha*>(e);
        // The predicate comes last, so it sees only visible bars with both end nodes;
        // DestacarGrupo's predicate writes to the bar, and a hidden bar is therefore left as it
        // is.
        if (!b->Visivel || !b->NoInicial || !b->NoFinal || !aceitar(*b)) continue;
        c.MoveTo(static_cast<int>(std::lround(b->NoInicial->TelaX)), static_cast<int>(std::lround(b->NoInicial->TelaY)));
        c.LineTo(static_cast<int>(std::lround(b->NoFinal->TelaX)), static_cast<int>(std::lround(b->NoFinal->TelaY)));
    }
    // The canvas is shared, so the width goes back to 1 for later strokes; colour and brush stay
    // as set here.
    c.Pen.Width = 1;
}

// Without a handler the answer is -1, which the callers take as no selection.
int Pedir(CGfx3D& v, const char* nome) {
    return v.OnMensagemGfx ? v.OnMensagemGfx(nome, nullptr) : -1;
}

} // namespace

void CGfx3D::DestacarCombinada() {
    if (!Exibir->Combinadas || Pedir(*this, "PEGAR_pc_DimEsq_INDEX") == AbaGrupos) return;
    const int posicao = Pedir(*this, "PEGAR_CMB_INDEX");
    const auto& combinadas = Modelo->Geometria.Barras.Combinadas;
    if (posicao < 0 || posicao >= static_cast<int>(combinadas.size())) return;
    // The list position is turned into an id, because bars store the id and not the position.
    const std::int32_t id = combinadas[static_cast<std::size_t>(posicao)];
    Destacar(*this, plat::clRed, 5, [id](CLinha& b) { return b.IdCombinada == id; });
}

void CGfx3D::DestacarGrupo() {
    if (Pedir(*this, "PEGAR_pc_DimEsq_INDEX") != AbaGrupos) return;
    const CGrupo* grupo = Modelo->Grupos.Grupo(Pedir(*this, "PEGAR_GRUPODIM_INDEX"));
    if (!grupo) return;
    const std::int32_t id = grupo->Id;
    Destacar(*this, plat::clRed, 5, [id](CLinha& b) {
        if (b.IdGrupo != id) return false;
        // A rigid diaphragm is never designed: it leaves the group.
        if (b.Tipo == 10) {
            // This changes the model while drawing, with no undo step; from then on the bar fails
            // the group test above.
            b.IdGrupo = -1;
            return false;
        }
        return true;
    });
}

void CGfx3D::DestacarVigaMista() {
    if (!Exibir->VigasMistas) return;
    const int id = Pedir(*this, "PEGAR_VM_INDEX");
    // Here 0 also means nothing selected, whereas 0 is a valid position in DestacarCombinada.
    if (id <= 0) return;
    const CVM* viga = Modelo->Travamentos.VigaMista(id);
    if (!viga) return;
    const std::int32_t numero = viga->Dados->Id;
    Destacar(*this, plat::clLime, 8, [numero](CLinha& b) { return b.IdVigaMista == numero; });
}

std::string CGfx3D::InfoNoCursor(int x, int y) {
    const CListaPontos& nos = Modelo->Geometria.Nos;
    if (nos.Count() == 0) return "Não há nós na estrutura";
    // Window coordinates become drawing-area ones, comparable with TelaX and TelaY: x = 250 with
    // JanelaEsquerda = 200 gives 50. They stay untouched for the hit test while the copies mx and
    // my are unprojected.
    const float px = static_cast<float>(x - JanelaEsquerda), py = static_cast<float>(y - JanelaTopo);
    float mx = px, my = py, mz = 0;
    Desprojetar(mx, my, mz);
    CPonto* achado = nullptr;
    int posicao = -1;
    // The catch area is an open square: a node 9 pixels off on both axes matches, one exactly 10
    // off on either does not.
    for (int i = 0; i < nos.Count(); ++i) {
        CPonto* p = nos.No(i);
        // The last match wins, not the nearest.
        if (p->Aux > 0 && std::fabs(p->TelaX - px) < 10 && std::fabs(p->TelaY - py) < 10) {
            achado = p;
            posicao = i;
        }
    }
    // Assigned even when nothing matched, so a node found earlier does not linger.
    NoCursor = achado;
    if (Pagina == PaginaResultados && Modelo->DiagramaAtual.Tipo == 0) {
        if (!achado) return {};
        const std::string u = UnidadeParaTexto(UnidadeComprimentoAtual);
        return "Deslocamento do nó " + std::to_string(posicao + 1) + ": dx= " + FormatarValor(achado->Deslocamentos[0]) +
               u + ", dy= " + FormatarValor(achado->Deslocamentos[1]) + u + ", dz= " +
               FormatarValor(achado->Deslocamentos[2]) + u;
    }
    char texto[160];
    // Zero decimals, rounded: 12.6 shows as 13.
    std::snprintf(texto, sizeof texto, "%.00f;%.00f;%.00f", static_cast<double>(mx), static_cast<double>(my),
                  static_cast<double>(mz));
    std::string r = texto;
    if (achado) {
        std::snprintf(texto, sizeof texto, "(Ponto %d:%.00f;%.00f;%.00f)", posicao + 1, static_cast<double>(achado->X),
                      static_cast<double>(achado->Y), static_cast<double>(achado->Z));
        r += texto;
    }
    return r;
}
