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

// The check's readings given to the checked bars among `barras` (the deflection in mm).
void Atribuir(const std::vector<S_LeituraFlecha>& leituras, const std::vector<CLinha*>& barras, long double paraMm) {
    for (CLinha* b : barras) {
        const std::size_t i = static_cast<std::size_t>(b->Numero);
        if (b->Flecha < 0 || i >= leituras.size()) continue;
        if (leituras[i].SemVerificacao) b->Flecha = -1.0f;
        if (!leituras[i].Lida) continue;
        b->Flecha = static_cast<float>(leituras[i].Flecha * paraMm);
        b->VaoFlecha = leituras[i].Vao;
    }
}

} // namespace

bool CGfx3D::BarraDeVigaMista(const CLinha& barra) const {
    return Modelo->Travamentos.IndiceCombinada(barra) < 0 && barra.IdVigaMista >= 0 &&
           Modelo->Travamentos.VigaMista(barra.IdVigaMista);
}

// Every checked bar outside the composite beams is read over the span of its line between the
// points that carry it (CApoiosFlecha), which is not where buckling bracing ends: a post
// standing on a beam braces it but holds nothing up.
void CGfx3D::CalcularFlechasVaos(int combinacao) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    const CApoiosFlecha apoios(*Modelo, combinacao, FlechasMembros,
                               [this](const CLinha& o) { return BarraDeVigaMista(o); }, EsforcosFlecha);
    std::vector<CLinha*> verificadas;
    for (int i = 0; i < barras.Count(); ++i)
        if (CLinha* b = barras.Barra(i); b->Flecha >= 0 && !BarraDeVigaMista(*b)) verificadas.push_back(b);
    Atribuir(apoios.LerLinhas(), verificadas, FatorModeloParaMm());
}

// A combined member is checked whole: each checked bar already holds the deflection and the
// span of its own span; the member takes the largest ratio, with that span's deflection and
// span on every bar (a short span's bars never take a longer span's sag over their own span).
void CGfx3D::CalcularFlechasCombinadas(int) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    struct Maior {
        double razao = -1.0;
        float flecha = 0.0f;
        double vao = 0.0;
    };
    std::vector<Maior> maior;
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha* b = barras.Barra(i);
        const int k = Modelo->Travamentos.IndiceCombinada(*b);
        if (b->Flecha < 0 || k < 0) continue;
        if (static_cast<std::size_t>(k) >= maior.size()) maior.resize(static_cast<std::size_t>(k) + 1);
        const double razao = b->VaoFlecha > 0 ? b->Flecha / b->VaoFlecha : 0.0;
        if (Maior& m = maior[static_cast<std::size_t>(k)]; m.razao < 0 || razao > m.razao) m = {razao, b->Flecha, b->VaoFlecha};
    }
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        const int k = Modelo->Travamentos.IndiceCombinada(*b);
        if (k < 0 || static_cast<std::size_t>(k) >= maior.size() || maior[static_cast<std::size_t>(k)].razao < 0) continue;
        b->Flecha = maior[static_cast<std::size_t>(k)].flecha;
        b->VaoFlecha = maior[static_cast<std::size_t>(k)].vao;
    }
}

// A composite beam spans between its own ends: its bars are one line, read as any other line
// is, held only at its ends (CApoiosFlecha::LerMembro): its allowed deflection is its design
// span, so a point that holds it between its ends starts no span.
void CGfx3D::CalcularFlechasVigasMistas(int combinacao) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    const CApoiosFlecha apoios(*Modelo, combinacao, FlechasMembros,
                               [this](const CLinha& o) { return BarraDeVigaMista(o); }, EsforcosFlecha);
    const long double paraMm = FatorModeloParaMm();
    for (const auto& vm : barras.VigasMistas) {
        const std::int32_t id = vm->Dados->Id;
        std::vector<CLinha*> membro;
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
        Atribuir(apoios.LerMembro(membro), membro, paraMm);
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
