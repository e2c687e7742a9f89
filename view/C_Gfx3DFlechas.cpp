// Deflection check: whole-member deflections, the deflection ratio the drawing colours bars
// by, and the warning about bars that are not checked.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "C_Gfx3D.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr int TipoTrelica = 3;
constexpr int LimiteBarrasAviso = 1000;

float ModeloParaMm(double valor) {
    return static_cast<float>(ConverterUnidades("", UnidadeParaTexto(UnidadeComprimentoAtual), "", "mm", valor));
}

// |sin| of the angle between the bar and the vertical (global z); -1 for a bar without length.
double SenoVertical(const CLinha& b) {
    if (!b.NoInicial || !b.NoFinal) return -1;
    const double dx = b.NoFinal->X - b.NoInicial->X, dy = b.NoFinal->Y - b.NoInicial->Y,
                 dz = b.NoFinal->Z - b.NoInicial->Z;
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    return l > 0 ? std::sqrt(dx * dx + dy * dy) / l : -1;
}

// One member's deflection: the member's bars are those `pertence` accepts. The sag is taken
// from the chord of the member's free ends (nodes where one of its bars ends), so a member
// whose supports settle is not counted as sagging by the settlement.
template <class Pertence>
void FlechaMembro(CListaLinhas& barras, const std::vector<float>& assinadas, Pertence pertence) {
    std::vector<CLinha*> membro;
    for (int i = 0; i < barras.Count(); ++i)
        if (pertence(*barras.Barra(i))) membro.push_back(barras.Barra(i));
    if (membro.empty()) return;
    float c = 0.0f;
    bool verificada = false;
    double pontas = 0.0;
    int nPontas = 0;
    for (CLinha* b : membro) {
        const int i = b->Numero;
        const float v = i >= 0 && i < static_cast<int>(assinadas.size()) ? assinadas[i]
                                                                           : std::numeric_limits<float>::quiet_NaN();
        if (!std::isnan(v)) {
            if (!verificada || std::fabs(v) > std::fabs(c)) c = v;
            verificada = true;
        }
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            if (!no || nPontas == 2) continue;
            int n = 0;
            for (const CLinha* o : membro)
                n += (o->NoInicial == no) + (o->NoFinal == no);
            if (n == 1) {
                pontas += no->Deslocamentos[2];
                ++nPontas;
            }
        }
    }
    // The average of the free ends found; none found moves nothing.
    const float d = nPontas ? ModeloParaMm(pontas / nPontas) : 0.0f;
    const float g = !verificada ? -1.0f : std::fabs(d) >= 0.00001f ? std::fabs(c - d) : std::fabs(c);
    for (CLinha* b : membro)
        b->Flecha = g;
}

} // namespace

void CGfx3D::CalcularFlechasCombinadas(int) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    barras.Renumerar();
    for (std::int32_t id : std::vector<std::int32_t>(barras.Combinadas))
        FlechaMembro(barras, FlechasMembros, [id](const CLinha& b) { return b.IdCombinada == id; });
}

void CGfx3D::CalcularFlechasVigasMistas(int) {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    barras.Renumerar();
    for (const auto& vm : barras.VigasMistas) {
        const std::int32_t id = vm->Dados->Id;
        FlechaMembro(barras, FlechasMembros,
                     [id](const CLinha& b) { return b.IdVigaMista == id; });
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
        vao = ModeloParaMm(std::max(barra.CompDestravado2, barra.CompDestravado3));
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
        const double sen87 = std::sin(87.0 * std::numbers::pi / 180.0);
        for (int i = 0; i < barras.Count() && !(trelica && inclinada); ++i) {
            const CLinha& b = *barras.Barra(i);
            if (b.Tipo == TipoTrelica) trelica = true;
            const double s = SenoVertical(b);
            if (s > sen3 && s <= sen87) inclinada = true;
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
