// The commands of the page "Resultados": the largest displacements and internal forces over
// chosen bars, shown in the extreme-results forms, and a new column from chosen nodes.
#include <array>
#include <cmath>
#include <string>

#include "ArquivosAnalise.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "FormatarValor.h"
#include "Texto.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr std::uint32_t BarrasTipos0a9 = (1u << 10) - 1;
constexpr std::uint32_t TiposNos0a10 = (1u << 11) - 1;

bool Texto(const std::string& texto, const char* comando) {
    return plat::IguaisSemCaixa(texto, comando);
}

// Every row of the form written from one result: value, bar number, position along the bar.
void Linha(std::array<std::string, 3>& linha, double valor, const CLinha& barra, double posicao) {
    linha = {FormatarValor(valor), std::to_string(barra.Numero + 1), FormatarValor(posicao)};
}

// The selected bars in bar-list order.
template <class F> void ParaCadaSelecionada(CModelo& m, F f) {
    CListaLinhas& barras = m.Geometria.Barras;
    for (int i = 0; i < barras.Count(); ++i)
        if (CLinha* b = barras.Barra(i); b && b->Selecionado) f(i, *b);
}

} // namespace

CGfx3D::SMaximosResultados CGfx3D::NovosMaximos(SMaximosResultados::Forma forma) {
    SMaximosResultados r;
    r.Tipo = forma;
    // What each form shows in a row the command does not write.
    const char* inicial = forma == SMaximosResultados::DMaximo ? "--" : "0";
    r.Celulas.assign(forma == SMaximosResultados::DMaximo ? 3 : 7, {inicial, inicial, inicial});
    return r;
}

int CGfx3D::ComandoResultados(const std::string& texto) {
    if (CursorAmpulheta()) {
        FinalizarComando();
        return 0;
    }
    if (!Modelo) return 0;
    CModeloResultados resultados(*Modelo, PastaWorkSpaceVista() + ArquivosAnalise::NomeBase);
    if (Texto(texto, "teste")) {
        resultados.LerEsforcosBarras(0);
        return 0;
    }
    if (Texto(texto, "Pilar1Novo")) return ComandoNovoPilar(texto);
    const bool deslocamentos = Texto(texto, "DMAXIMO");
    if (!deslocamentos && !Texto(texto, "SMAXIMAS")) return 0;

    UltimoComando = texto;
    S_Diagrama& atual = Modelo->DiagramaAtual;
    const int combinacao = atual.Combinacao, tipo = atual.Tipo;
    SMaximosResultados grade =
        NovosMaximos(deslocamentos ? SMaximosResultados::DMaximo : SMaximosResultados::SMaximas);
    SelecionarTudo(false);
    if (SelecionarEntidades("Selecione as barras", EntradaComando::Barras, BarrasTipos0a9)) return 1;

    const std::int16_t L = UnidadeComprimentoAtual, F = UnidadeForcaAtual;
    if (deslocamentos) {
        const double limite = static_cast<double>(ConverterUnidadesCod(UNID_SEM_FORCA, UNID_MM, UNID_SEM_FORCA, L, 0.01L));
        float maior[3] = {}, posicao[3] = {}, registrado[3] = {};
        ParaCadaSelecionada(*Modelo, [&](int i, CLinha& b) {
            resultados.DeslocamentoMaximoBarra(i, maior[0], posicao[0], maior[1], posicao[1], maior[2], posicao[2]);
            for (int k = 0; k < 3; ++k)
                if (maior[k] > registrado[k] && maior[k] > limite) {
                    registrado[k] = maior[k];
                    const double mm =
                        static_cast<double>(ConverterUnidadesCod(UNID_SEM_FORCA, L, UNID_SEM_FORCA, UNID_MM, maior[k]));
                    Linha(grade.Celulas[k], mm, b, posicao[k]);
                }
        });
    } else {
        const double forca = static_cast<double>(ConverterUnidadesCod(UNID_KGF, UNID_SEM_COMPRIMENTO, F, UNID_SEM_COMPRIMENTO, 1e-6L));
        const double momento = static_cast<double>(
            ConverterUnidades("kgf", ".m", UnidadeParaTexto(F), "." + UnidadeParaTexto(L), 1e-6L));
        for (int t = S_Diagrama::Normal; t <= S_Diagrama::MomentoZ; ++t) {
            resultados.LerDiagrama(combinacao, t);
            const bool emMomento = t == S_Diagrama::MomentoY || t == S_Diagrama::MomentoZ;
            // Rows: 0 compression and 1 tension, then one per type from shear y on.
            std::array<std::string, 3>& linha = grade.Celulas[t == S_Diagrama::Normal ? 0 : t];
            double J = 0, K = 0;
            ParaCadaSelecionada(*Modelo, [&](int i, CLinha& b) {
                float maximo, posMaximo, minimo, posMinimo;
                resultados.ExtremosBarra(i, maximo, posMaximo, minimo, posMinimo);
                if (t == S_Diagrama::Normal) {
                    if (maximo > J && maximo > forca) {
                        J = maximo;
                        Linha(grade.Celulas[0], maximo, b, posMaximo);
                    }
                    if (minimo < K && minimo < -forca) {
                        K = minimo;
                        Linha(grade.Celulas[1], minimo, b, posMinimo);
                    }
                    return;
                }
                const double m1 = std::fabs(maximo), m2 = std::fabs(minimo);
                // Torsion's largest value is written whatever its size, as long as it grows; a
                // moment's largest value must pass the moment threshold, while every smallest
                // value (moments too) passes the force threshold.
                const bool passa = t == S_Diagrama::Torcao || m1 > (emMomento ? momento : forca);
                if (m1 > J && passa) {
                    J = m1;
                    Linha(linha, m1, b, posMaximo);
                }
                if (m2 > J && m2 > forca) {
                    J = m2;
                    Linha(linha, m2, b, posMinimo);
                }
            });
        }
    }

    resultados.LerDiagrama(combinacao, tipo);
    AtualizarTela();
    UltimosMaximos = grade;
    if (OnMostrarMaximos) OnMostrarMaximos(grade);
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoNovoPilar(const std::string& texto) {
    UltimoComando = texto;
    // A box cancelled ends the command as the user asked: the text was taken, not unknown.
    plat::ResultadoTexto nome = plat::Ui().PedirTexto("Criar Pilar", "Nome", Modelo->Pilares.NomeLivre("Pilar"));
    if (!nome.ok) {
        FinalizarComando();
        return 1;
    }
    // A name its block would cut is refused before anything else is asked.
    if (const std::string recusa = RecusaNomeDeGrupo(nome.texto); !recusa.empty()) {
        RecusarComando(recusa);
        FinalizarComando();
        return 1;
    }
    std::string direcao = "X";
    for (;;) {
        const plat::ResultadoTexto r = plat::Ui().PedirTexto("Direção X ou Y?", "Direção", direcao);
        if (!r.ok) {
            FinalizarComando();
            return 1;
        }
        direcao = r.texto;
        const std::string maiuscula = plat::MaiusculasAnsi(direcao);
        if (maiuscula == "X" || maiuscula == "Y") {
            direcao = maiuscula;
            break;
        }
    }
    // The nodes first: a column is made only with them, so a cancelled selection leaves the
    // model as it was, without an empty column or an undo step.
    CListaPontos& nos = Modelo->Geometria.Nos;
    for (;;) {
        if (SelecionarEntidades("Selecione nós para adicionar ao pilar", EntradaComando::Nos, TiposNos0a10)) return 1;
        int selecionados = 0;
        for (int i = 0; i < nos.Count(); ++i)
            selecionados += nos.No(i)->Selecionado ? 1 : 0;
        if (selecionados >= 2) break;
        EscreverMensagem("Seleção incorreta.");
    }
    SalvarDesfazer();
    CPilar1* pilar = Modelo->Pilares.Adicionar(nome.texto);
    if (pilar && direcao == "Y") pilar->DirecaoB1B2 = 1;
    if (pilar)
        for (int i = 0; i < nos.Count(); ++i)
            if (nos.No(i)->Selecionado) pilar->AdicionarBarra(nos.No(i)->Id);
    ModeloAlterado(false);
    FinalizarComando();
    if (ServicosAnalise.ResultadosPilares) ServicosAnalise.ResultadosPilares();
    return 1;
}
