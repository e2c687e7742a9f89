// A drawing or an S2K file brought into an open project as a sub-structure, through the menu:
// one the importer refuses (a coordinate past single precision, a control character in a record)
// leaves the model and its undo history as they were; one it takes is one undo step.
#include "JanelaTeste.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Arquivos.h"

namespace {

TEST_F(JanelaTeste, SubestruturaRecusadaNaoMudaOModeloNemODesfazer) {
    AbrirNovoProjeto();
    CListaLinhas& barras = M().Geometria.Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    barras.AdicionarBarraCoordenadas(0, 0, 300, 400, 0, 300);
    V().LimparDesfazer();
    const auto dxf = [](const std::string& x2) {
        return "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\nVigas\r\n10\r\n0\r\n20\r\n500\r\n30\r\n0\r\n11\r\n" +
               x2 + "\r\n21\r\n500\r\n31\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
    };
    const std::string s2k = std::string("SYSTEM\r\n  LENGTH=cm\r\n\r\nJOINT\r\n  1 X=0 Y=900 Z=0\r\n  2 X=100 Y=900 Z=0\r\n"
                                        "\r\nRESTRAINT\r\n  ADD=1  DOF=U1,U2,U") +
                            '\0' + "3\r\n\r\nFRAME\r\n  1 J=1,2\r\n";
    struct Caso {
        const char* Arquivo;
        std::string Conteudo;
        const char* Mensagem;
    };
    const Caso casos[] = {
        {"longe.dxf", dxf("1e39"),
         "O arquivo DXF está danificado (linha 16: coordenada fora dos limites do modelo): nada foi importado."},
        {"nul.s2k", s2k, "O arquivo S2K está danificado (caractere de controle na linha 9): nada foi importado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        const std::string arquivo = raiz + "/" + c.Arquivo;
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.Conteudo));
        ui.LimparMostrados();
        ui.ResponderArquivo(arquivo);
        janela->mnu_ImpSubClick();
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        const std::vector<std::string> mensagens = Mostrados(plat::TipoTexto::Mensagem);
        EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), c.Mensagem), mensagens.end())
            << ::testing::PrintToString(mensagens);
        EXPECT_EQ(barras.Count(), 2);
        EXPECT_EQ(M().Geometria.Nos.Count(), 3);
        EXPECT_EQ(V().ListaDesfazer.Count(), 0);
    }
    // The same drawing with a coordinate the model holds: its bar comes in, one undo step.
    const std::string bom = raiz + "/perto.dxf";
    ASSERT_TRUE(plat::GravarArquivoInteiro(bom, dxf("1e3")));
    ui.ResponderArquivo(bom);
    janela->mnu_ImpSubClick();
    EXPECT_EQ(barras.Count(), 3);
    EXPECT_EQ(V().ListaDesfazer.Count(), 1);
}

// A settings file with a value its reader refuses: said when the program read it, and not said
// again by the merge of a structure, whose second view works with the same settings.
TEST_F(JanelaTeste, MesclagemNaoRepeteOValorRecusadoDaConfiguracao) {
    AbrirNovoProjeto();
    const std::string cfg = raiz + "/config-teste.cfg";
    ASSERT_TRUE(plat::GravarArquivoInteiro(cfg, "[Dim]\r\nFlechaMaxima=-300\r\n"));
    CGfx3D::DefinirCaminhoConfiguracao(cfg);
    const auto vezes = [this] {
        int n = 0;
        for (const std::string& l : Linhas())
            n += l.find("FlechaMaxima=-300") != std::string::npos;
        return n;
    };
    EXPECT_FALSE(V().LerConfiguracao());
    EXPECT_EQ(vezes(), 1);
    const std::string fonte = raiz + "/fonte.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", fonte));
    ui.ResponderArquivo(fonte);
    janela->mnu_ImpSubClick();
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
    EXPECT_EQ(M().Geometria.Barras.Count(), 4);
    EXPECT_EQ(vezes(), 1) << ::testing::PrintToString(Linhas());
    std::string texto;
    ASSERT_TRUE(plat::LerArquivoInteiro(cfg, texto));
    EXPECT_EQ(texto, "[Dim]\r\nFlechaMaxima=-300\r\n");
    CGfx3D::DefinirCaminhoConfiguracao("");
}

} // namespace
