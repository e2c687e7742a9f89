// Structure merge and view services: a project in other units merged with every value
// converted by its dimension, states renamed "name(n)", nodes joined within the tolerance,
// layers merged by name, files that cannot be merged, a prompt waiting during a merge, and
// the refresh, title, autosave, generator and version services.
#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "Aplicacao.h"
#include "Arquivos.h"
#include "C_Carga.h"
#include "ContextoGlobal.h"
#include "HarnessComandos.h"
#include "JanelaGravadora.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

class MesclarTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        comprimento_ = UnidadeComprimentoAtual;
        forca_ = UnidadeForcaAtual;
        CGfx3D::DefinirCaminhoConfiguracao(raiz + "/quelmar3d.cfg");
        v->IniciarDesfazer();
    }
    void TearDown() override {
        HarnessComandos::TearDown();
        CGfx3D::DefinirCaminhoConfiguracao("");
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
    }

    CModelo& M() { return *v->Modelo; }
    CLinha* BarraEm(CModelo& m, float x1, float y1, float z1, float x2, float y2, float z2) {
        CListaLinhas& b = m.Geometria.Barras;
        CLinha* barra = b.Barra(b.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
        barra->Tipo = TIPO_PORTICO_ESPACIAL;
        return barra;
    }
    CPonto* NoEm(CModelo& m, float x, float y, float z) { return m.Geometria.Nos.BuscarNo(x, y, z, 0.01f); }
    static CCConcentrada* Concentrada(CModelo& m, CPonto* no, int estado) {
        auto* c = new CCConcentrada(no);
        c->Estado = estado;
        c->Numero = m.Carregamentos.Concentradas.Add(c);
        return c;
    }
    std::vector<std::string> Estados() { return M().Carregamentos.NomesEstados.Linhas(); }

    // A project built in another view in the given units and saved; the current units and
    // the program's host record are this test's view's again afterwards.
    std::string Projeto(std::int16_t comprimento, std::int16_t forca,
                        const std::function<void(CModelo&)>& montar) {
        const std::string caminho = raiz + "/fonte" + std::to_string(++projetos_) + ".bw3";
        const std::int16_t c0 = UnidadeComprimentoAtual, f0 = UnidadeForcaAtual;
        {
            CGfx3D fonte(nullptr);
            UnidadeComprimentoAtual = comprimento;
            UnidadeForcaAtual = forca;
            montar(*fonte.Modelo);
            EXPECT_TRUE(fonte.SalvarNativo(caminho));
        }
        UnidadeComprimentoAtual = c0;
        UnidadeForcaAtual = f0;
        v->PreencherServicos(ContextoGlobal());
        return caminho;
    }

    // Steel frame in m and kN: two bars, a supported node with springs and settlements, node
    // loads in both states, a distributed force and a distributed torsion moment.
    std::string PorticoEmMetrosEKn() {
        return Projeto(UNID_M, UNID_KN, [this](CModelo& m) {
            CLayer* vigas = m.Geometria.Layers.Adicionar("Vigas");
            vigas->Cor = 0x00FF00;
            CLinha* viga = BarraEm(m, 0, 0, 0, 2, 0, 0);
            CLinha* pilar = BarraEm(m, 2, 0, 0, 2, 0, 3);
            viga->Layer = vigas;
            viga->ModuloElasticidade = 2.0e8f; // kN/m²
            viga->ModuloCisalhamento = 7.7e7f;
            S_DadosDimensionamento& d = *viga->Dimensionamento;
            d.Area = 0.01f;
            d.Iy = 1e-5f;
            d.Iz = 2e-5f;
            d.Ix = 3e-7f;
            d.DestravadoLateral = 2.0f;
            d.PesoLinear = 50.0f;
            d.ValorAco1 = 250.0f;
            CPonto* apoio = viga->NoInicial;
            for (auto& r : apoio->Restricoes)
                r = 1;
            apoio->Molas[0] = 1000.0f; // kN/m
            apoio->Molas[3] = 50.0f;   // kN·m/rad
            apoio->Cedimentos[0] = 0.01f;
            apoio->Cedimentos[3] = 0.002f; // rad
            const int redad = m.Carregamentos.AdicionarEstado("Redad");
            CCConcentrada* c = Concentrada(m, pilar->NoFinal, 0);
            c->F[0] = -10.0f;
            c->M[0] = 2.0f;
            Concentrada(m, pilar->NoFinal, redad)->F[2] = -4.0f;
            EXPECT_TRUE(m.Carregamentos.Distribuidas.AdicionarForca(-5.0, 0, EIXO_GRAVIDADE, 1, redad, viga));
            auto* torsor = new CCDistribuida();
            torsor->Barra = pilar;
            torsor->Qi = 1.0; // kN·m/m
            m.Carregamentos.Distribuidas.Add(torsor);
        });
    }

    int projetos_ = 0;

private:
    std::int16_t comprimento_ = UNID_CM, forca_ = UNID_KGF;
};

} // namespace

TEST_F(MesclarTeste, ProjetoEmMetrosEKnEntraConvertidoPorDimensaoAoLadoDaEstrutura) {
    const std::string arquivo = PorticoEmMetrosEKn();
    BarraEm(M(), 0, 0, 0, 100, 0, 0);
    M().NomeArquivo = raiz + "/obra.bw3";
    M().Analisado = true;

    ASSERT_TRUE(v->MesclarArquivo(arquivo));

    EXPECT_EQ(UnidadeComprimentoAtual, UNID_CM);
    EXPECT_EQ(UnidadeForcaAtual, UNID_KGF);
    EXPECT_EQ(ContextoGlobal().HostOperacao.Contexto, v.get());
    EXPECT_EQ(Estados(), (std::vector<std::string>{"Estado1", "Estado1(1)", "Redad"}));
    // 10 % of the X extent (100 cm) past the largest X.
    ASSERT_EQ(M().Geometria.Nos.Count(), 5);
    CPonto* apoio = NoEm(M(), 110, 0, 0);
    CPonto* topo = NoEm(M(), 310, 0, 300);
    ASSERT_TRUE(apoio && topo && NoEm(M(), 310, 0, 0));
    CListaLinhas& barras = M().Geometria.Barras;
    CLinha* viga = barras.Barra(barras.BuscarPorNos(apoio->Numero, NoEm(M(), 310, 0, 0)->Numero));
    ASSERT_NE(viga, nullptr);

    // Material and section: kN/m² to kgf/cm² is 0.01; m² to cm² 10^4; m⁴ to cm⁴ 10^8.
    EXPECT_FLOAT_EQ(viga->ModuloElasticidade, 2.0e6f);
    EXPECT_FLOAT_EQ(viga->ModuloCisalhamento, 7.7e5f);
    const S_DadosDimensionamento& d = *viga->Dimensionamento;
    EXPECT_FLOAT_EQ(d.Area, 100.0f);
    EXPECT_FLOAT_EQ(d.Iy, 1000.0f);
    EXPECT_FLOAT_EQ(d.Iz, 2000.0f);
    EXPECT_FLOAT_EQ(d.Ix, 30.0f);
    EXPECT_FLOAT_EQ(d.DestravadoLateral, 200.0f);
    EXPECT_FLOAT_EQ(d.DestravadoZ, -1.0f); // unset stays unset
    EXPECT_FLOAT_EQ(d.PesoLinear, 50.0f);  // kgf/m whatever the model's units
    EXPECT_FLOAT_EQ(d.ValorAco1, 250.0f);
    EXPECT_EQ(viga->Layer, M().Geometria.Layers.Buscar("Vigas"));
    EXPECT_EQ(M().Geometria.Layers.Buscar("Vigas")->Cor, 0x00FF00);

    // Supports: kN/m to kgf/cm is 1, kN·m/rad to kgf·cm/rad 10^4; angles stay.
    EXPECT_EQ(apoio->Restricoes[5], 1);
    EXPECT_FLOAT_EQ(apoio->Molas[0], 1000.0f);
    EXPECT_FLOAT_EQ(apoio->Molas[3], 500000.0f);
    EXPECT_FLOAT_EQ(apoio->Cedimentos[0], 1.0f);
    EXPECT_FLOAT_EQ(apoio->Cedimentos[3], 0.002f);

    // Loads in the renamed states: 1 kN = 100 kgf, 1 kN·m = 10^4 kgf·cm.
    std::vector<const CCConcentrada*> noTopo;
    for (CEntidade* e : M().Carregamentos.Concentradas)
        if (static_cast<CCConcentrada*>(e)->No == topo) noTopo.push_back(static_cast<CCConcentrada*>(e));
    ASSERT_EQ(noTopo.size(), 2u);
    EXPECT_EQ(noTopo[0]->Estado, 1);
    EXPECT_FLOAT_EQ(noTopo[0]->F[0], -1000.0f);
    EXPECT_FLOAT_EQ(noTopo[0]->M[0], 20000.0f);
    EXPECT_EQ(noTopo[1]->Estado, 2);
    EXPECT_FLOAT_EQ(noTopo[1]->F[2], -400.0f);
    ASSERT_EQ(M().Carregamentos.Distribuidas.Count(), 2);
    const CCDistribuida* forca = M().Carregamentos.Distribuidas.Carga(0);
    EXPECT_EQ(forca->Barra, viga);
    EXPECT_EQ(forca->Estado, 2);
    EXPECT_DOUBLE_EQ(forca->Qi, -5.0); // kN/m = kgf/cm
    const CCDistribuida* torsor = M().Carregamentos.Distribuidas.Carga(1);
    EXPECT_FALSE(torsor->DeForca);
    EXPECT_EQ(torsor->Estado, 1);
    EXPECT_NEAR(torsor->Qi, 100.0, 1e-9); // a moment per length is a force

    // The change is undoable, marked, refreshed and announced.
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_EQ(v->UnidadesInstantaneos[v->ListaDesfazer[0]].Comprimento, UNID_CM);
    EXPECT_TRUE(v->Alterado());
    EXPECT_FALSE(M().Analisado);
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: " + raiz + "/obra.bw3");
    EXPECT_TRUE(Mensagens.Contem("Iniciando importação..."));
    EXPECT_TRUE(Mensagens.Contem("Copiando estrutura."));
    EXPECT_TRUE(Mensagens.Contem("Importação finalizada."));

    // The same file again: the next free numbers, beside what is there now.
    ASSERT_TRUE(v->MesclarArquivo(arquivo));
    EXPECT_EQ(Estados(),
              (std::vector<std::string>{"Estado1", "Estado1(1)", "Redad", "Estado1(2)", "Redad(1)"}));
    EXPECT_NE(NoEm(M(), 310 + 31 + 200, 0, 0), nullptr);
}

TEST_F(MesclarTeste, NosCoincidentesSeJuntamECamadasCasamPeloNome) {
    // Every node of the model at x = 0: the merged structure starts at x = 0 too, and its
    // node at the origin is the model's.
    CLinha* pilar = BarraEm(M(), 0, 0, 0, 0, 0, 100);
    M().Geometria.Layers.Adicionar("PILARES");
    CGfx3D fonte(nullptr);
    CModelo& s = *fonte.Modelo;
    CLinha* viga = BarraEm(s, 0, 0, 0, 50, 0, 0);
    viga->Layer = s.Geometria.Layers.Adicionar("pilares");
    CLinha* outra = BarraEm(s, 50, 0, 0, 50, 40, 0);
    outra->Layer = s.Geometria.Layers.Adicionar("Outra");
    viga->NoInicial->Restricoes[2] = 1;
    Concentrada(s, viga->NoInicial, 0)->F[2] = -7.0f;

    CGfx3D::ImportarEstrutura(fonte, *v, UNID_CM, UNID_KGF);

    EXPECT_EQ(M().Geometria.Nos.Count(), 4);
    CPonto* origem = pilar->NoInicial;
    EXPECT_EQ(origem->Restricoes[2], 1);
    CListaLinhas& barras = M().Geometria.Barras;
    ASSERT_EQ(barras.Count(), 3);
    EXPECT_EQ(barras.Barra(1)->NoInicial, origem);
    // "pilares" is the model's "PILARES"; a layer the model lacks leaves the first layer.
    EXPECT_EQ(barras.Barra(1)->Layer, M().Geometria.Layers.Buscar("PILARES"));
    EXPECT_EQ(barras.Barra(2)->Layer, M().Geometria.Layers.Layer(0));
    ASSERT_EQ(M().Carregamentos.Concentradas.Count(), 1);
    EXPECT_EQ(M().Carregamentos.Concentradas.Carga(0)->No, origem);
    EXPECT_EQ(M().Carregamentos.Concentradas.Carga(0)->Estado, 1);

    // Only the layers: the names the model lacks (without regard to case), with their colour.
    s.Geometria.Layers.Buscar("Outra")->Cor = 0x123456;
    const int antes = M().Geometria.Layers.Count();
    CGfx3D::ImportarLayers(fonte, *v);
    ASSERT_EQ(M().Geometria.Layers.Count(), antes + 1);
    EXPECT_EQ(M().Geometria.Layers.Layer(antes)->Nome, "Outra");
    EXPECT_EQ(M().Geometria.Layers.Layer(antes)->Cor, 0x123456);
    CGfx3D::ImportarLayers(fonte, *v);
    EXPECT_EQ(M().Geometria.Layers.Count(), antes + 1);

    // A source without nodes still brings its states.
    CGfx3D vazia(nullptr);
    vazia.Modelo->Carregamentos.AdicionarEstado("Vento");
    CGfx3D::ImportarEstrutura(vazia, *v, UNID_CM, UNID_KGF);
    EXPECT_EQ(Estados(), (std::vector<std::string>{"Estado1", "Estado1(1)", "Estado1(2)", "Vento"}));
}

// Two bars of the other project between the same two nodes land on one bar here, which takes
// the later one's properties; the bars that were here keep theirs.
TEST_F(MesclarTeste, BarrasRepetidasDoOutroProjetoCaemNaMesmaBarra) {
    for (CLinha* b : {BarraEm(M(), 0, 0, 0, 0, 0, 100), BarraEm(M(), 0, 0, 100, 0, 0, 200)})
        b->ModuloElasticidade = 1.0f;
    CGfx3D fonte(nullptr);
    CModelo& s = *fonte.Modelo;
    BarraEm(s, 0, 0, 0, 50, 0, 0)->ModuloElasticidade = 2.0f;
    BarraEm(s, 50, 0, 0, 0, 0, 0)->ModuloElasticidade = 3.0f; // the same bar the other way

    CGfx3D::ImportarEstrutura(fonte, *v, UNID_CM, UNID_KGF);

    CListaLinhas& barras = M().Geometria.Barras;
    ASSERT_EQ(barras.Count(), 3);
    const float esperado[] = {1.0f, 1.0f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(barras.Barra(i)->ModuloElasticidade, esperado[i]) << i;
        EXPECT_EQ(barras.Barra(i)->Numero, i);
    }
}

TEST_F(MesclarTeste, ArquivoQueNaoSeMesclaNaoMudaNada) {
    BarraEm(M(), 0, 0, 0, 100, 0, 0);
    // Unreadable: the reader's message, nothing merged.
    const std::string ruim = raiz + "/ruim.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(ruim, "isto não é um projeto"));
    EXPECT_FALSE(v->MesclarArquivo(ruim));
    EXPECT_EQ(Estados(), std::vector<std::string>{"Estado1"});
    EXPECT_EQ(M().Geometria.Barras.Count(), 1);
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ContextoGlobal().HostOperacao.Contexto, v.get());

    // Too many states: the model would pass 250.
    const std::string arquivo = PorticoEmMetrosEKn();
    for (int i = 0; i < 248; ++i)
        M().Carregamentos.AdicionarEstado("E" + std::to_string(i));
    ui.LimparMostrados();
    EXPECT_FALSE(v->MesclarArquivo(arquivo));
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_NE(ui.Mostrados()[0].texto.find("mais de 250 estados"), std::string::npos);
    EXPECT_EQ(M().Carregamentos.NumeroEstados(), 249);
    EXPECT_EQ(M().Geometria.Nos.Count(), 2);
    EXPECT_EQ(M().Geometria.Layers.Buscar("Vigas"), nullptr);
    EXPECT_EQ(UnidadeComprimentoAtual, UNID_CM);
    EXPECT_EQ(UnidadeForcaAtual, UNID_KGF);
}

TEST_F(MesclarTeste, MesclagemDeixaAPastaDeTrabalhoComoEstava) {
    namespace fs = std::filesystem;
    // The other project carries work files of its own.
    fs::create_directories(WorkSpace());
    ASSERT_TRUE(plat::GravarArquivoInteiro(WorkSpace() + "anale.res", "de outro projeto"));
    const std::string arquivo = PorticoEmMetrosEKn();
    // This model's analysis results.
    fs::create_directories(WorkSpace());
    ASSERT_TRUE(plat::GravarArquivoInteiro(WorkSpace() + "anale.res", "resultados"));
    ASSERT_TRUE(plat::GravarArquivoInteiro(WorkSpace() + "anale.al1", "primeiro"));
    M().Analisado = true;
    const std::string ruim = raiz + "/ruim.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(ruim, "isto não é um projeto"));

    const auto pastaIntacta = [&] {
        std::string res, al1;
        EXPECT_TRUE(plat::LerArquivoInteiro(WorkSpace() + "anale.res", res));
        EXPECT_TRUE(plat::LerArquivoInteiro(WorkSpace() + "anale.al1", al1));
        EXPECT_EQ(res, "resultados");
        EXPECT_EQ(al1, "primeiro");
        // The source view's private folder went with it.
        for (const auto& e : fs::directory_iterator(trabalho))
            EXPECT_EQ(e.path().filename().string().find("WorkSpaceImportacao"), std::string::npos)
                << e.path();
    };
    EXPECT_FALSE(v->MesclarArquivo(ruim));
    pastaIntacta();
    EXPECT_TRUE(M().Analisado);
    EXPECT_TRUE(v->MesclarArquivo(arquivo));
    pastaIntacta();
    for (int i = 0; i < 249; ++i)
        M().Carregamentos.AdicionarEstado("E" + std::to_string(i));
    EXPECT_FALSE(v->MesclarArquivo(arquivo));
    pastaIntacta();
}

TEST_F(MesclarTeste, BarrasMescladasNaoTrazemVigasMistasDoOutroProjeto) {
    const std::string arquivo = Projeto(UNID_CM, UNID_KGF, [this](CModelo& m) {
        BarraEm(m, 0, 0, 0, 100, 0, 0)->IdVigaMista = 7;
        BarraEm(m, 100, 0, 0, 200, 0, 0)->IdVigaMista = 7;
    });
    CLinha* propria = BarraEm(M(), 0, 0, 0, 100, 0, 0);
    propria->IdVigaMista = 3;
    M().Geometria.Barras.VigasMistas.push_back(std::make_unique<CVM>(3));
    ASSERT_TRUE(v->MesclarArquivo(arquivo));
    ASSERT_EQ(M().Geometria.Barras.Count(), 3);
    EXPECT_EQ(propria->IdVigaMista, 3);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(M().Geometria.Barras.Barra(i)->IdVigaMista, -1) << i;
}

// The other project's combined member comes with its bars, under an id of its own here.
TEST_F(MesclarTeste, BarrasCombinadasDoOutroProjetoVemComIdNovo) {
    const std::string arquivo = Projeto(UNID_CM, UNID_KGF, [this](CModelo& m) {
        for (CLinha* b : {BarraEm(m, 0, 0, 0, 100, 0, 0), BarraEm(m, 100, 0, 0, 200, 0, 0)})
            b->IdCombinada = 0;
        m.Geometria.Barras.Combinadas = {0};
        BarraEm(m, 0, 0, 0, 0, 0, 100);
    });
    std::vector<CLinha*> proprias = {BarraEm(M(), 0, 0, 0, 0, 100, 0), BarraEm(M(), 0, 100, 0, 0, 200, 0)};
    for (CLinha* b : proprias)
        b->IdCombinada = 0;
    M().Geometria.Barras.Combinadas = {0};
    ASSERT_TRUE(v->MesclarArquivo(arquivo));
    ASSERT_EQ(M().Geometria.Barras.Count(), 5);
    EXPECT_EQ(M().Geometria.Barras.Combinadas, (std::vector<std::int32_t>{0, 1}));
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(M().Geometria.Barras.Barra(i)->IdCombinada);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 0, 1, 1, -1}));
}

TEST_F(MesclarTeste, MesclagemDuranteUmPromptEncerraOPrompt) {
    const std::string arquivo = PorticoEmMetrosEKn();
    int resposta = -1;
    bool mesclou = false;
    std::int32_t valor = 0;
    Executar({Tarefa([&] { resposta = v->PedirInteiro("Número de vãos", valor); }),
              Tarefa([&] { mesclou = v->MesclarArquivo(arquivo); })});
    EXPECT_TRUE(mesclou);
    EXPECT_EQ(resposta, 1); // interrupted, not answered
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(M().Geometria.Barras.Count(), 2);
}

TEST_F(MesclarTeste, ModeloAlteradoAtualizaEPreencheAPlanilhaDoTipo) {
    std::vector<std::string> pedidos;
    QTableWidget grade;
    v->Grid = &grade;
    v->OnComandoPlanilha = [&](const std::string& texto, void* argumento) {
        EXPECT_EQ(argumento, &grade);
        pedidos.push_back(texto);
        return 1;
    };
    for (const int tipo : {1, 3, 4, 5, 6, 7}) {
        grade.setProperty("Tag", tipo);
        v->ModeloAlterado(0);
    }
    EXPECT_EQ(pedidos, (std::vector<std::string>{"PLAN_PROP", "PLAN_CONET", "PLAN_COORD", "PLAN_DIM"}));

    M().Analisado = true;
    v->ModeloAlterado(0);
    EXPECT_TRUE(M().Analisado);
    v->ModeloAlterado(1);
    EXPECT_FALSE(M().Analisado);
}

TEST_F(MesclarTeste, TituloAutoSaveGeradorEVersao) {
    v->AtualizarTitulo("/obras/Galpão.dxf");
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: /obras/Galpão.bw3");
    EXPECT_EQ(Pedidos.back(), "CAPTION");

    JanelaGravadora janela;
    v->JanelaPrincipal = &janela;
    M().Opcoes.AutoSave = true;
    // Out of 1 to 30 minutes: the default 5.
    for (const auto& [minutos, esperado] :
         {std::pair{7, 7}, {1, 1}, {30, 30}, {0, 5}, {-3, 5}, {31, 5}, {40000, 5}}) {
        M().Opcoes.AutoSaveTempo = minutos;
        janela.Pedidos.clear();
        v->ConfigurarAutoSave();
        EXPECT_EQ(janela.Pedidos, std::vector<std::string>{"ReiniciarAutoSave " + std::to_string(esperado) + " ligado"})
            << minutos;
    }
    M().Opcoes.AutoSave = false;
    janela.Pedidos.clear();
    v->ConfigurarAutoSave();
    EXPECT_EQ(janela.Pedidos, std::vector<std::string>{"ReiniciarAutoSave 5 desligado"});
    v->JanelaPrincipal = nullptr;
    v->ConfigurarAutoSave(); // nothing to configure

    // The generator runs through the interpreter (here it is missing, which the interpreter
    // reports); the node loads are consolidated after it.
    CLinha* b = BarraEm(M(), 0, 0, 0, 100, 0, 0);
    Concentrada(M(), b->NoFinal, 0)->F[2] = -1.0f;
    Concentrada(M(), b->NoFinal, 0)->F[2] = -2.0f;
    Mensagens.Limpar();
    EXPECT_NE(v->AbrirGeradorEstrutura(), 0);
    EXPECT_TRUE(std::any_of(Mensagens.Linhas.begin(), Mensagens.Linhas.end(),
                            [](const std::string& l) { return l.find("ORBISTEL") != std::string::npos; }));
    ASSERT_EQ(M().Carregamentos.Concentradas.Count(), 1);
    EXPECT_FLOAT_EQ(M().Carregamentos.Concentradas.Carga(0)->F[2], -3.0f);

    // The version line, only with version information.
    const std::string pasta = raiz + "/programa/";
    ASSERT_TRUE(plat::CriarPastas(pasta));
    plat::DefinirPastaPrograma(pasta);
    Mensagens.Limpar();
    v->VersaoPrograma();
    EXPECT_TRUE(Mensagens.Linhas.empty());
    ASSERT_TRUE(plat::GravarArquivoInteiro(pasta + "quelmar3d.versao", "4.0.12.5\n"));
    v->VersaoPrograma();
    plat::DefinirPastaPrograma("");
    ASSERT_EQ(Mensagens.Linhas.size(), 1u);
    EXPECT_EQ(Mensagens.Linhas[0], std::string("Versão: 4.0.12.5-") + __DATE__);
}

TEST_F(MesclarTeste, ArquivoDeUmPluginDeImportacaoSeMesclaNaPastaDaVistaDeLeitura) {
    namespace fs = std::filesystem;
    const std::string programa = raiz + "/programa/";
    fs::create_directories(programa);
    plat::DefinirPastaPrograma(programa);
    const fs::path modulo = fs::path(QM_BIN_DIR) / "imp_txt.so";
    ASSERT_TRUE(fs::exists(modulo)) << modulo;
    fs::copy_file(modulo, programa + "imp_txt.so");
    const std::string arquivo = raiz + "/Galpão.txt";
    ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, "0 0 0 100 0 0 Pilares\n100 0 0 100 100 0\n"));
    BarraEm(M(), 0, 0, 0, 100, 0, 0);
    M().NomeArquivo = raiz + "/obra.bw3";

    fs::create_directories(WorkSpace());
    Executar({Tarefa([&] { EXPECT_TRUE(v->MesclarArquivo(arquivo)); })});
    plat::DefinirPastaPrograma("");

    EXPECT_EQ(M().Geometria.Barras.Count(), 3);
    EXPECT_TRUE(M().Geometria.Layers.Buscar("Pilares"));
    // Beside the frame, 10 % of its extent past it.
    EXPECT_TRUE(NoEm(M(), 110, 0, 0) && NoEm(M(), 210, 100, 0));
    EXPECT_EQ(M().NomeArquivo, raiz + "/obra.bw3");
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());
    // The model's work folder is untouched and the reading view's folder went with it.
    EXPECT_TRUE(fs::is_empty(WorkSpace()));
    for (const auto& e : fs::directory_iterator(trabalho))
        EXPECT_EQ(e.path().filename().string().find("WorkSpaceImportacao"), std::string::npos) << e.path();
}
