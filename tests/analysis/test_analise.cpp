// The "ANAL" command through the interpreter with the analysis library's stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "Arquivos.h"
#include "Sistema.h"
#include "view/HarnessComandos.h"

namespace fs = std::filesystem;
using namespace ArquivosAnalise;

namespace {

class AnaliseTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        programa = raiz + "/programa";
        fs::create_directories(programa);
        plat::DefinirPastaPrograma(programa);
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        analise::LigarServicosAnalise(*v, biblioteca, nullptr);
        // A portal frame on two fixed bases.
        CListaLinhas& b = Geo().Barras;
        b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
        b.AdicionarBarraCoordenadas(0, 0, 300, 400, 0, 300);
        b.AdicionarBarraCoordenadas(400, 0, 300, 400, 0, 0);
        for (int i = 0; i < 3; ++i)
            b.Barra(i)->Tipo = 4;
        for (CPonto* no : {b.Barra(0)->NoInicial, b.Barra(2)->NoFinal})
            for (int& r : no->Restricoes)
                r = 1;
    }
    void TearDown() override {
        biblioteca.Liberar();
        plat::DefinirPastaPrograma("");
        HarnessComandos::TearDown();
    }
    void InstalarBiblioteca() { fs::copy_file(QM_SEGORA_TESTE, programa + "/segora.so"); }
    std::string Caixa() const { return ui.Mostrados().empty() ? "" : ui.Mostrados().back().texto; }

    std::string programa;
    plat::Biblioteca biblioteca;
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
    EXPECT_FALSE(fs::exists(programa + "/primora.rsp")); // read, then deleted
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
