// Deflection check of one combination: the deformed shape is read back and every nearly
// horizontal bar gets its sag.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "U_unidades.h"

void CGfx3D::VerificarFlechaCombinacao(int combinacao) {
    CalcularFlechas(combinacao);
}

void CGfx3D::CalcularFlechas(int combinacao) {
    CModelo& m = *Modelo;
    CListaLinhas& barras = m.Geometria.Barras;
    // The spans are the unbraced lengths, along chains of the geometry as it is now.
    m.Travamentos.ReconstruirAdjacencia();
    m.Travamentos.CalcularTravamentos();
    m.Travamentos.CalcularComprimentosDestravados(false);
    CModeloResultados resultados(m, m.Travamentos.BaseResultados());
    resultados.LerDiagrama(combinacao, S_Diagrama::Deformada);
    const S_Diagrama& d = m.DiagramaAtual;

    const double sen87 = std::sin(87.0 * std::numbers::pi / 180.0);
    const auto mm = [](double v) {
        return static_cast<float>(ConverterUnidades("", UnidadeParaTexto(UnidadeComprimentoAtual), "", "mm", v));
    };
    FlechasMembros.assign(static_cast<std::size_t>(barras.Count()), {});
    bool combinadas = false, mistas = false;
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha& b = *barras.Barra(i);
        b.Flecha = -1.0f;
        if (b.Tipo == 3 || !b.NoInicial || !b.NoFinal) continue;
        const double dx = b.NoFinal->X - b.NoInicial->X, dy = b.NoFinal->Y - b.NoInicial->Y,
                     dz = b.NoFinal->Z - b.NoInicial->Z;
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(l > 0) || std::sqrt(dx * dx + dy * dy) / l < sen87) continue;
        const std::vector<float> vazio;
        const std::vector<float>& v = i < d.Quantidade() ? d.Valores[i] : vazio;
        std::vector<float> verticais;
        for (std::size_t k = 2; k < v.size(); k += 3)
            verticais.push_back(v[k]);
        const bool combinada = m.Travamentos.IndiceCombinada(b) >= 0;
        const bool mista = !combinada && b.IdVigaMista >= 0 && m.Travamentos.VigaMista(b.IdVigaMista);
        if (combinada || mista) {
            // The member is checked whole, from the chord of its own ends.
            b.Flecha = 0.0f;
            FlechasMembros[i] = std::move(verticais);
            combinadas |= combinada;
            mistas |= mista;
            continue;
        }
        // Sag from the chord between the bar's ends: a support that settles moves or tilts
        // the bar, which is no deflection.
        double w = 0.0;
        const std::size_t n = verticais.size();
        for (std::size_t k = 0; k < n; ++k) {
            const double t = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
            const double corda = verticais.front() + t * (verticais.back() - verticais.front());
            w = std::max(w, std::fabs(verticais[k] - corda));
        }
        b.Flecha = mm(w);
    }
    m.DiagramaAtual.Limpar();
    if (combinadas) CalcularFlechasCombinadas(combinacao);
    if (mistas) CalcularFlechasVigasMistas(combinacao);
}
