// The main window's spreadsheet panel: openers, the grid following the sheet and feeding
// edits back, apply and undo through the panel, closing, the typing filter, and the CSV
// export with its name, separators and failures.
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include "Arquivos.h"
#include "C_Carga.h"
#include "JanelaTeste.h"
#include "U_PainelPlanilha.h"
#include "U_TiposBarra.h"
#include "perfis_teste.h"
#include "TextoQt.h"

#include <cstring>

namespace {

class PainelPlanilhaTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        V().IniciarDesfazer();
        CListaLinhas& barras = M().Geometria.Barras;
        barras.AdicionarBarraCoordenadas(0, 0, 0, 250.5f, 0, 0);
        barras.AdicionarBarraCoordenadas(250.5f, 0, 0, 250.5f, 0, 300);
        barras.Barra(0)->Tipo = TIPO_PORTICO_ESPACIAL;
        barras.Barra(0)->ModuloElasticidade = 2.05e6f;
        barras.Barra(0)->Dimensionamento->Area = 12.5f;
        p = janela->PainelPlanilha;
    }
    std::string Texto(int linha, int coluna) const {
        const QTableWidgetItem* item = p->Grid->item(linha, coluna);
        return item ? plat::QStringParaAnsi(item->text()) : std::string("<nada>");
    }

    TPainelPlanilha* p = nullptr;
};

TEST_F(PainelPlanilhaTeste, AbrirEditarAplicarEDesfazer) {
    p->ppm_PropriedadesClick();
    EXPECT_TRUE(p->Visivel());
    EXPECT_FALSE(p->sp_plan->isHidden());
    EXPECT_FALSE(p->Pan_GridBut->isHidden());
    EXPECT_EQ(p->Tipo(), 1);
    EXPECT_EQ(plat::QStringParaAnsi(p->Lbl_PlanCaption->text()), "Propriedades das Barras");
    ASSERT_EQ(p->Grid->rowCount(), 3);
    EXPECT_EQ(Texto(0, 3), "Área");
    EXPECT_EQ(Texto(1, 2), "2050000");
    EXPECT_FALSE(p->Grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(p->Grid->item(2, 4)->flags() & Qt::ItemIsEditable); // "---" of the truss

    // An edit in the grid reaches the sheet; "Aplicar" writes it as one undo step.
    p->Grid->item(1, 2)->setText("2.1e6");
    p->But_AplicarClick();
    EXPECT_FLOAT_EQ(M().Geometria.Barras.Barra(0)->ModuloElasticidade, 2.1e6f);
    EXPECT_EQ(Texto(1, 2), "2100000");
    ASSERT_TRUE(V().Desfazer());
    EXPECT_FLOAT_EQ(M().Geometria.Barras.Barra(0)->ModuloElasticidade, 2.05e6f);
    EXPECT_EQ(Texto(1, 2), "2050000");

    // A bad cell is refused: the model keeps its value, the grid keeps the text.
    p->Grid->item(1, 3)->setText("12,5x");
    p->But_AplicarClick();
    EXPECT_TRUE(Escreveu("Linha 1: Propriedades "));
    EXPECT_FLOAT_EQ(M().Geometria.Barras.Barra(0)->Dimensionamento->Area, 12.5f);
    janela->MensagemGfx("PLAN_CANCELAR", nullptr); // the view's request, as the button
    EXPECT_EQ(Texto(1, 3), "12.5");

    // The design sheet hides the buttons and widens the panel.
    p->SpeedButton13Click();
    EXPECT_TRUE(p->Pan_GridBut->isHidden());
    EXPECT_EQ(p->Pan_Ext->width(), 375);
}

TEST_F(PainelPlanilhaTeste, FecharEEstadoTravado) {
    p->SpeedButton6Click();
    ASSERT_EQ(p->Tipo(), 4);
    p->Fechar();
    EXPECT_FALSE(p->Visivel());
    EXPECT_EQ(p->Tipo(), -1);
    EXPECT_EQ(janela->MensagemGfx("PLANILHA_VISIVEL", nullptr), 0);
    // Undo and cancel with the panel closed refill nothing.
    V().SalvarDesfazer();
    p->Grid->item(1, 1)->setText("x");
    V().Desfazer();
    janela->MensagemGfx("PLAN_CANCELAR", nullptr);
    EXPECT_EQ(Texto(1, 1), "x");

    M().Carregamentos.Distribuidas.AdicionarForca(-1, -1, EIXO_GRAVIDADE, 1, 0,
                                                  M().Geometria.Barras.Barra(0));
    M().Carregamentos.TravarEstado(M().Carregamentos.NomeEstado(0));
    p->SpeedButton26Click();
    EXPECT_TRUE(Escreveu("O estado está travado."));
    EXPECT_FALSE(p->Visivel());
}

TEST_F(PainelPlanilhaTeste, FiltroDeTeclas) {
    struct Caso {
        const char* folha;
        int coluna;
        char tecla;
        const char* celula;
        char esperado;
    };
    const Caso casos[] = {
        {"PLAN_PROP", 2, '5', "1", '5'}, {"PLAN_PROP", 2, '.', "1.5", 0},
        {"PLAN_PROP", 2, 'e', "1e", 0},  {"PLAN_PROP", 2, 'E', "1e", 'E'},
        {"PLAN_PROP", 2, 'x', "1", 0},   {"PLAN_PROP", 1, 'x', "Grelha", 'x'},
        {"PLAN_PROP", 4, '1', "---", 0}, {"PLAN_CD", 2, 'R', "", 0},
        {"PLAN_CD", 3, '-', "", '-'},    {"PLAN_DIM", 2, 'W', "", 'W'},
    };
    M().Carregamentos.Distribuidas.AdicionarForca(-1, -1, EIXO_GRAVIDADE, 1, 0,
                                                  M().Geometria.Barras.Barra(0));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.folha) + " " + c.tecla);
        p->Abrir(c.folha, true);
        V().GradePlanilha.Row = 1;
        V().GradePlanilha.Col = c.coluna;
        EXPECT_EQ(p->GridKeyPress(c.tecla, c.celula), c.esperado);
    }
    EXPECT_EQ(TPainelPlanilha::ItensPicker(1, 7), (std::vector<std::string>{"Sim", "Não"}));
    EXPECT_TRUE(TPainelPlanilha::ItensPicker(3, 1).empty());
}

TEST_F(PainelPlanilhaTeste, CoresDasRazoes) {
    auto* botao = new QToolButton(janela.get());
    botao->setObjectName("SpeedButton19");
    botao->setCheckable(true);
    p->SpeedButton13Click();
    CGradePlanilha& g = V().GradePlanilha;
    g.DefinirCelula(3, 1, "0.5");
    g.DefinirCelula(3, 2, "???");
    EXPECT_FALSE(p->CorCelula(3, 1)); // button up
    botao->setChecked(true);
    EXPECT_EQ(p->CorCelula(3, 1), static_cast<std::uint32_t>(V().CorPorPercentual(50)));
    EXPECT_FALSE(p->CorCelula(3, 2));
    EXPECT_FALSE(p->CorCelula(2, 1));
    g.Tag = 7;
    p->DefinirTipo(7);
    const std::pair<const char*, std::uint32_t> razoes[] = {
        {"1.1", 0x008000}, {"1.2", 0xFF0000}, {"1.4", 0xFF0000}, {"1.41", 0x0000FF}};
    for (const auto& [texto, cor] : razoes) {
        g.DefinirCelula(1, 1, texto);
        EXPECT_EQ(p->CorCelula(1, 1), cor) << texto;
    }
}

TEST_F(PainelPlanilhaTeste, ExportarCsv) {
    M().NomeArquivo = raiz + "/Galpão.bw3";
    p->SpeedButton6Click();
    p->Grid->item(2, 3)->setText("1.25"); // an edit not applied is exported as it stands
    const std::string nome = raiz + "/Galpão-Coordenadas dos Nós.csv";
    EXPECT_EQ(p->NomeExportacao(), nome);

    ui.ResponderArquivo(raiz + "/Galpão-Coordenadas dos Nós");
    p->bt_savegridClick();
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(nome, conteudo));
    EXPECT_EQ(conteudo, "Coordenadas dos Nós\r\n"
                        "Nó;X;Y;Z\r\n"
                        "1;0;0;0\r\n"
                        "2;250,5;0;1,25\r\n"
                        "3;250,5;0;300\r\n");

    // An existing file is replaced only on Yes.
    p->Grid->item(1, 1)->setText("7");
    ui.ResponderArquivo(nome);
    ui.Responder(plat::IDNO);
    p->bt_savegridClick();
    std::string depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(nome, depois));
    EXPECT_EQ(depois, conteudo);

    // A file that cannot be written is reported and nothing is left behind.
    const std::string semPasta = raiz + "/nao-existe/planilha.csv";
    ui.ResponderArquivo(semPasta);
    p->bt_savegridClick();
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).back(), "Não foi possível gravar o arquivo:\n" + semPasta);
    EXPECT_FALSE(plat::ArquivoExiste(semPasta));
    int arquivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(plat::CaminhoNativo(raiz)))
        arquivos += e.is_regular_file();
    EXPECT_EQ(arquivos, 1); // the export, no temporary file beside it

    // A column's name never makes the proposed name a folder.
    int resultado = -1;
    EXPECT_TRUE(p->Requisicao("Plan_Caption", "P1/P2-X", resultado));
    EXPECT_EQ(p->NomeExportacao(), raiz + "/Galpão-P1_P2-X.csv");
}

} // namespace

// The design sheet's keys design one bar at a time: F6 (and a double click) the current row's
// bar, F3 the current row's bar with the design data of the row above, moving down a row.
TEST_F(PainelPlanilhaTeste, TeclasDaPlanilhaDeDimensionamento) {
    CModelo& m = M();
    ASSERT_TRUE(m.ModuloPerfis.Carregar("bwPerfis.dll", std::string(QM_PERFIS_TESTE) + "/completa"));
    auto* estado = reinterpret_cast<EstadoPerfisTeste* (*)()>(m.ModuloPerfis.Simbolo("TesteEstado"))();
    *estado = EstadoPerfisTeste{};
    CListaLinhas& barras = m.Geometria.Barras;
    barras.AdicionarBarraCoordenadas(500, 0, 0, 800, 0, 0);
    barras.Barra(2)->Tipo = TIPO_PORTICO_ESPACIAL;
    std::strcpy(barras.Barra(0)->Dimensionamento->Perfil, "W 150 x 13.0");
    m.AdicionarCombinacao("C1");
    p->SpeedButton13Click();
    ASSERT_EQ(p->Tipo(), CGradePlanilha::Dimensionamento);
    ASSERT_EQ(Texto(2, 0), "2");
    EXPECT_EQ(Texto(2, 3), "???");

    const auto desenhadas = [&] {
        std::vector<int> n;
        for (const RegistroVisto& r : estado->Registros)
            n.push_back(r.Dados.NumeroBarra);
        return n;
    };
    // F3 on the first row has no row above.
    p->Grid->setCurrentCell(1, 1);
    EXPECT_TRUE(p->GridKeyDown(Qt::Key_F3));
    EXPECT_EQ(estado->Chamadas, 0);

    p->Grid->setCurrentCell(2, 1);
    EXPECT_TRUE(p->GridKeyDown(Qt::Key_F6));
    EXPECT_EQ(estado->Modo, 2);
    EXPECT_EQ(desenhadas(), std::vector<int>{2});
    EXPECT_EQ(Texto(2, 3), "0.5"); // the sheet shows the new ratio
    EXPECT_FALSE(barras.Barra(0)->Selecionado);

    p->Grid->setCurrentCell(2, 1);
    EXPECT_TRUE(p->GridKeyDown(Qt::Key_F3));
    EXPECT_EQ(estado->Modo, 5);
    EXPECT_EQ(desenhadas(), std::vector<int>{2});
    EXPECT_STREQ(barras.Barra(1)->Dimensionamento->Perfil, "W 150 x 13.0");
    EXPECT_FALSE(barras.Barra(1)->Selecionado);
    // The last two rows keep the cursor.
    EXPECT_EQ(V().GradePlanilha.Row, 2);

    estado->Razao = 0.25f;
    p->Grid->setCurrentCell(3, 1);
    p->GridDblClick();
    EXPECT_EQ(desenhadas(), std::vector<int>{3});
    EXPECT_EQ(Texto(3, 3), "0.25");
}
