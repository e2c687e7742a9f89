// Deflection check of one combination: the deformed shape and the end forces are read back
// and every nearly horizontal bar gets the sag of its span.
#include "C_ApoiosFlecha.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "U_unidades.h"

void CGfx3D::VerificarFlechaCombinacao(int combinacao) {
    CalcularFlechas(combinacao);
}

void CGfx3D::CalcularFlechas(int combinacao) {
    CModelo& m = *Modelo;
    CListaLinhas& barras = m.Geometria.Barras;
    // The spans follow the chains of bars between the points that hold them, in the geometry
    // as it is now.
    m.Travamentos.ReconstruirAdjacencia();
    m.Travamentos.CalcularTravamentos();
    m.Travamentos.CalcularComprimentosDestravados(false);
    CModeloResultados resultados(m, m.Travamentos.BaseResultados());
    resultados.LerDiagrama(combinacao, S_Diagrama::Deformada);
    const S_Diagrama& d = m.DiagramaAtual;
    // The share of load at a crossing is weighed in the shape's own combination: the end forces
    // written beside it, or the combination's own where an older analysis wrote none.
    EsforcosFlecha = resultados.EsforcosBarras(combinacao, true);
    if (EsforcosFlecha.empty()) EsforcosFlecha = resultados.EsforcosBarras(combinacao);

    FlechasMembros.assign(static_cast<std::size_t>(barras.Count()), {});
    bool combinadas = false, mistas = false;
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha& b = *barras.Barra(i);
        b.Flecha = -1.0f;
        b.VaoFlecha = 0.0;
        // Every bar's points: a checked bar is measured against the ends of its whole span.
        if (i < d.Quantidade()) {
            std::vector<float>& pontos = FlechasMembros[i];
            pontos.reserve(d.Valores[i].size() / 3);
            for (std::size_t k = 2; k < d.Valores[i].size(); k += 3)
                pontos.push_back(d.Valores[i][k]);
        }
        if (b.Tipo == 3 || !BarraNivelada(b)) continue;
        b.Flecha = 0.0f;
        combinadas |= m.Travamentos.IndiceCombinada(b) >= 0;
        mistas |= BarraDeVigaMista(b);
    }
    m.DiagramaAtual.Limpar();
    CalcularFlechasVaos(combinacao);
    if (combinadas) CalcularFlechasCombinadas(combinacao);
    if (mistas) CalcularFlechasVigasMistas(combinacao);
}
