// Analysis runs end to end, headless: the progress window and its calculation thread on an
// input set in a temporary folder, a host whose operation service answers as the editor's,
// the response file, and the library's exports loaded from the program folder.
#include "ArquivosAnalise.h"
#include "C_PriExport.h"
#include "HostTabela.h"
#include "ConjuntoEntrada.h"
#include "PastaTemporaria.h"
#include "platform/AplicacaoTeste.h"
#include "tr_Banda.h"
#include "tr_Calculos.h"
#include "u_main.h"

#include "Ini.h"
#include "OperacoesHost.h"
#include "S_Combinacao.h"
#include "S_OpcoesModelo.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "UiRoteiro.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <deque>
#include <filesystem>
#include <thread>

using namespace segora;
using namespace segora_teste;
namespace fs = std::filesystem;

namespace {

// The editor's side of a run: the stem of the input set, the model, the report places.
struct Hospedeiro {
    std::string base;
    S_OpcoesModelo opcoes;
    std::int32_t casas = 2;
    std::function<void()> aoPedirCasas;
    bool foraDaThreadPrincipal = false;
    std::vector<std::string> mensagens;
    std::map<int, std::string> textosRelatorio; // report switches and header texts, by code
    std::vector<std::string> estados{"E1", "E2"};
    std::deque<S_Combinacao> combinacoes; // records stay where they are while others are appended

    Hospedeiro() {
        // One combination of both states, as the dialog confirms it by default.
        S_Combinacao& c = combinacoes.emplace_back();
        InicializarCombinacao(c);
        DefinirNomeCombinacao(c, "C1");
        for (int e = 0; e < 2; ++e) {
            c.Ativo[e] = true;
            c.Gama[e] = c.Psi0[e] = c.Psi12[e] = 1.0f;
        }
    }

    static std::int32_t Operacao(void* ctx, std::int32_t indice, std::int32_t codigo, void* buffer) {
        auto* h = static_cast<Hospedeiro*>(ctx);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            h->foraDaThreadPrincipal = true;
        switch (codigo) {
        case OP_LEITURA | OP_PASTA_ANALISE:
            std::memcpy(buffer, h->base.c_str(), h->base.size() + 1);
            return 1;
        case OP_LEITURA | OP_ENDERECO_MODELO: {
            void* p = &h->opcoes;
            std::memcpy(buffer, &p, sizeof p);
            return 1;
        }
        case OP_LEITURA | OP_NUM_NOS_ANALISE: {
            const std::int32_t n = 4;
            std::memcpy(buffer, &n, sizeof n);
            return 1;
        }
        case OP_LEITURA | OP_CASAS_DECIMAIS:
            if (h->aoPedirCasas) h->aoPedirCasas();
            std::memcpy(buffer, &h->casas, sizeof h->casas);
            return 1;
        case OP_TEXTO_RELATORIO:
        case OP_CABECALHO_CLIENTE:
        case OP_CABECALHO_OBRA:
        case OP_CABECALHO_TRABALHO:
        case OP_CABECALHO_RESPONSAVEL:
            h->textosRelatorio[codigo] = static_cast<const char*>(buffer);
            return 1;
        case OP_LEITURA | OP_TEXTO_RELATORIO:
        case OP_LEITURA | OP_CABECALHO_CLIENTE:
        case OP_LEITURA | OP_CABECALHO_OBRA:
        case OP_LEITURA | OP_CABECALHO_TRABALHO:
        case OP_LEITURA | OP_CABECALHO_RESPONSAVEL: {
            const auto i = h->textosRelatorio.find(codigo & ~OP_LEITURA);
            if (i == h->textosRelatorio.end()) return 0;
            std::memset(buffer, 0, TamanhoTextoModeloHost);
            std::memcpy(buffer, i->second.data(), std::min<std::size_t>(i->second.size(), TamanhoTextoModeloHost - 1));
            return 1;
        }
        // Load states and combinations, for the options dialog.
        case OP_LEITURA | OP_NUM_ESTADOS:
        case OP_LEITURA | OP_NUM_COMBINACOES: {
            const auto n = static_cast<std::int32_t>(
                (codigo & 0xFFFFF) == OP_NUM_ESTADOS ? h->estados.size() : h->combinacoes.size());
            std::memcpy(buffer, &n, sizeof n);
            return 1;
        }
        case OP_LEITURA | OP_NOME_ESTADO:
            if (indice < 0 || indice >= static_cast<int>(h->estados.size())) return 0;
            std::memcpy(buffer, h->estados[indice].c_str(), h->estados[indice].size() + 1);
            return 1;
        case OP_LEITURA | OP_COMBINACAO: {
            if (indice < 0 || indice >= static_cast<int>(h->combinacoes.size())) {
                InicializarCombinacao(h->combinacoes.emplace_back());
                DefinirNomeCombinacao(h->combinacoes.back(),
                                      "Combinação " + std::to_string(h->combinacoes.size()));
                indice = static_cast<int>(h->combinacoes.size()) - 1;
            }
            S_Combinacao* c = &h->combinacoes[indice];
            std::memcpy(buffer, &c, sizeof c);
            return 1;
        }
        case OP_APAGAR_COMBINACAO:
            if (indice < 0 || indice >= static_cast<int>(h->combinacoes.size())) return 0;
            h->combinacoes.erase(h->combinacoes.begin() + indice);
            return 1;
        default:
            return 0;
        }
    }
    static void Mensagem(void* ctx, const char* texto) {
        static_cast<Hospedeiro*>(ctx)->mensagens.emplace_back(texto);
    }

    // A combination of the given states with factors γ, ψ0, ψ1,2, marked for second order or not.
    void Combinacao(const char* nome, std::initializer_list<std::tuple<int, float, float, float>> estados,
                    bool segundaOrdem = false) {
        S_Combinacao c;
        InicializarCombinacao(c);
        DefinirNomeCombinacao(c, nome);
        for (auto [e, g, p0, p12] : estados) {
            c.Ativo[e] = true;
            c.Gama[e] = g;
            c.Psi0[e] = p0;
            c.Psi12[e] = p12;
        }
        c.SegundaOrdem = segundaOrdem;
        combinacoes.push_back(c);
    }

    void Ligar(S_PlugInModule& r) {
        r.UnidadeComprimento = 0; // m
        r.UnidadeForca = 256;     // kgf
        r.HostOperacao = {&Operacao, this};
        r.HostMensagem = {&Mensagem, this};
    }
};

class Execucao : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        pasta_ = CriarPastaTemporaria("segora_exec");
        plat::DefinirPastaPrograma(pasta_.string() + "/");
        host_.base = (pasta_ / ArquivosAnalise::NomeBase).string();
        host_.Ligar(registro_);
        plat::DefinirUi(&ui_);
    }
    void TearDown() override {
        plat::DefinirUi(nullptr);
        plat::DefinirPastaPrograma("");
        fs::remove_all(pasta_);
    }
    std::string Resposta(const char* chave) {
        plat::ArquivoIni ini(ArquivoResposta(&registro_));
        return ini.LerTexto("res", chave, "ausente");
    }
    // Lines of the message window without the empty ones between them.
    static std::vector<std::string> Linhas(const TFMain& j) {
        std::vector<std::string> r;
        for (QTextBlock b = j.re_msg->document()->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty()) r.push_back(plat::QStringParaAnsi(b.text()));
        return r;
    }
    static bool Contem(const std::vector<std::string>& linhas, std::string_view inicio) {
        for (const auto& l : linhas)
            if (l.rfind(inicio, 0) == 0) return true;
        return false;
    }
    bool Existe(const char* ext) const { return fs::exists(host_.base + ext); }

    fs::path pasta_;
    Hospedeiro host_;
    S_PlugInModule registro_;
    plat::UiRoteiro ui_;
};

TEST_F(Execucao, ConjuntoPequenoPercorreTodasAsEtapasEGravaOsResultados) {
    GravarConjunto(host_.base, Portico());
    // After the host's "C1": one marked for second order, whose "_NL" copy the dialog appends.
    host_.Combinacao("ELU", {{0, 1.4f, 1.0f, 1.0f}, {1, 1.5f, 1.0f, 1.0f}}, true);
    host_.Combinacao("Só a carga", {{1, 1.0f, 1.0f, 1.0f}});
    // An earlier run's results go before anything is read; other files stay.
    for (const char* velho : {".vsol7", ".DMOMY3", "2Ord.rvf", ".soldim"})
        GravarConjunto(host_.base, {{velho, "velho"}});
    GravarConjunto(host_.base, {{".vsolx", "outro"}});
    TFMain j;
    j.PlugIn = &registro_;
    ASSERT_TRUE(j.ExecutarAnalise());
    j.Finalizar();
    EXPECT_TRUE(j.bit_continuar->isEnabled());
    EXPECT_FALSE(j.bit_parar->isEnabled());

    const auto linhas = Linhas(j);
    const char* ordem[] = {"Módulo de cálculo Primora",
                           ">>>ANÁLISE LINEAR<<<",
                           "Carregando os dados da estrutura: ",
                           "Janela de seleção das Combinações: ",
                           "Adicionando propriedades da estrutura ao relatório: ",
                           "Montando vetor de forças equivalentes: ",
                           "Montando vetor de engastamento perfeito: ",
                           "Montando vetor de cargas da estrutura: ",
                           "Reordenando nós: ",
                           "Alocando espaço em memória: ",
                           "Gerando matriz de Rigidez: ",
                           "Aplicando condições de contorno: ",
                           "Solução do Sistema: ",
                           "Desfazendo reordenamento: ",
                           "Calculando esforços: ",
                           "Combinações e Envoltória: ",
                           "Combinação 1: ", // the name apart from the time
                           "Combinação 2: ",
                           "Combinação 3: ",
                           "Adicionando dados da envoltória ao relatório: ",
                           "Formatando relatório: ",
                           "Salvando relatório: ",
                           "Análise finalizada com sucesso: "};
    std::size_t i = 0;
    for (const char* esperado : ordem) {
        while (i < linhas.size() && linhas[i].rfind(esperado, 0) != 0)
            ++i;
        EXPECT_LT(i, linhas.size()) << "falta, ou fora de ordem: " << esperado;
    }
    EXPECT_FALSE(Contem(linhas, "Combinação 4:")); // the generated copy is not a linear one
    EXPECT_FALSE(Contem(linhas, "Etapa ainda não disponível"));
    EXPECT_EQ(Resposta("sucesso"), "1");
    EXPECT_EQ(Resposta("sucesso2Ord"), "0");
    EXPECT_FALSE(host_.foraDaThreadPrincipal);

    // Files are numbered by the list's positions, the host's after the dialog: the copy at
    // position 4 gets none here.
    const auto tamanho = [&](const char* ext) {
        return fs::exists(host_.base + ext) ? fs::file_size(host_.base + ext) : 0;
    };
    ASSERT_EQ(host_.combinacoes.size(), 4u);
    EXPECT_TRUE(host_.combinacoes[3].GeradaSegundaOrdem);
    EXPECT_EQ(tamanho(".vsol1"), 4u + 4 * 12 * 3);
    EXPECT_EQ(tamanho(".vsol3"), 4u + 4 * 12 * 3);
    EXPECT_EQ(tamanho(".vReac3"), 4u + 4 * 6 * 4);
    EXPECT_EQ(tamanho(".soldim"), 24u * 3);
    EXPECT_FALSE(Existe(".vsol4"));
    for (const char* velho : {".vsol7", ".DMOMY3", "2Ord.rvf"})
        EXPECT_FALSE(Existe(velho)) << velho;
    EXPECT_TRUE(Existe(".vsolx"));

    for (const char* r : {".rnos", ".rpro", ".rapo", ".rced", ".rela", ".rtem", ".rrb", ".rdsc", ".rcc1"})
        EXPECT_TRUE(Existe(r)) << r;
    plat::ArquivoIni resumo(host_.base + ".rpri");
    EXPECT_EQ(resumo.LerTexto("Geral", "nnv"), "4");
    EXPECT_EQ(resumo.LerTexto("Geral", "nn"), "4");
    EXPECT_EQ(resumo.LerTexto("Geral", "ndf"), "6");
    EXPECT_EQ(resumo.LerTexto("Geral", "PorEsp"), "1");
    EXPECT_EQ(resumo.LerTexto("Geral", "ncd_est1"), "1");
    EXPECT_EQ(resumo.LerTexto("Geral", "for"), "kgf");
    EXPECT_EQ(resumo.LerTexto("Geral", "com"), "m");
}

// The report options come from the host, go back to it when the form closes, and the run
// writes the header and the structure chapters they ask for into the report it saves.
TEST_F(Execucao, RelatorioDoConjuntoPequenoSegueAsOpcoesDoHost) {
    GravarConjunto(host_.base, Portico());
    host_.textosRelatorio[OP_TEXTO_RELATORIO] = "10000000000010";
    host_.textosRelatorio[OP_CABECALHO_OBRA] = "Galpão\nsegunda linha";
    TFMain j;
    j.PlugIn = &registro_;
    ASSERT_TRUE(j.ExecutarAnalise());
    j.Finalizar();
    ASSERT_TRUE(j.Relatorio);
    EXPECT_EQ(host_.textosRelatorio[OP_TEXTO_RELATORIO],
              "100000000000100" + std::string(35, '1')); // 13 and 14 had no '1'
    EXPECT_EQ(host_.textosRelatorio[OP_CABECALHO_OBRA], "Galpão");
    const auto salvo = plat::CarregarDocumento(host_.base + ".rvf");
    ASSERT_TRUE(salvo);
    const std::string texto = salvo->TextoPlano();
    for (const char* t : {"Quelmar 3D / ANÁLISE\n", "Obra: Galpão\n", "1. CARACTERÍSTICAS PRINCIPAIS \n",
                          "1.2. Coordenada dos nós", "3\t0.7\t3\t0\n", "2. VINCULAÇÃO", "Vínculos Elásticos"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    for (const char* t : {"Conectividades", "Propriedades das barras", "AÇÕES NODAIS"})
        EXPECT_EQ(texto.find(t), std::string::npos) << t;
}

TEST_F(Execucao, RelatorioQueNaoPodeSerGravadoParaARunComMensagem) {
    TFrel rel;
    TCalculos c;
    std::vector<std::pair<std::string, int>> linhas;
    c.OnMensagem = [&](const std::string& t, std::int32_t cod) { linhas.emplace_back(t, cod); };
    c.Relatorio = &rel;
    rel.Paragrafo("conteúdo", TX_NORMAL, PR_ESQUERDA);
    c.CaminhoBase = (pasta_ / "falta" / "Analise").string();
    EXPECT_FALSE(c.SalvarRelatorio());
    EXPECT_TRUE(c.Erro);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].second, MSG_ERRO);
    EXPECT_NE(linhas[0].first.find("relatório"), std::string::npos);
    EXPECT_FALSE(rel.Saida.Vazio()) << "kept for another try";

    c.CaminhoBase = host_.base;
    EXPECT_TRUE(c.SalvarRelatorio());
    EXPECT_TRUE(rel.Saida.Vazio());
    const auto lido = plat::CarregarDocumento(host_.base + ".rvf");
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->TextoPlano(), "conteúdo\n");
}

// The editor's writer and the library's readers agree on every name, field and record.
TEST_F(Execucao, ConjuntoGravadoPeloEditorChegaAsTabelas) {
    HostTabela h;
    h.nos = {{0, 0, 0}, {0, 0, 300}, {400, 0, 300}, {400, 0, 0}};
    // Fixed, not pinned: with the beam's moments released at the column's top, a pinned base
    // would let the frame sway and the column twist under the loads below.
    h.nos[0].vinculos = {1, 1, 1, 1, 1, 1};
    h.nos[0].recalques = {0, 0, -0.5f, 0, 0, 0};
    h.nos[3].vinculos = {1, 1, 1, 1, 1, 1};
    h.nos[2].molas = {1, 250, 1, 1, 1, 1};
    h.barras = {{0, 1, 4}, {1, 2, 4}, {2, 3, 9}};
    h.barras[1].liberacoes = 0x30;
    h.estados.assign(12, "E");
    h.concentradas = {{1, 9, {10, 0, -5, 0, 0, 2}}}; // state 10: file ".cca"
    h.distribuidas = {{1, 3, -2, -4, 2, 11}};        // state 12: file ".cdc"
    CPriExport exp;
    h.Ligar(exp);
    ASSERT_EQ(exp.Exportar(host_.base + ".pri"), 0) << exp.Erro();

    FonteEntradaArquivos fonte(host_.base);
    std::vector<std::string> erros;
    TCalculosDados d(
        fonte, [&](const std::string& t, std::int32_t) { erros.push_back(t); }, [] { return false; });
    d.Limites.Milimetro = 0.1; // cm
    ASSERT_TRUE(d.LerPri() && d.AlocarEstruturas() && d.LerEntrada()) << (erros.empty() ? "" : erros.back());
    EXPECT_EQ(d.nn, 4);
    EXPECT_EQ(d.ne, 3);
    EXPECT_EQ(d.nbn, 2);
    EXPECT_EQ(d.nve, 1);
    EXPECT_EQ(d.nec, 12);
    EXPECT_EQ(d.ndf, 6);
    EXPECT_DOUBLE_EQ(d.Coordenadas[0][2], 400.0);
    EXPECT_DOUBLE_EQ(d.ComprimentoBarra(1), 400.0);
    EXPECT_FLOAT_EQ(d.Apoios[1][0], 4.0f);
    EXPECT_FLOAT_EQ(d.Cedimentos[0][2], -0.5f);
    EXPECT_FLOAT_EQ(d.ApoiosElasticos[0][0], 2.0f);
    EXPECT_FLOAT_EQ(d.ApoiosElasticos[0][2], 250.0f);
    EXPECT_EQ(d.Descontinuidades[1], 0x30);
    EXPECT_TRUE(d.PorEsp && d.TemCabo && d.MulTip);
    EXPECT_FLOAT_EQ(d.NumCargasConcentradas[9], 1.0f);
    EXPECT_FLOAT_EQ(d.NumCargasDistribuidas[11], 1.0f);
    EXPECT_FLOAT_EQ(d.CargasConcentradas[0][9], 2.0f);
    EXPECT_FLOAT_EQ(d.CargasConcentradas[3][9], -5.0f);
    EXPECT_TRUE(Existe(".rcc10"));
    EXPECT_TRUE(erros.empty());

    // The whole run over it reaches the end of the step sequence.
    TFMain j;
    j.PlugIn = &registro_;
    ASSERT_TRUE(j.ExecutarAnalise());
    j.Finalizar();
    EXPECT_TRUE(Contem(Linhas(j), "Salvando relatório: "));
    EXPECT_TRUE(Contem(Linhas(j), "Análise finalizada com sucesso"));
    EXPECT_EQ(Resposta("sucesso"), "1");
}

// A state with more distributed loads than four digits hold: the header takes its wide form,
// which the library's reader tells from the usual one by its size; the usual form is kept up
// to four digits. Supports and nodal loads of the state count past four digits the same way.
TEST_F(Execucao, MaisDeNoveMilNovecentosENoventaENoveCargasNumEstado) {
    using namespace ArquivosAnalise;
    for (const int n : {9999, 10000}) {
        SCOPED_TRACE(n);
        HostTabela h;
        h.nos = {{0, 0, 0}, {400, 0, 0}, {800, 0, 0}};
        h.nos[0].vinculos = {1, 1, 1, 1, 1, 1};
        h.barras = {{0, 1, 4}, {1, 2, 4}};
        h.estados = {"G", "Q"};
        h.concentradas = {{2, 0, {0, 0, -3}}};
        for (int i = 0; i < n; ++i)
            h.distribuidas.push_back({i % 2, 3, -1.0f - float(i), -2.0f, 1, 1});
        h.distribuidas.push_back({1, 3, -7, -7, 1, 0});
        CPriExport exp;
        h.Ligar(exp);
        ASSERT_EQ(exp.Exportar(host_.base + ".pri"), 0) << exp.Erro();
        EXPECT_EQ(fs::file_size(host_.base + ".pri"), n > 9999 ? TamanhoCabecalhoLargo(2) : TamanhoCabecalho(2));

        FonteEntradaArquivos fonte(host_.base);
        std::vector<std::string> erros;
        TCalculosDados d(
            fonte, [&](const std::string& t, std::int32_t) { erros.push_back(t); }, [] { return false; });
        ASSERT_TRUE(d.LerPri() && d.AlocarEstruturas() && d.LerEntrada()) << (erros.empty() ? "" : erros.back());
        EXPECT_EQ(d.nn, 3);
        EXPECT_EQ(d.ne, 2);
        EXPECT_EQ(d.nbn, 1);
        EXPECT_EQ(d.nec, 2);
        EXPECT_EQ(d.ValoresPorBarra, ValoresPorBarraPro);
        EXPECT_EQ(d.NumCargasConcentradas, (std::vector<float>{1, 0}));
        EXPECT_EQ(d.NumCargasDistribuidas, (std::vector<float>{1, float(n)}));
        ASSERT_TRUE(d.LerCargasDistribuidas(2));
        ASSERT_EQ(d.CargasDistribuidas.size(), std::size_t(n));
        EXPECT_FLOAT_EQ(d.CargasDistribuidas.back().Barra, float((n - 1) % 2 + 1));
        EXPECT_FLOAT_EQ(d.CargasDistribuidas.back().QInicial, -float(n));
        ASSERT_TRUE(d.LerCargasDistribuidas(1));
        ASSERT_EQ(d.CargasDistribuidas.size(), 1u);
        EXPECT_FLOAT_EQ(d.CargasDistribuidas[0].QInicial, -7.0f);
        EXPECT_TRUE(erros.empty());
    }
}

// A combination marked for second order, with the model's second order on: after the linear
// run the copy's passes run, "sucesso2Ord" tells that the copies have their results and
// "descartadas2Ord" names (position + 1) the copies whose results were discarded.
TEST_F(Execucao, SegundaOrdemDizQuaisCopiasForamDescartadas) {
    struct Caso {
        std::int32_t ciclos;
        float tolerancia;
        const char* descartadas;
        const char* linha;
    } casos[] = {
        {10, 0.01f, "", "Solução convergiu no ciclo "},
        {2, 0.0001f, "3", "Solução não convergiu!"},
    };
    for (const auto& c : casos) {
        GravarConjunto(host_.base, Portico());
        host_.combinacoes.resize(1);
        host_.Combinacao("ELU", {{0, 1.4f, 1.0f, 1.0f}, {1, 1.5f, 1.0f, 1.0f}}, true);
        host_.opcoes.AnaliseSegundaOrdem = 1;
        host_.opcoes.MaxCiclos = c.ciclos;
        host_.opcoes.ToleranciaConvergencia = c.tolerancia;
        SegundaOrdemPermitida = 1; // as every call of the library's entry sets it
        TFMain j;
        j.PlugIn = &registro_;
        ASSERT_TRUE(j.ExecutarAnalise());
        j.Finalizar();
        const auto linhas = Linhas(j);
        EXPECT_TRUE(Contem(linhas, ">>>ANÁLISE NÃO LINEAR<<<")) << c.ciclos;
        EXPECT_TRUE(Contem(linhas, ">>Calculando Combinação: ELU_NL(Solicitações)"));
        EXPECT_TRUE(Contem(linhas, ">>Calculando Combinação: ELU_NL(Deslocamentos)"));
        EXPECT_TRUE(Contem(linhas, c.linha)) << c.ciclos;
        EXPECT_EQ(Resposta("sucesso"), "1");
        EXPECT_EQ(Resposta("sucesso2Ord"), "1") << c.ciclos;
        EXPECT_EQ(Resposta("descartadas2Ord"), c.descartadas) << c.ciclos;
        // The copy at position 3 gets its end forces and reactions (zero when discarded); the
        // second-order report, which says what was discarded, is saved either way.
        ASSERT_EQ(host_.combinacoes.size(), 3u);
        EXPECT_TRUE(Existe(".vsol3") && Existe(".vReac3"));
        EXPECT_TRUE(Existe("2Ord.rvf")) << c.ciclos;
        EXPECT_FALSE(host_.foraDaThreadPrincipal);
    }
}

// Two frame bars of 500 cm in line between pinned nodes, the far node fixed, the first bar
// released in torsion where the bars meet: nothing turns the first node about the bars' axis.
// Along Y, along X drawn backwards and standing upright, the local axes carry round-off into
// that turn's row (cos 90° and sin 180° come out about 1e-16, not 0), so self weight, gravity
// and wind, alone and in a combination, leave a load of round-off there. The run as the program
// runs it (the input set as the editor writes it, the library's window and thread) answers on
// the sparse factor in one factorization, says nothing of that turn (as of any turn no bar
// reaches) and gives what holding it gives; a moment on that turn, even a tenth of a kgf·cm
// against loads of 1e4, ends the run naming the node and direction.
TEST_F(Execucao, GiroSemRigidezComCargaDeArredondamentoNaoLevaABanda) {
    enum Direcao { AoLongoDeY, XAoContrario, EmPe };
    const struct {
        const char* nome;
        Direcao direcao;
        std::vector<HostTabela::Distribuida> cargas; // bar, axis, qi, qf, form, state
        int giro;                                    // the free turn's component (3 Rx, 4 Ry, 5 Rz)
        const char* direcaoNome;
    } casos[] = {
        {"terça ao longo de Y, peso próprio e carga para baixo",
         AoLongoDeY,
         {{0, 8, -0.3f, -0.3f, 1, 0}, {1, 8, -0.3f, -0.3f, 1, 0}, {0, 8, -1.2f, -2.0f, 4, 1}},
         4,
         "Ry"},
        {"terça ao longo de Y, vento de través",
         AoLongoDeY,
         {{0, 5, 0.8f, 0.8f, 1, 1}, {1, 5, 0.8f, 0.8f, 1, 1}, {0, 8, -0.3f, -0.3f, 1, 0}},
         4,
         "Ry"},
        {"terça desenhada de X para trás, vento ao longo de Y",
         XAoContrario,
         {{0, 6, 0.8f, 0.8f, 1, 1}, {1, 6, 0.8f, 0.8f, 1, 1}, {0, 8, -0.3f, -0.3f, 1, 0}},
         3,
         "Rx"},
        {"pilar em pé, vento ao longo de Y",
         EmPe,
         {{0, 6, 0.8f, 0.8f, 1, 1}, {1, 6, 0.5f, 1.0f, 4, 1}, {0, 7, -0.3f, -0.3f, 1, 0}},
         5,
         "Rz"},
    };
    enum Variante { Livre, Presa, Carregada };
    for (const auto& c : casos) {
        std::vector<double> deslocamentos[2]; // free, held
        for (const Variante variante : {Livre, Presa, Carregada}) {
            SCOPED_TRACE(std::string(c.nome) + (variante == Livre   ? ", livre"
                                                : variante == Presa ? ", presa"
                                                                    : ", com um décimo de kgf·cm no giro"));
            HostTabela h;
            for (int k = 0; k < 3; ++k) {
                HostTabela::No no;
                const float s = 500.0f * k;
                if (c.direcao == AoLongoDeY) no.y = s;
                if (c.direcao == XAoContrario) no.x = 1000 - s;
                if (c.direcao == EmPe) no.z = s;
                no.vinculos = {1, 1, 1, 0, 0, 0};
                if (k == 2) no.vinculos = {1, 1, 1, 1, 1, 1};
                h.nos.push_back(no);
            }
            if (variante == Presa) h.nos[0].vinculos[c.giro] = 1;
            for (int b = 0; b < 2; ++b) {
                HostTabela::Barra barra{b, b + 1, 4};
                barra.area = 50, barra.e = 2.05e6f, barra.g = 7.9e5f;
                barra.ix = 100, barra.iy = 5000, barra.iz = 20000;
                h.barras.push_back(barra);
            }
            h.barras[0].liberacoes = 1 << 9;
            h.estados = {"G", "V"};
            h.distribuidas = c.cargas;
            // The end moments of the loads reach about 2e4 kgf·cm.
            if (variante == Carregada) {
                HostTabela::Concentrada m{0, 1, {}};
                m.v[c.giro] = 0.1f;
                h.concentradas.push_back(m);
            }
            CPriExport exp;
            h.Ligar(exp);
            ASSERT_EQ(exp.Exportar(host_.base + ".pri"), 0) << exp.Erro();
            host_.estados = h.estados;
            host_.combinacoes.resize(1);
            host_.Combinacao("ELU", {{0, 1.25f, 1.0f, 1.0f}, {1, 1.4f, 1.0f, 1.0f}});

            TFMain j;
            j.PlugIn = &registro_;
            ASSERT_TRUE(j.ExecutarAnalise());
            j.Calculos->Esperar();
            const auto linhas = Linhas(j);
            const std::string mensagem = std::string("o nó 1 não tem rigidez na direção ") + c.direcaoNome;
            const auto diz = [&](const std::string& trecho) {
                return std::any_of(linhas.begin(), linhas.end(),
                                   [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
            };
            if (variante == Carregada) {
                EXPECT_TRUE(diz(mensagem + ", que está carregada.")) << linhas.size();
                EXPECT_TRUE(diz("a estrutura é um mecanismo sob essas cargas"));
                j.Finalizar();
                EXPECT_EQ(Resposta("sucesso"), "0");
                continue;
            }
            ASSERT_TRUE(diz("Análise finalizada com sucesso"));
            EXPECT_FALSE(diz("rigidez"));
            const TSolucaoLinear& s = *j.Calculos->Solucao;
            EXPECT_FALSE(s.ResolvidoPelaBanda());
            EXPECT_EQ(s.FatoracoesEsparsas(), 1);
            const TCalculosDados& d = *j.Calculos->Dados;
            std::vector<double> u;
            for (int e = 0; e < d.NumEquacoes; ++e)
                for (int k = 0; k < d.nec; ++k)
                    u.push_back(d.Cargas[e][k]);
            deslocamentos[variante == Livre ? 0 : 1] = u;
            j.Finalizar();
            EXPECT_EQ(Resposta("sucesso"), "1");
            if (variante != Presa) continue;
            const auto& livre = deslocamentos[0];
            const auto& presa = deslocamentos[1];
            ASSERT_EQ(livre.size(), presa.size());
            double maior = 0;
            for (double x : presa)
                maior = std::max(maior, std::fabs(x));
            ASSERT_GT(maior, 0);
            for (std::size_t i = 0; i < presa.size(); ++i)
                EXPECT_NEAR(livre[i], presa[i], 1e-4 * maior)
                    << "equação " << i / d.nec << ", estado " << i % d.nec;
        }
    }
}

TEST_F(Execucao, ArquivoDeResultadoQueNaoPodeSerGravadoEncerraSemSucesso) {
    GravarConjunto(host_.base, Portico());
    fs::create_directory(host_.base + ".vReac1"); // in the way of the file
    TFMain j;
    j.PlugIn = &registro_;
    ASSERT_TRUE(j.ExecutarAnalise());
    j.Finalizar();
    const auto linhas = Linhas(j);
    EXPECT_TRUE(Contem(linhas, "Não foi possível gravar o arquivo de resultados: Analise.vReac1"));
    EXPECT_FALSE(Contem(linhas, "Análise finalizada com sucesso"));
    EXPECT_FALSE(Existe(".rvf")); // an unfinished run saves no report
    EXPECT_EQ(Resposta("sucesso"), "0");
}

// An infinite value that reaches the engine (a section or material value of bar 1, a load of
// node 2) leaves no result that is a number: the run ends without success, writes no result
// and names the bar.
TEST_F(Execucao, ValorInfinitoEncerraSemSucessoENomeiaABarra) {
    const struct {
        const char* arquivo;
        int campo; // float of the file's first record
        const char* mensagem;
    } casos[] = {
        {".pro", 0, "Barra 1: a rigidez calculada não é um número finito"},     // A
        {".pro", 1, "Barra 1: a rigidez calculada não é um número finito"},     // E
        {".pro", 4, "Barra 1: a rigidez calculada não é um número finito"},     // Iz
        {".pro", 5, "Barra 1: a rigidez calculada não é um número finito"},     // G
        {".cc1", 1, "Barra 1: os esforços calculados não são números finitos"}, // FX
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + std::to_string(c.campo));
        auto conjunto = Portico();
        const float infinito = INFINITY;
        std::memcpy(conjunto[c.arquivo].data() + 4 * c.campo, &infinito, 4);
        GravarConjunto(host_.base, conjunto);
        TFMain j;
        j.PlugIn = &registro_;
        ASSERT_TRUE(j.ExecutarAnalise());
        j.Finalizar();
        const auto linhas = Linhas(j);
        EXPECT_TRUE(Contem(linhas, c.mensagem));
        EXPECT_FALSE(Contem(linhas, "Análise finalizada com sucesso"));
        EXPECT_FALSE(Existe(".vsol1"));
        EXPECT_EQ(Resposta("sucesso"), "0");
    }
}

TEST_F(Execucao, SemCabecalhoEncerraComMensagemENadaGrava) {
    TFMain j;
    j.PlugIn = &registro_;
    ASSERT_TRUE(j.ExecutarAnalise());
    j.Finalizar();
    const auto linhas = Linhas(j);
    EXPECT_TRUE(Contem(linhas, "Arquivo de dados da análise não encontrado: Analise.pri"));
    EXPECT_FALSE(Contem(linhas, "Janela de seleção das Combinações"));
    EXPECT_FALSE(Existe(".rpri"));
    EXPECT_EQ(Resposta("sucesso"), "0");
    EXPECT_EQ(Resposta("sucesso2Ord"), "0");
}

TEST_F(Execucao, CancelarDuranteALeituraParaSemArquivosEResposta00) {
    GravarConjunto(host_.base, Portico());
    TFMain j;
    j.PlugIn = &registro_;
    ASSERT_TRUE(j.ExecutarAnalise());
    // The thread waits on its first message until this thread serves it: still running.
    EXPECT_FALSE(j.close());
    j.bit_parar->click();
    EXPECT_FALSE(j.bit_continuar->isEnabled());
    j.Finalizar();
    EXPECT_TRUE(j.bit_continuar->isEnabled());
    EXPECT_FALSE(Existe(".rnos"));
    EXPECT_FALSE(Existe(".rpri"));
    EXPECT_FALSE(Contem(Linhas(j), "Janela de seleção das Combinações"));
    EXPECT_EQ(Resposta("sucesso"), "0");
    EXPECT_EQ(Resposta("sucesso2Ord"), "0");
}

TEST_F(Execucao, TerminoPedidoNoMeioDaExecucaoParaNaEtapaSeguinte) {
    GravarConjunto(host_.base, Portico());
    TFMain j;
    j.PlugIn = &registro_;
    host_.aoPedirCasas = [&] { j.Calculos->PedirTermino(); };
    ASSERT_TRUE(j.ExecutarAnalise());
    j.Finalizar();
    // The step's message is shown; its reading stops at the request.
    EXPECT_TRUE(Contem(Linhas(j), "Carregando os dados da estrutura"));
    EXPECT_FALSE(Contem(Linhas(j), "Janela de seleção das Combinações"));
    EXPECT_FALSE(Existe(".rnos"));
    EXPECT_EQ(Resposta("sucesso"), "0");
}

// A failure inside the thread ends the run with an error line.
class FonteComFalha : public FonteEntrada {
public:
    std::optional<std::string> Ler(std::string_view) override { throw std::runtime_error("disco ilegível"); }
    void Copiar(std::string_view, std::string_view) override {}
};

TEST_F(Execucao, ExcecaoNaThreadTerminaComLinhaDeErro) {
    std::vector<std::pair<std::string, int>> linhas;
    TCalculos c;
    c.PlugIn = &registro_;
    c.OnMensagem = [&](const std::string& t, std::int32_t cod) { linhas.emplace_back(t, cod); };
    c.Fonte = std::make_unique<FonteComFalha>();
    bool terminou = false;
    c.AoTerminar([&] { terminou = true; });
    c.Iniciar();
    c.Esperar();
    EXPECT_TRUE(terminou);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back().first, "Erro durante a análise: disco ilegível");
    EXPECT_EQ(linhas.back().second, MSG_ERRO);
    EXPECT_FALSE(c.SucessoLinear);
}

TEST_F(Execucao, CodigosDasMensagens) {
    TFMain j;
    const struct {
        int codigo;
        bool negrito;
        QColor cor;
    } casos[] = {{0, false, Qt::black}, {1, true, Qt::black}, {4, true, Qt::red}, {7, false, Qt::black}};
    for (const auto& c : casos) {
        j.EscreverMensagem("linha", c.codigo);
        QTextBlock b = j.re_msg->document()->lastBlock();
        EXPECT_EQ(b.text(), "linha");
        EXPECT_TRUE(b.previous().text().isEmpty()) << c.codigo; // an empty line before each
        const QTextCharFormat f = b.begin().fragment().charFormat();
        EXPECT_EQ(f.fontWeight() == QFont::Bold, c.negrito) << c.codigo;
        EXPECT_EQ(f.foreground().color(), c.cor) << c.codigo;
    }
    const int blocos = j.re_msg->document()->blockCount();
    j.EscreverMensagem("", 100);
    EXPECT_FALSE(j.pb_analise->isHidden());
    j.EscreverMensagem("", 102);
    j.EscreverMensagem("57", 103);
    EXPECT_EQ(j.pb_analise->maximum(), 100);
    EXPECT_EQ(j.pb_analise->value(), 57);
    j.EscreverMensagem("", 101);
    EXPECT_TRUE(j.pb_analise->isHidden());
    EXPECT_EQ(j.re_msg->document()->blockCount(), blocos); // progress codes write no text
}

TEST_F(Execucao, RespostaGuardaAsOutrasChaves) {
    {
        plat::ArquivoIni ini(ArquivoResposta(&registro_));
        ini.GravarTexto("outra", "x", "1");
        ini.GravarTexto("res", "extra", "5");
        ini.GravarTexto("res", "sucesso", "1");
    }
    GravarResposta(&registro_, "sucesso", false);
    GravarResposta(&registro_, "sucesso2Ord", true);
    plat::ArquivoIni ini(ArquivoResposta(&registro_));
    EXPECT_EQ(ini.LerTexto("outra", "x"), "1");
    EXPECT_EQ(ini.LerTexto("res", "extra"), "5");
    EXPECT_EQ(ini.LerTexto("res", "sucesso"), "0");
    EXPECT_EQ(ini.LerTexto("res", "sucesso2Ord"), "1");
}

// ---- the library as the host sees it ----

struct Biblioteca {
    void* handle = dlopen(QM_BIN_DIR "/segora.so", RTLD_NOW | RTLD_LOCAL);
    template <class F> F Funcao(const char* nome) {
        return handle ? reinterpret_cast<F>(dlsym(handle, nome)) : nullptr;
    }
};

Biblioteca& Lib() {
    static Biblioteca lib;
    return lib;
}

TEST_F(Execucao, ExportacoesDaBiblioteca) {
    ASSERT_NE(Lib().handle, nullptr) << dlerror();
    auto obter = Lib().Funcao<S_PlugInModule* (*)()>("GetPlugInModule");
    auto versao = Lib().Funcao<std::int32_t (*)()>("Versao");
    auto quelmar = Lib().Funcao<std::int32_t (*)(std::int32_t)>("QuelmarVersao");
    auto go = Lib().Funcao<void (*)(void*)>("Go");
    ASSERT_TRUE(obter && versao && quelmar && go);
    S_PlugInModule* r = obter();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->VersaoModulo, 501);
    EXPECT_STREQ(r->NomeModulo, "Analise");
    EXPECT_EQ(r->HostOperacao.Funcao, nullptr);
    EXPECT_EQ(versao(), 0x20030002);
    EXPECT_EQ(quelmar(0x12345678), 0x12345678);
    EXPECT_EQ(quelmar(-1), -1);

    host_.Ligar(*r);
    EXPECT_EQ(r->Executar(), 1);
    EXPECT_EQ(host_.mensagens, std::vector<std::string>{"**Analise**"});
    float p[3] = {};
    EXPECT_EQ(r->ProcessarEntrada(5, p, "x"), 0);

    // A whole run through Go: the input set is read, the summary and results written, and the
    // response says the analysis was done.
    GravarConjunto(host_.base, Portico());
    go(nullptr);
    EXPECT_TRUE(Existe(".rpri"));
    EXPECT_TRUE(Existe(".rcc1"));
    EXPECT_TRUE(Existe(".vsol1"));
    EXPECT_EQ(Resposta("sucesso"), "1");
    EXPECT_EQ(Resposta("sucesso2Ord"), "0");
    r->HostOperacao = {};
    r->HostMensagem = {};
}

} // namespace
