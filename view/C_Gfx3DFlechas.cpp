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

// One member's deflection: the member's bars are those `pertence` accepts. Each point is
// measured from the chord between the member's free ends (nodes where one of its bars ends),
// at the point's place along that chord, so that supports that settle, evenly or not, are not
// counted as sag; bars may run either way along the member.
template <class Pertence>
void FlechaMembro(CListaLinhas& barras, const std::vector<std::vector<float>>& verticais, Pertence pertence) {
    std::vector<CLinha*> membro;
    for (int i = 0; i < barras.Count(); ++i)
        if (pertence(*barras.Barra(i))) membro.push_back(barras.Barra(i));
    if (membro.empty()) return;
    std::vector<const CPonto*> pontas;
    for (const CLinha* b : membro)
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            if (!no || pontas.size() == 2 || std::find(pontas.begin(), pontas.end(), no) != pontas.end())
                continue;
            int n = 0;
            for (const CLinha* o : membro)
                n += (o->NoInicial == no) + (o->NoFinal == no);
            if (n == 1) pontas.push_back(no);
        }
    // Without two free ends there is no chord: the displacements count as they are.
    const bool corda = pontas.size() == 2;
    double a[3] = {}, l2 = 0.0, zPonta[2] = {};
    for (std::size_t k = 0; corda && k < 2; ++k) {
        // The end's own displacement, from the member's bar that ends there.
        zPonta[k] = pontas[k]->Deslocamentos[2];
        for (const CLinha* b : membro) {
            const int i = b->Numero;
            if (b->NoInicial != pontas[k] && b->NoFinal != pontas[k]) continue;
            if (i >= 0 && i < static_cast<int>(verticais.size()) && !verticais[i].empty())
                zPonta[k] = b->NoInicial == pontas[k] ? verticais[i].front() : verticais[i].back();
            break;
        }
    }
    if (corda) {
        a[0] = pontas[1]->X - pontas[0]->X;
        a[1] = pontas[1]->Y - pontas[0]->Y;
        a[2] = pontas[1]->Z - pontas[0]->Z;
        l2 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    }
    bool verificada = false;
    double g = 0.0;
    for (const CLinha* b : membro) {
        const int i = b->Numero;
        if (i < 0 || i >= static_cast<int>(verticais.size()) || verticais[i].empty()) continue;
        if (!b->NoInicial || !b->NoFinal) continue;
        verificada = true;
        const std::vector<float>& z = verticais[i];
        const std::size_t n = z.size();
        for (std::size_t k = 0; k < n; ++k) {
            double referencia = 0.0;
            if (corda && l2 > 0) {
                const double f = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
                const double p[3] = {b->NoInicial->X + f * (b->NoFinal->X - b->NoInicial->X),
                                     b->NoInicial->Y + f * (b->NoFinal->Y - b->NoInicial->Y),
                                     b->NoInicial->Z + f * (b->NoFinal->Z - b->NoInicial->Z)};
                const double t = ((p[0] - pontas[0]->X) * a[0] + (p[1] - pontas[0]->Y) * a[1] +
                                  (p[2] - pontas[0]->Z) * a[2]) /
                                 l2;
                referencia = zPonta[0] + t * (zPonta[1] - zPonta[0]);
            }
            g = std::max(g, std::fabs(z[k] - referencia));
        }
    }
    const float flecha = verificada ? ModeloParaMm(g) : -1.0f;
    for (CLinha* b : membro)
        b->Flecha = flecha;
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
        // The deflection is vertical, along a level bar's local z: its span runs between the
        // points held along z (supports, bars that carry it), not between lateral bracings.
        vao = ModeloParaMm(barra.CompDestravado2);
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
