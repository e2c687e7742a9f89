// The "ANAL" command through the interpreter with the analysis library's stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_Modelo.h"
#include "U_unidades.h"
#include "Arquivos.h"
#include "Ini.h"
#include "Sistema.h"
#include "HarnessAnalise.h"

namespace fs = std::filesystem;
using namespace ArquivosAnalise;

namespace {

// A portal frame on two fixed bases.
void MontarPortico(CListaLinhas& b) {
    b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    b.AdicionarBarraCoordenadas(0, 0, 300, 400, 0, 300);
    b.AdicionarBarraCoordenadas(400, 0, 300, 400, 0, 0);
    for (int i = 0; i < 3; ++i)
        b.Barra(i)->Tipo = 4;
    for (CPonto* no : {b.Barra(0)->NoInicial, b.Barra(2)->NoFinal})
        for (int& r : no->Restricoes)
            r = 1;
}

// The portal frame in a model of its own, its messages kept.
struct Portico {
    Portico() {
        m.Mensagem = [this](const std::string& t) { mensagens.push_back(t); };
        MontarPortico(m.Geometria.Barras);
    }
    CLinha* B(int i) { return m.Geometria.Barras.Barra(i); }
    bool Disse(const std::string& t) const {
        return std::find(mensagens.begin(), mensagens.end(), t) != mensagens.end();
    }
    CModelo m;
    std::vector<std::string> mensagens;
};

// The test changes the units of the whole program: they come back however it ends.
struct UnidadesGuardadas {
    ~UnidadesGuardadas() {
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    std::int16_t comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
};

class AnaliseTeste : public HarnessAnalise {
protected:
    void SetUp() override {
        HarnessAnalise::SetUp();
        MontarPortico(Geo().Barras);
    }
    void InstalarBiblioteca() { HarnessAnalise::InstalarBiblioteca(QM_SEGORA_TESTE); }
    std::string Caixa() const { return ui.Mostrados().empty() ? "" : ui.Mostrados().back().texto; }
};

} // namespace

TEST_F(AnaliseTeste, SemBibliotecaAvisaEGravaAEntrada) {
    Executar({"ANAL"});
    EXPECT_EQ(Caixa(), "O módulo de cálculo não foi encontrado");
    EXPECT_TRUE(Mensagens.Contem("Nenhum problema detectado"));
    // Written through the view's own host operations.
    std::string ele, apo;
    ASSERT_TRUE(plat::LerArquivoInteiro(WorkSpace() + "Analise.ele", ele));
    ASSERT_TRUE(plat::LerArquivoInteiro(WorkSpace() + "Analise.apo", apo));
    ASSERT_EQ(ele.size(), 12u);
    float tipo;
    std::memcpy(&tipo, ele.data() + 8, 4);
    EXPECT_EQ(tipo, 4.0f);
    EXPECT_EQ(apo.size(), 2u * 7u * 4u);
    EXPECT_TRUE(v->Ocioso());

    InstalarBiblioteca(); // there, but not loaded at start-up
    Executar({"ANAL"});
    EXPECT_EQ(Caixa(), "O módulo de cálculo não foi carregado");
    EXPECT_FALSE(v->Modelo->Analisado);
}

TEST_F(AnaliseTeste, ExecutaABibliotecaELeAResposta) {
    InstalarBiblioteca();
    ASSERT_TRUE(biblioteca.Carregar(NomeBibliotecaAnalise));
    Executar({"ANAL"});
    auto versao = reinterpret_cast<std::int32_t (*)()>(biblioteca.Simbolo("SegoraTesteVersao"));
    auto chamadas = reinterpret_cast<int (*)()>(biblioteca.Simbolo("SegoraTesteChamadas"));
    EXPECT_EQ(versao(), 0x20030002);
    EXPECT_EQ(chamadas(), 1);
    EXPECT_TRUE(v->Modelo->Analisado);
    EXPECT_TRUE(v->Modelo->Analisado2Ordem);
    EXPECT_TRUE(Mensagens.Contem("Análise concluída."));
    EXPECT_FALSE(fs::exists(WorkSpace() + "primora.rsp")); // read, then deleted
    EXPECT_FALSE(fs::exists(programa + "/primora.rsp"));
    EXPECT_TRUE(fs::exists(WorkSpace() + "Analise.vsol1"));
    for (int i = 0; i < Geo().Barras.Count(); ++i)
        EXPECT_FALSE(Geo().Barras.Barra(i)->Selecionado);
    EXPECT_TRUE(v->Ocioso());
}

// Nothing is analysed when the structure fails its test or the input set cannot be written:
// the library is never called on an earlier run's files.
TEST_F(AnaliseTeste, FalhasParamAntesDaBiblioteca) {
    InstalarBiblioteca();
    ASSERT_TRUE(biblioteca.Carregar(NomeBibliotecaAnalise));
    auto chamadas = reinterpret_cast<int (*)()>(biblioteca.Simbolo("SegoraTesteChamadas"));

    for (int& r : Geo().Barras.Barra(2)->NoFinal->Restricoes)
        r = 0;
    for (int j = 1; j < 6; ++j)
        Geo().Barras.Barra(0)->NoInicial->Restricoes[j] = 0; // one code: hypostatic
    Executar({"ANAL"});
    EXPECT_EQ(Caixa(), "A estrutura é hipostática. Rever vinculação.");
    EXPECT_TRUE(Mensagens.Contem("Há problemas na estrutura."));
    EXPECT_FALSE(fs::exists(WorkSpace() + "Analise.pri"));
    EXPECT_EQ(chamadas(), 0);

    for (int& r : Geo().Barras.Barra(0)->NoInicial->Restricoes)
        r = 1;
    fs::create_directories(trabalho);
    fs::remove_all(WorkSpace());
    { std::ofstream(WorkSpace().substr(0, WorkSpace().size() - 1)) << "not a folder"; }
    Executar({"ANAL"});
    EXPECT_NE(Caixa().find("Não foi possível gravar os arquivos da análise."), std::string::npos);
    EXPECT_EQ(chamadas(), 0);
    EXPECT_FALSE(v->Modelo->Analisado);
    EXPECT_TRUE(v->Ocioso());
}

// A spring holds its direction as a restraint does: the portal on springs alone at its bases
// passes the restraint count; a constant of 1 (no spring in the analysis) or 0 holds nothing.
TEST_F(AnaliseTeste, MolasContamComoVinculos) {
    const struct {
        float k;
        bool passa;
    } casos[] = {{500.0f, true}, {0.5f, true}, {1.0f, false}, {0.0f, false}};
    for (const auto& c : casos) {
        for (CPonto* no : {Geo().Barras.Barra(0)->NoInicial, Geo().Barras.Barra(2)->NoFinal})
            for (int j = 0; j < 6; ++j)
                no->Restricoes[j] = 0, no->Molas[j] = c.k;
        ui.LimparMostrados();
        const std::size_t marca = Mensagens.Linhas.size();
        Executar({"CONSISTENCIA"});
        const auto novas = Mensagens.Desde(marca);
        ASSERT_FALSE(novas.empty()) << c.k;
        EXPECT_EQ(novas.back(), c.passa ? "Nenhum problema detectado" : "Há problemas na estrutura.") << c.k;
        EXPECT_EQ(Caixa(), c.passa ? "" : "A estrutura é hipostática. Rever vinculação.") << c.k;
    }
}

// The release rules, each row a bar of a frame that breaks one (or none).
TEST_F(AnaliseTeste, MensagensDasDescontinuidades) {
    const struct {
        std::vector<int> liberadas;
        const char* mensagem;
    } casos[] = {
        {{0, 6},
         "Barra 2: Não é permitido adicionar descontinuidade de translação na mesma direção em ambos "
         "extremos da barra."},
        {{3, 4, 5, 1}, "Barra 2: Não é permitido adicionar mais de 3 descontinuidades por nó."},
        {{3, 4, 5, 9, 10, 11}, "Barra 2: Não é permitido adicionar mais de 5 descontinuidades por barra."},
        {{4, 8}, "Barra 2: Combinação inválida de descontinuidades (GY-DZ)."},
        {{5, 7}, "Barra 2: Combinação inválida de descontinuidades (GZ-DY)."},
    };
    for (const auto& c : casos) {
        CLinha* b = Geo().Barras.Barra(1);
        for (bool& l : b->Liberacoes)
            l = false;
        for (int i : c.liberadas)
            b->Liberacoes[i] = true;
        const std::size_t marca = Mensagens.Linhas.size();
        EXPECT_FALSE(analise::TestarConsistencia(*v->Modelo)) << c.mensagem;
        const auto novas = Mensagens.Desde(marca);
        EXPECT_NE(std::find(novas.begin(), novas.end(), c.mensagem), novas.end()) << c.mensagem;
        EXPECT_EQ(novas.back(), "Há problemas na estrutura.");
    }
    // A truss bar loses its releases and the test passes on that account.
    Geo().Barras.Barra(1)->Tipo = 3;
    EXPECT_TRUE(analise::TestarConsistencia(*v->Modelo));
    EXPECT_TRUE(Mensagens.Contem("Barra 2: Descontinuidades removidas."));
}

// Every bar of that type, the second with a small area and torsion constant.
void SecaoPequena(Portico& p, int tipo) {
    for (int i = 0; i < 3; ++i)
        p.B(i)->Tipo = tipo;
    p.B(1)->Dimensionamento->Area = 1e-4f;
    p.B(1)->Dimensionamento->Ix = 1e-6f;
}

// One finding per row, on a sound portal frame: its message and whether the test still passes.
TEST(Consistencia, MensagensDosAchados) {
    const UnidadesGuardadas unidades;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* nome;
        std::function<void(Portico&)> alterar;
        std::vector<std::string> mensagens;
        bool passa;
        const char* ausente = nullptr;
    } casos[] = {
        // Zero and negative values are found before the bar list's own check replaces them.
        {"zero frame area and negative E",
         [](Portico& p) {
             p.B(1)->Dimensionamento->Area = 0.0f;
             p.B(2)->ModuloElasticidade = -5.0f;
         },
         {"Valor inválido para E na barra 3", "Valor inválido para Área na barra 2"},
         false},
        {"E below its limit",
         [](Portico& p) { p.B(1)->ModuloElasticidade = 1e-9f; },
         {"Valor inválido para E na barra 2"},
         false},
        {"E not a number",
         [=](Portico& p) {
             p.B(1)->Tipo = 5;
             p.B(1)->ModuloElasticidade = nan;
         },
         {"Valor inválido para E na barra 2"},
         false},
        {"frame area",
         [](Portico& p) { p.B(1)->Dimensionamento->Area = 1e-4f; },
         {"Valor inválido para Área na barra 2"},
         false},
        {"frame inertias",
         [](Portico& p) { p.B(2)->Dimensionamento->Iy = p.B(2)->Dimensionamento->Iz = 1e-6f; },
         {"Valor inválido para inêrcia Iy na barra 3", "Valor inválido para inêrcia Iz na barra 3"},
         false},
        {"grid: inertias only",
         [](Portico& p) { SecaoPequena(p, 2); },
         {"Valor inválido para inêrcia Ix na barra 2"},
         false,
         "Valor inválido para Área na barra 2"},
        {"truss: area only",
         [](Portico& p) { SecaoPequena(p, 3); },
         {"Valor inválido para Área na barra 2"},
         false,
         "Valor inválido para inêrcia Ix na barra 2"},
        {"loose end",
         [](Portico& p) {
             p.m.Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 300, 0, 0, 500);
             p.B(3)->Tipo = 1;
         },
         {"Barra 4 possui a ponta final solta."},
         false,
         "Barra 4 possui a ponta inicial solta."},
        {"end restrained in two directions is not loose",
         [](Portico& p) {
             p.m.Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 300, 0, 0, 500);
             p.B(3)->Tipo = 1;
             p.B(3)->NoFinal->Restricoes[0] = p.B(3)->NoFinal->Restricoes[1] = 1;
         },
         {},
         true,
         "Barra 4 possui a ponta final solta."},
        {"end on springs in two directions is not loose",
         [](Portico& p) {
             p.m.Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 300, 0, 0, 500);
             p.B(3)->Tipo = 1;
             p.B(3)->NoFinal->Molas[0] = p.B(3)->NoFinal->Molas[1] = 200;
         },
         {},
         true,
         "Barra 4 possui a ponta final solta."},
        {"rigid-diaphragm centre",
         [](Portico& p) { p.B(1)->NoFinal->MarcaAnalise = 1; },
         {"Nó 3 só pode ser conectado à uma barra super-rígida."},
         false},
        {"length unit",
         [](Portico&) { UnidadeComprimentoAtual = 7; },
         {"A unidade de comprimento não está correta."},
         true},
        {"force unit",
         [](Portico&) { UnidadeForcaAtual = 300; },
         {"A unidade de força não está correta."},
         true},
        {"251 states",
         [](Portico& p) {
             // More than the editor adds, as a file of another program may hold.
             while (p.m.Carregamentos.NumeroEstados() < 251)
                 p.m.Carregamentos.NomesEstados.Add("E" + std::to_string(p.m.Carregamentos.NumeroEstados()));
         },
         {"O número máximo de estados de carga é 250 e existem neste modelo 251 estados"},
         true},
    };
    for (const auto& c : casos) {
        UnidadeComprimentoAtual = unidades.comprimento;
        UnidadeForcaAtual = unidades.forca;
        Portico p;
        c.alterar(p);
        EXPECT_EQ(analise::TestarConsistencia(p.m), c.passa) << c.nome;
        for (const std::string& t : c.mensagens)
            EXPECT_TRUE(p.Disse(t)) << c.nome << ": " << t;
        if (c.ausente) {
            EXPECT_FALSE(p.Disse(c.ausente)) << c.nome;
        }
        EXPECT_EQ(p.mensagens.back(), c.passa ? "Nenhum problema detectado" : "Há problemas na estrutura.")
            << c.nome;
    }
}

// A value that is not a finite number, wherever the analysis would take it, is refused by the
// test with the item that holds it named (a combination factor by its combination and state);
// a coordinate's is not taken for a short bar, nor a spring's for a negative one.
TEST(Consistencia, ValoresNaoFinitosNomeiamOItem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* nome;
        std::function<void(Portico&)> alterar;
        const char* mensagem;
        const char* ausente = nullptr;
    } casos[] = {
        {"nodal force",
         [=](Portico& p) {
             auto* f = new CCConcentrada(p.B(1)->NoFinal);
             f->F[0] = nan;
             p.m.Carregamentos.Concentradas.Add(f);
         },
         "Valor inválido para a carga concentrada no nó 3, estado Estado1 (deve ser finita)"},
        {"nodal moment",
         [=](Portico& p) {
             auto* f = new CCConcentrada(p.B(0)->NoFinal);
             f->M[1] = -inf;
             p.m.Carregamentos.Concentradas.Add(f);
         },
         "Valor inválido para a carga concentrada no nó 2, estado Estado1 (deve ser finita)"},
        {"span load",
         [=](Portico& p) {
             auto* q = new CCDistribuida();
             q->Barra = p.B(1);
             q->DeForca = true;
             q->Forma = 4;
             q->Eixo = EIXO_GRAVIDADE;
             q->Qi = 10;
             q->Qf = nan;
             p.m.Carregamentos.Distribuidas.Add(q);
         },
         "Valor inválido para a carga distribuída na barra 2, estado Estado1 (deve ser finita)"},
        {"settlement",
         [=](Portico& p) { p.B(2)->NoFinal->Cedimentos[2] = nan; },
         "Valor inválido para o recalque no nó 4 (deve ser finito)"},
        {"model temperature",
         [=](Portico& p) {
             p.m.Opcoes.EfeitoTemperatura = true;
             p.m.Opcoes.DeltaTTemperatura = nan;
         },
         "Valor inválido para a variação de temperatura do modelo (deve ser finita)"},
        {"bar temperature",
         [=](Portico& p) {
             p.m.Opcoes.EfeitoTemperatura = true;
             p.B(1)->TemperaturaIsolada = 1;
             p.B(1)->DeltaT = inf;
         },
         "Valor inválido para a variação de temperatura na barra 2 (deve ser finita)"},
        {"spring",
         [=](Portico& p) { p.B(1)->NoFinal->Molas[1] = nan; },
         "Valor inválido para a rigidez de mola no nó 3 (deve ser finita)",
         "Valor inválido para a rigidez de mola no nó 3 (não pode ser negativa)"},
        {"coordinate",
         [=](Portico& p) { p.B(1)->NoFinal->Z = nan; },
         "Valor inválido para as coordenadas do nó 3 (devem ser finitas)", "muito pequena"},
        {"load factor",
         [=](Portico& p) {
             S_Combinacao* k = p.m.AdicionarCombinacao("ELU 1");
             k->Ativo[0] = true;
             k->Gama[0] = nan;
             k->Psi0[0] = k->Psi12[0] = 1;
         },
         "Valor inválido para o fator gama da combinação ELU 1, estado Estado1 (deve ser finito)"},
        {"combination factor psi0",
         [=](Portico& p) {
             S_Combinacao* k = p.m.AdicionarCombinacao("ELU 2");
             k->Ativo[0] = true;
             k->Gama[0] = k->Psi12[0] = 1;
             k->Psi0[0] = inf;
         },
         "Valor inválido para o fator psi0 da combinação ELU 2, estado Estado1 (deve ser finito)"},
        // A state the combination leaves out weighs nothing, whatever its factors hold.
        {"combination factor psi1,2; an inactive state's factors",
         [=](Portico& p) {
             S_Combinacao* inativa = p.m.AdicionarCombinacao("Inativa");
             inativa->Gama[0] = inativa->Psi0[0] = inativa->Psi12[0] = nan;
             S_Combinacao* k = p.m.AdicionarCombinacao("ELS");
             k->Ativo[0] = true;
             k->Gama[0] = k->Psi0[0] = 1;
             k->Psi12[0] = -inf;
         },
         "Valor inválido para o fator psi1,2 da combinação ELS, estado Estado1 (deve ser finito)", "Inativa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Portico p;
        c.alterar(p);
        EXPECT_FALSE(analise::TestarConsistencia(p.m));
        EXPECT_TRUE(p.Disse(c.mensagem)) << c.mensagem;
        if (c.ausente) {
            for (const std::string& t : p.mensagens)
                EXPECT_EQ(t.find(c.ausente), std::string::npos) << t;
        }
        EXPECT_EQ(p.mensagens.back(), "Há problemas na estrutura.");
    }
}

// Restraints a grid or a truss node cannot take are dropped with their springs; a frame bar
// at the node keeps them all.
TEST(Consistencia, VinculosDeGrelhaETrelica) {
    const struct {
        std::vector<int> tipos; // of the bars at the node
        std::array<int, 6> restam;
    } casos[] = {
        {{2}, {0, 0, 1, 1, 1, 0}},    {{3}, {1, 1, 1, 0, 0, 0}},    {{9}, {1, 1, 1, 0, 0, 0}},
        {{2, 3}, {1, 1, 1, 1, 1, 0}}, {{2, 4}, {1, 1, 1, 1, 1, 1}}, {{1}, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : casos) {
        CModelo m;
        CListaLinhas& b = m.Geometria.Barras;
        for (std::size_t i = 0; i < c.tipos.size(); ++i) {
            b.AdicionarBarraCoordenadas(0, 0, 0, 300, 300.0f * static_cast<float>(i), 0);
            b.Barra(static_cast<int>(i))->Tipo = c.tipos[i];
        }
        CPonto* no = b.Barra(0)->NoInicial;
        for (int j = 0; j < 6; ++j)
            no->Restricoes[j] = 1, no->Molas[j] = 5.0f;
        analise::TestarConsistencia(m);
        for (int j = 0; j < 6; ++j) {
            EXPECT_EQ(no->Restricoes[j], c.restam[j]) << c.tipos[0] << " " << j;
            EXPECT_EQ(no->Molas[j], c.restam[j] ? 5.0f : 0.0f) << c.tipos[0] << " " << j;
        }
    }
}

// Before the checks the loads of a node and state are merged; loads of a state that does not
// exist and distributed loads on a cable are deleted, each deletion reported.
TEST(Consistencia, CargasQueAAnaliseNaoRecebe) {
    Portico p;
    p.m.Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 300, 400, 0, 0);
    p.B(3)->Tipo = 9;
    CCarregamentos& c = p.m.Carregamentos;
    while (c.NumeroEstados() < 2)
        c.AdicionarEstado("E" + std::to_string(c.NumeroEstados()));
    auto distribuida = [&](CLinha* barra, int estado) {
        auto* q = new CCDistribuida();
        q->Barra = barra;
        q->Estado = estado;
        q->DeForca = true;
        q->Forma = 1;
        q->Eixo = EIXO_GRAVIDADE;
        q->Qi = q->Qf = 10;
        c.Distribuidas.Add(q);
    };
    distribuida(p.B(1), 1);
    distribuida(p.B(3), 0);
    distribuida(p.B(1), 7);
    CPonto* topo = p.B(1)->NoInicial;
    for (int estado : {1, 1, -1}) {
        auto* f = new CCConcentrada(topo);
        f->Estado = estado;
        f->F[0] = 2;
        c.Concentradas.Add(f);
    }
    EXPECT_TRUE(analise::TestarConsistencia(p.m));
    ASSERT_EQ(c.Distribuidas.Count(), 1);
    EXPECT_EQ(c.Distribuidas.Carga(0)->Barra, p.B(1));
    EXPECT_EQ(c.Distribuidas.Carga(0)->Estado, 1);
    ASSERT_EQ(c.Concentradas.Count(), 1);
    EXPECT_EQ(c.Concentradas.Carga(0)->F[0], 4.0f);
    EXPECT_TRUE(p.Disse("Barra 4: Cargas distribuídas em cabo removidas."));
    EXPECT_TRUE(p.Disse("Cargas em estados inexistentes removidas: 2"));
}

// A response file an earlier run left behind never marks the model analysed: not when the
// library has no Go, nor when its Go never starts a run.
TEST_F(AnaliseTeste, RespostaAntigaNaoValeSemGo) {
    const std::string resposta = WorkSpace() + ArquivoResposta;
    fs::create_directories(WorkSpace());
    {
        plat::ArquivoIni rsp(resposta);
        rsp.GravarBool(SecaoResposta, ChaveSucesso, true);
        rsp.GravarBool(SecaoResposta, ChaveSucessoSegundaOrdem, true);
    }
    fs::copy_file(QM_SEGORA_SEM_GO, programa + "/segora.so");
    ASSERT_TRUE(biblioteca.Carregar(NomeBibliotecaAnalise));
    v->Modelo->Analisado = v->Modelo->Analisado2Ordem = true;
    Executar({"ANAL"});
    const auto mostrados = ui.Mostrados();
    const auto caixa = std::find_if(mostrados.begin(), mostrados.end(),
                                    [](const auto& m) { return m.titulo == "Erro: Primora.dll"; });
    ASSERT_NE(caixa, mostrados.end());
    EXPECT_EQ(caixa->texto, "As rotinas da análise não foram encontradas no módulo.                \n"
                            "O módulo de análise pode estar corrompido.\n"
                            "Reinstale                 o produto para corrigir o problema");
    EXPECT_FALSE(v->Modelo->Analisado);
    EXPECT_FALSE(v->Modelo->Analisado2Ordem);
    EXPECT_FALSE(fs::exists(resposta));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(AnaliseTeste, RespostaAntigaNaoValeSeAGoNaoIniciou) {
    const std::string resposta = WorkSpace() + ArquivoResposta;
    fs::create_directories(WorkSpace());
    {
        plat::ArquivoIni rsp(resposta);
        rsp.GravarBool(SecaoResposta, ChaveSucesso, true);
    }
    InstalarBiblioteca();
    ASSERT_TRUE(biblioteca.Carregar(NomeBibliotecaAnalise));
    setenv("SEGORA_TESTE_SEM_RESPOSTA", "1", 1);
    v->Modelo->Analisado = true;
    Executar({"ANAL"});
    unsetenv("SEGORA_TESTE_SEM_RESPOSTA");
    auto chamadas = reinterpret_cast<int (*)()>(biblioteca.Simbolo("SegoraTesteChamadas"));
    EXPECT_EQ(chamadas(), 1);
    EXPECT_TRUE(Mensagens.Contem("A análise não foi concluída."));
    EXPECT_FALSE(Mensagens.Contem("Análise concluída."));
    EXPECT_FALSE(v->Modelo->Analisado);
    EXPECT_FALSE(v->Modelo->Analisado2Ordem);
    EXPECT_FALSE(fs::exists(resposta));
}

// The composite beams in the test: checked first (a beam that lost its hinge is marked), and
// only the construction combinations that are missing are added, with the states named
// exactly as the table names them.
TEST_F(AnaliseTeste, VigasMistasNoTesteENasCombinacoes) {
    CLinha* viga = Geo().Barras.Barra(1);
    viga->Liberacoes[4] = viga->Liberacoes[10] = true;
    viga->Selecionado = true;
    CTravamentos& t = v->Modelo->Travamentos;
    ASSERT_TRUE(t.CriarVigaMista());
    viga->Liberacoes[10] = false;
    EXPECT_TRUE(analise::TestarConsistencia(*v->Modelo));
    EXPECT_EQ(t.VigaMista(1)->Inconsistente, 1);
    // The adjacency the test rebuilt: one list per node, the beam at both its nodes.
    ASSERT_EQ(t.BarrasPorNo.size(), 4u);
    EXPECT_EQ(t.BarrasPorNo[1], (ListaBarras{Geo().Barras.Barra(0), viga}));

    CCarregamentos& c = v->Modelo->Carregamentos;
    c.AdicionarEstado("ap antes cura");
    c.AdicionarEstado("SC Depois Cura");
    v->Modelo->AdicionarCombinacao("COMBINAÇÃO 1 - VM");
    v->Modelo->AdicionarCombinacao("Combinação 3 - VM");
    analise::CriarCombinacoesVigaMista(*v->Modelo);
    ASSERT_EQ(v->Modelo->Combinacoes.Count(), 3);
    const S_Combinacao& nova = *v->Modelo->Combinacao(2);
    EXPECT_EQ(NomeCombinacao(nova), "Combinação 2 - VM");
    const int ap = c.NumeroEstados() - 2, sc = c.NumeroEstados() - 1;
    EXPECT_EQ(nova.Ativo[ap], 0); // differs in letter case only
    EXPECT_EQ(nova.Ativo[sc], 1);
    EXPECT_FLOAT_EQ(nova.Gama[sc], 1.5f);
    EXPECT_FLOAT_EQ(nova.Psi0[sc], 1.0f);
}
