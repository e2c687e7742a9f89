// The design report and the material list over designed bars: the sample project designed by
// the real profiles library after a real analysis, and small models for the grouping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CadeiaAnalise.h"
#include "FormatarValor.h"
#include "TextoRico.h"
#include "U_unidades.h"

namespace {

class RelatorioDimensionamento : public CadeiaAnalise {
protected:
    void TearDown() override {
        UnidadeComprimentoAtual = unidades_[0];
        UnidadeForcaAtual = unidades_[1];
        CadeiaAnalise::TearDown();
    }
    CGeometria& Geo() const { return v->Modelo->Geometria; }
    // The sample project, analysed and designed by the profiles library of the program folder.
    void ExemploDimensionado() {
        const std::string projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ASSERT_EQ(v->AbrirArquivo(projeto, 1), 0);
        Analisar();
        CModelo& m = *v->Modelo;
        ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
        for (int i = 0; i < Geo().Barras.Count(); ++i)
            Geo().Barras.Barra(i)->Selecionado = true;
        ASSERT_GE(m.Dimensionar(2), 1);
    }
    // A bar the library would have designed: profile, steel and weight per metre.
    static void Projetada(CLinha* b, const char* perfil, const char* aco, float peso) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", perfil);
        std::snprintf(d.Aco, sizeof d.Aco, "%s", aco);
        d.PesoLinear = peso;
        d.MascaraRazoes = 1;
        d.Razoes[0] = 0.5f;
    }

    std::int16_t unidades_[2] = {UnidadeComprimentoAtual, UnidadeForcaAtual};
};

TEST_F(RelatorioDimensionamento, Explorar) {
    ExemploDimensionado();
    for (int i = 0; i < Geo().Barras.Count(); ++i) {
        CLinha* b = Geo().Barras.Barra(i);
        std::printf("%d tipo %d perfil '%s' aco '%s' peso %g L %g proj %d\n", i, b->Tipo, b->Dimensionamento->Perfil,
                    b->Dimensionamento->Aco, b->Dimensionamento->PesoLinear, b->Comprimento(),
                    v->Modelo->BarraDimensionada(*b));
    }
    std::printf("unid %d %d\n", UnidadeComprimentoAtual, UnidadeForcaAtual);
    plat::DocumentoRico doc = plat::DocumentoRelatorio(8);
    v->Modelo->ListaMaterial(doc, "P", false);
    std::printf("%s\n", plat::AnsiParaUtf8(doc.TextoPlano()).c_str());
    std::memset(v->Modelo->TextoRelatorio + 50, 1, 50);
    v->Modelo->RelatorioDimensionamento(doc);
    std::printf("%s\n", plat::AnsiParaUtf8(doc.TextoPlano()).c_str());
}

} // namespace
