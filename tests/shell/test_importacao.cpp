// A drawing or an S2K file brought into an open project as a sub-structure, through the menu:
// one the importer refuses (a coordinate past single precision, a control character in a record)
// leaves the model and its undo history as they were; one it takes is one undo step. Bars pasted
// from the clipboard likewise.
#include "JanelaTeste.h"

#include <QClipboard>
#include <QGuiApplication>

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

// A file longer than the reader's block: a CR LF across the block's end is a line end, and a
// lone CR or a NUL deep in the file, in a block otherwise clean, is still found and named.
TEST_F(JanelaTeste, ArquivoMaiorQueOBlocoDoLeitorLidoLinhaALinha) {
    AbrirNovoProjeto();
    CListaLinhas& barras = M().Geometria.Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    V().LimparDesfazer();
    // Joint lines up to past 64 KiB; the line that ends there is widened so that its CR is the
    // block's last byte and its LF the next block's first.
    const std::size_t bloco = std::size_t{1} << 16;
    std::string s2k = "SYSTEM\r\n  LENGTH=cm\r\n\r\nJOINT\r\n";
    int juntas = 0;
    std::size_t linhaDaJunta5000 = 0;
    while (s2k.size() < 3 * bloco) {
        const std::string n = std::to_string(++juntas);
        std::string linha = "  " + n + " X=" + n + " Y=900 Z=0";
        if (s2k.size() < bloco && s2k.size() + linha.size() + 2 + 40 > bloco)
            linha.append(bloco - 1 - s2k.size() - linha.size(), ' ');
        s2k += linha + "\r\n";
        if (juntas == 5000) linhaDaJunta5000 = static_cast<std::size_t>(std::count(s2k.begin(), s2k.end(), '\n'));
    }
    ASSERT_EQ(s2k.substr(bloco - 1, 2), "\r\n");
    ASSERT_GT(linhaDaJunta5000, 0u);
    s2k += "\r\nFRAME\r\n  1 J=1,2\r\n";
    const std::string junta5000 = " 5000 X=5000 Y=900";
    const std::size_t onde = s2k.find(junta5000) + junta5000.size();
    ASSERT_GT(onde, bloco);
    const std::string naLinha = "O arquivo S2K está danificado (caractere de controle na linha " +
                                std::to_string(linhaDaJunta5000) + "): nada foi importado.";
    struct Caso {
        const char* Nome;
        char Byte; // put in joint 5000's line; 0 with Inteiro: the file as built
        bool Inteiro;
    };
    for (const Caso& c : {Caso{"cr.s2k", '\r', false}, Caso{"nul.s2k", '\0', false}, Caso{"limpo.s2k", 0, true}}) {
        SCOPED_TRACE(c.Nome);
        std::string conteudo = s2k;
        if (!c.Inteiro) conteudo.insert(onde, 1, c.Byte);
        const std::string arquivo = raiz + "/" + c.Nome;
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, conteudo));
        ui.LimparMostrados();
        ui.ResponderArquivo(arquivo);
        janela->mnu_ImpSubClick();
        const std::vector<std::string> mensagens = Mostrados(plat::TipoTexto::Mensagem);
        const bool disse = std::find(mensagens.begin(), mensagens.end(), naLinha) != mensagens.end();
        EXPECT_EQ(disse, !c.Inteiro) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(barras.Count(), c.Inteiro ? 2 : 1);
        EXPECT_EQ(V().ListaDesfazer.Count(), c.Inteiro ? 1 : 0);
    }
}

// "Colar" with a clipboard text whose second record cannot be read whole: the message names the
// line, nothing is pasted (not even the first record), no undo step, and the command is refused.
TEST_F(JanelaTeste, ColarRecusadoNaoMudaOModeloNemODesfazer) {
    AbrirNovoProjeto();
    CListaLinhas& barras = M().Geometria.Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    V().LimparDesfazer();
    std::vector<std::string> recusados;
    janela->AoRecusarComando = [&](const std::string& m) { recusados.push_back(m); };
    const std::string primeira = "LINE\t0\t0\t0\t0\t1000\t0\t0\r\n";
    struct Caso {
        std::string Segunda;
        const char* Mensagem;
    };
    const Caso casos[] = {
        {"LINE\t1\t0\tnan\t0\t0\t0\t10\r\n",
         "Nada foi colado: a linha 2 da área de transferência tem a coordenada \"nan\", que não é um número."},
        {"LINE\t1\t0\t0\t0\t0\t0\r\n",
         "Nada foi colado: a linha 2 da área de transferência tem 5 coordenadas em vez de 6."},
        {"LINE\t1\t0\t0\t0\t1e39\t0\t10\r\n",
         "Nada foi colado: a linha 2 da área de transferência tem a coordenada \"1e39\", fora dos limites do modelo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Segunda);
        recusados.clear();
        QGuiApplication::clipboard()->setText(plat::AnsiParaQString(primeira + c.Segunda));
        janela->mnu_ColarClick();
        EXPECT_TRUE(Escreveu(c.Mensagem));
        EXPECT_EQ(recusados, std::vector<std::string>{c.Mensagem});
        EXPECT_EQ(barras.Count(), 1);
        EXPECT_EQ(M().Geometria.Nos.Count(), 2);
        EXPECT_EQ(V().ListaDesfazer.Count(), 0);
        EXPECT_TRUE(V().Ocioso());
    }
    // Both records whole: two bars, one undo step.
    QGuiApplication::clipboard()->setText(
        plat::AnsiParaQString(primeira + "LINE\t1\t0\t0\t0\t0\t0\t2000\r\n"));
    janela->mnu_ColarClick();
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
